/*
 * Runs the rhythm exercise screen: a 3 x 3 answer grid whose cursor is just the red border of one
 * frame, a clock, a score and the options panel. The constructor builds the controls and then the
 * engine components over them; the load creates the performance, and setUp applies the record.
 * question_Click starts a run. Timer2 ticks the clock, and each question plays the figure that NB
 * holds for the slot written to Label_question. Validating a cell judges it and arms Timer1, which
 * hides the mark or moves to the next question. Labels double as state, so their captions are read
 * back as numbers.
 */
#include "exercise/Form_rythme.h"

#include "design/Design.h"
#include "exercise/Form_resultat.h"
#include "engine/Numbers.h"
#include "exercise/LevelMenuLink.h"
#include "forms/Layout.h"
#include "games/Form_jeux.h"
#include "shell/Random.h"
#include "startup/Form_nouveau_joueur.h"
#include "texts/Texts.h"
#include "shell/GameFolder.h"

#include <QDir>

using namespace cad::forms;
using cad::exercise::CellAnswer;

namespace {

// Colours read blue, green, red from the high byte to the low one, so 0x0000FF is red.
constexpr VbColor kWhite = 0xFFFFFF;
// kRed also marks the cursor: cursorCell and moveCursor find it by comparing border colours with
// this value.
constexpr VbColor kRed = 0x0000FF;
constexpr VbColor kOrange = 0x0080FF;

const VbFont kButtonFont{"MS Sans Serif", 8.25, true};
const VbFont kBig{"Times New Roman", 18, true};
const VbFont kMark{"Times New Roman", 24, true};

// The answer grid: cell n (1..9) in reading order.
constexpr int kCellLeft[3] = {600, 4200, 7800};
// A cell's column is (cell - 1) % 3 and its row is (cell - 1) / 3. Example: cell 6 is column 2,
// row 1, placed at 7800, 1500.
constexpr int kCellTop[3] = {540, 1500, 2460};
constexpr int kCellWidth = 3495;
constexpr int kCellHeight = 855;

// Rows built before the grid (below it) and after it (above it).
const ControlRow kBack[] = {
    {.kind = Kind::Shape, .name = "Shape11", .left = 240, .top = 180, .width = 11415, .height = 3495,
     .foreColor = kWhite, .backColor = kWhite, .flags = FillSolid},
};

// Built after the grid, so the replay label, the listening picture and the marks are drawn over
// the frames.
const ControlRow kFront[] = {
    {.kind = Kind::Label, .name = "Label_reecoute", .left = 4800, .top = 1740, .width = 2295, .height = 315,
     .font = VbFont{"Times New Roman", 12, true}, .backColor = kWhite},
    {.kind = Kind::Image, .name = "Image_ecoute", .left = 5820, .top = 1680, .width = 480, .height = 480},
    {.kind = Kind::Label, .name = "Label_vrai", .left = 4320, .top = 1680, .width = 3255, .height = 555,
     .caption = "VRAI", .font = kMark, .foreColor = 0x000000, .backColor = kWhite, .flags = Center | Hidden},
    {.kind = Kind::Label, .name = "Label_faux", .left = 4320, .top = 1620, .width = 3195, .height = 615,
     .caption = "FAUX", .font = kMark, .foreColor = kRed, .backColor = kWhite, .flags = Center | Hidden},
    {.kind = Kind::Label, .name = "Label_niveau", .left = 4260, .top = 4920, .width = 3495, .height = 495,
     .caption = "Niveau", .font = VbFont{"Times New Roman", 18, true, false, true}, .foreColor = kOrange,
     .flags = Center | Transparent},
    {.kind = Kind::Label, .name = "Label_scoreb", .left = 4860, .top = 5820, .width = 2295, .height = 435,
     .caption = "Score", .font = kBig, .foreColor = 0x000000, .flags = Center | Transparent},
    {.kind = Kind::Label, .name = "Label_score", .left = 4560, .top = 6420, .width = 2955, .height = 435,
     .caption = "0", .font = kBig, .foreColor = kRed, .flags = Center | Transparent},
    {.kind = Kind::Shape, .name = "Shape_chrono", .left = 10740, .top = 7620, .width = 855, .height = 675,
     .foreColor = 0x000000},
    {.kind = Kind::Label, .name = "Label_timer", .left = 10860, .top = 7740, .width = 645, .height = 495,
     .font = kBig, .foreColor = 0x000000, .flags = Center | Transparent},
    {.kind = Kind::Image, .name = "Metronome_stop", .left = 9840, .top = 7800, .width = 795, .height = 1200},
    {.kind = Kind::Image, .name = "Metronome_gauche", .left = 12600, .top = 360, .width = 825, .height = 1230},
    {.kind = Kind::Image, .name = "Metronome_droite", .left = 12600, .top = 1920, .width = 825, .height = 1230},
    {.kind = Kind::Label, .name = "question", .left = 2873, .top = 8640, .width = 2055, .height = 255,
     .caption = "Jouer/Rejouer", .font = kButtonFont, .foreColor = 0x000000, .backColor = kWhite,
     .flags = BorderSingle | Center},
    {.kind = Kind::Label, .name = "Label_arret", .left = 4973, .top = 8640, .width = 2055, .height = 255,
     .caption = "Arrêter", .font = kButtonFont, .foreColor = 0x000000, .backColor = kWhite,
     .flags = BorderSingle | Center},
    {.kind = Kind::Label, .name = "Label_option", .left = 7073, .top = 8640, .width = 2055, .height = 255,
     .caption = "Options", .font = kButtonFont, .foreColor = 0x000000, .backColor = kWhite,
     .flags = BorderSingle | Center},
    {.kind = Kind::Image, .name = "Image_retour", .left = 60, .top = 8460, .width = 600, .height = 480},
    // Hidden values, below the drawing area.
    {.kind = Kind::Label, .name = "Label_question", .left = 8400, .top = 9360, .width = 615, .height = 255,
     .caption = "è"},
    {.kind = Kind::Label, .name = "Label_timer1", .left = 9120, .top = 9360, .width = 615, .height = 255,
     .caption = "5"},
    {.kind = Kind::CommandButton, .name = "Command_tempo", .left = 720, .top = 10620, .width = 1215,
     .height = 375, .caption = "Command1", .flags = Disabled},
    {.kind = Kind::Timer, .name = "Timer1", .flags = TimerOff, .value = 1000},
    {.kind = Kind::Timer, .name = "Timer2", .flags = TimerOff, .value = 1000},
    {.kind = Kind::ListBox, .name = "lstJoyAxis", .left = 13740, .top = 360, .width = 1800, .height = 1200,
     .flags = Disabled},
    {.kind = Kind::ListBox, .name = "lstButton", .left = 15660, .top = 360, .width = 1800, .height = 1200,
     .flags = Disabled},
    {.kind = Kind::ListBox, .name = "lstHat", .left = 17580, .top = 360, .width = 1800, .height = 1200,
     .flags = Disabled},
};

// The screen's own captions copied from the text table at the end of the load
// (the options panel copies its own).
struct CaptionCopy {
    const char* key;
    const char* label;
};
// Applied at the end of setUp, so the text table's captions replace the layout captions above.
constexpr CaptionCopy kCaptions[] = {
    {"jouer_rejouer", "question"},
    {"arreter", "Label_arret"},
    {"Label_vrai", "Label_vrai"},
    {"Label_faux", "Label_faux"},
};

// The synthesizer and mixer handed over by setAudio. As a function-local static, it exists however
// early setAudio is called.
struct Audio {
    std::shared_ptr<cad::music::Engine> synth;
    cad::audio::Mixer* mixer = nullptr;
};
Audio& audio()
{
    static Audio a;
    return a;
}

Form_nouveau_joueur& holder() { return get<Form_nouveau_joueur>(); }
} // namespace

