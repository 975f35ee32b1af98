/*
 * Runs the rhythm game for one or two players: 14 figure cells and a listen-again cell each carry
 * one frame per player, and a player's cursor is just the frame painted in that player's colour.
 * question_Click resets scores, cursors and marks, starts the Timer2 game clock and plays the
 * first question; keys or controllers move cursors and validate, and each validation starts
 * Timer1's count, at whose end marks go and the next question may play. Form_Load builds the
 * performance, motif table, sounds and settings play needs. The static Links hooks, when set,
 * replace the record, launch key, draw, theme and game-end handling.
 */
#include "games/Form_jeux.h"

#include "design/Design.h"
#include "engine/EngineTexts.h"
#include "engine/InstrumentChoice.h"
#include "engine/JoystickInput.h"
#include "engine/MusicEngine.h"
#include "engine/Numbers.h"
#include "engine/TempoInputs.h"
#include "forms/Layout.h"
#include "shell/Random.h"
#include "options/PlayerRecord.h"
#include "startup/Form_nouveau_joueur.h"
#include "shell/GameFolder.h"

#include <QDir>

using namespace cad::forms;
using cad::games::Direction;

namespace {

namespace g = cad::games;
namespace eng = cad::engine;

// The style holds the 560 figures and the instrument demo; the slot after them
// stays empty and stops everything.
constexpr int kStyleMotifs = 561;

const VbFont kButtonFont{"MS Sans Serif", 8.25, true};
const VbFont kScoreFont{"MS Sans Serif", 12, true};
const VbFont kMarkFont{"MS Sans Serif", 24, true};
const VbFont kTimerFont{"MS Sans Serif", 18, true};
// VbColor is in BGR order, so 0x0000FF is red and 0xFF0000 blue; player 1's score and wrong mark
// use the red, player 2's the blue.
constexpr VbColor kRed = 0x0000FF;
constexpr VbColor kBlue = 0xFF0000;

// Rows at top 9120 lie below the 9000-high form and the list boxes right of it, so they hold state
// out of sight; Metronome_gauche and Metronome_droite, right of the 12000-wide form, only lend
// their pictures to Metronome_stop.
const ControlRow kLayout[] = {
    // Hidden variables, below the drawing area.
    {.kind = Kind::Label, .name = "Label_question", .left = 120, .top = 9120, .width = 975, .height = 255,
     .caption = "0"},
    {.kind = Kind::Label, .name = "Label_mesure", .left = 1200, .top = 9120, .width = 975, .height = 255},
    {.kind = Kind::Label, .name = "Label_timer1", .left = 2280, .top = 9120, .width = 975, .height = 255,
     .caption = "5"},
    {.kind = Kind::Label, .name = "Label_timer_bonus", .left = 3360, .top = 9120, .width = 975, .height = 255,
     .caption = "Label2"},
    {.kind = Kind::Label, .name = "Label_joueur2", .left = 4440, .top = 9120, .width = 975, .height = 255,
     .caption = "joueur2", .flags = Hidden},
    {.kind = Kind::CommandButton, .name = "Command_tempo", .left = 5520, .top = 9120, .width = 1215,
     .height = 375, .caption = "Command1", .flags = Disabled},
    // The frame around the grid.
    {.kind = Kind::Shape, .name = "Shape15", .left = 405, .top = 465, .width = 11220, .height = 5445,
     .foreColor = 0x000000},
    {.kind = Kind::Image, .name = "Image_ecoute", .left = 5940, .top = 2940, .width = 480, .height = 480},
    // Scores, time and marks.
    {.kind = Kind::Label, .name = "J1", .left = 1980, .top = 6840, .width = 4455, .height = 375,
     .font = kScoreFont, .flags = Right | Transparent},
    {.kind = Kind::Label, .name = "Label_score", .left = 6660, .top = 6840, .width = 1275, .height = 375,
     .caption = "0", .font = kScoreFont, .foreColor = kRed, .flags = Transparent},
    {.kind = Kind::Label, .name = "J2", .left = 2040, .top = 7380, .width = 4395, .height = 375,
     .font = kScoreFont, .flags = Right | Transparent},
    {.kind = Kind::Label, .name = "Label_scoreB", .left = 6660, .top = 7380, .width = 1275, .height = 375,
     .caption = "0", .font = kScoreFont, .foreColor = kBlue, .flags = Transparent},
    {.kind = Kind::Shape, .name = "Shape_chrono", .left = 10740, .top = 7620, .width = 855, .height = 675,
     .foreColor = 0x000000},
    {.kind = Kind::Label, .name = "Label_timer", .left = 10860, .top = 7740, .width = 645, .height = 495,
     .font = kTimerFont, .flags = Center | Transparent},
    {.kind = Kind::Shape, .name = "Shape_bonus", .left = 8040, .top = 6780, .width = 1935, .height = 915,
     .foreColor = kRed, .flags = Hidden, .value = 0},
    {.kind = Kind::Label, .name = "Label_bonus", .left = 8160, .top = 6960, .width = 1695, .height = 555,
     .caption = "200", .font = VbFont{"MS Sans Serif", 24, false}, .foreColor = kRed, .backColor = 0xFFFFFF,
     .flags = Center | Hidden},
    {.kind = Kind::Image, .name = "Metronome_stop", .left = 9840, .top = 7800, .width = 795, .height = 1200},
    {.kind = Kind::Image, .name = "Metronome_gauche", .left = 12240, .top = 7800, .width = 795, .height = 1200},
    {.kind = Kind::Image, .name = "Metronome_droite", .left = 13200, .top = 7800, .width = 795, .height = 1200},
    // Buttons along the bottom edge.
    {.kind = Kind::Label, .name = "question", .left = 2880, .top = 8640, .width = 2055, .height = 255,
     .caption = "Jouer/Rejouer", .font = kButtonFont, .backColor = 0xFFFFFF,
     .flags = Center | BorderSingle | Pressable},
    {.kind = Kind::Label, .name = "Label_arret", .left = 4980, .top = 8640, .width = 2055, .height = 255,
     .caption = "Arrêter", .font = kButtonFont, .backColor = 0xFFFFFF, .flags = Center | BorderSingle | Pressable},
    {.kind = Kind::Label, .name = "Label_option", .left = 7080, .top = 8640, .width = 2055, .height = 255,
     .caption = "Options", .font = kButtonFont, .backColor = 0xFFFFFF, .flags = Center | BorderSingle | Pressable},
    {.kind = Kind::Image, .name = "Image_retour", .left = 60, .top = 8460, .width = 600, .height = 480},
    {.kind = Kind::Timer, .name = "Timer1", .flags = TimerOff, .value = 1000},
    {.kind = Kind::Timer, .name = "Timer2", .flags = TimerOff, .value = 1000},
    {.kind = Kind::Timer, .name = "Timer_bonus", .flags = TimerOff, .value = 1000},
    // The controllers' diagnostic lists, outside the visible area.
    {.kind = Kind::ListBox, .name = "lstJoyAxis", .left = 12600, .top = 0, .width = 1800, .height = 1200},
    {.kind = Kind::ListBox, .name = "lstButton", .left = 12600, .top = 1200, .width = 1800, .height = 1200},
    {.kind = Kind::ListBox, .name = "lstHat", .left = 12600, .top = 2400, .width = 1800, .height = 1200},
    {.kind = Kind::ListBox, .name = "lstJoyAxisB", .left = 14400, .top = 0, .width = 1800, .height = 1200},
    {.kind = Kind::ListBox, .name = "lstButtonB", .left = 14400, .top = 1200, .width = 1800, .height = 1200},
    {.kind = Kind::ListBox, .name = "lstHatB", .left = 14400, .top = 2400, .width = 1800, .height = 1200},
};

// The marks lie over the listen-again cell, above the grid.
const ControlRow kMarks[] = {
    {.kind = Kind::Label, .name = "Label_vrai", .left = 4380, .top = 2940, .width = 3255, .height = 555,
     .caption = "VRAI", .font = kMarkFont, .foreColor = 0x000000, .backColor = 0xFFFFFF, .flags = Center | Hidden},
    {.kind = Kind::Label, .name = "Label_faux", .left = 4440, .top = 2880, .width = 3195, .height = 615,
     .caption = "FAUX", .font = kMarkFont, .foreColor = kRed, .backColor = 0xFFFFFF, .flags = Center | Hidden},
    {.kind = Kind::Label, .name = "Label_faux2", .left = 4440, .top = 2880, .width = 3195, .height = 615,
     .caption = "FAUX", .font = kMarkFont, .foreColor = kBlue, .backColor = 0xFFFFFF, .flags = Center | Hidden},
};

// The grid: column left edges and row top edges of the figure cells.
constexpr int kColumns[] = {540, 4275, 7995};
// Cells are 3495 wide, so the columns leave gaps of 240 (540 + 3495 = 4035 to 4275) and 225; rows
// step about 1080 for 855-high cells, leaving room for player 2's frames 75 outside.
constexpr int kRows[] = {600, 1680, 2760, 3855, 4920};
constexpr int kCellWidth = 3495, kCellHeight = 855;
// Player 2's frames lie this far outside player 1's.
constexpr int kOuter = 75;

// Row and column of each cell (the listen-again cell first).
struct Place {
    // row indexes kRows and column indexes kColumns.
    int row, column;
};
// Indexed by cell: cell 7 is {2, 0}, so its picture sits at left 540, top 2760, beside the
// listen-again cell at {2, 1}, left 4275.
constexpr Place kPlaces[g::kCellCount] = {
    {2, 1},                                  // E
    {0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1},  // 1..5
    {1, 2}, {2, 0}, {2, 2}, {3, 0}, {3, 1},  // 6..10
    {3, 2}, {4, 0}, {4, 1}, {4, 2}};         // 11..14

// Player 2 and cell 3 give "Shape3B"; player 1 and the listen-again cell give "Shape_ecoute".
QByteArray frameName(int player, int cell)
{
    QByteArray name = cell == g::kListenCell ? QByteArray("Shape_ecoute") : "Shape" + QByteArray::number(cell);
    return player == 2 ? name + "B" : name;
}

// The screen's own captions from the text table (the options panel copies its own).
struct CaptionCopy {
    const char* label;
    const char* key;
};
// Label_faux2 takes the same text key as Label_faux, so both players' wrong marks read alike.
constexpr CaptionCopy kCaptions[] = {
    {"question", "jouer_rejouer"},
    {"Label_arret", "arreter"},
    {"Label_vrai", "Label_vrai"},
    {"Label_faux", "Label_faux"},
    {"Label_faux2", "Label_faux"},
};

// The current player record as the options panel reads, changes and saves it.
cad::options::PlayerRecord panelRecord()
{
    // Each lambda checks the Links hooks when it is called, not when the record is built, so a
    // hook set later still wins; only the identity below is fixed now.
    const cad::options::PlayerRecord holder = cad::options::recordHolder();
    return {
        [holder](const char* field) {
            return Form_jeux::links().record ? Form_jeux::links().record(field) : holder.read(field);
        },
        [holder](const char* field, const QString& value) {
            if (Form_jeux::links().recordWrite)
                Form_jeux::links().recordWrite(field, value);
            else
                holder.write(field, value);
        },
        [holder] {
            if (Form_jeux::links().recordSave)
                Form_jeux::links().recordSave();
            else
                holder.save();
        },
        // A record of the screen's own links is not the one the exercise screen shows.
        Form_jeux::links().record ? static_cast<const void*>(&Form_jeux::links()) : holder.identity,
    };
}

} // namespace

