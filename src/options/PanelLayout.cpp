/*
 * Builds the options panel on the exercise or the games screen from constant tables. buildPanel
 * adds the screen's Label_option button when it is missing. It then runs buildRows (the kRows
 * controls and each frame's Oui/Non pair), buildThemesAndSounds (theme pictures, sound check boxes
 * and previews) and buildInstruments (the instrument grid). Each row holds its exercise-screen
 * place, plus an optional games-screen place and an Only tag that decides which copies build it.
 * Afterwards buildPanel looks controls up by name to set pictures, cursors, spin ranges and text
 * limits, so those controls must already have been built.
 */
#include "options/PanelLayout.h"

#include "design/Design.h"
#include "forms/Layout.h"

#include <QPainter>

#include <optional>

namespace cad::options {

using namespace forms;
using engine::AnswerKind;

namespace {

constexpr VbColor kWhite = 0xFFFFFF;
constexpr VbColor kBlack = 0x000000;
constexpr VbColor kSwatchBlue = 0xFF0000;
const VbFont kBoxFont{"Times New Roman", 12, true};
const VbFont kButtonFont{"MS Sans Serif", 8.25, true};

// A whole replacement rectangle in twips for the games copy: all four values replace the row's
// own, and none of them is an offset.
struct Place {
    int left, top, width, height;
};

// Which copies of the panel build a row or a pair: Both builds it on either screen, the others on
// one screen only.
enum class Only { Both, Exercise, Games };

// One control of the panel: its row as on the exercise screen, with the games
// screen's place where it differs, and the copies that have it.
struct PanelRow {
    ControlRow row;
    // When set and the panel is built for the games screen, this overwrites the row's left, top,
    // width and height; when empty, both copies use the exercise place.
    std::optional<Place> games;
    Only only = Only::Both;
};

// Rows are built in order: each frame before its options.
const PanelRow kRows[] = {
    {.row = {.kind = Kind::PictureBox, .name = "Picture_option", .left = 0, .top = 0, .width = 12015,
             .height = 9015, .backColor = kWindowBackground, .flags = Hidden | NoBorder}},

    // The outlines of the five areas.
    {.row = {.kind = Kind::Shape, .name = "Shape17", .container = "Picture_option", .left = 120, .top = 120,
             .width = 8475, .height = 4935, .foreColor = kBlack}},
    {.row = {.kind = Kind::Shape, .name = "Shape16", .container = "Picture_option", .left = 120, .top = 5220,
             .width = 4515, .height = 1995, .foreColor = kBlack},
     .games = Place{120, 5220, 4515, 1935}},
    {.row = {.kind = Kind::Shape, .name = "Shape19", .container = "Picture_option", .left = 4800, .top = 5220,
             .width = 3795, .height = 1995, .foreColor = kBlack},
     .games = Place{4800, 5220, 3795, 1935}},
    {.row = {.kind = Kind::Shape, .name = "Shape18", .container = "Picture_option", .left = 840, .top = 7380,
             .width = 7755, .height = 1455, .foreColor = kBlack},
     .games = Place{840, 7320, 7755, 1515}},
    {.row = {.kind = Kind::Shape, .name = "Shape10", .container = "Picture_option", .left = 8700, .top = 120,
             .width = 3195, .height = 8715, .foreColor = kBlack},
     .only = Only::Exercise},
    {.row = {.kind = Kind::Shape, .name = "Shape20", .container = "Picture_option", .left = 8700, .top = 120,
             .width = 3195, .height = 8715, .foreColor = kBlack},
     .only = Only::Games},

    // Display options: a caption and a white frame holding "Oui" and "Non".
    {.row = {.kind = Kind::Label, .name = "Label_montrer_balancino", .container = "Picture_option", .left = 360,
             .top = 5580, .width = 2340, .height = 375, .caption = "Montrer Balancino :",
             .flags = Transparent | WordWrap},
     .games = Place{300, 5400, 2400, 375}},
    {.row = {.kind = Kind::Frame, .name = "Frame1", .container = "Picture_option", .left = 2760, .top = 5400,
             .width = 1755, .height = 615, .backColor = kWhite, .flags = NoBorder},
     .games = Place{2760, 5340, 1755, 435}},
    {.row = {.kind = Kind::Label, .name = "Label_montrer_compteur", .container = "Picture_option", .left = 360,
             .top = 6060, .width = 2340, .height = 375, .caption = "Montrer le compteur :",
             .flags = Transparent | WordWrap},
     .games = Place{300, 5820, 2400, 375}},
    {.row = {.kind = Kind::Frame, .name = "Frame3", .container = "Picture_option", .left = 2760, .top = 6000,
             .width = 1755, .height = 615, .backColor = kWhite, .flags = NoBorder},
     .games = Place{2760, 5760, 1755, 435}},
    {.row = {.kind = Kind::Label, .name = "Label_montrer_reponses", .container = "Picture_option", .left = 360,
             .top = 6600, .width = 2340, .height = 375, .caption = "Montrer le score",
             .flags = Transparent | WordWrap},
     .games = Place{300, 6240, 2400, 375}},
    {.row = {.kind = Kind::Frame, .name = "Frame2", .container = "Picture_option", .left = 2760, .top = 6420,
             .width = 1755, .height = 615, .backColor = kWhite, .flags = NoBorder},
     .games = Place{2760, 6240, 1755, 375}},
    {.row = {.kind = Kind::Label, .name = "Label_utiliser_bonus", .container = "Picture_option", .left = 300,
             .top = 6660, .width = 2400, .height = 375, .caption = "Utiliser les bonus",
             .flags = Transparent | WordWrap},
     .only = Only::Games},
    {.row = {.kind = Kind::Frame, .name = "Frame4", .container = "Picture_option", .left = 2760, .top = 6720,
             .width = 1755, .height = 315, .backColor = kWhite, .flags = NoBorder},
     .only = Only::Games},

    // Volume, duration and tempo: a picture, a box and a spin each.
    {.row = {.kind = Kind::Image, .name = "Label_volume", .container = "Picture_option", .left = 4980,
             .top = 5400, .width = 600, .height = 600},
     .games = Place{4980, 5340, 600, 600}},
    {.row = {.kind = Kind::TextBox, .name = "EDIT_Volume", .container = "Picture_option", .left = 5640,
             .top = 5640, .width = 540, .height = 375, .caption = "50", .font = kBoxFont},
     .games = Place{5640, 5580, 540, 375}},
    {.row = {.kind = Kind::UpDown, .name = "UpDown_Volume", .container = "Picture_option", .left = 6180,
             .top = 5580, .width = 255, .height = 495, .value = 100},
     .games = Place{6180, 5520, 255, 495}},
    {.row = {.kind = Kind::Image, .name = "Label_chronometre", .container = "Picture_option", .left = 5040,
             .top = 6300, .width = 540, .height = 600},
     .games = Place{5040, 6240, 540, 600}},
    {.row = {.kind = Kind::TextBox, .name = "Text_chrono", .container = "Picture_option", .left = 5640,
             .top = 6540, .width = 540, .height = 375, .caption = "200", .font = kBoxFont},
     .games = Place{5640, 6480, 540, 375}},
    {.row = {.kind = Kind::UpDown, .name = "UpDown_chrono", .container = "Picture_option", .left = 6180,
             .top = 6480, .width = 255, .height = 495, .value = 999},
     .games = Place{6180, 6420, 255, 495}},
    {.row = {.kind = Kind::Image, .name = "Image_tempo", .container = "Picture_option", .left = 6660,
             .top = 5700, .width = 480, .height = 720, .toolTip = "Tempo"},
     .games = Place{6660, 5640, 480, 720}},
    {.row = {.kind = Kind::Image, .name = "Image_note", .container = "Picture_option", .left = 7620,
             .top = 5460, .width = 540, .height = 525, .toolTip = "Tempo"},
     .games = Place{7620, 5400, 540, 525}},
    {.row = {.kind = Kind::TextBox, .name = "EDIT_Tempo", .container = "Picture_option", .left = 7620,
             .top = 6120, .width = 540, .height = 375, .caption = "100", .font = kBoxFont},
     .games = Place{7620, 6060, 540, 375}},
    {.row = {.kind = Kind::UpDown, .name = "UpDown_Tempo", .container = "Picture_option", .left = 8160,
             .top = 6060, .width = 255, .height = 495, .value = 300},
     .games = Place{8160, 6000, 255, 495}},

    // Game controllers: player 1 on both screens, player 2 on the games screen.
    {.row = {.kind = Kind::Label, .name = "Label_joystick", .container = "Picture_option", .left = 960,
             .top = 7620, .width = 1695, .height = 555, .caption = "Utiliser une manette de jeu",
             .flags = Transparent | Center | WordWrap},
     .games = Place{960, 7440, 2595, 315}},
    {.row = {.kind = Kind::Frame, .name = "Frame5", .container = "Picture_option", .left = 1020, .top = 8160,
             .width = 1695, .height = 495, .backColor = kWhite, .flags = NoBorder},
     .games = Place{1020, 7860, 1635, 375}},
    {.row = {.kind = Kind::ListBox, .name = "lstJoySticks", .container = "Picture_option", .left = 2760,
             .top = 7740, .width = 4275, .height = 810},
     .games = Place{2760, 7800, 4275, 420}},
    {.row = {.kind = Kind::Label, .name = "Label_test", .container = "Picture_option", .left = 7260, .top = 7980,
             .width = 615, .height = 255, .caption = "Test :", .flags = Transparent},
     .only = Only::Exercise},
    {.row = {.kind = Kind::Label, .name = "Label_testa", .container = "Picture_option", .left = 7260,
             .top = 7860, .width = 615, .height = 255, .caption = "Test :", .flags = Transparent},
     .only = Only::Games},
    {.row = {.kind = Kind::Label, .name = "Label_test1", .container = "Picture_option", .left = 7920,
             .top = 7980, .width = 315, .height = 315, .backColor = kSwatchBlue},
     .games = Place{7920, 7800, 315, 315}},
    {.row = {.kind = Kind::Frame, .name = "Frame_manette2", .container = "Picture_option", .left = 1020,
             .top = 8280, .width = 1635, .height = 375, .backColor = kWhite, .flags = NoBorder},
     .only = Only::Games},
    {.row = {.kind = Kind::ListBox, .name = "lstJoySticksB", .container = "Picture_option", .left = 2760,
             .top = 8280, .width = 4275, .height = 420},
     .only = Only::Games},
    {.row = {.kind = Kind::Label, .name = "Label_testb", .container = "Picture_option", .left = 7260,
             .top = 8400, .width = 615, .height = 255, .caption = "Test :", .flags = Transparent},
     .only = Only::Games},
    {.row = {.kind = Kind::Label, .name = "Label_test2", .container = "Picture_option", .left = 7920,
             .top = 8340, .width = 315, .height = 315, .backColor = kSwatchBlue},
     .only = Only::Games},

    // The band list lies under the instrument pictures and is never seen.
    {.row = {.kind = Kind::ListBox, .name = "LIST_Bands", .container = "Picture_option", .left = 8760,
             .top = 180, .width = 3075, .height = 8610, .flags = Hidden}},

    {.row = {.kind = Kind::Image, .name = "Image_cacher_options", .container = "Picture_option", .left = 60,
             .top = 8460, .width = 600, .height = 480}},
};

// The "Oui"/"Non" pairs, each in its frame ("Oui" selected as laid out).
struct YesNo {
    // Must name a Frame row that kRows builds on the same copy, because buildRows reads that
    // frame's height to centre the pair.
    const char* frame;
    const char* yes;
    const char* no;
    // Picks which button of the pair gets Checked; the other one starts unchecked.
    bool yesSelected;
    // Frame4 and Frame_manette2 exist only on the games copy, so their pairs are tagged Games;
    // otherwise the frame lookup would find nothing.
    Only only;
};
const YesNo kYesNo[] = {
    {"Frame1", "Option_MO", "Option_MN", true, Only::Both},
    {"Frame3", "Option_CO", "Option_CN", true, Only::Both},
    {"Frame2", "Option_RO", "Option_RN", true, Only::Both},
    {"Frame4", "Option_bonus1", "Option_bonus2", true, Only::Games},
    {"Frame5", "Option_joystick1", "Option_joystick2", false, Only::Both},
    {"Frame_manette2", "Option_joystick1b", "Option_joystick2b", false, Only::Games},
};
// Left offsets inside the frame; both buttons of a pair share one top, which is computed from the
// frame's height.
constexpr int kYesLeft = 120;
constexpr int kNoLeft = 840;
constexpr int kOptionWidth = 675;
constexpr int kOptionHeight = 255;

// Sound switch boxes: tops of the right and wrong boxes by row of sets.
constexpr int kBoxTopRight[2] = {1620, 4080};
// Indexed by row of theme sets: themes 0 to 3 use index 0 and themes 4 to 7 use index 1.
constexpr int kBoxTopWrong[2] = {1980, 4440};
// Only set 0's wrong-answer box uses this top, instead of kBoxTopWrong[0].
constexpr int kProfWrongTop = 2040;
// The games screen's player-1 boxes as laid out, before either layout moves them.
constexpr int kGamesDesignBoxLeft[kThemeCount] = {540, 2520, 4500, 6480, 480, 2520, 4500, 6480};
// Previews: tops of the right and wrong lines by row.
constexpr int kPreviewTopRight[2] = {1680, 4140};
// Indexed like the box tops, with row = theme / 4.
constexpr int kPreviewTopWrong[2] = {2040, 4500};

// Size of every theme picture; the preview size below applies to both the right and the wrong
// preview lines.
constexpr int kThemeWidth = 1680;
constexpr int kThemeHeight = 1275;
constexpr int kPreviewWidth = 1335;
constexpr int kPreviewHeight = 300;

// Both builds everywhere; otherwise the tag must match the screen. Example: Only::Games on the
// exercise screen gives (false) == (true), which is false; on the games screen it gives false ==
// false, which is true.
bool builtOn(Only only, PanelScreen which)
{
    return only == Only::Both || (only == Only::Exercise) == (which == PanelScreen::Exercise);
}

// Right gives "_V"; any other kind gives "_F".
QString kindSuffix(AnswerKind kind) { return kind == AnswerKind::Right ? QStringLiteral("_V") : QStringLiteral("_F"); }

// A picture drawn one pixel in from the top-left corner, so that it fills the
// inside of a single border exactly.
QPixmap insideBorder(const QPixmap& picture)
{
    // The canvas is two pixels wider and taller and starts transparent. A 100 x 50 picture becomes
    // 102 x 52, with a transparent one-pixel margin on every side.
    QPixmap framed(picture.width() + 2, picture.height() + 2);
    framed.fill(Qt::transparent);
    QPainter p(&framed);
    p.drawPixmap(1, 1, picture);
    return framed;
}

Image& picture(Form& screen, const ControlRow& row, const QString& file, bool framed)
{
    // The cast assumes row.kind is Kind::Image; every caller in this file passes an Image row.
    auto& image = static_cast<Image&>(build(screen, row));
    const QPixmap pix = design::picture(file);
    image.setPicture(framed ? insideBorder(pix) : pix);
    return image;
}

void buildRows(Form& screen, PanelScreen which)
{
    // Table order matters: a frame row comes before any row naming it as container, and
    // Picture_option comes first of all.
    for (const PanelRow& r : kRows) {
        if (!builtOn(r.only, which))
            continue;
        // Takes a copy so the games place can be written into it without touching the constant
        // table.
        ControlRow row = r.row;
        if (which == PanelScreen::Games && r.games) {
            row.left = r.games->left;
            row.top = r.games->top;
            row.width = r.games->width;
            row.height = r.games->height;
        }
        build(screen, row);
    }
    // Runs after all rows exist, because each pair looks up its frame by name.
    for (const YesNo& pair : kYesNo) {
        if (!builtOn(pair.only, which))
            continue;
        // Uses the height of the frame as actually built, so the games place counts when it
        // applies.
        const int frameHeight = screen.control<Frame>(QString::fromUtf8(pair.frame)).Height();
        // Centres the buttons vertically. Frame1 is 615 high on the exercise copy, giving (615 -
        // 255) / 2 = 180; on the games copy it is 435, giving 90.
        const int top = (frameHeight - kOptionHeight) / 2;
        build(screen, ControlRow{.kind = Kind::OptionButton, .name = pair.yes, .container = pair.frame,
                                 .left = kYesLeft, .top = top, .width = kOptionWidth, .height = kOptionHeight,
                                 .caption = "Oui", .flags = pair.yesSelected ? uint32_t(Checked) : 0u});
        build(screen, ControlRow{.kind = Kind::OptionButton, .name = pair.no, .container = pair.frame,
                                 .left = kNoLeft, .top = top, .width = kOptionWidth, .height = kOptionHeight,
                                 .caption = "Non", .flags = pair.yesSelected ? 0u : uint32_t(Checked)});
    }
}

void buildThemesAndSounds(Form& screen, PanelScreen which)
{
    // Always TwoPlayer here. It only changes the games copy's positions in soundBoxLeft and
    // previewLeft, and there the player-1 boxes take kGamesDesignBoxLeft instead.
    const GamesLayout design = GamesLayout::TwoPlayer;
    // The games copy builds a second check box per set and kind, for player 2.
    const int players = which == PanelScreen::Games ? 2 : 1;
    for (int t = 0; t < kThemeCount; ++t) {
        const ThemePicture& theme = kThemePictures[size_t(t)];
        // The QByteArray is kept in a local so that name.constData() stays valid for the whole
        // build call.
        const QByteArray name = themePictureName(t).toUtf8();
        picture(screen,
                ControlRow{.kind = Kind::Image, .name = name.constData(), .container = "Picture_option",
                           .left = theme.left, .top = theme.top, .width = kThemeWidth, .height = kThemeHeight,
                           .flags = BorderSingle},
                QStringLiteral("theme_%1.png").arg(QLatin1String(theme.word)), true)
            .setMousePointer(design::handCursor());
        const int row = t / 4;
        for (AnswerKind kind : {AnswerKind::Right, AnswerKind::Wrong}) {
            const bool right = kind == AnswerKind::Right;
            // Example: t = 0 wrong gives kProfWrongTop (2040); t = 5 wrong gives kBoxTopWrong[1]
            // (4440); t = 5 right gives kBoxTopRight[1] (4080).
            const int boxTop = right ? kBoxTopRight[row] : (t == 0 ? kProfWrongTop : kBoxTopWrong[row]);
            // The espace set's wrong-answer boxes are a little wider.
            const int boxWidth = (t == 1 && !right) ? 255 : 195;
            for (int player = 1; player <= players; ++player) {
                const QByteArray box = soundBoxName(t, kind, player).toUtf8();
                // Example for t = 2 (theme left 4500): the games copy's player 1 gets 4500 from
                // the table, and player 2 gets 4500 + 180 = 4680; the exercise copy's player 1
                // gets 4500 + 60 = 4560.
                const int left = (which == PanelScreen::Games && player == 1) ? kGamesDesignBoxLeft[t]
                                                                             : soundBoxLeft(which, t, player, design);
                auto& check = static_cast<CheckBox&>(
                    build(screen, ControlRow{.kind = Kind::CheckBox, .name = box.constData(),
                                             .container = "Picture_option", .left = left, .top = boxTop,
                                             .width = boxWidth, .height = 375,
                                             .flags = (t == 0 && !right) ? uint32_t(Checked) : 0u}));
                // Sets a white Window colour and turns on auto-fill so the box paints a white
                // background behind itself.
                QPalette white = check.palette();
                white.setColor(QPalette::Window, toQColor(kWhite));
                check.setPalette(white);
                check.setAutoFillBackground(true);
            }
            const QByteArray preview = previewName(t, kind).toUtf8();
            // Each theme gets two previews, one on the right-answer line and one on the
            // wrong-answer line, both showing options_son.png inside a one-pixel border.
            auto& son = picture(screen,
                                ControlRow{.kind = Kind::Image, .name = preview.constData(),
                                           .container = "Picture_option", .left = previewLeft(which, t, design),
                                           .top = right ? kPreviewTopRight[row] : kPreviewTopWrong[row],
                                           .width = kPreviewWidth, .height = kPreviewHeight, .flags = BorderSingle},
                                QStringLiteral("options_son.png"), true);
            son.setMousePointer(design::handCursor());
        }
    }
}

void buildInstruments(Form& screen)
{
    for (int r = 0; r < kGridRows; ++r)
        for (int c = 0; c < kGridColumns; ++c) {
            // n is the band list's row. It sets the control name and picture file, while r and c
            // set the place. Example: r = 1, c = 2 gives n = 28 at left 8880 + 2 * 720 = 10320 and
            // top 540 + 720 = 1260.
            const int n = kInstrumentGrid[size_t(r)][size_t(c)];
            const QByteArray name = instrumentName(n).toUtf8();
            auto& image = picture(screen,
                                  ControlRow{.kind = Kind::Image, .name = name.constData(),
                                             .container = "Picture_option", .left = kGridLeft + kGridStep * c,
                                             .top = kGridTop + kGridStep * r, .width = kInstrumentSize,
                                             .height = kInstrumentSize},
                                  QStringLiteral("instrument_%1.png").arg(n), false);
            image.setMousePointer(design::handCursor());
        }
}

} // namespace

// theme must be within 0 to kThemeCount - 1; the index is not checked.
QString themePictureName(int theme)
{
    return QString::fromUtf8(kThemePictures[size_t(theme)].picture);
}

QString soundBoxName(int set, AnswerKind kind, int player)
{
    // The name combines the sound set's word with _V or _F. Player 2 appends '2'; any other player
    // value appends nothing.
    QString name = QStringLiteral("Check_") + QLatin1String(engine::kSoundSets[size_t(set)]) + kindSuffix(kind);
    if (player == 2)
        name += QLatin1Char('2');
    return name;
}

QString previewName(int theme, AnswerKind kind)
{
    // Built from the theme word, not the sound set, so theme 0's preview is Son_jaune_V while its
    // box carries set 0's name.
    return QStringLiteral("Son_") + QLatin1String(kThemePictures[size_t(theme)].word) + kindSuffix(kind);
}

QString instrumentName(int number) { return QStringLiteral("Image_instrument_%1").arg(number); }

// Example for set 4 (theme left 540): player 2 gets 720; player 1 gets 480 on the games screen
// with TwoPlayer, and 600 in every other case.
int soundBoxLeft(PanelScreen screen, int set, int player, GamesLayout layout)
{
    const int theme = kThemePictures[size_t(set)].left;
    if (player == 2)
        return theme + 180;
    // Two players: player 1's box moves left to make room for player 2's.
    return (screen == PanelScreen::Games && layout == GamesLayout::TwoPlayer) ? theme - 60 : theme + 60;
}

int previewLeft(PanelScreen screen, int theme, GamesLayout layout)
{
    const int left = kThemePictures[size_t(theme)].left;
    // Example for theme 1 (left 2520): the games screen with TwoPlayer gives 2940, and every other
    // case gives 2820.
    return (screen == PanelScreen::Games && layout == GamesLayout::TwoPlayer) ? left + 420 : left + 300;
}

void buildPanel(Form& screen, PanelScreen which)
{
    // The screen's button first, so that the panel covers it when open.
    if (!screen.findControl(QStringLiteral("Label_option"))) {
        // Built only when the screen has no Label_option, so building the panel again adds no
        // second button. Its left differs slightly between the two screens.
        auto& option = static_cast<Label&>(build(
            screen, ControlRow{.kind = Kind::Label, .name = "Label_option",
                               .left = which == PanelScreen::Exercise ? 7073 : 7080, .top = 8640,
                               .width = 2055, .height = 255, .caption = "Options", .font = kButtonFont,
                               .foreColor = kBlack, .backColor = kWhite, .flags = BorderSingle | Center}));
        option.setMousePointer(design::handCursor());
    }
    // Order matters: the theme, sound and instrument controls name Picture_option as container,
    // and that control is built by buildRows' first row.
    buildRows(screen, which);
    buildThemesAndSounds(screen, which);
    buildInstruments(screen);

    // These controls come from kRows rows tagged Both, so the lookups find them on either copy.
    screen.control<Image>("Label_volume").setPicture(design::picture("options_volume.png"));
    screen.control<Image>("Label_chronometre").setPicture(design::picture("options_chronometre.png"));
    auto& tempo = screen.control<Image>("Image_tempo");
    tempo.setPicture(design::picture("options_tempo.png"));
    tempo.setMousePointer(design::handCursor());
    auto& close = screen.control<Image>("Image_cacher_options");
    close.setPicture(design::picture("retour.png"));
    close.setMousePointer(design::handCursor());

    // The spins' ranges and design values.
    struct Spin {
        const char* name;
        int min, max, value;
    };
    // Min and max are set before value. The values here replace each row's design .value, for
    // example UpDown_Volume's row value of 100 becomes 50.
    for (const Spin& s : {Spin{"UpDown_Volume", 0, 100, 50}, Spin{"UpDown_Tempo", 1, 300, 100},
                          Spin{"UpDown_chrono", 1, 999, 100}}) {
        auto& spin = screen.control<UpDown>(QString::fromUtf8(s.name));
        spin.setMin(s.min);
        spin.setMax(s.max);
        spin.setValue(s.value);
    }
    // Only the tempo and chrono boxes get a length limit here; EDIT_Volume keeps whatever build
    // gave it.
    for (const char* box : {"EDIT_Tempo", "Text_chrono"})
        screen.control<TextBox>(QString::fromUtf8(box)).setMaxLength(4);
}

} // namespace cad::options
