// A small screen carrying the controls the engine procedures use, laid out as
// on the options panels, and the fixtures the engine tests share: a style file
// with 561 motifs and 44 bands, and an engine rendered into memory.
#pragma once

#include "FormsTestSupport.h"
#include "audio/Device.h"
#include "forms/Controls.h"
#include "forms/Form.h"
#include "music/Engine.h"
#include "music/Performance.h"

#include <QTemporaryDir>

#include <memory>
#include <mutex>
#include <vector>

namespace cad::testing {

class Form_hote : public forms::Form {
public:
    Form_hote();

    template <class T> T& c(const char* name) const { return control<T>(QString::fromLatin1(name)); }
};

// Band i of the fixture plays GM program i on its rhythm part.
inline constexpr int kFixtureBands = 44;
inline constexpr int kFixtureMotifs = 561;
// Motif i plays one note of velocity 1 + i % 127 (so tests can tell motifs apart).
int motifVelocity(int motif);
// A style of `motifs` motifs and `bands` bands, written to folder/rythme.sty.
void writeStyle(const QString& path, int motifs = kFixtureMotifs, int bands = kFixtureBands);
// The fixture's band names, in style order.
QString bandName(int band);

// The root mean square of some samples (0 for none).
double rms(const std::vector<float>& samples);

// An engine rendered by a memory device, with a log of the notes it started.
class EngineFixture : public ScreensTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Renders `ms` milliseconds; returns the samples.
    std::vector<float> render(int ms);
    // Renders 200 ms; the velocities of the rhythm notes started since the log was cleared.
    std::vector<int> startedVelocities();
    std::vector<music::Dispatch> noteOns();
    void clearLog();
    void hook(music::Performance* p);

    QTemporaryDir dir;
    audio::MemoryDevice device;
    std::shared_ptr<music::Engine> synth;
    std::mutex logMutex;
    std::vector<music::Dispatch> log;
};

} // namespace cad::testing