// A function-local static: one Links shared by every user of the screen, made on first use; an
// empty hook means the built-in behaviour.
Form_jeux::Links& Form_jeux::links()
{
    static Links l;
    return l;
}

// Build order matters: the options panel creates Text_chrono, UpDown_chrono, UpDown_Tempo,
// LIST_Bands, the EDIT boxes and the Option_ buttons, none of them in kLayout, so each lookup of
// them below comes after the panel is made.
Form_jeux::Form_jeux() : Form("Form_jeux", 12000, 9000, BorderStyle::None)
{
    setCaption("Cadencello");
    setBackColor(kWhite);
    build(*this, kLayout);
    // The grid: pictures, then player 2's frames outside player 1's.
    for (int cell = 1; cell <= g::kFigureCells; ++cell) {
        // Cell 1 is {0, 0}: Image1 at left 540, top 600, 3495 by 855.
        const Place p = kPlaces[cell];
        const QByteArray image = "Image" + QByteArray::number(cell);
        const QByteArray nb = "NB" + QByteArray::number(cell);
        build(*this, ControlRow{.kind = Kind::Image, .name = image.constData(), .left = kColumns[p.column],
                                .top = kRows[p.row], .width = kCellWidth, .height = kCellHeight});
        // NB labels sit in a row below the form: NB14 at left 120 + 600 x 13 = 7920, and each
        // starts with its own number as caption ("NB14" + 2 is "14") until a launcher writes a
        // figure.
        build(*this, ControlRow{.kind = Kind::Label, .name = nb.constData(), .left = 120 + 600 * (cell - 1),
                                .top = 9480, .width = 555, .height = 255, .caption = nb.constData() + 2});
    }
    for (int player = 1; player <= 2; ++player) {
        Player& pl = players_[size_t(player - 1)];
        pl.colour = player == 1 ? kCursor1 : kCursor2;
        // Player 2's frame for cell 1 becomes left 465, top 525, 3645 by 1005, just around player
        // 1's.
        const int out = player == 1 ? 0 : kOuter;
        for (int cell = 0; cell < g::kCellCount; ++cell) {
            const Place p = kPlaces[cell];
            const bool listen = cell == g::kListenCell;
            const QByteArray name = frameName(player, cell);
            // As laid out, both cursors are on the listen-again cell and player 2's frames are hidden.
            auto& shape = static_cast<Shape&>(build(
                *this, ControlRow{.kind = Kind::Shape, .name = name.constData(),
                                  .left = kColumns[p.column] - out, .top = kRows[p.row] - out,
                                  .width = kCellWidth + 2 * out, .height = kCellHeight + 2 * out,
                                  .foreColor = listen ? pl.colour : kWhite,
                                  .flags = player == 2 ? uint32_t(Hidden) : 0u,
                                  .value = 0}));
            // Player 1's listen-again frame is drawn 3 wide, every other frame 5.
            shape.setBorderWidth(listen && player == 1 ? 3 : 5);
            // frames uses the same index as kPlaces, the listen-again cell first.
            pl.frames[size_t(cell)] = &shape;
        }
    }
    // Built after the frames, the three marks come over the listen-again cell and its frames.
    build(*this, kMarks);
    // The options panel, built over everything above (it covers the whole screen).
    panel_ = std::make_unique<cad::options::OptionsPanel>(*this, cad::options::PanelScreen::Games, panelRecord());
    // The bonus option stored "Non": a bonus on offer goes at once, so nothing shows
    // that a right answer would not pay.
    panel_->setAfterClosing([this] {
        if (!bonusInUse())
            withdrawBonus();
    });

    // Each pointer is fixed here for the screen's lifetime; the handlers use them rather than name
    // lookups.
    Label_question = &c<Label>("Label_question");
    Label_mesure = &c<Label>("Label_mesure");
    Label_timer1 = &c<Label>("Label_timer1");
    Label_timer_bonus = &c<Label>("Label_timer_bonus");
    Label_joueur2 = &c<Label>("Label_joueur2");
    Command_tempo = &c<CommandButton>("Command_tempo");
    J1 = &c<Label>("J1");
    J2 = &c<Label>("J2");
    Label_score = &c<Label>("Label_score");
    Label_scoreB = &c<Label>("Label_scoreB");
    Label_timer = &c<Label>("Label_timer");
    Shape_chrono = &c<Shape>("Shape_chrono");
    Label_bonus = &c<Label>("Label_bonus");
    Shape_bonus = &c<Shape>("Shape_bonus");
    Label_vrai = &c<Label>("Label_vrai");
    Label_faux = &c<Label>("Label_faux");
    Label_faux2 = &c<Label>("Label_faux2");
    Metronome_stop = &c<Image>("Metronome_stop");
    Metronome_gauche = &c<Image>("Metronome_gauche");
    Metronome_droite = &c<Image>("Metronome_droite");
    question = &c<Label>("question");
    Label_arret = &c<Label>("Label_arret");
    Label_option = &c<Label>("Label_option");
    Image_retour = &c<Image>("Image_retour");
    Timer1 = &c<Timer>("Timer1");
    Timer2 = &c<Timer>("Timer2");
    Timer_bonus = &c<Timer>("Timer_bonus");
    // Picture_option is the panel's own member, not a control looked up by name.
    Picture_option = &panel_->Picture_option;
    Text_chrono = &c<TextBox>("Text_chrono");
    UpDown_chrono = &c<UpDown>("UpDown_chrono");
    UpDown_Tempo = &c<UpDown>("UpDown_Tempo");
    LIST_Bands = &c<ListBox>("LIST_Bands");
    // players_ ties each player to a score label and a wrong mark, which ValidateAnswer reaches
    // through player(p).
    players_[0].score = Label_score;
    players_[0].wrongMark = Label_faux;
    players_[1].score = Label_scoreB;
    players_[1].wrongMark = Label_faux2;

    // Design pictures.
    c<Image>("Image_ecoute").setPicture(cad::design::picture("ecoute.png"));
    Image_retour->setPicture(cad::design::picture("retour.png"));
    Metronome_gauche->setPicture(cad::design::picture("metronome_gauche.png"));
    Metronome_droite->setPicture(cad::design::picture("metronome_droite.png"));
    // Metronome_stop starts on the right-swing picture; Timer2_Timer then alternates it.
    Metronome_stop->setPicture(cad::design::picture("metronome_droite.png"));
    const QCursor hand = cad::design::handCursor();
    for (Control* b : std::initializer_list<Control*>{question, Label_arret, Label_option, Image_retour})
        b->setMousePointer(hand);

    question->Click = [this] { question_Click(); };
    Label_arret->Click = [this] { Label_arret_Click(); };
    Image_retour->Click = [this] { Image_retour_Click(); };
    // The screen's other way out leads to the same close as the back picture.
    setWayOut([this] { Image_retour_Click(); });
    Timer1->Tick = [this] { Timer1_Timer(); };
    Timer2->Tick = [this] { Timer2_Timer(); };
    Timer_bonus->Tick = [this] { Timer_bonus_Timer(); };

    // The engine procedures of this screen: silent on failures; the beat picture
    // plays the beat of the game key's series; the band list plays the
    // instrument demo while the menu's gate is open.
    const Links& l = links();
    // Called when the key is needed rather than read now; without a launchKey hook it answers "0".
    auto launchKey = [] { return links().launchKey ? links().launchKey() : QStringLiteral("0"); };
    engine_ = std::make_unique<eng::MusicEngine>(
        *LIST_Bands,
        eng::MusicEngineOptions{
            .policy = eng::ErrorPolicy::Silent, .beatKeys = eng::KeyTable::Games, .instrumentDemo = true},
        launchKey,
        [] { return links().demoGate ? links().demoGate() : QString(); });
    // Only a hooked synthesizer is set here; otherwise the engine is left as made.
    if (l.synth)
        engine_->setSynth(l.synth);
    // The tempo, volume and duration controls come from the options panel; Command_tempo is the
    // hidden button from kLayout whose click tempo_ handles.
    tempo_ = std::make_unique<eng::TempoInputs>(
        eng::TempoControls{.UpDown_Tempo = UpDown_Tempo, .EDIT_Tempo = &c<TextBox>("EDIT_Tempo"),
                           .UpDown_Volume = &c<UpDown>("UpDown_Volume"), .EDIT_Volume = &c<TextBox>("EDIT_Volume"),
                           .UpDown_chrono = UpDown_chrono, .Text_chrono = Text_chrono,
                           .Command_tempo = Command_tempo},
        *engine_, eng::seriesOfLaunchKey(eng::KeyTable::Games, launchKey));
    // The instrument choice reads the record's "instruments" field through field().
    instruments_ = std::make_unique<eng::InstrumentChoice>(*this, *LIST_Bands,
                                                           [this] { return field("instruments"); });
    // Each controller drives one player's cursor; the gate holds the same rule as Form_KeyDown, so
    // no input acts while VRAI shows or the clock is stopped.
    for (int player = 1; player <= 2; ++player) {
        eng::JoystickActions actions{
            .right = [this, player] { MoveCursor(player, Direction::Right); },
            .left = [this, player] { MoveCursor(player, Direction::Left); },
            .up = [this, player] { MoveCursor(player, Direction::Up); },
            .down = [this, player] { MoveCursor(player, Direction::Down); },
            .validate = [this, player] { ValidateAnswer(player); },
            .gate = [this] { return !Label_vrai->Visible() && Timer2->Enabled(); },
        };
        // Player 1's device keeps its default range; the list failures go unreported;
        // the axis lines stay empty, one per axis the device has.
        eng::JoystickOptions options{.setRange = player == 2, .reportListFailure = false, .axisValues = false};
        joysticks_[size_t(player - 1)] = std::make_unique<eng::JoystickInput>(
            *this, player == 1 ? eng::JoystickControlNames::player1() : eng::JoystickControlNames::player2(),
            options, std::move(actions));
    }
    joysticks_[0]->setPartner(joysticks_[1].get());
    joysticks_[1]->setPartner(joysticks_[0].get());
}

