#include "startup/Form_accueil.h"

#include "forms/Layout.h"
#include "menu/Form_choix_rythme.h"
#include "options/Theme.h"
#include "shell/Screen.h"
#include "startup/Backdrop.h"
#include "startup/Form_nouveau_joueur.h"
#include "startup/ProgramFile.h"
#include "startup/ResPicture.h"
#include "startup/SharedPicture.h"

using namespace cad::forms;

namespace {

Form_accueil::LockBackendFactory& lockBackendFactory()
{
    static Form_accueil::LockBackendFactory factory;
    return factory;
}

// The drawing area covers the whole screen.
int screenTwips(bool width)
{
    const auto size = cad::shell::ScreenSize();
    return (width ? size.width : size.height) * kTwipsPerPixel;
}

const ControlRow kLayout[] = {
    {.kind = Kind::PictureBox, .name = "Picture_fond", .left = 0, .top = 0, .width = 1200, .height = 1200,
     .backColor = kWindowBackground, .flags = NoBorder},
    // Runs for the backdrop's whole life and does nothing.
    {.kind = Kind::Timer, .name = "Timer1", .value = 1000},
};

} // namespace

Form_accueil::Form_accueil()
    : Form("Form_accueil", screenTwips(true), screenTwips(false), BorderStyle::None)
{
    setCaption("Cadencello");
    build(*this, kLayout);
    Picture_fond = &control<PictureBox>("Picture_fond");
    Timer1 = &control<Timer>("Timer1");
    // The theme application writes the wide picture of the player's theme here.
    cad::options::registerThemeSurface(cad::options::ThemeSurface::Backdrop, *Picture_fond,
                                       [this](const QPixmap& p) { showWide(p); });
    // A click on the backdrop must never bring it over the screens it frames.
    keepBelowOtherScreens();
    // Closing the backdrop is closing the game: the menu's own way out, which
    // saves the record first.
    setWayOut([] {
        if (cad::forms::isLoaded<Form_choix_rythme>())
            get<Form_choix_rythme>().requestClose();
    });
}

void Form_accueil::Form_Load()
{
    using namespace cad::startup;
    Move(0, 0);
    Picture_fond->Move(0, 0, kWideBackgroundWidth * kTwipsPerPixel, kWideBackgroundHeight * kTwipsPerPixel);
    {
        cad::ResPicture loader;
        loader.setFileName(programFile());
        const QString theme = get<Form_nouveau_joueur>().Label_fond->Caption();
        if (auto name = wideBackgroundName(theme.toStdString()))
            showWide(sharedResPicture(loader.FileName(), "fond", *name));
    }
    const auto size = cad::shell::ScreenSize();
    const BackdropPosition at = backdropPosition(size.width, size.height);
    Picture_fond->setLeft(at.left * kTwipsPerPixel);
    Picture_fond->setTop(at.top * kTwipsPerPixel);
    Numlock();
}

void Form_accueil::showWide(const QPixmap& wide)
{
    using namespace cad::startup;
    const auto size = cad::shell::ScreenSize();
    const BackdropPosition at = backdropPosition(size.width, size.height);
    // The screen in the picture's own coordinates, and the part of the picture in it.
    const QRect seen = QRect(-at.left, -at.top, size.width, size.height) & wide.rect();
    if (seen == wide.rect() || wide.isNull())
        Picture_fond->setPicture(wide);
    else
        Picture_fond->setPicture(wide.copy(seen), seen.topLeft());
}

void Form_accueil::Numlock()
{
    auto backend = lockBackendFactory() ? lockBackendFactory()() : cad::shell::platformKeyboardLocks();
    if (backend)
        cad::shell::setLockKeys(*backend);
}

void Form_accueil::setLockBackendFactory(LockBackendFactory factory) { lockBackendFactory() = std::move(factory); }