// Takes effect only before the first construction: the constructor reads the synth once, and the
// answer sounds take the mixer once.
void Form_rythme::setAudio(std::shared_ptr<cad::music::Engine> synth, cad::audio::Mixer* mixer)
{
    audio() = {std::move(synth), mixer};
}

Form_rythme::Form_rythme() : Form("Form_rythme", 12000, 8985, BorderStyle::None)
{
    setCaption("Cadencello");
    setBackColor(kWhite);
    build(*this, kBack);
    // The grid: pictures, then the frames around them.
    for (int cell = 1; cell <= cad::exercise::kCells; ++cell)
        if (auto k = cad::exercise::imageOfCell(cell))
            Image[*k] = &static_cast<cad::forms::Image&>(build(
                *this, ControlRow{.kind = Kind::Image, .name = QByteArray("Image" + QByteArray::number(*k)).constData(),
                                  .left = kCellLeft[(cell - 1) % 3], .top = kCellTop[(cell - 1) / 3],
                                  .width = kCellWidth, .height = kCellHeight}));
    // Frames are built after all the pictures, so each frame lies over its picture; cell 5 gets a
    // frame but no picture.
    for (int cell = 1; cell <= cad::exercise::kCells; ++cell) {
        const bool centre = cell == 5;
        Shape[cell] = &static_cast<cad::forms::Shape&>(build(
            *this, ControlRow{.kind = Kind::Shape, .name = QByteArray("Shape" + QByteArray::number(cell)).constData(),
                              .left = kCellLeft[(cell - 1) % 3], .top = kCellTop[(cell - 1) / 3],
                              .width = kCellWidth, .height = kCellHeight, .foreColor = centre ? kRed : kWhite}));
        // The cursor starts on the red centre. centreCursor later recolours borders but never
        // changes their widths.
        Shape[cell]->setBorderWidth(centre ? 2 : 5);
    }
    build(*this, kFront);
    // NB1..NB8 sit below the drawing area. NB[k] holds as text the figure number that
    // Jouer_rythmes plays for slot k.
    for (int k = 1; k <= 8; ++k)
        NB[k] = &static_cast<Label&>(
            build(*this, ControlRow{.kind = Kind::Label, .name = QByteArray("NB" + QByteArray::number(k)).constData(),
                                    .left = 120 + 720 * (k - 1), .top = 9480, .width = 615, .height = 255,
                                    .caption = "h"}));

    Shape11 = &control<cad::forms::Shape>("Shape11");
    Image_ecoute = &control<cad::forms::Image>("Image_ecoute");
    Label_reecoute = &control<Label>("Label_reecoute");
    Label_vrai = &control<Label>("Label_vrai");
    Label_faux = &control<Label>("Label_faux");
    Label_niveau = &control<Label>("Label_niveau");
    Label_scoreb = &control<Label>("Label_scoreb");
    Label_score = &control<Label>("Label_score");
    Shape_chrono = &control<cad::forms::Shape>("Shape_chrono");
    Label_timer = &control<Label>("Label_timer");
    Metronome_stop = &control<cad::forms::Image>("Metronome_stop");
    Metronome_gauche = &control<cad::forms::Image>("Metronome_gauche");
    Metronome_droite = &control<cad::forms::Image>("Metronome_droite");
    question = &control<Label>("question");
    Label_arret = &control<Label>("Label_arret");
    Label_option = &control<Label>("Label_option");
    Image_retour = &control<cad::forms::Image>("Image_retour");
    Label_question = &control<Label>("Label_question");
    Label_timer1 = &control<Label>("Label_timer1");
    Command_tempo = &control<CommandButton>("Command_tempo");
    Timer1 = &control<Timer>("Timer1");
    Timer2 = &control<Timer>("Timer2");

    // Design pictures.
    Image_ecoute->setPicture(cad::design::picture("ecoute.png"));
    Metronome_gauche->setPicture(cad::design::picture("metronome_gauche.png"));
    Metronome_droite->setPicture(cad::design::picture("metronome_droite.png"));
    // The stopped metronome starts on the right-hand picture; Timer2 then swaps it with the left
    // one on every tick.
    Metronome_stop->setPicture(Metronome_droite->Picture());
    Image_retour->setPicture(cad::design::picture("retour.png"));
    for (Label* button : {question, Label_arret, Label_option}) {
        makePressable(*button, kWhite);
        button->setMousePointer(cad::design::handCursor());
    }
    Image_retour->setMousePointer(cad::design::handCursor());

    // The options panel, built over everything above (it covers the whole screen).
    panel_ = std::make_unique<cad::options::OptionsPanel>(*this, cad::options::PanelScreen::Exercise);
    // These controls are made by the options panel, so they can only be looked up once it exists.
    Picture_option = &panel_->Picture_option;
    Text_chrono = &control<TextBox>("Text_chrono");
    UpDown_chrono = &control<UpDown>("UpDown_chrono");
    LIST_Bands = &control<ListBox>("LIST_Bands");
    lstJoySticks = &control<ListBox>("lstJoySticks");
    Image_note = &control<cad::forms::Image>("Image_note");
    // Applying a theme at the first load is what loads the games screen.
    for (auto surface : {cad::options::ThemeSurface::GamesScreen, cad::options::ThemeSurface::GamesPanel})
        cad::options::setThemeSurfaceLoader(surface, [] { get<Form_jeux>(); });

    // The engine components, over the controls above.
    auto key = [] { return launchKey(); };
    // The engine and the tempo inputs read the launch key through the same lambda, so they agree
    // on the level in play.
    music_ = std::make_unique<cad::engine::MusicEngine>(
        *LIST_Bands,
        cad::engine::MusicEngineOptions{.policy = cad::engine::ErrorPolicy::Report,
                                        .beatKeys = cad::engine::KeyTable::Levels,
                                        .instrumentDemo = true},
        key, [] { return cad::exercise::menuCaption("Label_instruments", QStringLiteral("Label1")); });
    // Without a synth from setAudio, the engine has none here. If creating the performance then
    // fails, the load shows the engine's failure text.
    if (audio().synth)
        music_->setSynth(audio().synth);
    // Timer1 and Label_timer are not passed: on this screen those controls belong to the exercise,
    // not to a tempo re-send.
    tempo_ = std::make_unique<cad::engine::TempoInputs>(
        cad::engine::TempoControls{.UpDown_Tempo = &control<UpDown>("UpDown_Tempo"),
                                   .EDIT_Tempo = &control<TextBox>("EDIT_Tempo"),
                                   .UpDown_Volume = &control<UpDown>("UpDown_Volume"),
                                   .EDIT_Volume = &control<TextBox>("EDIT_Volume"),
                                   .UpDown_chrono = UpDown_chrono,
                                   .Text_chrono = Text_chrono,
                                   .Command_tempo = Command_tempo},
        *music_, cad::engine::seriesOfLaunchKey(cad::engine::KeyTable::Levels, key));
    instruments_ = std::make_unique<cad::engine::InstrumentChoice>(
        *this, *LIST_Bands, [] { return holder().field("instruments"); });
    sounds_ = std::make_unique<cad::engine::AnswerSounds>(*this, audio().mixer);
    panel_->attach({music_.get(), tempo_.get(), instruments_.get(), sounds_.get()});
    // Joystick moves and validation call the same methods as the keyboard. The gate lets them
    // through only while the clock runs and no right-answer mark is shown, the same test
    // Form_KeyDown makes.
    joystick_ = std::make_unique<cad::engine::JoystickInput>(
        *this, cad::engine::JoystickControlNames::player1(), cad::engine::JoystickOptions{},
        cad::engine::JoystickActions{.right = [this] { MoveCursorRight(); },
                                     .left = [this] { MoveCursorLeft(); },
                                     .up = [this] { MoveCursorUp(); },
                                     .down = [this] { MoveCursorDown(); },
                                     .validate = [this] { ValidateAnswer(); },
                                     .gate = [this] { return Timer2->Enabled() && !Label_vrai->Visible(); }});

    question->Click = [this] { question_Click(); };
    Label_arret->Click = [this] { Label_arret_Click(); };
    Image_retour->Click = [this] { Image_retour_Click(); };
    setWayOut([this] { Image_retour_Click(); });
    Timer1->Tick = [this] { Timer1_Timer(); };
    Timer2->Tick = [this] { Timer2_Timer(); };
}

