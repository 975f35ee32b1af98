// ApplyTheme through both copies on the six surfaces, with the program's own
// FOND pictures: each theme, words that are no theme, the order of the writes,
// a missing picture, the games screen loaded on the way, and no second theme
// or closing while a theme is applied.
#include "PanelHost.h"
#include "BackdropView.h"

#include "res/ArchiveFormat.h"
#include "startup/Form_accueil.h"
#include "startup/ProgramFile.h"

#include <QDir>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

#include <fstream>

using namespace cad;
using namespace cad::options;
using namespace cad::testing;

namespace {

// A FOND picture as its source file holds it.
QImage source(const QString& name)
{
    // A missing file gives a null image, which the size checks of the first test catch.
    const QImage img(QStringLiteral(CAD_RESOURCES_ROOT "/FOND/%1.png").arg(name));
    return img.convertToFormat(QImage::Format_RGB32);
}

bool same(const QPixmap& shown, const QImage& expected)
{
    // A null pixmap never matches, even when the expected image is null.
    return !shown.isNull() && shown.toImage().convertToFormat(QImage::Format_RGB32) == expected;
}


// Reads, clears and counts the six theme surfaces, and builds program files with some FOND
// pictures removed.
class ThemeTest : public PanelsTest {
protected:
    // The picture each surface shows now.
    QPixmap shown(ThemeSurface s)
    {
        switch (s) {
        case ThemeSurface::Backdrop: return backdropShows();
        case ThemeSurface::Menu: return menu->Picture();
        case ThemeSurface::ExerciseScreen: return exercise().form->Picture();
        case ThemeSurface::ExercisePanel: return exercise().panel->Picture_option.Picture();
        case ThemeSurface::GamesScreen: return games().form->Picture();
        case ThemeSurface::GamesPanel: return games().panel->Picture_option.Picture();
        }
        return {};
    }
    void clearAll()
    {
        // The backdrop is cleared through the start screen's Picture_fond.
        forms::get<Form_accueil>().Picture_fond->clearPicture();
        menu->setPicture(QPixmap());
        for (PanelHost* h : {&exercise(), &games()}) {
            h->form->setPicture(QPixmap());
            h->panel->Picture_option.clearPicture();
        }
    }
    // The surfaces with a picture, in enum order, so lists can be compared directly.
    std::vector<ThemeSurface> painted()
    {
        std::vector<ThemeSurface> out;
        for (int s = 0; s < kThemeSurfaceCount; ++s)
            if (!shown(ThemeSurface(s)).isNull())
                out.push_back(ThemeSurface(s));
        return out;
    }
    // A program file whose archive holds every FOND picture but the named ones.
    QString moduleWithout(const QStringList& missing)
    {
        std::vector<res::format::Input> inputs;
        for (const QString& file : QDir(QStringLiteral(CAD_RESOURCES_ROOT "/FOND")).entryList(QDir::Files)) {
            // The name without extension, e.g. "jaune1680" for "jaune1680.png".
            const QString name = QFileInfo(file).completeBaseName();
            if (missing.contains(name))
                continue;
            QFile f(QStringLiteral(CAD_RESOURCES_ROOT "/FOND/") + file);
            // EXPECT and not ASSERT, since ASSERT cannot be used in a function that returns a
            // value.
            EXPECT_TRUE(f.open(QIODevice::ReadOnly));
            const QByteArray bytes = f.readAll();
            // Each picture goes under the section key "FOND" with its upper-cased name as the
            // entry key.
            inputs.push_back({res::format::Key::ofText("FOND"), res::format::Key::ofText(name.toUpper().toStdString()),
                              std::vector<uint8_t>(bytes.begin(), bytes.end())});
        }
        auto archive = res::format::buildArchive(inputs);
        // The trailer is built from the archive's size and appended after it.
        const auto trailer = res::format::buildTrailer(archive.size());
        archive.insert(archive.end(), trailer.begin(), trailer.end());
        const QString path = dir.filePath("cadencello");
        // The file is truncated, so each call replaces the program file of the last.
        std::ofstream out(path.toStdString(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(archive.data()), std::streamsize(archive.size()));
        return path;
    }
    void TearDown() override
    {
        // The program file is reset before the panels are torn down, so no later test reads this
        // archive.
        startup::setProgramFile({});
        PanelsTest::TearDown();
    }
};

// All six surfaces in enum order.
constexpr ThemeSurface kAll[] = {ThemeSurface::Backdrop,      ThemeSurface::Menu,
                                 ThemeSurface::ExerciseScreen, ThemeSurface::ExercisePanel,
                                 ThemeSurface::GamesScreen,    ThemeSurface::GamesPanel};

} // namespace

TEST_F(ThemeTest, EachThemeReachesAllSixSurfacesThroughEitherCopy)
{
    for (const char* word : kThemeWords) {
        const QImage screen = source(word);
        const QImage wide = source(QString::fromLatin1(word) + "1680");
        // The sizes are checked first, so a wrong source file fails before any comparison.
        ASSERT_EQ(screen.size(), QSize(800, 600)) << word;
        ASSERT_EQ(wide.size(), QSize(1680, 1050)) << word;
        for (PanelHost* copy : {&exercise(), &games()}) {
            clearAll();
            record.fields["fond"] = word;
            // The copy reads the theme word from the record.
            copy->panel->ApplyTheme();
            for (ThemeSurface s : kAll)
                EXPECT_TRUE(same(shown(s), s == ThemeSurface::Backdrop ? seenOfWide(wide) : screen))
                    << word << " surface " << int(s) << " copy " << int(copy->panel->which());
        }
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(ThemeTest, ATextThatIsNoThemeWordPaintsNothing)
{
    // Only the exact lower-case word is a theme: capitals, spaces, unknown words, the empty string
    // and the wide picture's name all paint nothing.
    for (const char* word : {"Jaune", " jaune", "jaune ", "JAUNE", "", "bleu", "coq1680"})
        for (PanelHost* copy : {&exercise(), &games()}) {
            clearAll();
            record.fields["fond"] = word;
            copy->panel->ApplyTheme();
            EXPECT_TRUE(painted().empty()) << '"' << word << '"';
        }
    EXPECT_TRUE(errors.empty());
    EXPECT_TRUE(messages.empty());
}

TEST_F(ThemeTest, EachCopyPaintsInItsOwnOrder)
{
    // What is painted already when the menu's turn comes (fourth in both copies).
    std::vector<ThemeSurface> beforeMenu;
    registerThemeSurface(ThemeSurface::Menu, *menu, [&](const QPixmap& p) {
        beforeMenu = painted();
        menu->setPicture(p);
    });
    struct Case { PanelHost* copy; std::vector<ThemeSurface> before; };
    const Case cases[] = {
        {&exercise(), {ThemeSurface::Backdrop, ThemeSurface::ExerciseScreen, ThemeSurface::ExercisePanel}},
        {&games(), {ThemeSurface::Backdrop, ThemeSurface::GamesScreen, ThemeSurface::GamesPanel}},
    };
    record.fields["fond"] = "train";
    for (const Case& c : cases) {
        clearAll();
        c.copy->panel->ApplyTheme();
        // The backdrop, then the copy's own screen and panel, come before the menu.
        EXPECT_EQ(beforeMenu, c.before);
        // After the run all six surfaces are painted.
        EXPECT_EQ(painted().size(), 6u);
    }
}

TEST_F(ThemeTest, AMissingPictureIsReportedAndTheRunStopsThere)
{
    struct Case {
        QStringList missing;
        const char* message;
        std::vector<ThemeSurface> painted;  // by the exercise copy before the failure
    };
    const Case cases[] = {
        {{"cheval"}, "The resource was not found", {ThemeSurface::Backdrop}},
        {{"cheval1680"}, "The resource was not found", {}},
    };
    for (const Case& c : cases) {
        clearAll();
        errors.clear();
        ends = 0;
        startup::setProgramFile(moduleWithout(c.missing));
        record.fields["fond"] = "jaune";
        EXPECT_THROW(exercise().panel->themePicture_Click(5), forms::RuntimeError);
        EXPECT_EQ(painted(), c.painted) << c.missing.join(",").toStdString();
        // The flag is cleared even when the run ends with an exception.
        EXPECT_FALSE(themeBeingApplied());
        // From the player's click the error takes the standard path: shown, then the end.
        exercise().panel->Label_option_Click();
        // Clicking the picture itself shows the same error and ends the program once.
        mouseClick(&exercise().c<forms::Image>("Image_cheval"), {4, 4});
        ASSERT_EQ(errors.size(), 1u) << c.missing.join(",").toStdString();
        EXPECT_TRUE(errors[0].contains(c.message)) << errors[0].toStdString();
        EXPECT_EQ(ends, 1);
    }
    // No program file at all: the first surface fails before anything is written.
    clearAll();
    errors.clear();
    // A path with no file: the first surface already fails.
    startup::setProgramFile(dir.filePath("nothing-here"));
    record.fields["fond"] = "coq";
    EXPECT_THROW(games().panel->ApplyTheme(), forms::RuntimeError);
    EXPECT_TRUE(painted().empty());
}

TEST_F(ThemeTest, TheExerciseCopyLoadsTheGamesScreenOnItsWayWhenThereIsATheme)
{
    int loads = 0;
    // Stands in for loading the games screen: it makes the games host and runs its copy inside the
    // exercise copy's run.
    auto loadGames = [&] {
        ++loads;
        // The games screen's load applies its own copy too, inside this run.
        games_ = makeHost(PanelScreen::Games);
        games_->panel->ApplyTheme();
    };
    setThemeSurfaceLoader(ThemeSurface::GamesScreen, loadGames);
    setThemeSurfaceLoader(ThemeSurface::GamesPanel, loadGames);

    struct Case { const char* word; int loads; };
    // "bleu" is no theme, so nothing loads the games screen; "espace" loads it once.
    for (const Case& c : {Case{"bleu", 0}, Case{"espace", 1}}) {
        games_.reset();
        loads = 0;
        record.fields["fond"] = c.word;
        exercise().panel->ApplyTheme();
        EXPECT_EQ(loads, c.loads) << c.word;
        EXPECT_EQ(bool(games_), c.loads > 0);
    }
    const QImage espace = source("espace");
    // The nested run painted the games surfaces with the same theme.
    EXPECT_TRUE(same(games().form->Picture(), espace));
    EXPECT_TRUE(same(games().panel->Picture_option.Picture(), espace));
    EXPECT_TRUE(same(exercise().form->Picture(), espace));
}

TEST_F(ThemeTest, NoThemeClickOrClosingRunsWhileAThemeIsApplied)
{
    // Both panels are opened, so a closing would save.
    exercise().panel->Label_option_Click();
    games().panel->Label_option_Click();
    const int saves = record.saves;
    bool sawApplying = false;
    // Runs during the apply, when the menu's turn comes, and tries a second theme and both
    // closings.
    registerThemeSurface(ThemeSurface::Menu, *menu, [&](const QPixmap& p) {
        sawApplying = themeBeingApplied();
        // What a pending click would do if it could run now.
        games().panel->themePicture_Click(7);
        exercise().panel->Image_cacher_options_Click();
        games().panel->Image_cacher_options_Click();
        menu->setPicture(p);
    });
    exercise().panel->themePicture_Click(2);  // cowboy
    EXPECT_TRUE(sawApplying);
    EXPECT_FALSE(themeBeingApplied());
    EXPECT_EQ(record.fields["fond"], "cowboy");
    // Check_coq_V stays 0 because the second theme click was refused.
    EXPECT_EQ(games().c<forms::CheckBox>("Check_coq_V").Value(), 0) << "the second click did nothing";
    EXPECT_TRUE(exercise().panel->isOpen());
    EXPECT_TRUE(games().panel->isOpen());
    // The refused closings saved nothing.
    EXPECT_EQ(record.saves, saves);
    EXPECT_EQ(exercise().c<forms::CheckBox>("Check_cowboy_V").Value(), 1) << "the first click went through";
    // Afterwards both work again.
    exercise().panel->Image_cacher_options_Click();
    EXPECT_FALSE(exercise().panel->isOpen());
    // Once the run is over, a closing works and saves once.
    EXPECT_EQ(record.saves, saves + 1);
}
