#include "exercise/Form_rythme.h"

#include "design/Design.h"
#include "exercise/Form_resultat.h"
#include "engine/Numbers.h"
#include "exercise/LevelMenuLink.h"
#include "forms/Layout.h"
#include "games/Form_jeux.h"
#include "menu/Form_choix_rythme.h"
#include "shell/Random.h"
#include "startup/Form_accueil.h"
#include "startup/Form_nouveau_joueur.h"
#include "startup/ProgramFile.h"
#include "startup/ResPicture.h"
#include "texts/Texts.h"

#include <QDir>

using namespace cad::forms;
using cad::exercise::CellAnswer;

namespace {

constexpr VbColor kWhite = 0xFFFFFF;
constexpr VbColor kRed = 0x0000FF;
constexpr VbColor kOrange = 0x0080FF;

const VbFont kButtonFont{"MS Sans Serif", 8.25, true};
const VbFont kBig{"Times New Roman", 18, true};
const VbFont kMark{"Times New Roman", 24, true};

// The answer grid: cell n (1..9) in reading order.
constexpr int kCellLeft[3] = {600, 4200, 7800};
constexpr int kCellTop[3] = {540, 1500, 2460};
constexpr int kCellWidth = 3495;
constexpr int kCellHeight = 855;

// Rows built before the grid (below it) and after it (above it).
const ControlRow kBack[] = {
    {.kind = Kind::Shape, .name = "Shape11", .left = 240, .top = 180, .width = 11415, .height = 3495,
     .foreColor = kWhite, .backColor = kWhite, .flags = FillSolid},
};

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
    {.kind = Kind::Label, .name = "Label_scoreb", .left = 4860, .top = 5820, .width = 2295, .height = 375,
     .caption = "Score", .font = kBig, .foreColor = 0x000000, .flags = Center | Transparent},
    {.kind = Kind::Label, .name = "Label_score", .left = 4560, .top = 6420, .width = 2955, .height = 375,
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

// The options panel: the controls the set-up and the engine procedures use,
// laid out plainly over the whole screen.
const ControlRow kPanel[] = {
    {.kind = Kind::PictureBox, .name = "Picture_option", .left = 0, .top = 0, .width = 12015, .height = 9015,
     .backColor = kWhite, .flags = Hidden | NoBorder},
    {.kind = Kind::Image, .name = "Image_cacher_options", .container = "Picture_option", .left = 60,
     .top = 8460, .width = 600, .height = 480},
    {.kind = Kind::Image, .name = "Label_volume", .container = "Picture_option", .left = 240, .top = 240,
     .width = 600, .height = 600},
    {.kind = Kind::TextBox, .name = "EDIT_Volume", .container = "Picture_option", .left = 960, .top = 360,
     .width = 615, .height = 375, .caption = "50"},
    {.kind = Kind::UpDown, .name = "UpDown_Volume", .container = "Picture_option", .left = 1575, .top = 360,
     .width = 255, .height = 375, .value = 100},
    {.kind = Kind::Image, .name = "Image_tempo", .container = "Picture_option", .left = 2160, .top = 240,
     .width = 480, .height = 720},
    {.kind = Kind::TextBox, .name = "EDIT_Tempo", .container = "Picture_option", .left = 2760, .top = 360,
     .width = 615, .height = 375, .caption = "100"},
    {.kind = Kind::UpDown, .name = "UpDown_Tempo", .container = "Picture_option", .left = 3375, .top = 360,
     .width = 255, .height = 375, .value = 300},
    {.kind = Kind::Image, .name = "Image_note", .container = "Picture_option", .left = 3720, .top = 360,
     .width = 540, .height = 525},
    {.kind = Kind::Image, .name = "Label_chronometre", .container = "Picture_option", .left = 4440, .top = 240,
     .width = 540, .height = 600},
    {.kind = Kind::TextBox, .name = "Text_chrono", .container = "Picture_option", .left = 5100, .top = 360,
     .width = 615, .height = 375, .caption = "200"},
    {.kind = Kind::UpDown, .name = "UpDown_chrono", .container = "Picture_option", .left = 5715, .top = 360,
     .width = 255, .height = 375, .value = 999},
    {.kind = Kind::ListBox, .name = "LIST_Bands", .container = "Picture_option", .left = 12600, .top = 0,
     .width = 2400, .height = 3000, .flags = Hidden},
    // The display options, one pair per frame.
    {.kind = Kind::Label, .name = "Label_montrer_balancino", .container = "Picture_option", .left = 240,
     .top = 1200, .width = 4335, .height = 255, .caption = "Montrer Balancino :", .flags = Transparent},
    {.kind = Kind::Frame, .name = "Frame1", .container = "Picture_option", .left = 4680, .top = 1080,
     .width = 1935, .height = 435, .flags = NoBorder},
    {.kind = Kind::OptionButton, .name = "Option_MO", .container = "Frame1", .left = 60, .top = 120,
     .width = 855, .height = 255, .caption = "Oui", .flags = Checked},
    {.kind = Kind::OptionButton, .name = "Option_MN", .container = "Frame1", .left = 960, .top = 120,
     .width = 855, .height = 255, .caption = "Non"},
    {.kind = Kind::Label, .name = "Label_montrer_compteur", .container = "Picture_option", .left = 240,
     .top = 1680, .width = 4335, .height = 255, .caption = "Montrer le compteur :", .flags = Transparent},
    {.kind = Kind::Frame, .name = "Frame2", .container = "Picture_option", .left = 4680, .top = 1560,
     .width = 1935, .height = 435, .flags = NoBorder},
    {.kind = Kind::OptionButton, .name = "Option_CO", .container = "Frame2", .left = 60, .top = 120,
     .width = 855, .height = 255, .caption = "Oui", .flags = Checked},
    {.kind = Kind::OptionButton, .name = "Option_CN", .container = "Frame2", .left = 960, .top = 120,
     .width = 855, .height = 255, .caption = "Non"},
    {.kind = Kind::Label, .name = "Label_montrer_reponses", .container = "Picture_option", .left = 240,
     .top = 2160, .width = 4335, .height = 255, .caption = "Montrer le nombre de bonnes réponses :",
     .flags = Transparent},
    {.kind = Kind::Frame, .name = "Frame3", .container = "Picture_option", .left = 4680, .top = 2040,
     .width = 1935, .height = 435, .flags = NoBorder},
    {.kind = Kind::OptionButton, .name = "Option_RO", .container = "Frame3", .left = 60, .top = 120,
     .width = 855, .height = 255, .caption = "Oui", .flags = Checked},
    {.kind = Kind::OptionButton, .name = "Option_RN", .container = "Frame3", .left = 960, .top = 120,
     .width = 855, .height = 255, .caption = "Non"},
    // The game controller.
    {.kind = Kind::Label, .name = "Label_joystick", .container = "Picture_option", .left = 240, .top = 2640,
     .width = 4335, .height = 255, .caption = "Utiliser un joystick", .flags = Transparent},
    {.kind = Kind::Frame, .name = "Frame4", .container = "Picture_option", .left = 4680, .top = 2520,
     .width = 1935, .height = 435, .flags = NoBorder},
    {.kind = Kind::OptionButton, .name = "Option_joystick1", .container = "Frame4", .left = 60, .top = 120,
     .width = 855, .height = 255, .caption = "Oui"},
    {.kind = Kind::OptionButton, .name = "Option_joystick2", .container = "Frame4", .left = 960, .top = 120,
     .width = 855, .height = 255, .caption = "Non"},
    {.kind = Kind::ListBox, .name = "lstJoySticks", .container = "Picture_option", .left = 240, .top = 3060,
     .width = 4335, .height = 615},
    {.kind = Kind::Label, .name = "Label_test", .container = "Picture_option", .left = 4680, .top = 3120,
     .width = 855, .height = 255, .caption = "test", .flags = Transparent},
    {.kind = Kind::Label, .name = "Label_test1", .container = "Picture_option", .left = 5580, .top = 3060,
     .width = 375, .height = 375, .backColor = 0xFF0000},
};

// The captions and tooltips copied from the text table at the end of the load.
struct CaptionCopy {
    const char* key;
    const char* controls[4];
    bool toolTip = false;
};
const CaptionCopy kCaptions[] = {
    {"Label_montrer_balancino", {"Label_montrer_balancino"}},
    {"Label_montrer_compteur", {"Label_montrer_compteur"}},
    {"jouer_rejouer", {"question"}},
    {"arreter", {"Label_arret"}},
    {"Label_vrai", {"Label_vrai"}},
    {"Label_faux", {"Label_faux"}},
    {"Label_montrer_reponses", {"Label_montrer_reponses"}},
    {"Label_timer", {"Label_chronometre"}, true},
    {"Label_joystick", {"Label_joystick"}},
    {"oui", {"Option_MO", "Option_CO", "Option_RO", "Option_joystick1"}},
    {"non", {"Option_MN", "Option_CN", "Option_RN", "Option_joystick2"}},
    {"Label_options", {"Label_option"}},
    {"Label_volume", {"Label_volume"}, true},
    {"Label_test", {"Label_test"}},
};

const char* const kThemes[] = {"espace", "jaune", "cowboy", "voiture", "ordinateur", "cheval", "train", "coq"};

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
bool on(std::string_view field) { return holder().field(field) == QLatin1String("1"); }

void setCaptionOf(ControlBase* c, const QString& text, bool toolTip)
{
    if (toolTip) {
        if (auto* control = dynamic_cast<Control*>(c))
            control->setToolTipText(text);
    } else if (auto* label = dynamic_cast<Label*>(c)) {
        label->setCaption(text);
    } else if (auto* option = dynamic_cast<OptionButton*>(c)) {
        option->setCaption(text);
    }
}

} // namespace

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
    for (int cell = 1; cell <= cad::exercise::kCells; ++cell) {
        const bool centre = cell == 5;
        Shape[cell] = &static_cast<cad::forms::Shape&>(build(
            *this, ControlRow{.kind = Kind::Shape, .name = QByteArray("Shape" + QByteArray::number(cell)).constData(),
                              .left = kCellLeft[(cell - 1) % 3], .top = kCellTop[(cell - 1) / 3],
                              .width = kCellWidth, .height = kCellHeight, .foreColor = centre ? kRed : kWhite}));
        Shape[cell]->setBorderWidth(centre ? 2 : 5);
    }
    build(*this, kFront);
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
    Metronome_stop->setPicture(Metronome_droite->Picture());
    Image_retour->setPicture(cad::design::picture("retour.png"));
    for (Label* button : {question, Label_arret, Label_option}) {
        makePressable(*button, kWhite);
        button->setMousePointer(cad::design::handCursor());
    }
    Image_retour->setMousePointer(cad::design::handCursor());