Form_jeux::~Form_jeux() = default;

// A record hook answers first; otherwise the player screen's field is read.
QString Form_jeux::field(std::string_view name) const
{
    if (links().record)
        return links().record(name);
    return get<Form_nouveau_joueur>().field(name);
}

void Form_jeux::Form_Load()
{
    centreOnScreen();
    const QString folder = cad::shell::gameFolder();
    try {
        // Its failure ends Form_Load before any other step.
        engine_->createPerformance();
    } catch (const std::exception&) {
        // No synthesizer to play on (FluidSynth or its SoundFont missing): the
        // text that names them. Either way the failure goes back to the caller.
        if (!engine_->hasSynth())
            MsgBox(engine_->performanceFailureText());
        throw;
    }
    // loadStyle lies outside both try blocks, so a failure here leaves Form_Load without going
    // through failLoad.
    engine_->loadStyle(folder);
    try {
        // With 561 motifs (indices 0..560) the stop slot is 561, the smallest accepted.
        engine_->fillMotifTable();
        // Fewer motifs would leave figures silent and no slot to stop with.
        if (engine_->stopIndex() < kStyleMotifs)
            throw RuntimeError(9, QStringLiteral("Subscript out of range"));
        engine_->ListeBands();
        const Links& l = links();
        // One sound-effect performance for both players' answers and the previews.
        sounds_ = std::make_unique<eng::AnswerSounds>(*this, l.mixer, l.sounds ? l.sounds : eng::ownSounds());
        // The panel must hold these before loadSettings, which sets volume, tempo and sound
        // switches from the record.
        panel_->attach({engine_.get(), tempo_.get(), instruments_.get(), sounds_.get()});
        loadSettings();
        for (auto& joystick : joysticks_)
            joystick->InitDirectInput();
        // A theme hook paints instead of the panel's own ApplyTheme.
        if (l.applyTheme)
            l.applyTheme(*this);
        else
            panel_->ApplyTheme();
        // Captions are copied after theming; each kCaptions label takes the text of its key.
        const auto texts = eng::programTexts();
        for (const CaptionCopy& copy : kCaptions)
            c<Label>(copy.label).setCaption(texts(copy.key));
        panel_->copyCaptions();
        // The score option last: player 2's score shows only while two play.
        panel_->applyDisplayOptions();
    } catch (const std::exception&) {
        // Any std::exception from these steps goes to failLoad instead of the caller.
        eng::failLoad();
    }
}

