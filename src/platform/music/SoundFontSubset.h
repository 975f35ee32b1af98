// A SoundFont as the game reads it: only the presets its bands play, and of each
// only the zones that sound the one key a band plays on it.
//
// FluidSynth builds its structures for every preset and zone of a SoundFont it
// loads (some 2 kB a zone), and with dynamic sample loading reads every sample of a
// preset's zones once the preset is held. A General MIDI SoundFont holds thousands of
// zones; a band plays one key of one instrument. So the engine does not hand
// FluidSynth the file itself but a view of it (served through FluidSynth's file
// callbacks): the file's own bytes, whose preset tables ("pdta") are replaced by
// tables that keep the wanted presets, the zones of each that cover a wanted key, the
// instruments and samples those zones use, and nothing else. Generators, modulators
// and sample data are the file's own, so every kept note sounds as in the whole file.
#pragma once

#include <bitset>
#include <compare>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

typedef struct _fluid_sfloader_t fluid_sfloader_t;
typedef struct _fluid_hashtable_t fluid_settings_t;

namespace cad::music {

// One key played on one preset (bank 128: a drum kit).
struct SoundFontVoice {
    int bank = 0;
    int program = 0;
    int key = 60;
    auto operator<=>(const SoundFontVoice&) const = default;
};

// A view of a SoundFont file: pieces of new bytes and pieces of the file.
struct SoundFontView {
    struct Piece {
        uint64_t at = 0;       // where the piece starts in the view
        uint64_t length = 0;
        std::vector<uint8_t> bytes;  // the piece's bytes; empty: the file's, from fileOffset
        uint64_t fileOffset = 0;
    };
    std::string file;  // the SoundFont file the view reads from
    std::vector<Piece> pieces;  // in order, back to back
    uint64_t size() const { return pieces.empty() ? 0 : pieces.back().at + pieces.back().length; }
    // Copies `count` bytes at `offset` of the view; false when they lie beyond it or
    // the file cannot be read.
    bool read(int fd, uint64_t offset, void* out, uint64_t count) const;
};

class SoundFontSubset {
public:
    // Reads where a SoundFont 2 (or 3) file keeps its preset tables, and which presets
    // it holds; nothing, and a reason, when the file is no SoundFont.
    static std::optional<SoundFontSubset> open(const std::string& path, std::string* error = nullptr);

    bool hasPreset(int bank, int program) const
    {
        return bank == 128 ? drumPresets_[size_t(program & 0x7F)]
                           : bank == 0 && melodicPresets_[size_t(program & 0x7F)];
    }

    // A view of the file holding only what sounds `voices` (see above); nothing when
    // the file's tables do not hold together (then only the whole file will do).
    std::optional<SoundFontView> view(const std::vector<SoundFontVoice>& voices) const;

    // Views are named for FluidSynth: a loader whose file callbacks serve every view
    // registered under its name (and nothing else), for a synthesizer's settings.
    static fluid_sfloader_t* newViewLoader(fluid_settings_t* settings);
    // Registers a view and returns the name to load it by; the view stays readable
    // under that name until forgotten.
    static std::string registerView(std::shared_ptr<const SoundFontView> view);
    static void forgetView(const std::string& name);

private:
    std::string path_;
    uint64_t pdtaAt_ = 0;      // the "LIST" chunk holding the preset tables
    uint64_t pdtaLength_ = 0;  // with its header and pad byte
    uint64_t fileSize_ = 0;
    std::bitset<128> melodicPresets_, drumPresets_;
};

} // namespace cad::music