    buildOptionPanel();

    // The engine components, over the controls above.
    auto key = [] { return launchKey(); };
    music_ = std::make_unique<cad::engine::MusicEngine>(
        *LIST_Bands,
        cad::engine::MusicEngineOptions{.policy = cad::engine::ErrorPolicy::Report,
                                        .beatKeys = cad::engine::KeyTable::Levels,
                                        .instrumentDemo = true},
        key, [] { return cad::exercise::menuCaption("Label_instruments", QStringLiteral("Label1")); });
    if (audio().synth)
        music_->setSynth(audio().synth);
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
    Label_option->Click = [this] { Label_option_Click(); };
    Image_retour->Click = [this] { Image_retour_Click(); };
    setWayOut([this] { Image_retour_Click(); });
    Timer1->Tick = [this] { Timer1_Timer(); };
    Timer2->Tick = [this] { Timer2_Timer(); };
}

Form_rythme::~Form_rythme() = default;

void Form_rythme::buildOptionPanel()
{
    build(*this, kPanel);
    Picture_option = &control<PictureBox>("Picture_option");
    Text_chrono = &control<TextBox>("Text_chrono");
    UpDown_chrono = &control<UpDown>("UpDown_chrono");
    LIST_Bands = &control<ListBox>("LIST_Bands");
    lstJoySticks = &control<ListBox>("lstJoySticks");
    Image_note = &control<cad::forms::Image>("Image_note");
    // The 44 instrument pictures, 11 columns by 4 rows.
    for (int k = 0; k < cad::engine::kInstrumentCount; ++k) {
        auto& p = static_cast<cad::forms::Image&>(build(
            *this, ControlRow{.kind = Kind::Image,
                              .name = QByteArray("Image_instrument_" + QByteArray::number(k)).constData(),
                              .container = "Picture_option", .left = 240 + 780 * (k % 11),
                              .top = 3960 + 780 * (k / 11), .width = 720, .height = 720}));
        p.setPicture(cad::design::picture(QStringLiteral("instrument_%1.png").arg(k)));
        p.setMousePointer(cad::design::handCursor());
    }
    // The sound switches, one row per set: right answer, wrong answer.
    for (size_t s = 0; s < cad::engine::kSoundSets.size(); ++s)
        for (int wrong = 0; wrong < 2; ++wrong)
            build(*this, ControlRow{.kind = Kind::CheckBox,
                                    .name = QByteArray(QByteArray("Check_") + cad::engine::kSoundSets[s] +
                                                       (wrong ? "_F" : "_V"))
                                                .constData(),
                                    .container = "Picture_option", .left = 7200 + 1200 * wrong,
                                    .top = 1080 + 300 * int(s), .width = 1095, .height = 255,
                                    .caption = cad::engine::kSoundSets[s],
                                    .flags = (s == 0 && wrong) ? uint32_t(Checked) : 0u});
    auto& close = control<cad::forms::Image>("Image_cacher_options");
    close.setPicture(cad::design::picture("retour.png"));
    close.setMousePointer(cad::design::handCursor());
    close.Click = [this] { Image_cacher_options_Click(); };
    control<cad::forms::Image>("Label_volume").setPicture(cad::design::picture("options_volume.png"));
    control<cad::forms::Image>("Label_chronometre").setPicture(cad::design::picture("options_chronometre.png"));
    auto& beat = control<cad::forms::Image>("Image_tempo");
    beat.setPicture(cad::design::picture("options_tempo.png"));
    beat.setToolTipText(QStringLiteral("Tempo"));
    beat.Click = [this] { music_->Image_tempo_Click(); };
}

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
    const QString folder = QDir::currentPath();
    music_->createPerformance();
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
    music_->fillMotifTable();
    music_->ListeBands();
    // The sound-effect performance is made with the screen (sounds_).
    // Stored values that do not read as numbers fall back to their defaults.
    tempo_->applyStored(holder().field("volume"), holder().field("tempo"));
    applyDisplayOptions(on("balancino"), on("compteur"), on("reponse"));
    for (auto [yes, no, field] : {std::tuple{"Option_MO", "Option_MN", "balancino"},
                                  std::tuple{"Option_CO", "Option_CN", "compteur"},
                                  std::tuple{"Option_RO", "Option_RN", "reponse"}})
        control<OptionButton>(QString::fromLatin1(on(field) ? yes : no)).setValue(true);
    instruments_->ShowInstrument();
    tempo_->Command_tempo_Click();
    for (const char* set : cad::engine::kSoundSets)
        for (const char* kind : {"_v", "_f"}) {
            const std::string field = std::string(set) + kind;
            const QString box = QStringLiteral("Check_%1%2").arg(QLatin1String(set), QString::fromLatin1(kind).toUpper());
            control<CheckBox>(box).setValue(on(field) ? 1 : 0);
        }
    // The duration, held within 1..999.
    UpDown_chrono->setValue(cad::engine::storedValue(holder().field("chrono"), cad::engine::kDefaultDuration, 1, 999));
    Text_chrono->setText(QString::number(UpDown_chrono->Value()));
    Label_timer->setCaption(Text_chrono->Text());
    lstJoySticks->setEnabled(false);
    joystick_->InitDirectInput();
    ApplyTheme();
    // The games screen is loaded here whatever the theme word.
    get<Form_jeux>();
    copyCaptions();
}

