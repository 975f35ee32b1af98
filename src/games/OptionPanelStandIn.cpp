/*
 * Builds the games screen's option panel as controls on a form, and switches it between the
 * one-player and two-player layouts. buildOptionPanelStandIn must run first. It creates the fixed
 * rows of kPanel, the yes/no pairs, the answer-sound switches and previews for each sound set, and
 * the hidden instrument pictures, all named from the tables here and from the engine's lists.
 * layOutOptionPanel later finds these controls by the same names. The build places the switches
 * and previews where the two-player layout puts them; the layout then moves them relative to each
 * theme picture's current Left.
 */
#include "games/OptionPanelStandIn.h"

#include "design/Design.h"
#include "engine/AnswerSounds.h"
#include "engine/InstrumentChoice.h"
#include "forms/Layout.h"

namespace cad::games {

using forms::ControlRow;
using forms::Kind;

namespace {

// The font of every captioned label on the panel, shared with the yes/no labels built in code.
const forms::VbFont kFont{"MS Sans Serif", 8.25, true};

// The fixed controls: Picture_option starts hidden and holds most of them. The six diagnostic
// lists name no container and stand at left 12600 and 14400, to the right of the picture's 12015
// width.
const ControlRow kPanel[] = {
    {.kind = Kind::PictureBox, .name = "Picture_option", .left = 0, .top = 0, .width = 12015, .height = 9015,
     .backColor = 0xFFFFFF, .flags = forms::Hidden | forms::NoBorder},
    {.kind = Kind::Image, .name = "Image_cacher_options", .container = "Picture_option", .left = 60, .top = 8460,
     .width = 600, .height = 480},
    {.kind = Kind::ListBox, .name = "LIST_Bands", .container = "Picture_option", .left = 540, .top = 4200,
     .width = 3000, .height = 2400},
    {.kind = Kind::Image, .name = "Image_note", .container = "Picture_option", .left = 3840, .top = 4200,
     .width = 540, .height = 525},
    {.kind = Kind::TextBox, .name = "EDIT_Tempo", .container = "Picture_option", .left = 4440, .top = 4260,
     .width = 615, .height = 375, .caption = "100"},
    {.kind = Kind::UpDown, .name = "UpDown_Tempo", .container = "Picture_option", .left = 5055, .top = 4260,
     .width = 255, .height = 375, .value = 300},
    {.kind = Kind::Image, .name = "Label_volume", .container = "Picture_option", .left = 3840, .top = 4860,
     .width = 600, .height = 600},
    {.kind = Kind::TextBox, .name = "EDIT_Volume", .container = "Picture_option", .left = 4440, .top = 4920,
     .width = 615, .height = 375, .caption = "100"},
    {.kind = Kind::UpDown, .name = "UpDown_Volume", .container = "Picture_option", .left = 5055, .top = 4920,
     .width = 255, .height = 375, .value = 100},
    {.kind = Kind::Image, .name = "Label_chronometre", .container = "Picture_option", .left = 3840, .top = 5520,
     .width = 540, .height = 600},
    {.kind = Kind::TextBox, .name = "Text_chrono", .container = "Picture_option", .left = 4440, .top = 5580,
     .width = 615, .height = 375, .caption = "200"},
    {.kind = Kind::UpDown, .name = "UpDown_chrono", .container = "Picture_option", .left = 5055, .top = 5580,
     .width = 255, .height = 375, .value = 999},
    // Controllers of both players.
    {.kind = Kind::Label, .name = "Label_joystick", .container = "Picture_option", .left = 540, .top = 7080,
     .width = 3000, .height = 255, .caption = "Utiliser une manette de jeu :", .font = kFont},
    {.kind = Kind::Frame, .name = "Frame_manette1", .container = "Picture_option", .left = 540, .top = 7680,
     .width = 2175, .height = 435},
    {.kind = Kind::OptionButton, .name = "Option_joystick1", .container = "Frame_manette1", .left = 60, .top = 120,
     .width = 975, .height = 255, .caption = "Oui"},
    {.kind = Kind::OptionButton, .name = "Option_joystick2", .container = "Frame_manette1", .left = 1080,
     .top = 120, .width = 975, .height = 255, .caption = "Non", .flags = forms::Checked},
    {.kind = Kind::Frame, .name = "Frame_manette2", .container = "Picture_option", .left = 540, .top = 8160,
     .width = 2175, .height = 435},
    {.kind = Kind::OptionButton, .name = "Option_joystick1b", .container = "Frame_manette2", .left = 60,
     .top = 120, .width = 975, .height = 255, .caption = "Oui"},
    {.kind = Kind::OptionButton, .name = "Option_joystick2b", .container = "Frame_manette2", .left = 1080,
     .top = 120, .width = 975, .height = 255, .caption = "Non", .flags = forms::Checked},
    {.kind = Kind::ListBox, .name = "lstJoySticks", .container = "Picture_option", .left = 2760, .top = 7800,
     .width = 3600, .height = 420},
    {.kind = Kind::ListBox, .name = "lstJoySticksB", .container = "Picture_option", .left = 2760, .top = 8280,
     .width = 3600, .height = 420},
    {.kind = Kind::Label, .name = "Label_testa", .container = "Picture_option", .left = 6480, .top = 7860,
     .width = 600, .height = 255, .caption = "Test :", .font = kFont},
    {.kind = Kind::Label, .name = "Label_test1", .container = "Picture_option", .left = 7140, .top = 7860,
     .width = 255, .height = 255, .backColor = 0x0000FF},
    {.kind = Kind::Label, .name = "Label_testb", .container = "Picture_option", .left = 6480, .top = 8340,
     .width = 600, .height = 255, .caption = "Test :", .font = kFont},
    {.kind = Kind::Label, .name = "Label_test2", .container = "Picture_option", .left = 7140, .top = 8340,
     .width = 255, .height = 255, .backColor = 0x0000FF},
    // The controllers' diagnostic lists, outside the visible area.
    {.kind = Kind::ListBox, .name = "lstJoyAxis", .left = 12600, .top = 0, .width = 1800, .height = 1200},
    {.kind = Kind::ListBox, .name = "lstButton", .left = 12600, .top = 1200, .width = 1800, .height = 1200},
    {.kind = Kind::ListBox, .name = "lstHat", .left = 12600, .top = 2400, .width = 1800, .height = 1200},
    {.kind = Kind::ListBox, .name = "lstJoyAxisB", .left = 14400, .top = 0, .width = 1800, .height = 1200},
    {.kind = Kind::ListBox, .name = "lstButtonB", .left = 14400, .top = 1200, .width = 1800, .height = 1200},
    {.kind = Kind::ListBox, .name = "lstHatB", .left = 14400, .top = 2400, .width = 1800, .height = 1200},
};

// The yes/no pairs of the display options, each in a frame of its own.
struct YesNo {
    // The name of the caption label, then its text.
    const char* label;
    const char* caption;
    // The frame that holds the pair and contains both of its option buttons; yes and no are the
    // names of those buttons.
    const char* frame;
    const char* yes;
    const char* no;
};
// Stacked in this order, 480 apart, by buildOptionPanelStandIn.
constexpr YesNo kYesNo[] = {
    {"Label_montrer_balancino", "Montrer Balancino :", "Frame_balancino", "Option_MO", "Option_MN"},
    {"Label_montrer_compteur", "Montrer le chronomètre :", "Frame_compteur", "Option_CO", "Option_CN"},
    {"Label_montrer_reponses", "Montrer le score :", "Frame_reponses", "Option_RO", "Option_RN"},
    {"Label_utiliser_bonus", "Utiliser les bonus :", "Frame_bonus", "Option_bonus1", "Option_bonus2"},
};

} // namespace

void buildOptionPanelStandIn(forms::Form& form)
{
    forms::build(form, kPanel);
    // Each pair gets a label at left 5640 and a frame at left 8760 on the same band. Its buttons
    // sit inside the frame, so their positions are relative to it.
    for (int i = 0; i < int(std::size(kYesNo)); ++i) {
        const YesNo& y = kYesNo[i];
        // For example, i = 2 gives a frame at top 5100 and a label at 5220, which lines the
        // caption up with the buttons that sit 120 into the frame.
        const int top = 4140 + 480 * i;
        forms::build(form, ControlRow{.kind = Kind::Label, .name = y.label, .container = "Picture_option",
                                      .left = 5640, .top = top + 120, .width = 3000, .height = 255,
                                      .caption = y.caption, .font = kFont});
        forms::build(form, ControlRow{.kind = Kind::Frame, .name = y.frame, .container = "Picture_option",
                                      .left = 8760, .top = top, .width = 2175, .height = 435});
        // Yes goes at 60 and no at 1080 inside the frame, as in the controller frames; unlike
        // those, neither button here is built Checked.
        for (const char* option : {y.yes, y.no})
            forms::build(form, ControlRow{.kind = Kind::OptionButton, .name = option, .container = y.frame,
                                          .left = option == y.yes ? 60 : 1080, .top = 120, .width = 975,
                                          .height = 255, .caption = option == y.yes ? "Oui" : "Non"});
    }
    // The back image needs its picture set after the build, since rows carry none.
    form.control<forms::Image>(QStringLiteral("Image_cacher_options")).setPicture(design::picture("retour.png"));
    // The answer-sound switches: a column per sound set under its theme picture,
    // both players side by side (as the two-player layout places them), then
    // the two sound previews.
    for (size_t set = 0; set < engine::kSoundSets.size(); ++set) {
        // Four columns per row of sets: set 5, for example, gets left 540 + 1980 = 2520 and top
        // 600 + 1680 = 2280, with its theme picture at 1740.
        const int left = 540 + 1980 * int(set % 4);
        const int top = 600 + 1680 * int(set / 4);
        // Set 0's theme picture is named Image_jaune; every other set's picture takes the set's
        // own name.
        const QByteArray theme = set == 0 ? QByteArray("jaune") : QByteArray(engine::kSoundSets[set]);
        forms::build(form, ControlRow{.kind = Kind::Image, .name = ("Image_" + theme).constData(),
                                      .container = "Picture_option", .left = left, .top = top - 540,
                                      .width = 900, .height = 480});
        // k / 2 picks the player column (player 1 at left − 60, player 2 at left + 180) and k % 2
        // the line (V at top, F at top + 300).
        int k = 0;
        for (const char* suffix : {"_V", "_F", "_V2", "_F2"}) {
            const QByteArray name = QByteArray("Check_") + engine::kSoundSets[set] + suffix;
            forms::build(form, ControlRow{.kind = Kind::CheckBox, .name = name.constData(),
                                          .container = "Picture_option", .left = left - 60 + 240 * (k / 2),
                                          .top = top + 300 * (k % 2), .width = 255, .height = 255});
            ++k;
        }
        // suffix[1] is the letter after the underscore, so the V preview shares the V switches'
        // line and the F preview the F line.
        for (const char* suffix : {"_V", "_F"})
            forms::build(form, ControlRow{.kind = Kind::Image, .name = ("Son_" + theme + suffix).constData(),
                                          .container = "Picture_option", .left = left + 420,
                                          .top = top + (suffix[1] == 'V' ? 0 : 300), .width = 255, .height = 255});
    }
    // The instrument pictures, in rows of eleven.
    for (int k = 0; k < engine::kInstrumentCount; ++k) {
        const QByteArray name = "Image_instrument_" + QByteArray::number(k);
        // build returns the control it made as a base reference; the cast gives access to
        // setPicture. The pictures start hidden.
        auto& image = static_cast<forms::Image&>(forms::build(
            form, ControlRow{.kind = Kind::Image, .name = name.constData(), .container = "Picture_option",
                             .left = 540 + 705 * (k % 11), .top = 4200 + 705 * (k / 11) + 2400,
                             .width = 675, .height = 675, .flags = forms::Hidden}));
        // For example, k = 13 lands in the second row at left 540 + 705 × 2 = 1950 and top 6600 +
        // 705 = 7305.
        image.setPicture(design::picture(QStringLiteral("instrument_%1.png").arg(k)));
    }
}

namespace {

// Player 1's switches stand this far from their theme picture's Left, the
// previews this far, for one player and for two.
constexpr int kSwitchOffset[2] = {60, -60};
// Each of these tables is indexed by the bool `two`: 0 for one player, 1 for two.
constexpr int kPreviewOffset[2] = {300, 420};
// With one player, lstJoySticks grows to 870 and reaches 8670, about where the hidden second list
// ends (8280 + 420).
constexpr int kJoystickListHeight[2] = {870, 420};
// Player 2's controller test and list, shown only in a two-player game.
constexpr const char* kSecondPlayerPanel[] = {"Label_testb", "Label_test2", "lstJoySticksB", "Frame_manette2"};
// The game-duration inputs are shown only in a two-player game.
constexpr const char* kDurationInputs[] = {"Label_chronometre", "Text_chrono", "UpDown_chrono"};

// The theme picture above a sound set's column (the theme jaune uses the set prof).
QString themeOf(const char* set)
{
    // The sound set prof maps to the theme picture Image_jaune; every other set uses a picture
    // named after itself.
    return QLatin1String(set) == QLatin1String("prof") ? QStringLiteral("jaune") : QString::fromLatin1(set);
}

} // namespace

// Each call sets every position and visibility to match `two`, so it can switch either way
// repeatedly. The duration box and its up-down are only ever enabled here, never disabled.
void layOutOptionPanel(forms::Form& form, bool two)
{
    using forms::Control;
    // Reads the picture's current Left, so the offsets follow the theme picture wherever it was
    // placed.
    auto themeLeft = [&](const char* set) { return form.control<forms::Image>("Image_" + themeOf(set)).Left(); };
    // Player 2's switches, Check_<set>_V2 and _F2, exist only in the two-player layout.
    for (const char* set : engine::kSoundSets)
        for (const char* kind : {"V", "F"})
            form.control<Control>(QStringLiteral("Check_%1_%2%3").arg(QLatin1String(set), QLatin1String(kind), QStringLiteral("2")))
                .setVisible(two);
    // Player 1's switches go to 60 right of the picture's Left with one player, into the space
    // player 2 leaves. With two players they go back to −60, the place the build gave them.
    for (const char* set : engine::kSoundSets)
        for (const char* kind : {"V", "F"})
            form.control<Control>(QStringLiteral("Check_%1_%2").arg(QLatin1String(set), QLatin1String(kind)))
                .setLeft(themeLeft(set) + kSwitchOffset[two]);
    // The previews sit at +300 with one player and +420 with two, keeping them right of player 2's
    // column at +180.
    for (const char* kind : {"V", "F"})
        for (const char* set : engine::kSoundSets)
            form.control<Control>(QStringLiteral("Son_%1_%2").arg(themeOf(set), QLatin1String(kind)))
                .setLeft(themeLeft(set) + kPreviewOffset[two]);
    if (two)
        for (const char* name : {"Text_chrono", "UpDown_chrono"})
            form.control<Control>(QString::fromLatin1(name)).setEnabled(true);
    for (const char* name : kSecondPlayerPanel)
        form.control<Control>(QString::fromLatin1(name)).setVisible(two);
    // The height comes from the table above: 870 with one player, 420 with two, the height the
    // list was built with.
    form.control<Control>(QStringLiteral("lstJoySticks")).setHeight(kJoystickListHeight[two]);
    for (const char* name : kDurationInputs)
        form.control<Control>(QString::fromLatin1(name)).setVisible(two);
}

} // namespace cad::games
