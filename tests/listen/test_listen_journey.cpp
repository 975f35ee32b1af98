// The listening catalogue as a player takes it on a real display: a new
// player, the menu, the listening button; every page of the three series
// turned with its button and a figure played on each; volume raised with the
// spin's arrow and a tempo typed into its box; the exit; then level 1a and
// its options panel, which shows the volume and tempo chosen while listening.
#include "JourneySupport.h"

#include "exercise/Form_rythme.h"
#include "listen/Form_ecouter.h"
#include "listen/ListenPages.h"
#include "menu/Form_choix_rythme.h"

#include <QTest>
#include <QToolButton>

using namespace cad::forms;
using namespace cad::testing;

namespace {

class ListenJourney : public JourneyTest {
protected:
    Form_choix_rythme& enter(const QString& name)
    {
        Form_joueurs& j = get<Form_joueurs>();
        j.DBCombo1->setListIndex(indexOf(j, name));
        mouseClick(j.Label_jouer);
        EXPECT_TRUE(isLoaded<Form_choix_rythme>());
        return get<Form_choix_rythme>();
    }

    // Clicks in the middle of a control, as the window system delivers it.
    static void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); }

    // A text typed into a box that has the focus: what was there is replaced.
    static void type(QWidget* box, const QString& text)
    {
        click(box);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, text);
    }
};

} // namespace

TEST_F(ListenJourney, EveryPageHeardThenTheChosenVolumeAndTempoOnTheOptionsPanel)
{
    start();
    create("Zoé");
    Form_choix_rythme& menu = enter("Zoé");
    ASSERT_TRUE(menu.isVisible());

    click(menu.Image_ecoute->widget());
    ASSERT_TRUE(isLoaded<Form_ecouter>());
    Form_ecouter& f = get<Form_ecouter>();
    ASSERT_TRUE(f.isVisible());
    EXPECT_TRUE(menu.isVisible());
    ASSERT_TRUE(f.music().performance());
    EXPECT_EQ(f.UpDown_Volume->Value(), 100);
    EXPECT_EQ(f.UpDown_Tempo->Value(), 100);

    int figuresPlayed = 0;
    for (const cad::listen::Page& page : cad::listen::pages()) {
        SCOPED_TRACE(page.button);
        click(f.PageButton[size_t(page.button)]->widget());
        EXPECT_EQ(f.pageStart(), page.start);
        EXPECT_EQ(f.Image[size_t(page.shown)]->isVisible(), true);
        if (page.shown < cad::listen::kSlots)
            EXPECT_FALSE(f.Image[size_t(page.shown + 1)]->isVisible());
        clock->advance(2000);
        QCoreApplication::processEvents();
        // The last figure of the page.
        EXPECT_EQ(f.music().performance()->playingSegments(), 0);
        click(f.Image[size_t(page.shown)]->widget());
        if (f.music().performance()->playingSegments() == 1)
            ++figuresPlayed;
    }
    EXPECT_EQ(figuresPlayed, cad::listen::kPageButtons);

    // Five steps up and down on the volume spin's arrows, a tempo typed.
    for (int i = 0; i < 5; ++i)
        click(f.UpDown_Volume->downArrow());
    EXPECT_EQ(f.UpDown_Volume->Value(), 95);
    EXPECT_EQ(f.EDIT_Volume->Text(), "95");
    type(f.EDIT_Tempo, "84");
    click(f.Image_cacher_options->widget());
    flushDeletes();
    EXPECT_FALSE(isLoaded<Form_ecouter>());
    EXPECT_TRUE(menu.isVisible());
    EXPECT_EQ(rows().at(0).at("volume"), "95");
    EXPECT_EQ(rows().at(0).at("tempo"), "84");

    // Level 1a, then its options panel.
    click(menu.control<Label>("Label_1a").widget());
    Form_rythme& ex = get<Form_rythme>();
    ASSERT_TRUE(ex.isVisible());
    click(ex.control<Label>("Label_option").widget());
    EXPECT_EQ(ex.control<UpDown>("UpDown_Volume").Value(), 95);
    EXPECT_EQ(ex.control<TextBox>("EDIT_Volume").Text(), "95");
    EXPECT_EQ(ex.control<UpDown>("UpDown_Tempo").Value(), 84);
    EXPECT_EQ(ex.control<TextBox>("EDIT_Tempo").Text(), "84");
    EXPECT_TRUE(errors.empty());
}
