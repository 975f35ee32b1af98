/*
 * Builds and loads the main menu: a fixed layout table, then the level, game and score buttons
 * made in code from their tables, then the design pictures and the named control pointers. Each
 * load centres the screen, refreshes the level buttons, looks up the URL opener, loads the themed
 * background, copies the translated texts and places the 6/8 heading to fit its caption. The score
 * screens are given functions that read the launch key and the two players' names from the loaded
 * menu whenever they ask. The web address is one setting shared by the whole program.
 */
#include "menu/Form_choix_rythme.h"

#include "design/Design.h"
#include "forms/Layout.h"
#include "games/GameButtons.h"
#include "games/Form_score.h"
#include "games/Form_score2.h"
#include "levels/LevelTable.h"
#include "menu/BrowserCommand.h"
#include "menu/RefreshLevelMenu.h"
#include "options/Theme.h"
#include "startup/Backdrop.h"
#include "startup/Form_joueurs.h"
#include "startup/Form_nouveau_joueur.h"
#include "startup/Form_traduction.h"
#include "startup/ProgramFile.h"
#include "startup/ResPicture.h"
#include "startup/SharedPicture.h"
#include "texts/MessageTexts.h"

#include <QFontMetrics>

#include <algorithm>
#include <iterator>
#include <string_view>

#ifndef CADENCELLO_WEB_ADDRESS
// Used only when the build defines no address of its own; setWebAddress can replace it while the
// program runs.
#define CADENCELLO_WEB_ADDRESS "https://cadencello.example.org/"
#endif

using namespace cad::forms;
using cad::levels::Series;

