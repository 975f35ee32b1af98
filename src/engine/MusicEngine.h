// The music engine each music screen owns: its performance, the style
// "rythme.sty", the table of motifs, the band in use, and the procedures the
// screens call: ListeBands, ChangeBand, ChangeTempo, ChangeVolume, play a motif,
// stop all, LIST_Bands_Click and Image_tempo_Click.
//
// The three screens differ only by their error policy, their key table and
// whether the band list plays the instrument demo; they are parameters here.
#pragma once

#include "content/Series.h"
#include "engine/EngineTexts.h"
#include "engine/TempoFactor.h"
#include "music/MusicStyle.h"
#include "music/Performance.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace cad::forms { class ListBox; }

namespace cad::engine {

// How a screen's engine procedures deal with a failing step.
enum class ErrorPolicy {
    Report,  // skip the step, then say so once ("erreur Bands", "erreur tempo", "erreur volume")
    Silent,  // skip the step, say nothing
    Raise,   // no handling of their own: the error goes to the caller
};

inline constexpr int kMotifSlots = 562;
using content::kDemoMotif;

struct MusicEngineOptions {
    ErrorPolicy policy = ErrorPolicy::Report;
    // The key table of Image_tempo_Click; none on a screen without a beat picture.
    std::optional<KeyTable> beatKeys;
    // LIST_Bands_Click plays the instrument demo when the gate reads exactly "ok".
    bool instrumentDemo = true;
};

// The volume curve, in hundredths of a decibel: -10000 for 0, else (v - 50) * 50.
int32_t volumeCurve(int volume);

class MusicEngine {
public:
    // launchKey: the menu's launch key; demoGate: the menu's instrument demo gate.
    // The list's Click runs LIST_Bands_Click.
    MusicEngine(forms::ListBox& LIST_Bands, MusicEngineOptions options,
                std::function<QString()> launchKey = {}, std::function<QString()> demoGate = {},
                TextSource texts = programTexts());
    ~MusicEngine();
    MusicEngine(const MusicEngine&) = delete;
    MusicEngine& operator=(const MusicEngine&) = delete;

    // The synthesizer engine to play on; the program's own when none is given.
    void setSynth(std::shared_ptr<music::Engine> synth) { synth_ = std::move(synth); }

    // Set-up, step by step, for screens that run the steps in their own order:
    // the performance (throws forms::RuntimeError when it cannot be made),
    // the style from folder + "/rythme.sty", else folder + "rythme.sty" (false when
    // both fail), the motif table (throws when there is no style or it holds more
    // motifs than the table) and the band list.
    void createPerformance();
    bool loadStyle(const QString& folder);
    // The style "rythme.sty" in the folder only (folder, separator, name).
    bool loadStyleInFolder(const QString& folder);
    void fillMotifTable();
    void ListeBands();

    // The whole set-up under the screen's policy. Report and Silent: a failure to
    // make the performance goes to the caller; after the style, a failure shows the
    // text "Label_directx" and ends the program (returns false: the load returns).
    // Raise (listening screen): every step guarded, nothing reported.
    bool setUp(const QString& folder);

    void ChangeBand();
    void ChangeTempo(int16_t tempo);
    void ChangeVolume(int32_t volume);
    // Plays motif slot i as a secondary segment at once; false (silent) for an
    // empty slot or when there is no performance.
    bool playMotif(int index);
    // Stops every segment this performance plays (the stop slot is empty).
    void stopAll();

    void LIST_Bands_Click();
    void Image_tempo_Click();

    // State, for the screens and tests.
    music::Performance* performance() const { return performance_.get(); }
    // False when there is no synthesizer to play on (FluidSynth or the SoundFont
    // could not be loaded), once createPerformance has tried.
    bool hasSynth() const { return synth_ != nullptr; }
    // The SoundFont file that createPerformance could not find or load, empty
    // when that was not why it found no synthesizer.
    const QString& unloadableSoundFont() const { return unloadableSoundFont_; }
    // What a screen says when createPerformance failed: the SoundFont file that
    // could not be loaded, named in the current language, or else the text of
    // "Label_directx" (what to install).
    QString performanceFailureText() const;
    bool hasStyle() const { return style_ != nullptr; }
    const music::MusicStyle* style() const { return style_.get(); }
    int stopIndex() const { return stopIndex_; }
    bool hasMotif(int index) const;
    std::optional<QString> currentBand() const;
    const MusicEngineOptions& options() const { return options_; }

private:
    // Has the engine read what the style's bands play from the SoundFont.
    void prepareBands();

    // Runs a step under the policy; true when it failed.
    bool failed(const std::function<void()>& step);
    void report(const char* message, bool anyFailed);

    forms::ListBox& list_;
    MusicEngineOptions options_;
    std::function<QString()> launchKey_;
    std::function<QString()> demoGate_;
    TextSource texts_;
    std::shared_ptr<music::Engine> synth_;
    QString unloadableSoundFont_;
    std::unique_ptr<music::Performance> performance_;
    std::shared_ptr<const music::MusicStyle> style_;  // shared with the other screens
    // The style the motif table was filled from, and how many slots hold a motif.
    std::shared_ptr<const music::MusicStyle> motifStyle_;
    int motifsFilled_ = 0;
    int stopIndex_ = 0;
    std::optional<style::Band> band_;
    std::optional<music::Segment> bandSegment_;
};

} // namespace cad::engine