Form_rythme::~Form_rythme() = default;

// Other screens can call this. The loaded screen's own key wins when it is set; otherwise the
// menu's Label_NN caption is used, with "0" as its default, which is no level key.
QString Form_rythme::launchKey()
{
    if (cad::forms::isLoaded<Form_rythme>() && !get<Form_rythme>().launchKey_.isEmpty())
        return get<Form_rythme>().launchKey_;
    return cad::exercise::menuCaption("Label_NN", QStringLiteral("0"));
}

// ---- Load -----------------------------------------------------------------------

void Form_rythme::Form_Load()
{
    // Centring, the folder and the music performance: a failure goes back to
    // whatever caused the load.
    centreOnScreen();
    const QString folder = cad::shell::gameFolder();
    // The catch reports only the missing-synthesizer case, and it rethrows every time, so the
    // caller still sees the failure.
    try {
        music_->createPerformance();
    } catch (const std::exception&) {
        // No synthesizer to play on (FluidSynth or its SoundFont missing): the
        // text that names them. Either way the failure goes back to the caller.
        if (!music_->hasSynth())
            MsgBox(music_->performanceFailureText());
        throw;
    }
    // The style from the folder; a missing style fails the motif table below.
    music_->loadStyle(folder);
    // From here every failure ends the program with the text of "Label_directx".
    try {
        setUp();
    } catch (const std::exception&) {
        cad::engine::failLoad();
    }
}