void Form_jeux::loadSettings()
{
    // Volume, tempo, duration, both players' sound switches, the display options and
    // the bonus from the record; a stored text that is not a number gives the default.
    panel_->setFromRecord();
    // Display options apply here and again at the end of Form_Load, after the captions.
    panel_->applyDisplayOptions();
    instruments_->ShowInstrument();
    // Applies the tempo just read, as a press of the hidden button would.
    Command_tempo_Click();
    // The clock shows the box's text as stored, not the checked value durationText gives.
    Label_timer->setCaption(Text_chrono->Text());
}

QString Form_jeux::durationText() const
{
    // The box's duration, held within 1..999; the spin's when the box holds no number.
    return QString::number(eng::storedValue(Text_chrono->Text(), UpDown_chrono->Value(), 1, 999));
}

// cancel is never set, so unloading always goes on after each controller's own Form_Unload.
void Form_jeux::Form_Unload(int& cancel)
{
    (void)cancel;
    for (auto& joystick : joysticks_)
        joystick->Form_Unload();
}

void Form_jeux::Command_tempo_Click() { tempo_->Command_tempo_Click(); }

void Form_jeux::stopAllMusic() { engine_->stopAll(); }

// array::at throws std::out_of_range for a cell outside 0..kCellCount-1.
Shape& Form_jeux::frame(int p, int cell) const { return *player(p).frames.at(size_t(cell)); }