namespace {

constexpr VbColor kRed = 0x0000FF;
constexpr VbColor kBlack = 0x000000;
constexpr VbColor kWhite = 0xFFFFFF;
const VbFont kHeadingFont{"MS Sans Serif", 9.75};
const VbFont kTitleFont{"MS Sans Serif", 9.75, true};
const VbFont kButtonFont{"Times New Roman", 9.75, true};

// Headings: transparent, centred, black.
constexpr uint32_t kHeading = Transparent | Center;

// Built in this order by the constructor; the controls are later fetched by these names (the
// constructor, kPictures, kTexts, placeTernaryHeading), so a renamed row must be renamed in those
// places too. placeTernaryHeading reads the Label_ternaire3 row back as its one-line design place.
const ControlRow kLayout[] = {
    // The four panels and the line between the games and the score tables.
    {.kind = Kind::Shape, .name = "Shape1", .left = 240, .top = 900, .width = 3135, .height = 6195},
    {.kind = Kind::Shape, .name = "Shape4", .left = 240, .top = 7200, .width = 3135, .height = 1095},
    {.kind = Kind::Shape, .name = "Shape2", .left = 3600, .top = 180, .width = 8175, .height = 4455},
    {.kind = Kind::Shape, .name = "Shape5", .left = 3600, .top = 4860, .width = 6315, .height = 3435},
    {.kind = Kind::Line, .name = "Line1", .left = 7620, .top = 1500, .width = 7620, .height = 4200},

    {.kind = Kind::Label, .name = "Label_titre", .left = 180, .top = 180, .width = 3255, .height = 555,
     .caption = "CADENCELLO", .font = VbFont{"MS Sans Serif", 18, true}, .foreColor = kRed, .flags = kHeading},
    {.kind = Kind::Image, .name = "Image3", .left = 11040, .top = 7680, .width = 795, .height = 1200},
    {.kind = Kind::Label, .name = "Label_version", .left = 893, .top = 8700, .width = 10215, .height = 255,
     .font = VbFont{"Times New Roman", 8.25}, .foreColor = kBlack, .flags = kHeading},

    // Progressive levels (the buttons come from the level table).
    {.kind = Kind::Label, .name = "Label_niveaux_progressifs", .left = 360, .top = 1200, .width = 2955,
     .height = 315, .caption = "Niveaux progressifs", .font = kTitleFont, .flags = kHeading},
    {.kind = Kind::Label, .name = "Label_binaire3a", .left = 900, .top = 1560, .width = 1935, .height = 495,
     .caption = "Mesures binaires : 2/4, 3/4, 4/4 (C)", .font = kHeadingFont, .foreColor = kBlack,
     .flags = kHeading},
    {.kind = Kind::Label, .name = "Label_binaire3b", .left = 840, .top = 4680, .width = 1935, .height = 495,
     .caption = "Mesures binaires : 2/2, 3/2, 4/2", .font = kHeadingFont, .foreColor = kBlack, .flags = kHeading},
    // One line high at its place; a caption that needs two lines takes the room
    // above (kTernaryHeadingTwoLinesTop). The other long headings are widened
    // within their panels.
    {.kind = Kind::Label, .name = "Label_ternaire3", .left = 780, .top = 5940, .width = 2115, .height = 255,
     .caption = "Mesures ternaires : 6/8", .font = kHeadingFont, .foreColor = kBlack, .flags = kHeading},

    // Commands.
    {.kind = Kind::Image, .name = "Image_retour", .left = 360, .top = 7560, .width = 600, .height = 480},
    {.kind = Kind::Image, .name = "Image_ecoute", .left = 1260, .top = 7560, .width = 480, .height = 480},
    {.kind = Kind::Label, .name = "Label_aide", .left = 1800, .top = 7500, .width = 555, .height = 615,
     .caption = "?", .font = VbFont{"MS Sans Serif", 24, true}, .foreColor = kRed, .flags = kHeading},
    {.kind = Kind::Image, .name = "Image_web", .left = 2580, .top = 7500, .width = 555, .height = 570},
    {.kind = Kind::Image, .name = "Image_quitter", .left = 60, .top = 8400, .width = 555, .height = 555},

    // One player: games and score tables.
    {.kind = Kind::Label, .name = "Label_jeu1", .left = 6960, .top = 420, .width = 1275, .height = 315,
     .caption = "1 Joueur", .font = kTitleFont, .foreColor = kBlack, .flags = kHeading},
    {.kind = Kind::TextBox, .name = "Text_nom1", .left = 5280, .top = 900, .width = 4695, .height = 285,
     .caption = "Nom du joueur", .font = kTitleFont, .foreColor = kRed, .tabIndex = 91},
    {.kind = Kind::Label, .name = "Label_2jeux", .left = 4500, .top = 1560, .width = 2235, .height = 315,
     .caption = "Jeux", .font = kTitleFont, .flags = kHeading},
    {.kind = Kind::Label, .name = "Label_binaire1a", .left = 3660, .top = 1980, .width = 3900, .height = 255,
     .caption = "Mesures binaires : 2/4, 3/4, 4/4 (C) :", .font = kHeadingFont, .foreColor = kBlack,
     .flags = kHeading},
    {.kind = Kind::Label, .name = "Label_binaire1b", .left = 4020, .top = 2820, .width = 3195, .height = 255,
     .caption = "Mesures binaires : 2/2, 3/2, 4/2 :", .font = kHeadingFont, .foreColor = kBlack, .flags = kHeading},
    {.kind = Kind::Label, .name = "Label_ternaire1", .left = 4020, .top = 3600, .width = 3195, .height = 255,
     .caption = "Mesures ternaires : 6/8 :", .font = kHeadingFont, .foreColor = kBlack, .flags = kHeading},
    {.kind = Kind::Label, .name = "Label_scores", .left = 8580, .top = 1560, .width = 2235, .height = 315,
     .caption = "SCORES", .font = kTitleFont, .flags = kHeading},
    {.kind = Kind::Label, .name = "Label_binaire4a", .left = 7980, .top = 1980, .width = 3435, .height = 255,
     .caption = "Mesures binaires : 2/4, 3/4, 4/4 (C) :", .font = kHeadingFont, .foreColor = kBlack,
     .flags = kHeading},
    {.kind = Kind::Label, .name = "Label_binaire4b", .left = 8220, .top = 2820, .width = 2955, .height = 255,
     .caption = "Mesures binaires : 2/2, 3/2, 4/2 :", .font = kHeadingFont, .foreColor = kBlack, .flags = kHeading},
    {.kind = Kind::Label, .name = "Label_ternaire4", .left = 7980, .top = 3600, .width = 3435, .height = 255,
     .caption = "Mesures ternaires : 6/8 :", .font = kHeadingFont, .foreColor = kBlack, .flags = kHeading},

    // Two players.
    {.kind = Kind::Label, .name = "Label_2joueurs", .left = 5940, .top = 5100, .width = 1575, .height = 315,
     .caption = "2 Joueurs", .font = kTitleFont, .foreColor = kBlack, .flags = kHeading},
    {.kind = Kind::TextBox, .name = "Text_nom2", .left = 3720, .top = 5580, .width = 2955, .height = 285,
     .caption = "Joueur 1", .font = kTitleFont, .foreColor = kRed, .tabIndex = 110},
    {.kind = Kind::TextBox, .name = "Text_nom3", .left = 6780, .top = 5580, .width = 3015, .height = 285,
     .caption = "Joueur 2", .font = kTitleFont, .foreColor = kRed, .tabIndex = 109},
    {.kind = Kind::Label, .name = "Label_binaire2a", .left = 4777, .top = 6060, .width = 3900, .height = 255,
     .caption = "Mesures binaires : 2/4, 3/4, 4/4 (C) :", .font = kHeadingFont, .foreColor = kBlack,
     .flags = kHeading},
    {.kind = Kind::Label, .name = "Label_binaire2b", .left = 5160, .top = 6840, .width = 3135, .height = 255,
     .caption = "Mesures binaires : 2/2, 3/2, 4/2 :", .font = kHeadingFont, .foreColor = kBlack, .flags = kHeading},
    {.kind = Kind::Label, .name = "Label_ternaire2", .left = 5160, .top = 7560, .width = 3195, .height = 255,
     .caption = "Mesures ternaires : 6/8 :", .font = kHeadingFont, .foreColor = kBlack, .flags = kHeading},

    // Hidden variables and parked pictures, all outside the drawing area.
    // The focus rests on Command1 when the screen comes up; it does nothing.
    {.kind = Kind::CommandButton, .name = "Command1", .left = 2040, .top = 9600, .width = 1095, .height = 375,
     .tabIndex = 2},
    {.kind = Kind::Label, .name = "Label_NN", .left = 5040, .top = 9120, .width = 975, .height = 615, .caption = "0"},
    {.kind = Kind::Label, .name = "Label_jeux", .left = 7440, .top = 9720, .width = 495, .height = 375,
     .flags = Hidden},
    {.kind = Kind::Label, .name = "Label_image_jeu1", .left = 2460, .top = 10320, .width = 1095, .height = 435,
     .caption = "100"},
    {.kind = Kind::Label, .name = "Label_image_jeu2", .left = 2460, .top = 10920, .width = 1035, .height = 435,
     .caption = "100"},
    {.kind = Kind::Label, .name = "Label_image_jeu3", .left = 3780, .top = 10380, .width = 1095, .height = 315,
     .caption = "100"},
    {.kind = Kind::Label, .name = "Label_image_jeu4", .left = 3780, .top = 10920, .width = 1155, .height = 495,
     .caption = "Label42"},
    {.kind = Kind::Label, .name = "Label_image_jeu5", .left = 5280, .top = 10320, .width = 1155, .height = 495,
     .caption = "Label69"},
    {.kind = Kind::Label, .name = "Label_image_jeu6", .left = 5280, .top = 10980, .width = 1095, .height = 555,
     .caption = "Label70"},
    {.kind = Kind::Label, .name = "Label_image_jeu7", .left = 6840, .top = 10380, .width = 1095, .height = 375,
     .caption = "Label71"},
    {.kind = Kind::Label, .name = "Label_image_jeu8", .left = 6900, .top = 10920, .width = 975, .height = 375,
     .caption = "Label72"},
    {.kind = Kind::Label, .name = "Label_instruments", .left = 1500, .top = 12120, .width = 1395, .height = 255,
     .caption = "Label1"},
    {.kind = Kind::Image, .name = "Image_noire", .left = 10320, .top = 11700, .width = 540, .height = 525,
     .toolTip = "Tempo"},
    {.kind = Kind::Image, .name = "Image_blanche", .left = 11460, .top = 11700, .width = 540, .height = 525,
     .toolTip = "Tempo"},
    {.kind = Kind::Image, .name = "Image_noire_pointee", .left = 12300, .top = 11700, .width = 540, .height = 525,
     .toolTip = "Tempo"},
    {.kind = Kind::Image, .name = "Image_score", .left = 14100, .top = 4200, .width = 510, .height = 1200},
};

// The 6/8 heading of the level panel when its caption needs two lines at its
// width (German, Spanish and Portuguese today): two lines high, from the last
// row of half-note buttons (5520 + 255) down to the 6/8 buttons (6240), so
// that the caption is shown whole. Left and width stay those of its row.
constexpr int kTernaryHeadingTwoLinesTop = 5775;
// Worked: the top 5775 plus this height of 465 ends at 6240, the top of the 6/8 grid in
// kLevelGrids, so the two-line heading fills the gap without covering buttons.
constexpr int kTernaryHeadingTwoLinesHeight = 465;

// Whether a label's caption fits its text rectangle, wrapped at word
// boundaries as the label draws it.
bool fitsWhole(const Label& label)
{
    // The label's text rectangle is the room; the measuring rectangle keeps that width but is
    // practically unbounded in height, so need gives the full height of the wrapped caption.
    const QRect room = label.textRect();
    const QRect need = QFontMetrics(label.widget()->font())
                           .boundingRect(QRect(0, 0, room.width(), 100000),
                                         Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, label.Caption());
    // The caption also fails to fit when one word alone is wider than the room.
    return need.width() <= room.width() && need.height() <= room.height();
}

// The design pictures and which controls carry the hand pointer.
struct DesignPicture {
    const char* control;
    const char* file;
    bool hand;
};
// Each control named here must be an Image row of kLayout, because the constructor looks it up by
// name.
const DesignPicture kPictures[] = {
    {"Image3", "metronome_stop.png", false},      {"Image_retour", "retour.png", true},
    {"Image_ecoute", "ecoute.png", true},         {"Image_web", "menu_web.png", true},
    {"Image_quitter", "menu_quitter.png", true},  {"Image_noire", "menu_noire.png", true},
    {"Image_blanche", "menu_blanche.png", true},  {"Image_noire_pointee", "menu_noire_pointee.png", true},
    {"Image_score", "menu_score.png", false},
};

// The three level grids: six buttons a row, from (780, first top).
struct LevelGrid {
    Series series;
    int top;
};
// Level buttons fill rows of six from their grid's top. Worked: quarter-note place 8 gives i = 7,
// so left = 780 + 360 * 1 = 1140 and top = 2160 + 300 * 1 = 2460.
constexpr LevelGrid kLevelGrids[] = {{Series::Quarter, 2160}, {Series::Half, 5220}, {Series::Ternary, 6240}};
constexpr int kGridLeft = 780;
constexpr int kGridColumns = 6;
constexpr int kStepAcross = 360;
constexpr int kStepDown = 300;

// The game and score-table buttons: one row each, button k at first left +
// 360 (k - 1), caption k.
struct ButtonRowSpec {
    int top;
    int left;
    // Rows of three leave the remaining names null; the constructor stops at the first null entry.
    std::array<const char*, 8> names;
};
constexpr ButtonRowSpec kGameRows[] = {
    {2280, 4200, {"Label15a", "Label12a", "Label18a", "Label23a", "Label30a", "Label38a", "Label43a", "Label46a"}},
    {3120, 5100, {"LabelB1", "LabelB2", "LabelB3"}},
    {3900, 5100, {"LabelT1", "LabelT2", "LabelT3"}},
    {6360, 5340, {"Label15b", "Label12b", "Label18b", "Label23b", "Label30b", "Label38b", "Label43b", "Label46b"}},
    {7140, 6240, {"LabelB4", "LabelB5", "LabelB6"}},
    {7860, 6240, {"LabelT4", "LabelT5", "LabelT6"}},
};
constexpr int kScoreButtons = 14;
struct ScoreRowSpec {
    int top;
    int left;
    int first;  // number of its first score table
    int count;
};
// Score tables are numbered across the rows: 1..8, then 9..11, then 12..14, which is
// kScoreButtons; each row's captions restart at 1.
constexpr ScoreRowSpec kScoreRows[] = {{2280, 8280, 1, 8}, {3120, 9180, 9, 3}, {3900, 9180, 12, 3}};

// The texts copied from the text table when the menu loads, in order.
enum class Property { Caption, ToolTip };
struct TextCopy {
    const char* control;
    Property property;
    const char* key;
};
// Caption entries must name Labels, since copyTexts looks them up as Label; the three 6/8 headings
// share one key, so they change together.
constexpr TextCopy kTexts[] = {
    {"Label_jeu1", Property::Caption, "un_joueur"},
    {"Label_2jeux", Property::Caption, "Label_jeux"},
    {"Label_binaire1a", Property::Caption, "Label_binaire1"},
    {"Label_binaire2a", Property::Caption, "Label_binaire1"},
    {"Label_binaire3a", Property::Caption, "Label_binaire1"},
    {"Label_binaire4a", Property::Caption, "Label_binaire1"},
    {"Label_binaire1b", Property::Caption, "Label_binaire2"},
    {"Label_binaire2b", Property::Caption, "Label_binaire2"},
    {"Label_binaire3b", Property::Caption, "Label_binaire2"},
    {"Label_binaire4b", Property::Caption, "Label_binaire2"},
    {"Label_ternaire1", Property::Caption, "Label_ternaire"},
    {"Label_ternaire2", Property::Caption, "Label_ternaire"},
    {"Label_ternaire3", Property::Caption, "Label_ternaire"},
    {"Label_ternaire4", Property::Caption, "Label_ternaire"},
    {"Label_niveaux_progressifs", Property::Caption, "Label_niveaux_progressifs"},
    {"Label_titre", Property::Caption, "Label_titre"},
    {"Image_retour", Property::ToolTip, "changer_utilisateur"},
    {"Image_ecoute", Property::ToolTip, "Label_musique"},
    {"Label_aide", Property::ToolTip, "aide"},
    {"Image_web", Property::ToolTip, "balancino_web"},
    {"Label_scores", Property::Caption, "Label_scores"},
    {"Label_2joueurs", Property::Caption, "Label_2joueurs"},
};

// What the score screens read of the loaded menu: the launch key of the
// table, the players' names of a two-player game.
QString fromMenu(TextBox* Form_choix_rythme::*box)
{
    // Gives an empty string when no menu is loaded. The pointer to member chooses which of the
    // menu's boxes is read.
    return isLoaded<Form_choix_rythme>() ? (get<Form_choix_rythme>().*box)->Text() : QString();
}

void linkScoreScreens()
{
    // The functions read the menu at each call, so the score screens see the current caption and
    // names rather than those present at load.
    Form_score::links().launchKey = [] {
        return isLoaded<Form_choix_rythme>() ? get<Form_choix_rythme>().Label_NN->Caption() : QString();
    };
    Form_score2::links().name1 = [] { return fromMenu(&Form_choix_rythme::Text_nom2); };
    Form_score2::links().name2 = [] { return fromMenu(&Form_choix_rythme::Text_nom3); };
}

QString& webAddressSetting()
{
    // A function-local static: made on first use and shared by every menu, so setWebAddress
    // changes the address for all of them.
    static QString address = QStringLiteral(CADENCELLO_WEB_ADDRESS);
    return address;
}

} // namespace

