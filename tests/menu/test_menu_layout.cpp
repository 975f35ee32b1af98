// The menu as designed: every control at its place in pixels on the screen,
// the button families by their rule, the design states, and nothing outside
// the 800 x 600 drawing area but the hidden variables.
#include "MenuTestSupport.h"

#include "forms/Controls.h"

using namespace cad::forms;
using namespace cad::testing;
using cad::levels::Series;

namespace {

// Twips to pixels: 15 to one, each rounded.
QRect px(int left, int top, int width, int height)
{
    // Each value is rounded on its own, so the width comes from its own twips rather than from
    // right minus left. For example, left 893 gives 59.53, which rounds to 60, and width 10215
    // gives exactly 681.
    return QRect(qRound(left / 15.0), qRound(top / 15.0), qRound(width / 15.0), qRound(height / 15.0));
}

// One control's design rectangle in twips. It is turned into pixels with px before the comparison.
struct Place {
    const char* control;
    int left, top, width, height;
};

// Each entry is checked against its widget geometry. The Shape entries are the panel frames.
const Place kPlaces[] = {
    {"Label_titre", 180, 180, 3255, 555},
    {"Image3", 11040, 7680, 795, 1200},
    {"Label_version", 893, 8700, 10215, 255},
    {"Label_niveaux_progressifs", 360, 1200, 2955, 315},
    {"Label_binaire3a", 900, 1560, 1935, 495},
    {"Label_binaire3b", 840, 4680, 1935, 495},
    {"Label_ternaire3", 780, 5940, 2115, 255},  // in French; the other languages below
    {"Image_retour", 360, 7560, 600, 480},
    {"Image_ecoute", 1260, 7560, 480, 480},
    {"Label_aide", 1800, 7500, 555, 615},
    {"Image_web", 2580, 7500, 555, 570},
    {"Image_quitter", 60, 8400, 555, 555},
    {"Label_jeu1", 6960, 420, 1275, 315},
    {"Text_nom1", 5280, 900, 4695, 285},
    {"Label_2jeux", 4500, 1560, 2235, 315},
    {"Label_binaire1a", 3660, 1980, 3900, 255},  // headings widened so that every language fits
    {"Label_binaire1b", 4020, 2820, 3195, 255},
    {"Label_ternaire1", 4020, 3600, 3195, 255},
    {"Label_scores", 8580, 1560, 2235, 315},
    {"Label_binaire4a", 7980, 1980, 3435, 255},
    {"Label_binaire4b", 8220, 2820, 2955, 255},
    {"Label_ternaire4", 7980, 3600, 3435, 255},
    {"Label_2joueurs", 5940, 5100, 1575, 315},
    {"Text_nom2", 3720, 5580, 2955, 285},
    {"Text_nom3", 6780, 5580, 3015, 285},
    {"Label_binaire2a", 4777, 6060, 3900, 255},
    {"Label_binaire2b", 5160, 6840, 3135, 255},
    {"Label_ternaire2", 5160, 7560, 3195, 255},
    {"Shape1", 240, 900, 3135, 6195},
    {"Shape4", 240, 7200, 3135, 1095},
    {"Shape2", 3600, 180, 8175, 4455},
    {"Shape5", 3600, 4860, 6315, 3435},
};

// The hidden variables and parked pictures: wholly outside the drawing area.
const char* const kOutside[] = {"Label_NN",         "Label_jeux",       "Command1",         "Label_image_jeu1",
                                "Label_image_jeu2", "Label_image_jeu3", "Label_image_jeu4", "Label_image_jeu5",
                                "Label_image_jeu6", "Label_image_jeu7", "Label_image_jeu8", "Label_instruments",
                                "Image_noire",      "Image_blanche",    "Image_noire_pointee", "Image_score"};

// Game and score-table rows: names in order, first place, caption k.
struct ButtonRow {
    // Buttons are laid left to right 360 twips apart, with captions 1, 2, 3 and so on from the
    // first.
    std::vector<QString> names;
    int left, top;
};
// Builds names for first to first + count - 1. For example, ("LabelB%1", 4, 3) gives LabelB4,
// LabelB5 and LabelB6. A count of zero gives an empty list.
std::vector<QString> numbered(const QString& pattern, int first, int count)
{
    std::vector<QString> out;
    for (int i = first; i < first + count; ++i)
        out.push_back(pattern.arg(i));
    return out;
}
const std::vector<ButtonRow>& buttonRows()
{
    // Nine rows holding 8+3+3+8+3+3+8+3+3 = 42 buttons. Captions restart at 1 in each row, so
    // Label_score9, first in its row, shows "1".
    static const std::vector<ButtonRow> rows = {
        {{"Label15a", "Label12a", "Label18a", "Label23a", "Label30a", "Label38a", "Label43a", "Label46a"}, 4200, 2280},
        {numbered("LabelB%1", 1, 3), 5100, 3120},
        {numbered("LabelT%1", 1, 3), 5100, 3900},
        {numbered("Label_score%1", 1, 8), 8280, 2280},
        {numbered("Label_score%1", 9, 3), 9180, 3120},
        {numbered("Label_score%1", 12, 3), 9180, 3900},
        {{"Label15b", "Label12b", "Label18b", "Label23b", "Label30b", "Label38b", "Label43b", "Label46b"}, 5340, 6360},
        {numbered("LabelB%1", 4, 3), 6240, 7140},
        {numbered("LabelT%1", 4, 3), 6240, 7860},
    };
    return rows;
}

// Game, score and level buttons share this look: single border, flat, centred bold Liberation
// Serif on the window background, and visible. Only the place and the caption vary.
void expectButton(const Label& b, QRect where, const QString& caption)
{
    SCOPED_TRACE(b.Name().toStdString());
    EXPECT_EQ(b.widget()->geometry(), where);
    EXPECT_EQ(b.Caption(), caption);
    EXPECT_EQ(b.BorderStyle(), 1);
    EXPECT_EQ(b.Appearance(), 0);
    EXPECT_EQ(b.alignment(), Alignment::Center);
    EXPECT_EQ(b.BackColor(), kWindowBackground);
    EXPECT_EQ(b.widget()->font().family(), "Liberation Serif");
    EXPECT_TRUE(b.widget()->font().bold());
    EXPECT_TRUE(b.Visible());
}

// The 6/8 heading of the level panel, by language (the flag's place on the
// player screen): at its design place (top 5940, 255 high) where its caption fits one line
// there; two lines high, in the room above between the half-note buttons and
// the 6/8 buttons, where it needs two.
struct HeadingPlace {
    // The flag's index on the player screen, 0 to 5, which selects the language.
    int flag;
    const char* language;
    const char* captionStart;  // the language's caption begins so
    int top, height;           // twips; Left 780 and Width 2115 in every language
};
// Spanish, Portuguese and German need two lines, so the heading moves up to 5775 and grows to 465.
// Its bottom then sits at 6240, the top of the first 6/8 row.
const HeadingPlace kTernaryHeading[] = {
    {0, "French", "Mesures ternaires", 5940, 255},
    {1, "English", "Triple times", 5940, 255},
    {2, "Spanish", "Compases compuestos", 5775, 465},
    {3, "Portuguese", "Compassos compostos", 5775, 465},
    {4, "Italian", "Tempi composti", 5940, 255},
    {5, "German", "Zusammen", 5775, 465},
};

} // namespace