void Form_rythme::applyDisplayOptions(bool mascot, bool countdown, bool score)
{
    Metronome_stop->setVisible(mascot);
    Label_timer->setVisible(countdown);
    Shape_chrono->setVisible(countdown);
    Label_scoreb->setVisible(score);
    Label_score->setVisible(score);
}

void Form_rythme::copyCaptions()
{
    for (const CaptionCopy& c : kCaptions) {
        const QString text = cad::texts::text(c.key);
        for (const char* name : c.controls)
            if (name)
                setCaptionOf(findControl(QString::fromLatin1(name)), text, c.toolTip);
    }
}

void Form_rythme::ApplyTheme()
{
    const QString theme = holder().Label_fond->Caption();
    const auto* word = std::find_if(std::begin(kThemes), std::end(kThemes),
                                    [&](const char* t) { return theme == QLatin1String(t); });
    if (word == std::end(kThemes))
        return;
    auto load = [](const QString& name) {
        cad::ResPicture loader;
        loader.setFileName(cad::startup::programFile());
        return QPixmap::fromImage(loader.LoadResPicture("fond", name));
    };
    get<Form_accueil>().Picture_fond->setPicture(load(theme + QStringLiteral("1680")));
    const QPixmap background = load(theme);
    Picture_option->setPicture(background);
    DoEvents();
    setPicture(background);
    get<Form_choix_rythme>().setPicture(background);
    get<Form_jeux>().setPicture(background);
}

