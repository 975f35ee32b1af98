#include "options/Theme.h"

#include "forms/Form.h"
#include "startup/Form_accueil.h"
#include "startup/Form_nouveau_joueur.h"
#include "startup/ProgramFile.h"
#include "startup/ResPicture.h"
#include "startup/SharedPicture.h"

#include <QPointer>

#include <map>

namespace cad::options {

namespace {

struct Surface {
    QPointer<QObject> owner;
    PictureWriter write;
    std::function<void()> load;
};

std::array<Surface, kThemeSurfaceCount>& surfaces()
{
    static std::array<Surface, kThemeSurfaceCount> s;
    return s;
}

Surface& entry(ThemeSurface surface) { return surfaces()[size_t(surface)]; }

int& applying()
{
    static int depth = 0;
    return depth;
}

// Registered, and not on a screen that has been unloaded.
bool present(const Surface& s)
{
    if (!s.owner || !s.write)
        return false;
    if (auto* widget = qobject_cast<QWidget*>(s.owner.data()))
        if (auto* screen = dynamic_cast<forms::Form*>(widget->window()))
            return screen->isLoaded();
    return true;
}

void write(ThemeSurface surface, const QPixmap& picture)
{
    Surface& s = entry(surface);
    if (!present(s)) {
        // The backdrop is always there to be written: referring to it loads it,
        // and it registers its picture box as it is made.
        if (surface == ThemeSurface::Backdrop)
            forms::get<Form_accueil>();
        else if (s.load)
            s.load();
    }
    if (present(s))
        s.write(picture);
}

class ApplyingScope {
public:
    ApplyingScope() { ++applying(); }
    ~ApplyingScope() { --applying(); }
    ApplyingScope(const ApplyingScope&) = delete;
    ApplyingScope& operator=(const ApplyingScope&) = delete;
};

} // namespace

bool isThemeWord(const QString& word)
{
    for (const char* w : kThemeWords)
        if (word == QLatin1String(w))
            return true;
    return false;
}

std::optional<QString> screenBackgroundName(const QString& word)
{
    if (!isThemeWord(word))
        return std::nullopt;
    return word;
}

std::optional<QString> wideBackgroundName(const QString& word)
{
    if (!isThemeWord(word))
        return std::nullopt;
    return word + QStringLiteral("1680");
}

void registerThemeSurface(ThemeSurface surface, QObject& owner, PictureWriter write)
{
    Surface& s = entry(surface);
    s.owner = &owner;
    s.write = std::move(write);
}

void registerThemeSurface(ThemeSurface surface, forms::Form& screen)
{
    registerThemeSurface(surface, screen, [&screen](const QPixmap& p) { screen.setPicture(p); });
}

void setThemeSurfaceLoader(ThemeSurface surface, std::function<void()> load) { entry(surface).load = std::move(load); }

bool hasThemeSurface(ThemeSurface surface) { return present(entry(surface)); }

ThemeWordSource recordTheme()
{
    return [] { return forms::get<Form_nouveau_joueur>().Label_fond->Caption(); };
}

void ApplyTheme(const ThemeOrder& order, const ThemeWordSource& theme)
{
    ApplyingScope scope;
    // Five surfaces show the same screen background: they share one decoded
    // copy, as do the other screens that show it.
    for (ThemeSurface surface : order) {
        // One loader per surface, on the program's own file; it closes the file
        // when it goes, also when the picture cannot be had.
        ResPicture loader;
        loader.setFileName(startup::programFile());
        const QString word = theme ? theme() : QString();
        const auto name = surface == ThemeSurface::Backdrop ? wideBackgroundName(word) : screenBackgroundName(word);
        if (!name)
            continue;
        write(surface, startup::sharedResPicture(loader.FileName(), "fond", name->toStdString()));
    }
}

bool themeBeingApplied() { return applying() > 0; }

} // namespace cad::options