class MenuLayout : public MenuTest {};

TEST_F(MenuLayout, TheSixEightHeadingStandsAtItsPlaceWhereItsCaptionFitsOneLine)
{
    // One player is created once. Each round picks a language, enters the menu, then leaves with
    // Image_retour and flushes deletes to return to the player screen.
    start();
    create("Léa");
    for (const HeadingPlace& h : kTernaryHeading) {
        SCOPED_TRACE(h.language);
        // The language chosen with its flag on the player screen, then "Suivant".
        mouseClick(&get<Form_joueurs>().control<Image>(Form_joueurs::flagName(h.flag)));
        Form_choix_rythme& menu = enter("Léa");
        ASSERT_TRUE(menu.isVisible());
        const Label& heading = menu.control<Label>("Label_ternaire3");
        EXPECT_TRUE(heading.Caption().startsWith(QString::fromUtf8(h.captionStart))) << heading.Caption().toStdString();
        EXPECT_EQ(std::tuple(heading.Left(), heading.Top(), heading.Width(), heading.Height()),
                  std::tuple(780, h.top, 2115, h.height));
        // For a two-line caption, 5775/15 = 385 and 465/15 = 31 pixels, ending at row 415. The 6/8
        // buttons start at 6240/15 = 416, so nothing overlaps.
        EXPECT_EQ(heading.widget()->geometry(), px(780, h.top, 2115, h.height));
        // It covers none of the level buttons above and below it.
        for (const auto& row : cad::levels::levelRows()) {
            const QRect button = menu.control<Label>(row.button).widget()->geometry();
            EXPECT_FALSE(heading.widget()->geometry().intersects(button)) << row.button.toStdString();
        }
        menu.Image_retour_Click();
        flushDeletes();
    }
}