// ---- Exercise run ------------------------------------------------------------

void Form_rythme::stopMusic()
{
    if (music_->performance())
        music_->stopAll();
}

QString Form_rythme::duration() const
{
    return QString::number(cad::engine::storedValue(Text_chrono->Text(), UpDown_chrono->Value(), 1, 999));
}

void Form_rythme::centreCursor()
{
    for (int cell = 1; cell <= cad::exercise::kCells; ++cell)
        Shape[cell]->setBorderColor(cell == 5 ? kRed : kWhite);
}

int Form_rythme::cursorCell() const
{
    for (int cell = 1; cell <= cad::exercise::kCells; ++cell)
        if (Shape[cell]->BorderColor() == kRed)
            return cell;
    return 0;
}

void Form_rythme::question_Click()
{
    instruments_->ShowInstrument();
    tempo_->Command_tempo_Click();
    DoEvents();
    centreCursor();
    Label_faux->setVisible(false);
    Label_vrai->setVisible(false);
    Timer2->setEnabled(true);
    Label_timer->setCaption(duration());
    Label_score->setCaption(QStringLiteral("0"));
    auto& random = cad::shell::random();
    random.Randomize();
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
    stopMusic();
    const auto slot = cad::exercise::askedSlot(launchKey(), questionIndex_);
    if (!slot)
        return;
    Label_question->setCaption(QString::number(*slot));
    const auto figure = cad::exercise::captionNumber(NB[*slot]->Caption());
    if (!figure)
        throw RuntimeError(13, QStringLiteral("Type mismatch"));
    music_->playMotif(int(*figure - 1));
}