Form_choix_rythme::Form_choix_rythme() : Form("Form_choix_rythme", 12000, 9000, BorderStyle::None)
{
    setCaption(QStringLiteral(" "));
    setBackColor(kWhite);
    build(*this, kLayout);

    // Every clickable number of the screen is a button of one style, pressed
    // raised and white.
    auto button = [this](const QString& name, int left, int top, const QString& caption) -> Label& {
        // Keeps the UTF-8 name alive while build reads the row's name pointer.
        const QByteArray n = name.toUtf8();
        auto& b = static_cast<Label&>(build(
            *this, ControlRow{.kind = Kind::Label, .name = n.constData(), .left = left, .top = top, .width = 315,
                              .height = 255, .font = kButtonFont, .foreColor = kBlack,
                              .backColor = kWindowBackground, .flags = BorderSingle | Center}));
        b.setCaption(caption);
        b.setMousePointer(cad::design::handCursor());
        // Every button is made pressable with white as its pressed colour.
        makePressable(b, kWhite);
        return b;
    };

    for (const cad::levels::LevelRow& level : cad::levels::levelRows()) {
        const auto grid = std::find_if(std::begin(kLevelGrids), std::end(kLevelGrids),
                                       [&](const LevelGrid& g) { return g.series == level.series; });
        // Places count from 1 within a series; six buttons to a row, so place 7 starts the second
        // row.
        const int i = level.place - 1;
        Label& b = button(level.button, kGridLeft + kStepAcross * (i % kGridColumns),
                          grid->top + kStepDown * (i / kGridColumns), QString::number(level.menuNumber));
        // Only the first level of each series is open at design.
        b.setEnabled(level.place == 1);
        b.Click = [this, &level] { levelButton_Click(level); };
    }
    for (const ButtonRowSpec& row : kGameRows)
        for (int k = 0; k < int(row.names.size()) && row.names[k]; ++k) {
            Label& b = button(QString::fromLatin1(row.names[k]), row.left + kStepAcross * k, row.top,
                              QString::number(k + 1));
            // Only names known to the games table get a click handler; any other button in the row
            // is shown but does nothing.
            if (const cad::games::GameButton* game = cad::games::gameButton(b.Name()))
                b.Click = [this, game] { gameButton_Click(*game); };
        }
    for (const ScoreRowSpec& row : kScoreRows)
        for (int k = 0; k < row.count; ++k) {
            // Worked: second row, k = 2 gives table 11, named Label_score11, at left 9180 + 720 =
            // 9900 with caption 3.
            const int n = row.first + k;
            Label& b = button(QStringLiteral("Label_score%1").arg(n), row.left + kStepAcross * k, row.top,
                              QString::number(k + 1));
            b.Click = [this, n] { Label_score_Click(n); };
        }

    for (const DesignPicture& p : kPictures) {
        Image& image = control<Image>(QString::fromLatin1(p.control));
        image.setPicture(cad::design::picture(QString::fromLatin1(p.file)));
        if (p.hand)
            image.setMousePointer(cad::design::handCursor());
    }

    // The fields point to controls built from kLayout, which the constructor made above.
    Label_titre = &control<Label>("Label_titre");
    Label_version = &control<Label>("Label_version");
    Label_aide = &control<Label>("Label_aide");
    Image_retour = &control<Image>("Image_retour");
    Image_ecoute = &control<Image>("Image_ecoute");
    Image_web = &control<Image>("Image_web");
    Image_quitter = &control<Image>("Image_quitter");
    Text_nom1 = &control<TextBox>("Text_nom1");
    Text_nom2 = &control<TextBox>("Text_nom2");
    Text_nom3 = &control<TextBox>("Text_nom3");
    Label_NN = &control<Label>("Label_NN");
    Label_jeux = &control<Label>("Label_jeux");
    Label_instruments = &control<Label>("Label_instruments");
    for (int k = 0; k < 8; ++k)
        Label_image_jeu[k] = &control<Label>(QStringLiteral("Label_image_jeu%1").arg(k + 1));
    Command1 = &control<CommandButton>("Command1");
    Image_noire = &control<Image>("Image_noire");
    Image_blanche = &control<Image>("Image_blanche");
    Image_noire_pointee = &control<Image>("Image_noire_pointee");

    // The exercise and games screens' theme application repaints the menu too.
    cad::options::registerThemeSurface(cad::options::ThemeSurface::Menu, *this);

    // One-player name up to 30 characters; each two-player name up to 23.
    Text_nom1->setMaxLength(30);
    Text_nom2->setMaxLength(23);
    Text_nom3->setMaxLength(23);
    Label_aide->setMousePointer(cad::design::handCursor());

    Image_ecoute->Click = [this] { Image_ecoute_Click(); };
    Image_retour->Click = [this] { Image_retour_Click(); };
    Image_web->Click = [this] { Image_web_Click(); };
    Label_aide->Click = [this] { Label_aide_Click(); };
    Image_quitter->Click = [this] { Image_quitter_Click(); };
    // The screen's way out runs the same handler as the quit picture.
    setWayOut([this] { Image_quitter_Click(); });
}

