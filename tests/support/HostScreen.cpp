/*
 * Builds the Form_hote screen from a fixed table of controls plus generated pictures and check
 * boxes, writes small style files whose motifs and bands can be told apart, and runs an engine
 * fixture that renders sound and records what a performance sends out. EngineFixture::SetUp
 * creates the engine and adds it to the device's mixer, so render() pulls its sound. hook() makes
 * a performance append every dispatch to a log shared under logMutex. noteOns(),
 * startedVelocities() and clearLog() read or empty that log. TearDown ends and destroys the
 * screens before the engine leaves the mixer.
 */
#include "HostScreen.h"

#include "forms/Layout.h"
#include "style/Style.h"

#include <gtest/gtest.h>

#include <cmath>

namespace cad::testing {

using forms::ControlRow;
using forms::Kind;

namespace {

// forms::build places these rows in table order. Each frame's row comes before the option buttons
// that name it as their container.
const ControlRow kLayout[] = {
    {.kind = Kind::ListBox, .name = "LIST_Bands", .left = 120, .top = 120, .width = 2400, .height = 3000},
    {.kind = Kind::TextBox, .name = "EDIT_Tempo", .left = 2760, .top = 120, .width = 615, .height = 375,
     .caption = "100"},
    {.kind = Kind::UpDown, .name = "UpDown_Tempo", .left = 3375, .top = 120, .width = 255, .height = 375,
     .value = 300},
    {.kind = Kind::TextBox, .name = "EDIT_Volume", .left = 2760, .top = 600, .width = 615, .height = 375,
     .caption = "50"},
    {.kind = Kind::UpDown, .name = "UpDown_Volume", .left = 3375, .top = 600, .width = 255, .height = 375,
     .value = 100},
    {.kind = Kind::TextBox, .name = "Text_chrono", .left = 2760, .top = 1080, .width = 615, .height = 375,
     .caption = "200"},
    {.kind = Kind::UpDown, .name = "UpDown_chrono", .left = 3375, .top = 1080, .width = 255, .height = 375,
     .value = 999},
    {.kind = Kind::CommandButton, .name = "Command_tempo", .left = 13000, .top = 120, .width = 1215,
     .height = 375, .caption = "Command1", .flags = forms::Disabled},
    {.kind = Kind::Timer, .name = "Timer1", .flags = forms::TimerOff, .value = 100},
    {.kind = Kind::Label, .name = "Label_timer", .left = 13000, .top = 600, .width = 645, .height = 495,
     .caption = "20"},
    {.kind = Kind::Label, .name = "Label_vrai", .left = 4800, .top = 1560, .width = 2295, .height = 495,
     .caption = "VRAI", .flags = forms::Hidden},
    {.kind = Kind::Timer, .name = "Timer2", .flags = forms::TimerOff, .value = 1000},
    // Controllers, players 1 and 2.
    {.kind = Kind::Frame, .name = "Frame5", .left = 120, .top = 3240, .width = 1815, .height = 495},
    {.kind = Kind::OptionButton, .name = "Option_joystick1", .container = "Frame5", .left = 60, .top = 120,
     .width = 735, .height = 255, .caption = "Oui"},
    {.kind = Kind::OptionButton, .name = "Option_joystick2", .container = "Frame5", .left = 900, .top = 120,
     .width = 735, .height = 255, .caption = "Non", .flags = forms::Checked},
    {.kind = Kind::ListBox, .name = "lstJoySticks", .left = 2040, .top = 3240, .width = 3000, .height = 600},
    {.kind = Kind::Label, .name = "Label_test1", .left = 5160, .top = 3240, .width = 315, .height = 315,
     .backColor = 0xFF0000},
    {.kind = Kind::ListBox, .name = "lstJoyAxis", .left = 13000, .top = 1200, .width = 1800, .height = 1200,
     .flags = forms::Disabled},
    {.kind = Kind::ListBox, .name = "lstButton", .left = 13000, .top = 2400, .width = 1800, .height = 1200,
     .flags = forms::Disabled},
    {.kind = Kind::ListBox, .name = "lstHat", .left = 13000, .top = 3600, .width = 1800, .height = 1200,
     .flags = forms::Disabled},
    {.kind = Kind::Frame, .name = "Frame_manette2", .left = 120, .top = 3960, .width = 1815, .height = 495},
    {.kind = Kind::OptionButton, .name = "Option_joystick1b", .container = "Frame_manette2", .left = 60,
     .top = 120, .width = 735, .height = 255, .caption = "Oui"},
    {.kind = Kind::OptionButton, .name = "Option_joystick2b", .container = "Frame_manette2", .left = 900,
     .top = 120, .width = 735, .height = 255, .caption = "Non", .flags = forms::Checked},
    {.kind = Kind::ListBox, .name = "lstJoySticksB", .left = 2040, .top = 3960, .width = 3000, .height = 600},
    {.kind = Kind::Label, .name = "Label_test2", .left = 5160, .top = 3960, .width = 315, .height = 315,
     .backColor = 0xFF0000},
    {.kind = Kind::ListBox, .name = "lstJoyAxisB", .left = 15000, .top = 1200, .width = 1800, .height = 1200,
     .flags = forms::Disabled},
    {.kind = Kind::ListBox, .name = "lstButtonB", .left = 15000, .top = 2400, .width = 1800, .height = 1200,
     .flags = forms::Disabled},
    {.kind = Kind::ListBox, .name = "lstHatB", .left = 15000, .top = 3600, .width = 1800, .height = 1200,
     .flags = forms::Disabled},
};

// Eight sets; the constructor gives each set one row of four check boxes.
const char* const kSets[] = {"prof", "espace", "cowboy", "voiture", "ordinateur", "cheval", "train", "coq"};

} // namespace

Form_hote::Form_hote() : forms::Form(QStringLiteral("Form_hote"), 12000, 9000)
{
    forms::build(*this, kLayout);
    // The instrument pictures: 4 columns, 11 rows, 675 x 675 twips.
    for (int k = 0; k < kFixtureBands; ++k) {
        auto* p = new forms::Image(this, QStringLiteral("Image_instrument_%1").arg(k));
        p->Move(8880 + 720 * (k % 4), 540 + 720 * (k / 4), 675, 675);
    }
    // The sound switches of both players, in rows by set.
    int row = 0;
    for (const char* set : kSets) {
        int col = 0;
        // Names such as Check_prof_V. Example: set "cowboy" is row 2, so its top is 4800 + 600 =
        // 5400; its fourth box, "_F2", has left 5760 + 1800 = 7560.
        for (const char* suffix : {"_V", "_F", "_V2", "_F2"}) {
            auto* box = new forms::CheckBox(this, QStringLiteral("Check_%1%2").arg(QLatin1String(set), QLatin1String(suffix)));
            box->Move(5760 + 600 * col++, 4800 + 300 * row, 255, 255);
        }
        ++row;
    }
}

// Gives 1 to 127 and never 0: motif 0 → 1, 126 → 127, 127 → 1. Velocities tell motifs apart only
// among 127 consecutive motifs.
int motifVelocity(int motif) { return 1 + motif % 127; }

// Example: band kFixtureBands - 1 is "Band 00". Padding to two digits keeps the text order the
// same as the number order.
QString bandName(int band)
{
    // Named so that the list's order (last band first) is also alphabetical.
    return QStringLiteral("Band %1").arg(kFixtureBands - 1 - band, 2, 10, QLatin1Char('0'));
}

// Each motif lasts 4 quarters (1920 ticks) and has two 240-tick rhythm notes, at tick 0 and at
// tick 960. Both notes carry the motif's velocity. Each band's rhythm entry carries its own index
// b, and every band has the same click entry. A failed save is a fatal failure, but it returns
// only from this function, so the caller carries on.
void writeStyle(const QString& path, int motifs, int bands)
{
    style::Style s;
    s.ticksPerQuarter = 480;
    for (int i = 0; i < motifs; ++i) {
        style::Motif m;
        m.name = "motif " + std::to_string(i);
        m.lengthTicks = 480 * 4;
        m.notes.push_back({0, 240, style::Part::Rhythm, uint8_t(motifVelocity(i))});
        m.notes.push_back({960, 240, style::Part::Rhythm, uint8_t(motifVelocity(i))});
        s.motifs.push_back(std::move(m));
    }
    for (int b = 0; b < bands; ++b) {
        style::Band band;
        band.name = bandName(b).toStdString();
        band.rhythm = {false, uint8_t(b), 60};
        band.click = {true, 0, 37};
        s.bands.push_back(band);
    }
    std::string error;
    ASSERT_TRUE(style::saveStyle(s, path.toStdString(), &error)) << error;
}

// The base setup runs first. The engine is created with default options and added to the mixer,
// which render() reads.
void EngineFixture::SetUp()
{
    ScreensTest::SetUp();
    ASSERT_TRUE(dir.isValid());
    std::string error;
    synth = music::Engine::create({}, &error);
    ASSERT_TRUE(synth) << error;
    device.mixer().addSource(synth);
}

// The screens are ended and their deferred deletions flushed before the engine is removed from the
// mixer.
void EngineFixture::TearDown()
{
    ScreensTest::TearDown();
    flushDeletes();
    device.mixer().removeSource(synth.get());
}

// Milliseconds become frames by integer division. Were the rate 48000, 200 ms would give 9600
// frames.
std::vector<float> EngineFixture::render(int ms) { return device.render(audio::kSampleRate * ms / 1000, 512); }

std::vector<int> EngineFixture::startedVelocities()
{
    // The 200 ms of rendering lets the performance dispatch its notes. Only rhythm-part note-ons
    // are kept, in log order.
    render(200);
    std::vector<int> v;
    for (const auto& d : noteOns())
        if (d.part == style::Part::Rhythm)
            v.push_back(d.velocity);
    return v;
}

double rms(const std::vector<float>& samples)
{
    // Example: {0.5, -0.5} gives 0.5; an empty input gives 0.
    double sum = 0;
    for (float v : samples)
        sum += double(v) * v;
    return samples.empty() ? 0 : std::sqrt(sum / double(samples.size()));
}

void EngineFixture::hook(music::Performance* p)
{
    ASSERT_TRUE(p);
    // The hook captures this, so the log is written only while the fixture lives. The mutex guards
    // the log, since noteOns and clearLog also read and clear it.
    p->setDispatchHook([this](const music::Dispatch& d) {
        std::lock_guard lock(logMutex);
        log.push_back(d);
    });
}

std::vector<music::Dispatch> EngineFixture::noteOns()
{
    std::lock_guard lock(logMutex);
    // Copied under the lock, so the caller gets a snapshot that later dispatches do not change.
    std::vector<music::Dispatch> on;
    for (const auto& d : log)
        if (d.noteOn)
            on.push_back(d);
    return on;
}

void EngineFixture::clearLog()
{
    std::lock_guard lock(logMutex);
    log.clear();
}

} // namespace cad::testing
