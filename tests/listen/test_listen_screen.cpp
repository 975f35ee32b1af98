// The listening screen driven as a player does: opened from the menu, pages
// turned with their buttons, figures clicked, volume and tempo changed, left
// by its exit, by a change of player and by quit; a missing style and an
// engine that cannot start. Time runs on the manual clock; the music renders
// into memory.
#include "ScopedEnvironment.h"
#include "ListenTestSupport.h"

#include "engine/TempoFactor.h"
#include "listen/ListenPages.h"
#include "startup/ProgramFile.h"
#include "startup/ResPicture.h"
#include "texts/Texts.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <cstdlib>
#include <map>

using namespace cad;
using namespace cad::forms;
using cad::listen::Page;
using cad::testing::ListenTest;
using cad::testing::mouseClick;
using cad::testing::mouseDown;
using cad::testing::mouseUp;

namespace {

constexpr VbColor kWhite = 0xFFFFFF;

QImage figurePicture(int figure)
{
    ResPicture loader;
    loader.setFileName(startup::programFile());
    return loader.LoadResPicture("images", figure + 100);
}

bool samePicture(const QPixmap& shown, const QImage& expected)
{
    const QImage a = shown.toImage().convertToFormat(QImage::Format_ARGB32);
    return !a.isNull() && a == expected.convertToFormat(QImage::Format_ARGB32);
}

// The page buttons that have the marked (raised) look.
std::vector<int> raised(const Form_ecouter& f)
{
    std::vector<int> out;
    for (int n = 1; n <= listen::kPageButtons; ++n)
        if (f.PageButton[size_t(n)]->Appearance() == 1)
            out.push_back(n);
    return out;
}

} // namespace

TEST_F(ListenTest, OpensOverTheMenuOnTheFirstPageWithTheStoredVolumeTempoAndBand)
{
    Form_choix_rythme& menu = menuOf({{"volume", "80"}, {"tempo", "120"}, {"instruments", "5"}, {"fond", "coq"}});
    Form_ecouter& f = open(menu);
    EXPECT_TRUE(f.isVisible());
    EXPECT_FALSE(f.isModal());
    EXPECT_TRUE(menu.isVisible()) << "the menu stays shown underneath";

    EXPECT_EQ(f.pageStart(), 0);
    for (int k = 1; k <= listen::kSlots; ++k) {
        EXPECT_TRUE(f.Image[size_t(k)]->Visible()) << k;
        EXPECT_TRUE(samePicture(f.Image[size_t(k)]->Picture(), figurePicture(k))) << k;
    }
    EXPECT_EQ(raised(f), std::vector<int>{1});
    EXPECT_EQ(f.PageButton[1]->BackColor(), kWhite);
    EXPECT_EQ(f.Label_binaire3a->Caption(), texts::text("Label_binaire1"));
    EXPECT_EQ(f.Label_binaire3b->Caption(), texts::text("Label_binaire2"));
    EXPECT_EQ(f.Label_ternaire3->Caption(), texts::text("Label_ternaire"));
    EXPECT_EQ(f.Label_volume->Caption(), texts::text("Label_volume"));
    EXPECT_FALSE(f.Picture().isNull()) << "the theme's background";
    EXPECT_TRUE(samePicture(f.Image_note->Picture(), menu.Image_noire->Picture().toImage()));

    EXPECT_EQ(f.UpDown_Volume->Value(), 80);
    EXPECT_EQ(f.EDIT_Volume->Text(), "80");
    EXPECT_EQ(f.UpDown_Tempo->Value(), 120);
    EXPECT_EQ(f.EDIT_Tempo->Text(), "120");
    EXPECT_EQ(f.music().performance()->masterVolume(), (80 - 50) * 50);
    EXPECT_DOUBLE_EQ(tempo(f), 120.0);
    // Row 5 of the band list: the fixture's band 38, which plays program 38.
    EXPECT_EQ(f.LIST_Bands->ListCount(), cad::testing::kFixtureBands);
    EXPECT_EQ(f.music().currentBand(), cad::testing::bandName(38));
    EXPECT_EQ(f.music().performance()->program(style::Part::Rhythm).program, 38);
    EXPECT_FALSE(f.Timer1->Enabled());
    EXPECT_TRUE(messages.empty());
}