QString Form_choix_rythme::webAddress() { return webAddressSetting(); }
void Form_choix_rythme::setWebAddress(const QString& address) { webAddressSetting() = address; }

void Form_choix_rythme::Form_Load()
{
    centreOnScreen();
    wireGamesScreen();
    // Run before any texts are copied; opens the level buttons that the player has reached.
    RefreshLevelMenu();
    Label_jeux->setVisible(true);
    // Looked up anew at each load; an empty result means no opener was found on the PATH.
    browserCommand_ = BrowserCommand();
    // Throws when the background cannot be loaded, and then none of the steps below runs for this
    // load.
    loadBackground();
    // The one-player name box starts with the name chosen on the players' screen.
    Text_nom1->setText(get<Form_joueurs>().DBCombo1->Text());
    copyTexts();
    // Set again at each load, replacing the functions that an earlier menu installed.
    linkScoreScreens();
    // The focus rests on the unseen button, so Enter or Space does nothing.
    Command1->SetFocus();
}

void Form_choix_rythme::loadBackground()
{
    // The theme word is read from the new-player screen's background label.
    const QString theme = get<Form_nouveau_joueur>().Label_fond->Caption();
    cad::ResPicture loader;
    try {
        loader.setFileName(cad::startup::programFile());
        // A caption that is not a theme word sets no picture and raises no error; the menu keeps
        // its plain background.
        if (cad::startup::isThemeWord(theme.toStdString()))
            setPicture(cad::startup::sharedResPicture(loader.FileName(), "fond", theme.toStdString()));
    } catch (const RuntimeError& e) {
        // The menu cannot be shown without its background: say what is
        // missing; the error then ends the load, which discards the menu.
        MsgBox(cad::texts::message("fond_menu_introuvable")
                   .arg(theme, cad::startup::programFile(), e.description()));
        // Rethrown after the message so the load still fails.
        throw;
    }
}