// A cursor exists only as frame colours: a flag is set for each frame whose border equals the
// player's colour, and validatedCell turns the flags into one cell or none.
g::CursorFrames Form_jeux::cursorFrames(int p) const
{
    g::CursorFrames frames{};
    for (int cell = 0; cell < g::kCellCount; ++cell)
        frames[size_t(cell)] = player(p).frames[size_t(cell)]->BorderColor() == player(p).colour;
    return frames;
}

std::optional<int> Form_jeux::cursorCell(int p) const { return g::validatedCell(cursorFrames(p)); }

// ---- Keys and cursors -------------------------------------------------------

void Form_jeux::Form_KeyDown(int keyCode, int shift)
{
    (void)shift;
    // No input while VRAI shows or before the clock runs; the controllers use the same gate.
    if (Label_vrai->Visible() || !Timer2->Enabled())
        return;
    const g::KeyCommand command = g::commandOfKey(keyCode);
    // Player 0 means the key drives neither cursor.
    if (command.player == 0)
        return;
    if (command.validate)
        ValidateAnswer(command.player);
    else
        MoveCursor(command.player, command.direction);
}

void Form_jeux::MoveCursor(int p, Direction d)
{
    // moveCursor gives the cell left and the cell reached, or nothing; the old frame goes white
    // before the new one takes the colour.
    const auto move = g::moveCursor(cursorFrames(p), d);
    if (!move)
        return;
    frame(p, move->first).setBorderColor(kWhite);
    frame(p, move->second).setBorderColor(player(p).colour);
}