TEST_F(ListenTest, EveryPageButtonShowsItsFiguresBeatAndMarkAndSendsItsTempoTwentyTimes)
{
    Form_choix_rythme& menu = menuOf();
    Form_ecouter& f = open(menu);
    f.UpDown_Tempo->setValue(103);
    // The beat pictures the page buttons copy from the menu.
    const std::map<std::string, QImage> beats = {{"Image_noire", menu.Image_noire->Picture().toImage()},
                                                 {"Image_noire_pointee", menu.Image_noire_pointee->Picture().toImage()},
                                                 {"Image_blanche", menu.Image_blanche->Picture().toImage()}};
    // Each page: its first figure minus 1, the figures it shows, its series'
    // beat picture, and the tempo it sends for a spin at 103 (x1, x3/2 rounded
    // half to even, x2).
    struct PageRow {
        int start, shown;
        const char* beat;
        double tempo;
    };
    const std::map<int, PageRow> pages = {
        {1, {0, 27, "Image_noire", 103}},           {2, {27, 27, "Image_noire", 103}},
        {3, {54, 27, "Image_noire", 103}},          {4, {81, 27, "Image_noire", 103}},
        {5, {108, 27, "Image_noire", 103}},         {6, {135, 27, "Image_noire", 103}},
        {7, {162, 27, "Image_noire", 103}},         {8, {189, 27, "Image_noire", 103}},
        {9, {216, 27, "Image_noire", 103}},         {10, {243, 27, "Image_noire", 103}},
        {11, {270, 27, "Image_noire", 103}},        {12, {297, 27, "Image_noire", 103}},
        {13, {324, 27, "Image_noire", 103}},        {14, {351, 17, "Image_noire", 103}},
        {15, {368, 27, "Image_noire_pointee", 154}}, {16, {395, 27, "Image_noire_pointee", 154}},
        {17, {422, 27, "Image_noire_pointee", 154}}, {18, {449, 15, "Image_noire_pointee", 154}},
        {19, {464, 27, "Image_blanche", 206}},      {20, {491, 27, "Image_blanche", 206}},
        {21, {518, 27, "Image_blanche", 206}},      {22, {545, 15, "Image_blanche", 206}},
    };
    double before = tempo(f);
    // In an order that goes from full pages to short ones and back.
    for (int n : {14, 2, 18, 15, 22, 19, 1, 17, 21, 13, 20, 16, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}) {
        SCOPED_TRACE(n);
        const PageRow& page = pages.at(n);
        mouseClick(f.PageButton[size_t(n)]->widget());
        EXPECT_EQ(f.pageStart(), page.start);
        for (int k = 1; k <= 27; ++k)
            ASSERT_EQ(f.Image[size_t(k)]->Visible(), k <= page.shown) << k;
        for (int k : {1, page.shown})
            EXPECT_TRUE(samePicture(f.Image[size_t(k)]->Picture(), figurePicture(page.start + k))) << k;
        EXPECT_TRUE(samePicture(f.Image_note->Picture(), beats.at(page.beat)));
        EXPECT_EQ(raised(f), std::vector<int>{n});
        EXPECT_EQ(f.PageButton[size_t(n)]->BackColor(), kWhite);

        // Nothing is sent by the click itself; the first tick, 100 ms later, sends
        // the page's tempo, and the twentieth ends the re-send.
        clock->advance(99);
        EXPECT_DOUBLE_EQ(tempo(f), before);
        EXPECT_EQ(f.Label_timer->Caption(), "20");
        clock->advance(1);
        EXPECT_DOUBLE_EQ(tempo(f), page.tempo);
        EXPECT_EQ(f.Label_timer->Caption(), "19");
        EXPECT_EQ(f.EDIT_Tempo->Text(), "103");
        clock->advance(1800);
        EXPECT_TRUE(f.Timer1->Enabled());
        EXPECT_EQ(f.Label_timer->Caption(), "1");
        clock->advance(100);
        EXPECT_FALSE(f.Timer1->Enabled());
        EXPECT_EQ(f.Label_timer->Caption(), "20");
        before = page.tempo;
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(ListenTest, AFigurePlaysItsMotifAtItsPagesTempoOnTheChosenBand)
{
    Form_choix_rythme& menu = menuOf({{"tempo", "120"}, {"instruments", "40"}});
    Form_ecouter& f = open(menu);
    // The tempo is the stored 120 times the page's factor: x1, x3/2, x2.
    struct Case { int button, slot, motif; double tempo; };
    const Case cases[] = {{1, 1, 0, 120},     {14, 17, 367, 120}, {15, 1, 368, 180},
                          {17, 27, 448, 180}, {19, 3, 466, 240},  {22, 15, 559, 240}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.motif);
        mouseClick(f.PageButton[size_t(c.button)]->widget());
        clock->advance(2000);
        const auto notes = [&] {
            mouseClick(f.Image[size_t(c.slot)]->widget());
            return notesOver(100);
        }();
        EXPECT_EQ(notes, std::vector<int>{cad::testing::motifVelocity(c.motif)});
        EXPECT_DOUBLE_EQ(tempo(f), c.tempo);
        EXPECT_EQ(f.music().performance()->program(style::Part::Rhythm).program, cad::testing::kFixtureBands - 1 - 40);
    }
    // A figure clicked while another sounds stops it: one segment more than the band's, never two.
    mouseClick(f.Image[1]->widget());
    render(20);
    const int playing = f.music().performance()->playingSegments();
    mouseClick(f.Image[2]->widget());
    render(20);
    EXPECT_EQ(f.music().performance()->playingSegments(), playing);
    // A page change stops what sounds.
    mouseClick(f.PageButton[2]->widget());
    EXPECT_TRUE(notesOver(600).empty());
}

TEST_F(ListenTest, AFigurePictureLooksPressedWhileTheButtonIsHeld)
{
    Form_ecouter& f = open(menuOf());
    auto* picture = f.Image[9]->widget();
    mouseDown(picture);
    EXPECT_EQ(f.Image[9]->Appearance(), 1);
    mouseUp(picture);
    EXPECT_EQ(f.Image[9]->Appearance(), 0);
    EXPECT_EQ(f.Image[9]->BorderStyle(), 1);
}

TEST_F(ListenTest, TheExitStoresTheSpinsValuesSavesTheRecordAndBringsTheMenuBack)
{
    Form_choix_rythme& menu = menuOf({{"volume", "80"}, {"tempo", "120"}, {"instruments", "7"}});
    Form_ecouter& f = open(menu);
    f.UpDown_Volume->setValue(30);
    for (int i = 0; i < 30; ++i)
        f.UpDown_Tempo->stepDown();
    mouseClick(f.Image_cacher_options->widget());
    flushDeletes();
    EXPECT_FALSE(isLoaded<Form_ecouter>());
    EXPECT_TRUE(menu.isVisible());
    const auto row = rowOf("Zoé");
    EXPECT_EQ(row.at("volume"), "30");
    EXPECT_EQ(row.at("tempo"), "90");
    EXPECT_EQ(row.at("instruments"), "7") << "the band is not stored";
    EXPECT_EQ(holder().field("volume"), "30");
    EXPECT_TRUE(notesOver(300).empty()) << "the music stopped";
}

TEST_F(ListenTest, TypedTextIsTakenOverByTheBoxesOwnRulesBeforeItIsStored)
{
    struct Case { const char* volume; const char* tempo; const char* storedVolume; const char* storedTempo; };
    const Case cases[] = {
        {"75", "250", "75", "250"},  // valid and not yet entered: taken over
        {"abc", "0", "80", "120"},   // no value: the spins' values come back
        {"101", "301", "80", "120"}, // out of range: likewise
        {" 7 ", "2.5", "7", "2"},     // numbers: rounded halves to even
    };
    Form_choix_rythme& menu = menuOf({{"volume", "80"}, {"tempo", "120"}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.volume);
        Form_ecouter& f = open(menu);
        f.UpDown_Volume->setValue(80);
        f.UpDown_Tempo->setValue(120);
        f.EDIT_Volume->setText(c.volume);
        f.EDIT_Tempo->setText(c.tempo);
        // The way out of the desktop (a title-bar close) is the exit.
        f.requestClose();
        flushDeletes();
        ASSERT_FALSE(isLoaded<Form_ecouter>());
        EXPECT_EQ(rowOf("Zoé").at("volume"), c.storedVolume);
        EXPECT_EQ(rowOf("Zoé").at("tempo"), c.storedTempo);
    }
}

TEST_F(ListenTest, ReopeningAfterA68PageSendsTheStoredTempoUnscaled)
{
    Form_choix_rythme& menu = menuOf({{"tempo", "120"}});
    Form_ecouter& f = open(menu);
    mouseClick(f.PageButton[16]->widget());
    clock->advance(2000);
    EXPECT_DOUBLE_EQ(tempo(f), 180.0);
    mouseClick(f.Image_cacher_options->widget());
    flushDeletes();

    Form_ecouter& again = open(menu);
    EXPECT_EQ(again.pageStart(), 0);
    EXPECT_EQ(raised(again), std::vector<int>{1});
    EXPECT_TRUE(again.Image[27]->Visible());
    EXPECT_DOUBLE_EQ(tempo(again), 120.0);
}

TEST_F(ListenTest, WithoutAStyleThePagesTurnAndTheFiguresStaySilent)
{
    Form_choix_rythme& menu = menuOf();
    ASSERT_TRUE(QFile::remove(path("rythme.sty")));
    Form_ecouter& f = open(menu);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(f.LIST_Bands->ListCount(), 0);
    mouseClick(f.PageButton[19]->widget());
    clock->advance(2100);
    EXPECT_EQ(f.pageStart(), 464);
    EXPECT_DOUBLE_EQ(tempo(f), 200.0);
    mouseClick(f.Image[4]->widget());
    EXPECT_TRUE(notesOver(300).empty());
    f.UpDown_Volume->stepUp();
    mouseClick(f.Image_cacher_options->widget());
    flushDeletes();
    EXPECT_FALSE(isLoaded<Form_ecouter>());
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(ends, 0);
}

TEST_F(ListenTest, TheStyleIsReadFromTheGameFolderOnlyNeverFromANameGluedToIt)
{
    Form_choix_rythme& menu = menuOf();
    // "<game folder>rythme.sty": a file beside the game folder, not in it.
    const QString glued = QDir::currentPath() + "rythme.sty";
    ASSERT_TRUE(QFile::rename(path("rythme.sty"), glued));
    Form_ecouter& f = open(menu);
    EXPECT_FALSE(f.music().hasStyle());
    EXPECT_EQ(f.LIST_Bands->ListCount(), 0);
    QFile::remove(glued);
}

// Without the SoundFont (CADENCELLO_SOUNDFONT names a file that is not there)
// the screen says once, in the player's language, which file could not be
// loaded, and stays usable without music. (The program's engine is made at its
// first use, so this holds for a process whose first engine is made here, as
// under CTest.)
TEST_F(ListenTest, WithoutItsSoundFontTheScreenSaysOnceWhichFile)
{
    const struct {
        int flag;  // the player screen's flag: 0 French, 3 Portuguese, 5 German
        const char* text;
    } cases[] = {
        {0, "Impossible de charger la banque de sons (SoundFont) « %1 » : la musique ne peut pas être jouée."},
        {3, "Não é possível carregar o banco de sons (SoundFont) «%1»: a música não pode ser tocada."},
        {5, "Die Klangbank (SoundFont) „%1“ kann nicht geladen werden, deshalb kann keine Musik gespielt werden."},
    };
    Form_choix_rythme& menu = menuOf();
    const QString soundFont = path("no-such-soundfont.sf2");
    const cad::testing::ScopedEnvironment missing("CADENCELLO_SOUNDFONT", soundFont.toStdString());
    Form_ecouter::setSynth({});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flag);
        get<Form_joueurs>().languageFlag_Click(c.flag);
        messages.clear();
        Form_ecouter& f = open(menu);
        EXPECT_FALSE(f.music().performance());
        EXPECT_EQ(messages, std::vector<QString>{QString::fromUtf8(c.text).arg(soundFont)});
        EXPECT_TRUE(f.isVisible());
        unload<Form_ecouter>();
        flushDeletes();
    }
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(ends, 0);
}