void Form_rythme::setUp()
{
    // The motif table needs the style loaded in Form_Load, and playMotif needs this table.
    music_->fillMotifTable();
    music_->ListeBands();
    // The sound-effect performance is made with the screen (sounds_).
    // Volume, tempo, duration, the display options and the sound switches from
    // the record; stored values that do not read as numbers give the defaults.
    panel_->setFromRecord();
    // Display options are applied only after the record has set them.
    panel_->applyDisplayOptions();
    instruments_->ShowInstrument();
    // Sends the record's tempo, scaled for the launch key's series, as soon as the spin holds it.
    tempo_->Command_tempo_Click();
    // The clock label starts from the duration box's text as the record left it.
    Label_timer->setCaption(Text_chrono->Text());
    lstJoySticks->setEnabled(false);
    joystick_->InitDirectInput();
    ApplyTheme();
    // The games screen is loaded here whatever the theme word.
    get<Form_jeux>();
    // Last, so the text table's captions replace any set by the layout or the theme.
    copyCaptions();
}

void Form_rythme::copyCaptions()
{
    for (const CaptionCopy& c : kCaptions)
        control<Label>(QString::fromLatin1(c.label)).setCaption(cad::texts::text(c.key));
    panel_->copyCaptions();
}

void Form_rythme::ApplyTheme() { panel_->ApplyTheme(); }