// ---- Answers ----------------------------------------------------------------

void Form_jeux::ValidateAnswer(int p)
{
    // validate decides from copies of the screen state; player 2 counts as in the game only while
    // Label_joueur2 is visible, and the bonus caption counts only while the option is on.
    const Player& pl = player(p);
    const g::Validation v = g::validate({
        .ownWrongMarkShown = pl.wrongMark->Visible(),
        .playerInGame = p == 1 || Label_joueur2->Visible(),
        .cell = cursorCell(p),
        .question = Label_question->Caption(),
        .score = pl.score->Caption(),
        .bonus = bonusInUse() ? Label_bonus->Caption() : QStringLiteral("0"),
    });
    // An ignored answer returns before Timer1 starts, so no count and no mark follow.
    if (v.outcome == g::Outcome::Ignored)
        return;
    // Label_faux and Label_faux2 share one rectangle, so the answering player's mark is raised
    // above the other's.
    pl.wrongMark->ZOrder();
    switch (v.outcome) {
    case g::Outcome::Replay:
        // A Replay outcome plays the question again; Timer1 still starts below.
        ReplayQuestion();
        break;
    case g::Outcome::Right:
    case g::Outcome::Wrong: {
        const bool right = v.outcome == g::Outcome::Right;
        pl.score->setCaption(v.score);
        // sounds(p) may give none, and the answer is then silent.
        if (auto* sounds = this->sounds(p))
            sounds->playAnswer(p, right ? eng::AnswerKind::Right : eng::AnswerKind::Wrong);
        // VRAI shows for a right answer, otherwise this player's FAUX.
        Label_vrai->setVisible(right);
        pl.wrongMark->setVisible(!right);
        break;
    }
    default:
        break;
    }
    // Every judged or replayed answer starts a two-tick count in Timer1, whose end hides marks and
    // may move on.
    Label_timer1->setCaption(QStringLiteral("2"));
    Timer1->setEnabled(true);
}