TEST_F(MenuLayout, FreeStandingControlsAndPanelsAreAtTheirPlaces)
{
    const Form_choix_rythme& menu = menuFor();
    // 12000 by 9000 twips on 800 by 600 pixels is the 15-to-one scale that px assumes.
    EXPECT_EQ(menu.ScaleWidth(), 12000);
    EXPECT_EQ(menu.ScaleHeight(), 9000);
    EXPECT_EQ(menu.geometry().size(), QSize(800, 600));
    for (const Place& p : kPlaces) {
        SCOPED_TRACE(p.control);
        EXPECT_EQ(menu.control<Control>(p.control).widget()->geometry(), px(p.left, p.top, p.width, p.height));
    }
    const auto& line = menu.control<Line>("Line1");
    // The line is checked by its endpoints in twips, since it has no rectangle to compare.
    EXPECT_EQ(std::tuple(line.X1(), line.Y1(), line.X2(), line.Y2()), std::tuple(7620, 1500, 7620, 4200));
}

TEST_F(MenuLayout, LevelButtonsFollowTheGridRuleWithTheirMenuNumbers)
{
    const Form_choix_rythme& menu = menuFor();
    // The top in twips of the first row of each series.
    const std::map<Series, int> firstTop = {{Series::Quarter, 2160}, {Series::Half, 5220}, {Series::Ternary, 6240}};
    int count = 0;
    for (const auto& row : cad::levels::levelRows()) {
        // place counts from 1. Six buttons fit in a row, 360 twips apart across and 300 down. For
        // example, place 7 gives i = 6: column 0 of the second row, left 780 and top firstTop +
        // 300.
        const int i = row.place - 1;
        expectButton(menu.control<Label>(row.button),
                     px(780 + 360 * (i % 6), firstTop.at(row.series) + 300 * (i / 6), 315, 255),
                     QString::number(row.menuNumber));
        ++count;
    }
    // 72 level buttons across the three series.
    EXPECT_EQ(count, 72);
    // Spot checks of the rule's corners, by name.
    const struct {
        const char* name;
        int left, top;
        const char* caption;
    } spots[] = {{"Label_1a", 780, 2160, "1"},   {"Label_1b", 1140, 2160, "2"}, {"Niveau1", 1500, 2160, "3"},
                 {"Niveau40", 2580, 3960, "42"}, {"Niveau41", 780, 4260, "43"}, {"Niveau46", 2580, 4260, "48"},
                 {"Niveau07B", 780, 5520, "7"},  {"Niveau12T", 2580, 6540, "12"}};
    for (const auto& s : spots) {
        SCOPED_TRACE(s.name);
        const Label& b = menu.control<Label>(s.name);
        // This uses integer division, not px rounding. The two agree here because every corner is
        // a multiple of 15, for example 2580/15 = 172 and 4260/15 = 284.
        EXPECT_EQ(b.widget()->geometry().topLeft(), QPoint(s.left / 15, s.top / 15));
        EXPECT_EQ(b.Caption(), s.caption);
    }
}

TEST_F(MenuLayout, GameAndScoreButtonsLieInTheirRows)
{
    const Form_choix_rythme& menu = menuFor();
    int count = 0;
    for (const ButtonRow& row : buttonRows()) {
        for (int k = 0; k < int(row.names.size()); ++k) {
            const Label& b = menu.control<Label>(row.names[k]);
            // For example, Label_score9 is k = 0 of its row: left 9180, top 3120, caption "1".
            expectButton(b, px(row.left + 360 * k, row.top, 315, 255), QString::number(k + 1));
            EXPECT_TRUE(b.Enabled());
            ++count;
        }
    }
    // The nine rows add up to 42 buttons.
    EXPECT_EQ(count, 42);
}

TEST_F(MenuLayout, OnlyTheHiddenVariablesLieOutsideTheDrawingArea)
{
    Form_choix_rythme& menu = menuFor();
    const QRect area(0, 0, 800, 600);
    const std::set<QString> outside(std::begin(kOutside), std::end(kOutside));
    int seen = 0;
    // Only entries that cast to Control are checked. Listed names must not touch the area at all,
    // and every other control must lie wholly inside it.
    for (ControlBase* base : menu.controls()) {
        auto* c = dynamic_cast<Control*>(base);
        if (!c)
            continue;
        SCOPED_TRACE(c->Name().toStdString());
        const QRect g = c->widget()->geometry();
        if (outside.count(c->Name())) {
            EXPECT_FALSE(g.intersects(area));
            ++seen;
        } else {
            EXPECT_TRUE(area.contains(g));
        }
    }
    // The seen count equal to the list size shows that every listed name was found on the form.
    EXPECT_EQ(seen, int(outside.size()));
}