TEST_F(ListenTest, AnEngineThatCannotStartIsSaidOnceAndTheScreenStaysUsable)
{
    Form_choix_rythme& menu = menuOf({{"volume", "80"}, {"tempo", "120"}});
    // Every performance of the engine already taken.
    std::vector<std::unique_ptr<music::Performance>> taken;
    while (auto p = synth->createPerformance())
        taken.push_back(std::move(p));
    Form_ecouter& f = open(menu);
    ASSERT_FALSE(f.music().performance());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], texts::text("Label_directx"));
    EXPECT_EQ(f.UpDown_Tempo->Value(), 120);
    // Pages turn, the tempo timer runs out, spins move, figures play nothing.
    for (int n : {15, 22, 14}) {
        mouseClick(f.PageButton[size_t(n)]->widget());
        clock->advance(2100);
        EXPECT_EQ(f.pageStart(), listen::pageOfButton(n).start);
    }
    EXPECT_EQ(f.Image[18]->Visible(), false);
    mouseClick(f.Image[3]->widget());
    f.UpDown_Volume->stepDown();
    f.UpDown_Tempo->stepUp();
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(ends, 0);
    mouseClick(f.Image_cacher_options->widget());
    flushDeletes();
    EXPECT_FALSE(isLoaded<Form_ecouter>());
    EXPECT_EQ(rowOf("Zoé").at("volume"), "79");
    EXPECT_EQ(rowOf("Zoé").at("tempo"), "121");
}