// ---- Questions and bonus ----------------------------------------------------

void Form_jeux::playQuestion()
{
    // questionCell maps the position to a cell; its number goes to Label_question, which validate
    // reads.
    const int cell = g::questionCell(position_);
    Label_question->setCaption(QString::number(cell));
    // Music stops first so the previous question's music does not run on.
    stopAllMusic();
    // The launchers always leave a figure 1..560 in each cell; anything else is silent.
    const auto figure = eng::toInt16(c<Label>(("NB" + QByteArray::number(cell)).constData()).Caption());
    // Figures count from 1 and motifs from 0: NB caption "37" plays motif 36; a caption that is no
    // number leaves silence.
    if (figure)
        engine_->playMotif(*figure - 1);
}

void Form_jeux::NextQuestion()
{
    // Bonus first, so a fresh bonus is on offer when the question plays; then the position
    // advances.
    Calcul_bonus();
    position_ = g::nextPosition(position_);
    playQuestion();
}

void Form_jeux::ReplayQuestion()
{
    // The tempo is rescaled for the meter in Label_mesure; an unknown meter code leaves it as it
    // is.
    if (const auto series = eng::seriesOfMeterCode(Label_mesure->Caption()))
        engine_->ChangeTempo(eng::scaledTempo(UpDown_Tempo->Value(), *series));
    // Outside 1..kQuestionCount only the tempo changes.
    if (position_ >= 1 && position_ <= g::kQuestionCount)
        playQuestion();
}

void Form_jeux::Calcul_bonus()
{
    // The bonus count restarts at kBonusTicks for each question.
    Label_timer_bonus->setCaption(QString::number(g::kBonusTicks));
    // With the bonus option on "Non" no bonus is drawn.
    g::Bonus bonus = g::bonusOfRoll(1);
    if (bonusInUse()) {
        // The roll comes from draw(), so a draw hook fixes which bonus is offered.
        bonus = g::bonusOfRoll(g::bonusRoll(draw()));
    }
    Label_bonus->setCaption(bonus.caption);
    // The timer, label and frame follow onOffer together.
    Timer_bonus->setEnabled(bonus.onOffer);
    Label_bonus->setVisible(bonus.onOffer);
    Shape_bonus->setVisible(bonus.onOffer);
}

// A draw hook replaces the clock-reseeded generator, for the bonus roll and the start position
// alike.
double Form_jeux::draw()
{
    if (links().draw)
        return links().draw();
    cad::shell::random().Randomize();
    return cad::shell::random().Rnd();
}

bool Form_jeux::bonusInUse() const { return c<OptionButton>("Option_bonus1").Value(); }

void Form_jeux::Timer_bonus_Timer()
{
    // Counts down by one per tick; at 0 or less the bonus goes.
    const double left = g::valueOf(Label_timer_bonus->Caption()) - 1;
    Label_timer_bonus->setCaption(g::scoreText(left));
    if (left <= 0)
        withdrawBonus();
}

// The caption goes to "0" as well, so a later answer gains nothing from it.
void Form_jeux::withdrawBonus()
{
    Timer_bonus->setEnabled(false);
    Label_bonus->setCaption(QStringLiteral("0"));
    Label_bonus->setVisible(false);
    Shape_bonus->setVisible(false);
}

// ---- Clock, marks and the end of a game -------------------------------------

void Form_jeux::Timer2_Timer()
{
    // Each tick swaps the shown picture between the two off-screen ones; swing_ remembers which
    // comes next.
    Metronome_stop->setPicture(swing_ ? Metronome_droite->Picture() : Metronome_gauche->Picture());
    swing_ = !swing_;
    // clockTick computes the next clock and scores from their captions, told whether the metronome
    // picture shows.
    const g::ClockTick t = g::clockTick(
        {Label_timer->Caption(), Label_score->Caption(), Label_scoreB->Caption()}, Metronome_stop->Visible());
    Label_timer->setCaption(t.after.remaining);
    Label_score->setCaption(t.after.score1);
    Label_scoreB->setCaption(t.after.score2);
    if (t.ended)
        endGame();
}

