/*
 * Implements the options panel. The constructor builds the controls on the screen before binding
 * its references, wires click and press handlers by control name, and joins a static list of live
 * panels that the destructor leaves. Loading, closing and cross-panel syncing all go through the
 * same tables (display options, sound switch field names), so a change to a table changes all
 * three paths. Closing stores the settings, saves the record once, then hands what it stored to
 * every other live panel with the same record identity. services_ stays empty until attach, so
 * each engine call first checks its pointer.
 */
#include "options/OptionsPanel.h"

#include "engine/InstrumentChoice.h"
#include "engine/MusicEngine.h"
#include "engine/Numbers.h"
#include "engine/TempoInputs.h"
#include "forms/Controls.h"
#include "forms/Form.h"

#include <algorithm>
#include <string>
#include <vector>

namespace cad::options {

using namespace forms;
using engine::AnswerKind;

namespace {

// Back colour Label_option takes while the mouse is down.
constexpr VbColor kWhite = 0xFFFFFF;
// A field reads as yes only when it holds exactly this text; any other text, empty included, reads
// as no.
const QString kOn = QStringLiteral("1");
const QString kOff = QStringLiteral("0");

// The yes/no options and the record fields they are stored in, in the order of
// the closing.
struct DisplayOption {
    // Record field that holds kOn or kOff for this option.
    const char* field;
    // Names of the yes and no option buttons; only the yes button's value is written to the
    // record.
    const char* yes;
    const char* no;
    // Set only for the bonus; appliesTo skips the row on the exercise screen.
    bool gamesOnly;
};
constexpr DisplayOption kDisplayOptions[] = {
    {"balancino", "Option_MO", "Option_MN", false},
    {"compteur", "Option_CO", "Option_CN", false},
    {"bonus", "Option_bonus1", "Option_bonus2", true},
    {"reponse", "Option_RO", "Option_RN", false},
};

// The record field of a sound switch: "prof_v", "train_f2"; the coq set's player-2
// right-answer switch is the field spelled "cog_v2".
std::string soundField(int set, AnswerKind kind, int player)
{
    // The set's base name; every caller passes a set from its loop over 0..kThemeCount-1. For
    // example, "prof" with Wrong for player 2 gives "prof_f2".
    std::string name = engine::kSoundSets[size_t(set)];
    // Tested before any suffix is added, so only coq, Right, player 2 gets this spelling; coq,
    // Right, player 1 still gives "coq_v".
    if (name == "coq" && kind == AnswerKind::Right && player == 2)
        return "cog_v2";
    name += kind == AnswerKind::Right ? "_v" : "_f";
    if (player == 2)
        name += '2';
    return name;
}

// The inner loops run right, then wrong, for each set and each player.
constexpr AnswerKind kKinds[] = {AnswerKind::Right, AnswerKind::Wrong};

// Captions and tooltips taken from the text table.
enum class Copy { Caption, ToolTip };
// The screen a caption row belongs to; Both rows run on either screen.
enum class On { Both, Exercise, Games };
struct CaptionCopy {
    const char* key;
    const char* control;
    Copy what;
    On on;
};
// A text key may feed several controls, as "oui", "non" and "Label_test" do; each row names
// exactly one control.
constexpr CaptionCopy kCaptions[] = {
    {"Label_montrer_balancino", "Label_montrer_balancino", Copy::Caption, On::Both},
    {"Label_montrer_compteur", "Label_montrer_compteur", Copy::Caption, On::Both},
    {"Label_montrer_reponses", "Label_montrer_reponses", Copy::Caption, On::Both},
    {"Label_bonus", "Label_utiliser_bonus", Copy::Caption, On::Games},
    {"Label_timer", "Label_chronometre", Copy::ToolTip, On::Both},
    {"Label_joystick", "Label_joystick", Copy::Caption, On::Both},
    {"oui", "Option_MO", Copy::Caption, On::Both},
    {"oui", "Option_CO", Copy::Caption, On::Both},
    {"oui", "Option_RO", Copy::Caption, On::Both},
    {"oui", "Option_bonus1", Copy::Caption, On::Games},
    {"oui", "Option_joystick1", Copy::Caption, On::Both},
    {"oui", "Option_joystick1b", Copy::Caption, On::Games},
    {"non", "Option_MN", Copy::Caption, On::Both},
    {"non", "Option_CN", Copy::Caption, On::Both},
    {"non", "Option_RN", Copy::Caption, On::Both},
    {"non", "Option_bonus2", Copy::Caption, On::Games},
    {"non", "Option_joystick2", Copy::Caption, On::Both},
    {"non", "Option_joystick2b", Copy::Caption, On::Games},
    {"Label_options", "Label_option", Copy::Caption, On::Both},
    {"Label_volume", "Label_volume", Copy::ToolTip, On::Both},
    {"Label_test", "Label_test", Copy::Caption, On::Exercise},
    {"Label_test", "Label_testa", Copy::Caption, On::Games},
    {"Label_test", "Label_testb", Copy::Caption, On::Games},
};

// True for rows both screens share, and for games-only rows on the games screen.
bool appliesTo(bool gamesOnly, PanelScreen which) { return !gamesOnly || which == PanelScreen::Games; }

// Player 2's controls of the games screen's panel that only the two-player layout shows.
constexpr const char* kPlayerTwoControls[] = {"Frame_manette2", "lstJoySticksB", "Label_testb", "Label_test2"};
// The duration controls the games screen shows only in the two-player layout.
constexpr const char* kDurationControls[] = {"Label_chronometre", "Text_chrono", "UpDown_chrono"};
// setLayout indexes this with two ? 1 : 0, so the one-player list is the taller one.
constexpr int kJoystickListHeight[2] = {870, 420};  // one player, two players

// The panels alive now (one per loaded exercise or games screen).
std::vector<OptionsPanel*>& livePanels()
{
    // Function-local static, so it exists before the first panel is built; panels add themselves
    // when built and remove themselves when destroyed.
    static std::vector<OptionsPanel*> panels;
    return panels;
}

} // namespace

// buildPanel runs inside the comma expression of the first initialiser, so the controls exist
// before they are looked up. Members initialise in declaration order, and these three references
// are declared before screen_ and the rest.
OptionsPanel::OptionsPanel(Form& screen, PanelScreen which, PlayerRecord record, engine::TextSource texts)
    : Picture_option((buildPanel(screen, which), screen.control<PictureBox>("Picture_option"))),
      Label_option(screen.control<Label>("Label_option")),
      Image_cacher_options(screen.control<Image>("Image_cacher_options")), screen_(screen), which_(which),
      record_(std::move(record)), texts_(std::move(texts))
{
    // wire can use screen_: every member is initialised by now.
    wire();
    const bool exercise = which == PanelScreen::Exercise;
    // Screen and panel register under surfaces that depend on the screen kind; the panel's surface
    // gets a setter that paints Picture_option.
    registerThemeSurface(exercise ? ThemeSurface::ExerciseScreen : ThemeSurface::GamesScreen, screen);
    registerThemeSurface(exercise ? ThemeSurface::ExercisePanel : ThemeSurface::GamesPanel, Picture_option,
                         [this](const QPixmap& p) { Picture_option.setPicture(p); });
    livePanels().push_back(this);
}

OptionsPanel::~OptionsPanel()
{
    auto& panels = livePanels();
    // Erase-remove drops every entry equal to this, so the list never keeps a destroyed panel.
    panels.erase(std::remove(panels.begin(), panels.end(), this), panels.end());
}

void OptionsPanel::wire()
{
    Label_option.Click = [this] { Label_option_Click(); };
    // Pressed look: raised and white while a button is held, flat on release.
    Label_option.MouseDown = [this](int, int, double, double) {
        // Raised and white while held; MouseUp restores the flat look only, so the white back
        // colour stays.
        Label_option.setAppearance(1);
        Label_option.setBackColor(kWhite);
    };
    Label_option.MouseUp = [this](int, int, double, double) { Label_option.setAppearance(0); };
    Image_cacher_options.Click = [this] { Image_cacher_options_Click(); };

    // Gives a picture the raised-while-held look without changing its colour.
    auto pressable = [](Image& picture) {
        picture.MouseDown = [&picture](int, int, double, double) { picture.setAppearance(1); };
        picture.MouseUp = [&picture](int, int, double, double) { picture.setAppearance(0); };
    };
    // Each theme picture's click carries its index t, and each theme has two previews (right,
    // wrong) whose clicks carry the theme and kind by value.
    for (int t = 0; t < kThemeCount; ++t) {
        auto& theme = screen_.control<Image>(themePictureName(t));
        pressable(theme);
        theme.Click = [this, t] { themePicture_Click(t); };
        for (AnswerKind kind : kKinds) {
            auto& preview = screen_.control<Image>(previewName(t, kind));
            pressable(preview);
            preview.Click = [this, t, kind] { preview_Click(t, kind); };
        }
    }
    // Instrument pictures 0..kInstrumentCount-1 pass their number to the click.
    for (int n = 0; n < engine::kInstrumentCount; ++n)
        screen_.control<Image>(instrumentName(n)).Click = [this, n] { Image_instrument_Click(n); };
    // Does nothing until attach has supplied a music engine.
    screen_.control<Image>("Image_tempo").Click = [this] {
        if (services_.music)
            services_.music->Image_tempo_Click();
    };
}

// Replaces all four pointers at once; a null member turns the calls that use it into no-ops.
void OptionsPanel::attach(const PanelServices& services) { services_ = services; }

const ThemeOrder& OptionsPanel::themeOrder() const
{
    // Chooses the order in which ApplyTheme paints the themed surfaces.
    return which_ == PanelScreen::Exercise ? kExerciseThemeOrder : kGamesThemeOrder;
}

// Open means the panel picture is visible.
bool OptionsPanel::isOpen() const { return Picture_option.Visible(); }

// The games screen always keeps two players' switches, shown or hidden; the exercise screen only
// player 1's.
int OptionsPanel::players() const { return which_ == PanelScreen::Games ? 2 : 1; }

bool OptionsPanel::twoPlayerLayout() const
{
    // findControl may give null; dynamic_cast of null is null, so a screen without the box, or a
    // control of that name that is no CheckBox, gives false.
    auto* box = dynamic_cast<CheckBox*>(screen_.findControl(QStringLiteral("Check_prof_V2")));
    return box && box->Visible();
}

// The exercise screen always keeps a duration; the games screen only in its two-player layout, so
// a one-player game's fixed duration stays out of the record.
bool OptionsPanel::storesDuration() const { return which_ == PanelScreen::Exercise || twoPlayerLayout(); }

void OptionsPanel::setFromRecord()
{
    for (const DisplayOption& o : kDisplayOptions) {
        if (!appliesTo(o.gamesOnly, which_))
            continue;
        // Anything but kOn, a missing field included, selects the no button.
        const bool yes = record_.read(o.field) == kOn;
        screen_.control<OptionButton>(QString::fromUtf8(yes ? o.yes : o.no)).setValue(true);
    }
    // On the games screen both players' boxes are set from the record even in the one-player
    // layout: 2 players × kThemeCount sets × 2 kinds.
    for (int player = 1; player <= players(); ++player)
        for (int set = 0; set < kThemeCount; ++set)
            for (AnswerKind kind : kKinds)
                screen_.control<CheckBox>(soundBoxName(set, kind, player))
                    .setValue(record_.read(soundField(set, kind, player).c_str()) == kOn ? 1 : 0);
    // A stored text that is no number gives the default value.
    if (services_.tempo)
        services_.tempo->applyStored(record_.read("volume"), record_.read("tempo"),
                                     storesDuration() ? record_.read("chrono") : QString());
}

void OptionsPanel::applyDisplayOptions()
{
    auto show = [this](const char* name, bool on) { screen_.control<Control>(QString::fromUtf8(name)).setVisible(on); };
    auto yes = [this](const char* option) { return screen_.control<OptionButton>(QString::fromUtf8(option)).Value(); };

    // The mascot follows the M option; the countdown label and its shape follow the C option.
    show("Metronome_stop", yes("Option_MO"));
    const bool countdown = yes("Option_CO");
    show("Label_timer", countdown);
    show("Shape_chrono", countdown);
    const bool score = yes("Option_RO");
    // The exercise screen has its own two score labels and no player 2 labels, so it returns
    // before the games handling.
    if (which_ == PanelScreen::Exercise) {
        show("Label_scoreb", score);
        show("Label_score", score);
        return;
    }
    // "Oui" shows player 2's score only while two players play, and leaves it
    // as it is otherwise (a one-player game has hidden it); "Non" hides all four.
    if (!score || screen_.control<Control>("Shape_ecouteB").Visible()) {
        // Shape_ecouteB's visibility is the two-player sign here, not twoPlayerLayout.
        show("Label_scoreB", score);
        show("J2", score);
    }
    show("Label_score", score);
    show("J1", score);
}

void OptionsPanel::copyCaptions()
{
    for (const CaptionCopy& c : kCaptions) {
        // An Exercise row is skipped on the games screen and a Games row on the exercise screen;
        // Both rows always run.
        if (c.on != On::Both && (c.on == On::Games) != (which_ == PanelScreen::Games))
            continue;
        // Without a text source every caption and tooltip becomes empty.
        const QString text = texts_ ? texts_(c.key) : QString();
        // Not checked for null: each control named by a row that applies must exist on that
        // screen.
        ControlBase* control = screen_.findControl(QString::fromUtf8(c.control));
        // A tooltip goes to any Control; a caption to a Label when the control is one, otherwise
        // it must be an OptionButton, since a dynamic_cast to a reference throws std::bad_cast on
        // a mismatch.
        if (c.what == Copy::ToolTip)
            dynamic_cast<Control&>(*control).setToolTipText(text);
        else if (auto* label = dynamic_cast<Label*>(control))
            label->setCaption(text);
        else
            dynamic_cast<OptionButton&>(*control).setCaption(text);
    }
}

void OptionsPanel::setLayout(GamesLayout layout)
{
    // The exercise panel has one layout, so the call does nothing there.
    if (which_ != PanelScreen::Games)
        return;
    const bool two = layout == GamesLayout::TwoPlayer;
    for (int set = 0; set < kThemeCount; ++set)
        for (AnswerKind kind : kKinds) {
            // Player 2's boxes show only for two players, while player 1's boxes and the previews
            // move to the places the layout gives them.
            screen_.control<CheckBox>(soundBoxName(set, kind, 2)).setVisible(two);
            screen_.control<CheckBox>(soundBoxName(set, kind, 1)).setLeft(soundBoxLeft(which_, set, 1, layout));
            screen_.control<Image>(previewName(set, kind)).setLeft(previewLeft(which_, set, layout));
        }
    for (const char* name : kPlayerTwoControls)
        screen_.control<Control>(QString::fromUtf8(name)).setVisible(two);
    screen_.control<ListBox>("lstJoySticks").setHeight(kJoystickListHeight[two ? 1 : 0]);
    // Showing the duration controls also enables them; hiding leaves their Enabled state as it is.
    for (const char* name : kDurationControls) {
        auto& control = screen_.control<Control>(QString::fromUtf8(name));
        control.setVisible(two);
        if (two)
            control.setEnabled(true);
    }
}

void OptionsPanel::Label_option_Click()
{
    // The instrument frames are cleared, then the current instrument is shown again.
    if (services_.instruments) {
        services_.instruments->ClearInstrumentFrames();
        services_.instruments->ShowInstrument();
    }
    // Volume and tempo only: a stored text that is no number gives the default.
    if (services_.tempo)
        services_.tempo->applyStored(record_.read("volume"), record_.read("tempo"));
    // All music stops before the panel shows.
    if (services_.music)
        services_.music->stopAll();
    Picture_option.setVisible(true);
    // Brings the panel in front of the screen's other controls.
    Picture_option.ZOrder();
    pauseClock();
}

void OptionsPanel::pauseClock()
{
    // Any running clock stops while the panel is open, also in its first second;
    // the closing restarts only a clock stopped here.
    auto& clock = screen_.control<Timer>("Timer2");
    // A clock already stopped is left alone and pausedClock_ stays false, so the closing will not
    // start it.
    if (clock.Enabled()) {
        clock.setEnabled(false);
        pausedClock_ = true;
    }
}

void OptionsPanel::resumeOrResetClock()
{
    auto& remaining = screen_.control<Label>("Label_timer");
    // An empty result, from a caption that is no number, fails the test below.
    const auto left = engine::readNumber(remaining.Caption());
    const int duration = screen_.control<UpDown>("UpDown_chrono").Value();
    // Resumes only a clock this panel paused, with 0 < left <= duration. With duration 60: a
    // caption of 35 resumes; 0, or 75 after the duration was lowered, or no pause sets the
    // countdown to the Text_chrono text.
    if (pausedClock_ && left && *left > 0 && *left <= duration)
        screen_.control<Timer>("Timer2").setEnabled(true);
    else
        remaining.setCaption(screen_.control<TextBox>("Text_chrono").Text());
    // Cleared on every closing, so the next opening starts from no pause.
    pausedClock_ = false;
}

OptionsPanel::Stored OptionsPanel::storeSettings()
{
    // Stores a spin's value as decimal text.
    auto number = [this](const char* spin) { return QString::number(screen_.control<UpDown>(QString::fromUtf8(spin)).Value()); };
    record_.write("volume", number("UpDown_Volume"));
    record_.write("tempo", number("UpDown_Tempo"));
    // Only the yes button is read: kOn when it is chosen, kOff otherwise.
    for (const DisplayOption& o : kDisplayOptions)
        if (appliesTo(o.gamesOnly, which_))
            record_.write(o.field, screen_.control<OptionButton>(QString::fromUtf8(o.yes)).Value() ? kOn : kOff);
    // Applied from the same option buttons just written.
    applyDisplayOptions();
    // Player 2's switches only while two players play.
    Stored stored;
    // Taken from the visible layout, not players(): a games screen in one-player layout stores
    // player 1's switches only.
    stored.players = twoPlayerLayout() ? 2 : 1;
    for (int player = 1; player <= stored.players; ++player)
        for (int set = 0; set < kThemeCount; ++set)
            for (AnswerKind kind : kKinds)
                record_.write(soundField(set, kind, player).c_str(),
                              screen_.control<CheckBox>(soundBoxName(set, kind, player)).Value() == 1 ? kOn : kOff);
    stored.duration = storesDuration();
    if (stored.duration)
        record_.write("chrono", number("UpDown_chrono"));
    // The band list's chosen row, stored as its index text.
    record_.write("instruments", QString::number(screen_.control<ListBox>("LIST_Bands").ListIndex()));
    return stored;
}

// Reads back from the shared record what the other panel has just written; nothing is saved here.
void OptionsPanel::takeStored(const Stored& stored)
{
    // The display options both screens have (the bonus is the games screen's
    // alone); they take effect at this panel's own closing.
    for (const DisplayOption& o : kDisplayOptions) {
        if (o.gamesOnly)
            continue;
        // Same rule as setFromRecord: only kOn selects the yes button.
        const bool yes = record_.read(o.field) == kOn;
        screen_.control<OptionButton>(QString::fromUtf8(yes ? o.yes : o.no)).setValue(true);
    }
    // Only the switches stored: player 2's boxes of a one-player game's theme
    // click wait for a two-player closing.
    for (int player = 1; player <= std::min(stored.players, players()); ++player)
        for (int set = 0; set < kThemeCount; ++set)
            for (AnswerKind kind : kKinds)
                screen_.control<CheckBox>(soundBoxName(set, kind, player))
                    .setValue(record_.read(soundField(set, kind, player).c_str()) == kOn ? 1 : 0);
    // The duration where both keep one: never into a one-player game's fixed 300.
    if (stored.duration && storesDuration())
        screen_.control<UpDown>("UpDown_chrono")
            .setValue(engine::storedValue(record_.read("chrono"), engine::kDefaultDuration, 1, 999));
}

void OptionsPanel::Image_cacher_options_Click()
{
    // A click during a theme application is ignored, and the panel stays open.
    if (themeBeingApplied())
        return;
    // What is typed but not confirmed is taken by each box's own rule, so the
    // record gets the spins' values, which a later load can always read.
    if (services_.tempo)
        services_.tempo->commitTypedValues();
    // Runs after the commit, so the clock test compares with the committed duration spin.
    resumeOrResetClock();
    // Store, then one save, then hide; storeSettings also applies the display options.
    const Stored stored = storeSettings();
    record_.save();
    Picture_option.setVisible(false);
    // A record with no identity is shared with no panel; a panel with the same identity takes the
    // stored values, as the exercise panel does when the games panel closes.
    if (record_.identity)
        for (OptionsPanel* other : livePanels())
            if (other != this && other->record_.identity == record_.identity)
                other->takeStored(stored);
    // Runs last, once the record is saved and the other panels are updated.
    if (afterClosing_)
        afterClosing_();
}

void OptionsPanel::closeIfOpen()
{
    // A closed panel is left as it is; an open one goes through the full closing.
    if (isOpen())
        Image_cacher_options_Click();
}

void OptionsPanel::ApplyTheme()
{
    // The theme word is read from the record's "fond" field at the moment of painting.
    options::ApplyTheme(themeOrder(), [this] { return record_.read("fond"); });
}

void OptionsPanel::themePicture_Click(int theme)
{
    if (themeBeingApplied())
        return;
    // Written before ApplyTheme, which reads it back; the record is not saved here.
    record_.write("fond", QString::fromUtf8(kThemePictures[size_t(theme)].word));
    ApplyTheme();
    // The switches change on screen only; they reach the record at the next closing.
    for (int player = 1; player <= players(); ++player)
        for (int set = 0; set < kThemeCount; ++set)
            for (AnswerKind kind : kKinds)
                screen_.control<CheckBox>(soundBoxName(set, kind, player)).setValue(set == theme ? 1 : 0);
}

void OptionsPanel::Image_instrument_Click(int number)
{
    // Clears every frame before framing the chosen picture, so only one picture keeps a border.
    if (services_.instruments)
        services_.instruments->ClearInstrumentFrames();
    screen_.control<Image>(instrumentName(number)).setBorderStyle(1);
    // Choosing the row runs the list's click: the band is applied and the demo plays.
    screen_.control<ListBox>("LIST_Bands").setListIndex(number);
}

void OptionsPanel::preview_Click(int theme, AnswerKind kind)
{
    // Sends the set's name from kSoundSets, with the kind, to the previewer.
    if (services_.sounds)
        services_.sounds->preview(QString::fromUtf8(engine::kSoundSets[size_t(theme)]), kind);
}

} // namespace cad::options
