// cad_render_motif <style> <motif> <band> <tempo> <out.wav>
// Plays one motif on one band at a tempo (quarter notes per minute) into memory,
// exactly as a screen's performance would, and writes the result as a WAV file.
#include "audio/Device.h"
#include "audio/Wav.h"
#include "music/Engine.h"
#include "music/Performance.h"
#include "music/Segment.h"
#include "style/Style.h"

#include <cstdio>
#include <fstream>
#include <string>

using namespace cad;

int main(int argc, char** argv)
{
    if (argc != 6) {
        std::fprintf(stderr, "usage: %s <style> <motif> <band> <tempo> <out.wav>\n", argv[0]);
        return 2;
    }
    std::string error;
    auto style = style::loadStyle(argv[1], &error);
    if (!style) {
        std::fprintf(stderr, "cannot read the style: %s\n", error.c_str());
        return 1;
    }
    const int motif = std::stoi(argv[2]);
    const int band = std::stoi(argv[3]);
    const double tempo = std::stod(argv[4]);
    // Indices count from zero; with 3 motifs, only 0 to 2 are accepted.
    if (motif < 0 || motif >= int(style->motifs.size()) || band < 0 || band >= int(style->bands.size())) {
        std::fprintf(stderr, "no such motif or band\n");
        return 1;
    }
    auto engine = music::Engine::create({}, &error);
    if (!engine) {
        std::fprintf(stderr, "no synthesizer: %s\n", error.c_str());
        return 1;
    }
    audio::MemoryDevice device;
    // The engine is a source of the in-memory device's mixer, so rendering the device pulls the
    // engine's output into memory.
    device.mixer().addSource(engine);
    auto performance = engine->createPerformance(&error);
    if (!performance) {
        std::fprintf(stderr, "no performance: %s\n", error.c_str());
        return 1;
    }
    const auto& m = style->motifs[size_t(motif)];
    // The band is downloaded and its segment played first, and the tempo is sent at the current
    // music time before the motif starts, so the motif plays on that band at that tempo.
    performance->downloadBand(style->bands[size_t(band)]);
    performance->playSegment(music::Segment::fromBand(style->bands[size_t(band)]));
    performance->sendTempo(performance->musicTime(), tempo);
    performance->playSegment(music::Segment::fromMotif(m, style->ticksPerQuarter));

    // Motif length in quarters, times seconds per quarter, plus 1.5 s after the motif ends; e.g.
    // 3840 ticks at 960 per quarter and tempo 120 give 4 × 60 / 120 + 1.5 = 3.5 s.
    const double seconds = double(m.lengthTicks) / style->ticksPerQuarter * 60.0 / tempo + 1.5;
    // For 3.5 s this asks for 154350 samples at 44100 Hz, truncated to an int.
    const auto samples = device.renderS16(int(seconds * 44100));
    const auto wav = audio::encodeWav16(samples, 2, 44100);
    std::ofstream out(argv[5], std::ios::binary);
    out.write(reinterpret_cast<const char*>(wav.data()), std::streamsize(wav.size()));
    std::printf("motif %d (%u/%u, %zu notes) on band \"%s\" at %.0f: %.2f s\n", motif, m.numerator,
                m.denominator, m.notes.size(), style->bands[size_t(band)].name.c_str(), tempo, seconds);
    // The exit status is 1 if opening or writing the output file failed.
    return out ? 0 : 1;
}