void Form_jeux::endGame()
{
    // Both timers stop first so no tick or count runs after the end.
    Timer2->setEnabled(false);
    Timer1->setEnabled(false);
    stopAllMusic();
    GameEnd end;
    // The game counts as two-player when player 2's listen-again frame is shown.
    end.twoPlayers = frame(2, g::kListenCell).Visible();
    // Without a hook the key here is empty, not the "0" the engine gets.
    end.launchKey = links().launchKey ? links().launchKey() : QString();
    end.name1 = J1->Caption();
    end.name2 = J2->Caption();
    end.score1 = Label_score->Caption();
    end.score2 = Label_scoreB->Caption();
    // Without a gameEnded hook the end is reported nowhere.
    if (links().gameEnded)
        links().gameEnded(end);
}

void Form_jeux::Timer1_Timer()
{
    // Counts Label_timer1 down once per tick; from "2" it reaches 0 on the second tick.
    const double left = g::valueOf(Label_timer1->Caption()) - 1;
    Label_timer1->setCaption(g::scoreText(left));
    if (left > 0)
        return;
    Timer1->setEnabled(false);
    // marksAtCountEnd decides from the three marks which to hide and whether to move on.
    const g::MarkCountEnd end =
        g::marksAtCountEnd({Label_vrai->Visible(), Label_faux->Visible(), Label_faux2->Visible()});
    // The next question starts before the marks hide.
    if (end.nextQuestion)
        NextQuestion();
    if (end.hide.right)
        Label_vrai->setVisible(false);
    if (end.hide.wrong1)
        Label_faux->setVisible(false);
    if (end.hide.wrong2)
        Label_faux2->setVisible(false);
}

// ---- Start, stop, leave -----------------------------------------------------

void Form_jeux::question_Click()
{
    // Start: instrument shown, bonus cleared, tempo applied, then both cursors back on the
    // listen-again cell.
    instruments_->ShowInstrument();
    Label_bonus->setCaption(QStringLiteral("0"));
    Label_bonus->setVisible(false);
    Shape_bonus->setVisible(false);
    Command_tempo_Click();
    for (int p = 1; p <= 2; ++p)
        for (int cell = 0; cell < g::kCellCount; ++cell)
            frame(p, cell).setBorderColor(cell == g::kListenCell ? player(p).colour : kWhite);
    for (Label* mark : {Label_faux2, Label_faux, Label_vrai})
        mark->setVisible(false);
    // The game clock starts, which opens the key and controller gate.
    Timer2->setEnabled(true);
    // The clock takes the checked duration, unlike loadSettings.
    Label_timer->setCaption(durationText());
    Label_score->setCaption(QStringLiteral("0"));
    Label_scoreB->setCaption(QStringLiteral("0"));
    // The start position comes from draw(); NextQuestion then advances from it and plays.
    position_ = g::startPosition(draw());
    NextQuestion();
}

void Form_jeux::Label_arret_Click()
{
    // Stops the game and resets clock and scores; cursors, marks and the bonus display stay as
    // they are.
    Label_timer->setCaption(durationText());
    Label_score->setCaption(QStringLiteral("0"));
    Label_scoreB->setCaption(QStringLiteral("0"));
    Timer2->setEnabled(false);
    Timer1->setEnabled(false);
    Timer_bonus->setEnabled(false);
    stopAllMusic();
}

void Form_jeux::Image_retour_Click()
{
    // An open options panel is closed first, as its own closing does.
    panel_->closeIfOpen();
    Timer1->setEnabled(false);
    Timer2->setEnabled(false);
    // Hidden rather than unloaded, so what Form_Load set up stays for the next show.
    Hide();
    stopAllMusic();
}

// ---- Layout for one or two players --------------------------------------------

void Form_jeux::setPlayersLayout(bool two)
{
    // The panel sets the layout for the mode; player 2's name and score show here only with two
    // players and Option_RO on.
    panel_->setLayout(two ? cad::options::GamesLayout::TwoPlayer : cad::options::GamesLayout::OnePlayer);
    if (two && c<OptionButton>("Option_RO").Value()) {
        J2->setVisible(true);
        Label_scoreB->setVisible(true);
    }
}

// ---- The options panel -------------------------------------------------------

void Form_jeux::Label_option_Click() { panel_->Label_option_Click(); }

// Forwards to the panel, which owns the closing and the after-closing step set in the constructor.
void Form_jeux::Image_cacher_options_Click() { panel_->Image_cacher_options_Click(); }
