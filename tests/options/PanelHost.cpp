/*
 * Builds the options panel's test hosts. Each PanelHost makes a white 12000 by 9000 screen with
 * the clock, countdown, mascot and score controls, puts an OptionsPanel on it bound to a
 * MemoryRecord, then builds the music engine, tempo inputs, instrument choice and answer sounds
 * and attaches them to the panel. The MemoryRecord holds a new player's fields in a map; its
 * PlayerRecord reads and writes only existing fields and keeps a copy of the map at each save.
 * PanelsTest builds both hosts on one shared record, style, synthesizer, mixer, launch key and
 * demo gate, and registers a menu form as the Menu theme surface.
 */
#include "PanelHost.h"

#include "audio/Wav.h"
#include "forms/Layout.h"
#include "options/Theme.h"
#include "startup/Form_accueil.h"

#include <QTest>

#include <cmath>

namespace cad::testing {

using forms::ControlRow;
using forms::Kind;
using options::PanelScreen;

namespace {

// The controls of the screens themselves that the panel shows, hides or runs.
const ControlRow kScreenRows[] = {
    {.kind = Kind::Timer, .name = "Timer2", .flags = forms::TimerOff, .value = 1000},
    {.kind = Kind::Shape, .name = "Shape_chrono", .left = 10740, .top = 7620, .width = 855, .height = 675},
    {.kind = Kind::Label, .name = "Label_timer", .left = 10860, .top = 7740, .width = 645, .height = 495},
    {.kind = Kind::Image, .name = "Metronome_stop", .left = 9840, .top = 7800, .width = 795, .height = 1200},
    {.kind = Kind::Label, .name = "Label_score", .left = 4560, .top = 6420, .width = 2955, .height = 375,
     .caption = "0"},
    {.kind = Kind::CommandButton, .name = "Command_tempo", .left = 720, .top = 10620, .width = 1215,
     .height = 375, .caption = "Command1", .flags = forms::Disabled},
};
// Built only on the exercise screen; the games screen gets kGamesRows, whose second player, second
// score and listening shape start hidden.
const ControlRow kExerciseRows[] = {
    {.kind = Kind::Label, .name = "Label_scoreb", .left = 4860, .top = 5820, .width = 2295, .height = 375,
     .caption = "Score"},
};
const ControlRow kGamesRows[] = {
    {.kind = Kind::Label, .name = "J1", .left = 120, .top = 7800, .width = 2000, .height = 375},
    {.kind = Kind::Label, .name = "J2", .left = 120, .top = 8200, .width = 2000, .height = 375,
     .flags = forms::Hidden},
    {.kind = Kind::Label, .name = "Label_scoreB", .left = 2200, .top = 8200, .width = 1000, .height = 375,
     .caption = "0", .flags = forms::Hidden},
    {.kind = Kind::Shape, .name = "Shape_ecouteB", .left = 4200, .top = 1500, .width = 3495, .height = 855,
     .flags = forms::Hidden},
};

// Turns a key into "[key]", so "quitter" reads "[quitter]"; the panel and engine get this as their
// text lookup, and tests see which key was asked for.
QString bracketed(const char* key) { return QStringLiteral("[%1]").arg(QLatin1String(key)); }

} // namespace

MemoryRecord::MemoryRecord()
{
    fields = {{"Nom", "Alice"},   {"fond", "jaune"},     {"volume", "100"},   {"tempo", "100"},
              {"chrono", "300"},  {"instruments", "23"}, {"balancino", "1"},  {"compteur", "1"},
              {"reponse", "1"},   {"bonus", "1"}};
    // Four fields per sound set; "prof" sets get "1" and every other set gets "0", while the coq
    // set's "_v2" field is named "cog_v2".
    for (const char* set : engine::kSoundSets)
        for (const char* suffix : {"_v", "_f", "_v2", "_f2"}) {
            std::string field = std::string(set) + suffix;
            if (field == "coq_v2")
                field = "cog_v2";
            fields[field] = std::string(set) == "prof" ? "1" : "0";
        }
}

// Every lambda captures this, so the MemoryRecord must outlive the record it returns.
options::PlayerRecord MemoryRecord::record()
{
    return {
        [this](const char* field) {
            const auto it = fields.find(field);
            if (it == fields.end())
                throw std::out_of_range(std::string("no field ") + field);
            return it->second;
        },
        [this](const char* field, const QString& value) {
            // A write to an unknown field throws instead of adding one, so the field set stays the
            // one the constructor made.
            if (!fields.count(field))
                throw std::out_of_range(std::string("no field ") + field);
            fields[field] = value;
        },
        [this] {
            // A save counts itself and keeps a copy of the whole map, so tests can see what each
            // save held.
            ++saves;
            saved.push_back(fields);
        },
        this,
    };
}

PanelScreenForm::PanelScreenForm(PanelScreen which) : forms::Form(QStringLiteral("Form_hote_options"), 12000, 9000)
{
    setBackColor(0xFFFFFF);
    forms::build(*this, kScreenRows);
    if (which == PanelScreen::Exercise)
        forms::build(*this, kExerciseRows);
    else
        forms::build(*this, kGamesRows);
    // Each tick lowers the countdown by one and stops the clock at 0 or below: "2" becomes "1",
    // then "0" and the clock stops; a caption that is not a number reads as 0, becomes -1 and
    // stops the clock at once.
    clock().Tick = [this] {
        const int left = countdown().Caption().toInt() - 1;
        countdown().setCaption(QString::number(left));
        if (left <= 0)
            clock().setEnabled(false);
    };
}

PanelHost::PanelHost(PanelScreen which, MemoryRecord& record, const QString& styleFolder,
                     std::shared_ptr<music::Engine> synth, audio::Mixer& mixer, QString& launchKey, QString& demoGate)
{
    const bool exercise = which == PanelScreen::Exercise;
    form = std::make_unique<PanelScreenForm>(which);
    panel = std::make_unique<options::OptionsPanel>(*form, which, record.record(), bracketed);
    // LIST_Bands and the tempo controls are not in the rows built here, so they are looked up only
    // after the panel exists.
    auto& bands = c<forms::ListBox>("LIST_Bands");
    // Exercise hosts use the level keys and report errors; games hosts use the game keys and stay
    // silent.
    const engine::KeyTable keys = exercise ? engine::KeyTable::Levels : engine::KeyTable::Games;
    music = std::make_unique<engine::MusicEngine>(
        bands, engine::MusicEngineOptions{exercise ? engine::ErrorPolicy::Report : engine::ErrorPolicy::Silent, keys, true},
        [&launchKey] { return launchKey; }, [&demoGate] { return demoGate; }, bracketed);
    music->setSynth(std::move(synth));
    // The engine reads the style from styleFolder, so PanelsTest writes the style there before
    // building any host.
    if (!music->setUp(styleFolder))
        throw std::runtime_error("the style fixture did not load");
    engine::TempoControls controls;
    controls.UpDown_Tempo = &c<forms::UpDown>("UpDown_Tempo");
    controls.EDIT_Tempo = &c<forms::TextBox>("EDIT_Tempo");
    controls.UpDown_Volume = &c<forms::UpDown>("UpDown_Volume");
    controls.EDIT_Volume = &c<forms::TextBox>("EDIT_Volume");
    controls.UpDown_chrono = &c<forms::UpDown>("UpDown_chrono");
    controls.Text_chrono = &c<forms::TextBox>("Text_chrono");
    controls.Command_tempo = &c<forms::CommandButton>("Command_tempo");
    tempo = std::make_unique<engine::TempoInputs>(controls, *music,
                                                  engine::seriesOfLaunchKey(keys, [&launchKey] { return launchKey; }));
    instruments = std::make_unique<engine::InstrumentChoice>(
        *form, bands, [&record] { return record.fields.at("instruments"); }, bracketed);
    sounds = std::make_unique<engine::AnswerSounds>(*form, &mixer, answerSound);
    // The panel gets its components only once all four exist.
    panel->attach({music.get(), tempo.get(), instruments.get(), sounds.get()});
}

PanelHost::~PanelHost()
{
    // Parts are released in the reverse order of their making, so each goes before the music
    // engine, panel or form it was built on.
    sounds.reset();
    instruments.reset();
    tempo.reset();
    music.reset();
    panel.reset();
    form.reset();
}

void PanelHost::start()
{
    // The countdown takes the duration box's text before the clock starts, so the first tick
    // counts down from it.
    form->countdown().setCaption(c<forms::TextBox>("Text_chrono").Text());
    form->clock().setEnabled(true);
}

void PanelHost::type(const char* box, const QString& text, bool enter)
{
    auto& b = c<forms::TextBox>(box);
    // Selecting everything and pressing Backspace empties the box before the new text is typed.
    b.selectAll();
    QTest::keyClick(&b, Qt::Key_Backspace);
    QTest::keyClicks(&b, text);
    if (enter)
        QTest::keyClick(&b, Qt::Key_Return);
}

// Sound set i and kind (0 for "_vrai", 1 for "_faux") make a pitch of 200 + 50 × (2i + kind): set
// 0 gives 200 and 250 Hz, set 1 gives 300 and 350 Hz. Names match whatever their case.
std::optional<QByteArray> answerSound(const QString& name)
{
    for (int i = 0; i < int(engine::kSoundSets.size()); ++i)
        for (int kind = 0; kind < 2; ++kind) {
            const QString sound = QLatin1String(engine::kSoundSets[size_t(i)]) +
                                  (kind == 0 ? QStringLiteral("_vrai") : QStringLiteral("_faux"));
            if (name.compare(sound, Qt::CaseInsensitive) != 0)
                continue;
            std::vector<int16_t> samples;
            const double pitch = 200 + 50 * (2 * i + kind);
            // 4410 samples at 22050 Hz is a 0.2 second mono tone with amplitude 8000.
            for (int s = 0; s < 4410; ++s)
                samples.push_back(int16_t(8000 * std::sin(2 * M_PI * pitch * s / 22050.0)));
            const auto wav = audio::encodeWav16(samples, 1, 22050);
            return QByteArray(reinterpret_cast<const char*>(wav.data()), qsizetype(wav.size()));
        }
    return std::nullopt;
}

void PanelsTest::SetUp()
{
    EngineFixture::SetUp();
    folder = std::make_unique<GameFolder>();
    ASSERT_TRUE(folder->isValid());
    // The lock backend factory returns an empty pointer.
    Form_accueil::setLockBackendFactory([] { return std::unique_ptr<shell::KeyboardLockBackend>(); });
    writeStyle(dir.filePath("rythme.sty"));
    exercise_ = makeHost(PanelScreen::Exercise);
    games_ = makeHost(PanelScreen::Games);
    menu = std::make_unique<forms::Form>(QStringLiteral("Form_menu_hote"), 12000, 9000);
    options::registerThemeSurface(options::ThemeSurface::Menu, *menu);
}

std::unique_ptr<PanelHost> PanelsTest::makeHost(PanelScreen which)
{
    return std::make_unique<PanelHost>(which, record, dir.path(), synth, device.mixer(), launchKey, demoGate);
}

// The hosts and menu go first, then the four screen and panel theme loaders are cleared, the
// engine fixture is torn down, the lock backend factory is reset and the game folder goes last.
void PanelsTest::TearDown()
{
    exercise_.reset();
    games_.reset();
    menu.reset();
    for (auto s : {options::ThemeSurface::GamesScreen, options::ThemeSurface::GamesPanel,
                   options::ThemeSurface::ExerciseScreen, options::ThemeSurface::ExercisePanel})
        options::setThemeSurfaceLoader(s, {});
    EngineFixture::TearDown();
    Form_accueil::setLockBackendFactory({});
    folder.reset();
}

} // namespace cad::testing