void Form_choix_rythme::copyTexts()
{
    const Form_traduction& table = get<Form_traduction>();
    for (const TextCopy& t : kTexts) {
        // Tool tips are set through the Control base; captions go through a second lookup as
        // Label.
        Control& c = control<Control>(QString::fromLatin1(t.control));
        const QString text = table.text(t.key);
        if (t.property == Property::ToolTip)
            c.setToolTipText(text);
        else
            control<Label>(QString::fromLatin1(t.control)).setCaption(text);
    }
    Text_nom2->setText(get<Form_joueurs>().DBCombo1->Text());
    // The second player's box starts with the translated player-name text followed by " 2".
    Text_nom3->setText(table.text("nom_du_joueur") + QStringLiteral(" 2"));
    Label_version->setCaption(table.text("Label_version") + QStringLiteral(" - ") + table.text("Label_copyright"));
    Image_quitter->setToolTipText(table.text("quitter"));
    // Must come after the captions are copied, because whether the heading fits depends on the
    // translated 6/8 text.
    placeTernaryHeading();
}

void Form_choix_rythme::placeTernaryHeading()
{
    Label& heading = control<Label>("Label_ternaire3");
    // The design row is the starting point at each call, so a heading moved to two lines goes back
    // to one line when a later language fits.
    const auto design = std::find_if(std::begin(kLayout), std::end(kLayout), [](const ControlRow& row) {
        return std::string_view(row.name) == "Label_ternaire3";
    });
    heading.Move(design->left, design->top, design->width, design->height);
    // Measured at the one-line place; only a caption that overflows there gets the taller place
    // above it.
    if (!fitsWhole(heading))
        heading.Move(design->left, kTernaryHeadingTwoLinesTop, design->width, kTernaryHeadingTwoLinesHeight);
}