// ---- Exercise run ------------------------------------------------------------

void Form_rythme::stopMusic()
{
    // With no performance (e.g. after a failed load) there is nothing to stop, so unloading and
    // the back arrow work anyway.
    if (music_->performance())
        music_->stopAll();
}

QString Form_rythme::duration() const
{
    // The run length: the box's text read by storedValue within 1..999, with the spin's value as
    // the fallback.
    return QString::number(cad::engine::storedValue(Text_chrono->Text(), UpDown_chrono->Value(), 1, 999));
}

void Form_rythme::centreCursor()
{
    // Leaves exactly one red border, at cell 5, and whitens every other frame.
    for (int cell = 1; cell <= cad::exercise::kCells; ++cell)
        Shape[cell]->setBorderColor(cell == 5 ? kRed : kWhite);
}

int Form_rythme::cursorCell() const
{
    for (int cell = 1; cell <= cad::exercise::kCells; ++cell)
        if (Shape[cell]->BorderColor() == kRed)
            return cell;
    // Returns 0 when no frame is red; ValidateAnswer then judges nothing.
    return 0;
}

void Form_rythme::question_Click()
{
    // Instrument and tempo are applied again before each run, so option changes made since the
    // last one are heard.
    instruments_->ShowInstrument();
    tempo_->Command_tempo_Click();
    DoEvents();
    centreCursor();
    Label_faux->setVisible(false);
    Label_vrai->setVisible(false);
    // Timer2 is the exercise clock; while it runs, keyboard and joystick input are accepted.
    Timer2->setEnabled(true);
    Label_timer->setCaption(duration());
    Label_score->setCaption(QStringLiteral("0"));
    auto& random = cad::shell::random();
    random.Randomize();
    // Example: a draw of 0.5 gives start index 13, so the first question asked is index 14.
    questionIndex_ = cad::exercise::startQuestionIndex(random.Rnd());
    NextQuestion();
}