TEST_F(ListenTest, ChangeOfPlayerStoresTheOpenScreensValuesInThatPlayersRecord)
{
    Form_choix_rythme& menu = menuOf({{"volume", "80"}, {"tempo", "120"}}, {"Max"});
    Form_ecouter& f = open(menu);
    f.UpDown_Volume->setValue(30);
    f.EDIT_Tempo->setText("95");  // typed, not entered
    mouseClick(menu.Image_retour->widget());
    flushDeletes();
    EXPECT_FALSE(isLoaded<Form_ecouter>());
    EXPECT_FALSE(isLoaded<Form_choix_rythme>());
    EXPECT_EQ(rowOf("Zoé").at("volume"), "30");
    EXPECT_EQ(rowOf("Zoé").at("tempo"), "95");
    EXPECT_EQ(rowOf("Max").at("volume"), "100");
    EXPECT_EQ(rowOf("Max").at("tempo"), "100");
}

TEST_F(ListenTest, QuitStoresTheOpenScreensValuesAndWritesNoOtherPlayersRecord)
{
    Form_choix_rythme& menu = menuOf({{"volume", "80"}, {"tempo", "120"}}, {"Max"});
    Form_ecouter& f = open(menu);
    f.UpDown_Volume->setValue(40);
    f.UpDown_Tempo->setValue(60);
    mouseClick(menu.Image_quitter->widget());
    flushDeletes();
    EXPECT_TRUE(loadedForms().empty());
    EXPECT_GE(ends, 1);
    EXPECT_EQ(rowOf("Zoé").at("volume"), "40");
    EXPECT_EQ(rowOf("Zoé").at("tempo"), "60");
    const auto max = rowOf("Max");
    EXPECT_EQ(max.at("volume"), "100");
    EXPECT_EQ(max.at("tempo"), "100");
    EXPECT_TRUE(errors.empty());
}

TEST_F(ListenTest, OpeningsGiveTheirPerformanceBackSoTheEngineNeverRunsOut)
{
    Form_choix_rythme& menu = menuOf();
    const int before = synth->performanceCount();
    for (int i = 0; i < music::kMaxPerformances + 2; ++i) {
        Form_ecouter& f = open(menu);
        ASSERT_TRUE(f.music().performance()) << "opening " << i;
        mouseClick(f.Image_cacher_options->widget());
        flushDeletes();
    }
    EXPECT_EQ(synth->performanceCount(), before);
    EXPECT_TRUE(messages.empty());
}