void Form_rythme::Timer1_Timer()
{
    const int64_t left = cad::exercise::captionNumber(Label_timer1->Caption()).value_or(0) - 1;
    Label_timer1->setCaption(QString::number(left));
    if (left == 0)
        Timer1->setEnabled(false);
    if (Label_vrai->Visible()) {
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
    Label_timer->setCaption(QString::number(tick.remaining));
    if (Metronome_stop->Visible())
        Label_score->setCaption(QString::number(tick.score));
    if (!tick.ends)
        return;
    Timer2->setEnabled(false);
    Timer1->setEnabled(false);
    stopMusic();
    get<Form_resultat>().Show(vbModal);
}

void Form_rythme::Label_arret_Click()
{
    centreCursor();
    Label_timer->setCaption(duration());
    Label_score->setCaption(QStringLiteral("0"));
    Timer2->setEnabled(false);
    Timer1->setEnabled(false);
    stopMusic();
}

void Form_rythme::Image_retour_Click()
{
    Timer1->setEnabled(false);
    Timer2->setEnabled(false);
    Hide();
    stopMusic();
}

// The options panel: opening pauses a running clock, closing resumes it.
void Form_rythme::Label_option_Click()
{
    stopMusic();
    tempo_->applyStored(holder().field("volume"), holder().field("tempo"));
    instruments_->ClearInstrumentFrames();
    instruments_->ShowInstrument();
    Picture_option->setVisible(true);
    const auto remaining = cad::exercise::captionNumber(Label_timer->Caption());
    const auto total = cad::exercise::captionNumber(Text_chrono->Text());
    if (remaining && total && *remaining < *total)
        Timer2->setEnabled(false);
}

void Form_rythme::Image_cacher_options_Click()
{
    tempo_->commitTypedValues();
    const auto remaining = cad::exercise::captionNumber(Label_timer->Caption());
    const auto total = cad::exercise::captionNumber(Text_chrono->Text());
    if (remaining && total && *remaining < *total && *remaining != 0)
        Timer2->setEnabled(true);
    else
        Label_timer->setCaption(duration());
    applyDisplayOptions(control<OptionButton>("Option_MO").Value(), control<OptionButton>("Option_CO").Value(),
                        control<OptionButton>("Option_RO").Value());
    Picture_option->setVisible(false);
}

// ---- Answer grid ---------------------------------------------------------------

void Form_rythme::Form_KeyDown(int keyCode, int shift)
{
    (void)shift;
    if (Label_vrai->Visible() || !Timer2->Enabled())
        return;
    switch (keyCode) {
    case 39: MoveCursorRight(); break;
    case 37: MoveCursorLeft(); break;
    case 40: MoveCursorDown(); break;
    case 38: MoveCursorUp(); break;
    case 32: ValidateAnswer(); break;
    default: break;
    }
}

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
    if (Label_faux->Visible())
        return;
    if (const int cell = cursorCell()) {
        const CellAnswer answer = cad::exercise::answerOfCell(cell, launchKey());
        if (answer.kind == CellAnswer::Replay)
            Jouer_rythmes();
        else if (answer.kind == CellAnswer::Slot)
            judge(answer.slot);
    }
    Timer1->setEnabled(true);
    Label_timer1->setCaption(QStringLiteral("2"));
}

void Form_rythme::judge(int slot)
{
    const bool right = Label_question->Caption() == QString::number(slot);
    const int64_t score = cad::exercise::captionNumber(Label_score->Caption()).value_or(0);
    Label_score->setCaption(QString::number(score + (right ? 100 : -100)));
    if (right)
        sounds_->PlayRightSound();
    else
        sounds_->PlayWrongSound();
    Label_vrai->setVisible(right);
    Label_faux->setVisible(!right);
}

void Form_rythme::Form_Unload(int& cancel)
{
    (void)cancel;
    stopMusic();
    joystick_->Form_Unload();
}