void Form_rythme::NextQuestion()
{
    questionIndex_ = cad::exercise::nextQuestionIndex(questionIndex_);
    Jouer_rythmes();
}

void Form_rythme::Jouer_rythmes()
{
    // The previous motif is stopped first, so a replay or a new question never overlaps it.
    stopMusic();
    const auto slot = cad::exercise::askedSlot(launchKey(), questionIndex_);
    // An index outside 1..32 plays nothing and leaves Label_question unchanged.
    if (!slot)
        return;
    // The asked slot is kept as text; judge compares the validated slot's number against it.
    Label_question->setCaption(QString::number(*slot));
    const auto figure = cad::exercise::captionNumber(NB[*slot]->Caption());
    // A caption that is no number raises run-time error 13.
    if (!figure)
        throw RuntimeError(13, QStringLiteral("Type mismatch"));
    // NB captions count figures from 1, and the motif index from 0: a caption of 12 plays motif
    // 11.
    music_->playMotif(int(*figure - 1));
}

void Form_rythme::Timer1_Timer()
{
    // Label_timer1 counts the ticks left. ValidateAnswer writes 2, so the second tick reaches 0; a
    // caption that is no number counts as 0.
    const int64_t left = cad::exercise::captionNumber(Label_timer1->Caption()).value_or(0) - 1;
    Label_timer1->setCaption(QString::number(left));
    // At 0 the timer stops itself, and only ValidateAnswer starts it again.
    if (left == 0)
        Timer1->setEnabled(false);
    if (Label_vrai->Visible()) {
        // After a right answer, the next question plays once the mark has been shown for its two
        // ticks. A wrong mark is only hidden, and the same question stays.
        if (left == 0) {
            NextQuestion();
            Label_vrai->setVisible(false);
        }
    } else if (Label_faux->Visible()) {
        if (left == 0)
            Label_faux->setVisible(false);
    }
}

void Form_rythme::Timer2_Timer()
{
    Metronome_stop->setPicture(swing_ ? Metronome_droite->Picture() : Metronome_gauche->Picture());
    swing_ = !swing_;
    // A remaining time that is no number counts as none left: the level ends.
    const auto tick = cad::exercise::clockTick(cad::exercise::captionNumber(Label_timer->Caption()).value_or(1),
                                               cad::exercise::captionNumber(Label_score->Caption()).value_or(0),
                                               Metronome_stop->Visible());
    // The remaining time is always written. The score is written only while the metronome picture
    // is visible, the only case in which clockTick changes it.
    Label_timer->setCaption(QString::number(tick.remaining));
    if (Metronome_stop->Visible())
        Label_score->setCaption(QString::number(tick.score));
    // Example: a Label_timer caption of "1" becomes 0 and ends the run. So does a score of 1000 or
    // more at a tick while the metronome picture is hidden.
    if (!tick.ends)
        return;
    // Both timers and the music stop before the result screen opens modally; that screen reads
    // Label_score and the launch key.
    Timer2->setEnabled(false);
    Timer1->setEnabled(false);
    stopMusic();
    get<Form_resultat>().Show(vbModal);
}