TEST_F(MenuLayout, DesignPicturesTextBoxesAndFocus)
{
    Form_choix_rythme& menu = menuFor();
    const struct {
        const char* name;
        QSize size;
    } pictures[] = {{"Image_noire", {36, 35}},   {"Image_blanche", {36, 35}}, {"Image_noire_pointee", {36, 35}},
                    {"Image_retour", {40, 32}},  {"Image_ecoute", {32, 32}},  {"Image_web", {37, 38}},
                    {"Image_quitter", {37, 37}}, {"Image3", {53, 80}},        {"Image_score", {34, 80}}};
    for (const auto& p : pictures) {
        SCOPED_TRACE(p.name);
        // Compared with each picture's size in pixels.
        EXPECT_EQ(menu.control<Image>(p.name).Picture().size(), p.size);
    }
    for (const char* beat : {"Image_noire", "Image_blanche", "Image_noire_pointee"})
        EXPECT_EQ(menu.control<Image>(beat).ToolTipText(), "Tempo");
    EXPECT_EQ(menu.Text_nom1->MaxLength(), 30);
    EXPECT_EQ(menu.Text_nom2->MaxLength(), 23);
    EXPECT_EQ(menu.Text_nom3->MaxLength(), 23);
    EXPECT_EQ(menu.Text_nom1->ForeColor(), 255u);
    EXPECT_EQ(menu.Label_aide->Caption(), "?");

    // Shown, the focus rests on the unseen button: Enter or Space does nothing there.
    menu.Show();
    QApplication::processEvents();
    // Command1 lies outside the drawing area, yet it takes the focus when the menu is shown.
    EXPECT_EQ(QApplication::focusWidget(), menu.Command1->widget());
}

TEST_F(MenuLayout, TheFocusRestsOnCommand1AndTabFollowsTheTabIndexes)
{
    pickPlayer();
    mouseClick(get<Form_joueurs>().Label_jouer);
    Form_choix_rythme& menu = get<Form_choix_rythme>();
    ASSERT_TRUE(menu.isVisible());
    menu.activateWindow();
    QApplication::processEvents();
    EXPECT_EQ(menu.focusWidget(), menu.Command1->widget()) << "TabIndex 2 is the lowest";

    // Tab: Text_nom1 (91), Text_nom3 (109), Text_nom2 (110), then round again.
    const auto focusAfter = [&](int key) {
        // Sends the key to the widget that has the focus, then reports where the focus went.
        keyPress(menu.focusWidget(), key);
        return menu.focusWidget();
    };
    EXPECT_EQ(focusAfter(Qt::Key_Tab), menu.Text_nom1);
    EXPECT_EQ(focusAfter(Qt::Key_Tab), menu.Text_nom3);
    EXPECT_EQ(focusAfter(Qt::Key_Tab), menu.Text_nom2);
    EXPECT_EQ(focusAfter(Qt::Key_Tab), menu.Command1->widget());
    // Backtab walks the same order backwards.
    EXPECT_EQ(focusAfter(Qt::Key_Backtab), menu.Text_nom2);
    EXPECT_EQ(focusAfter(Qt::Key_Backtab), menu.Text_nom3);

    // Enter right after the screen comes up presses the unseen Command1, which does nothing.
    menu.Command1->setFocus();
    const QString key = menu.Label_NN->Caption();
    // Return and Space both go to Command1. The menu stays up and Label_NN keeps its key, so
    // nothing was launched.
    keyPress(menu.focusWidget(), Qt::Key_Return);
    keyPress(menu.focusWidget(), Qt::Key_Space);
    EXPECT_TRUE(menu.isVisible());
    EXPECT_EQ(menu.Label_NN->Caption(), key);

    // A hidden or disabled box is passed over.
    menu.Text_nom1->setEnabled(false);
    menu.Text_nom3->setVisible(false);
    EXPECT_EQ(focusAfter(Qt::Key_Tab), menu.Text_nom2);
    EXPECT_EQ(focusAfter(Qt::Key_Tab), menu.Command1->widget());
}