void Form_rythme::Label_arret_Click()
{
    // Ends a run without a result, resetting the cursor, clock and score for the next run.
    centreCursor();
    Label_timer->setCaption(duration());
    Label_score->setCaption(QStringLiteral("0"));
    Timer2->setEnabled(false);
    Timer1->setEnabled(false);
    stopMusic();
}

void Form_rythme::Image_retour_Click()
{
    // An open options panel is closed first, as its own closing does.
    panel_->closeIfOpen();
    // Hidden, not unloaded: the screen and its engine components stay loaded for the next visit.
    Timer1->setEnabled(false);
    Timer2->setEnabled(false);
    Hide();
    stopMusic();
}

// The options panel: opening pauses a running clock, closing resumes it.
void Form_rythme::Label_option_Click() { panel_->Label_option_Click(); }

void Form_rythme::Image_cacher_options_Click() { panel_->Image_cacher_options_Click(); }

// ---- Answer grid ---------------------------------------------------------------

void Form_rythme::Form_KeyDown(int keyCode, int shift)
{
    (void)shift;
    // Keys are ignored while the right-answer mark is shown or while no run is on.
    if (Label_vrai->Visible() || !Timer2->Enabled())
        return;
    switch (keyCode) {
    // Key codes are the Windows virtual keys: 37..40 are the arrows, and 32, the space bar,
    // validates.
    case 39: MoveCursorRight(); break;
    case 37: MoveCursorLeft(); break;
    case 40: MoveCursorDown(); break;
    case 38: MoveCursorUp(); break;
    case 32: ValidateAnswer(); break;
    default: break;
    }
}

// Mirrors exercise::moveCursor on border colours: the first pair whose origin is red decides, and
// a refused step leaves the cursor where it is. Example: Right from cell 3 finds no pair, and
// nothing changes.
void Form_rythme::moveCursor(cad::exercise::Move move)
{
    const QString key = launchKey();
    for (const auto& step : cad::exercise::moveList(move)) {
        if (Shape[step.first]->BorderColor() != kRed)
            continue;
        if (cad::exercise::moveAllowed(step, key)) {
            Shape[step.first]->setBorderColor(kWhite);
            Shape[step.second]->setBorderColor(kRed);
        }
        return;
    }
}

void Form_rythme::ValidateAnswer()
{
    // Validation is ignored while the wrong-answer mark is shown, until Timer1 hides it.
    if (Label_faux->Visible())
        return;
    if (const int cell = cursorCell()) {
        const CellAnswer answer = cad::exercise::answerOfCell(cell, launchKey());
        // The centre cell replays the current question. A cell the level leaves empty does
        // nothing, yet the mark timer below is still armed.
        if (answer.kind == CellAnswer::Replay)
            Jouer_rythmes();
        else if (answer.kind == CellAnswer::Slot)
            judge(answer.slot);
    }
    // Timer1 is armed for two ticks after every validation, whatever the cell.
    Timer1->setEnabled(true);
    Label_timer1->setCaption(QStringLiteral("2"));
}

void Form_rythme::judge(int slot)
{
    // Example: with "7" asked, cell 8 in a general level answers slot 7, which is right.
    const bool right = Label_question->Caption() == QString::number(slot);
    const int64_t score = cad::exercise::captionNumber(Label_score->Caption()).value_or(0);
    // Each answer moves the score by 100, and a caption that is no number counts as 0. Example:
    // 900 plus a right answer gives 1000.
    Label_score->setCaption(QString::number(score + (right ? 100 : -100)));
    if (right)
        sounds_->PlayRightSound();
    else
        sounds_->PlayWrongSound();
    // Exactly one mark is shown. Label_vrai also closes the keyboard and joystick input until
    // Timer1 moves on.
    Label_vrai->setVisible(right);
    Label_faux->setVisible(!right);
}

void Form_rythme::Form_Unload(int& cancel)
{
    (void)cancel;
    // The music is stopped before the joystick input gets its own unload.
    stopMusic();
    joystick_->Form_Unload();
}
