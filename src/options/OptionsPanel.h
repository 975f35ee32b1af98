// The options panel of the exercise and games screens, one component that each
// screen owns: Picture_option over the whole screen, opened by Label_option and
// closed by Image_cacher_options, with the theme pictures, the sound switches
// and their previews, the display options (and on the games screen the bonus),
// volume, duration and tempo, the instrument grid and the game controllers.
//
// The two copies differ by the screen they lie on (PanelScreen): the places of
// some controls, the score labels the score option shows, the bonus option,
// player 2's switches and controller, the games screen's two layouts, and the
// order in which each copy's ApplyTheme paints the themed surfaces.
//
// The panel reads and stores the current player's record:
// - opening takes the volume, the tempo and the instrument from the record (the
//   listening screen and the other panel may have stored them since); the theme,
//   the display options, the bonus, the sound switches and the duration keep what
//   the screen's load, the theme pictures and the player gave them, so a running
//   game keeps its duration. It stops all music and pauses a running clock,
//   remembering that it did;
// - closing commits what is typed in the volume, tempo and duration boxes by
//   each box's own rule, resumes the clock only if the opening paused it and time
//   is left within the duration (otherwise the countdown shows the duration),
//   applies the display options, copies every setting into the record from the
//   spins and options and saves the record once;
// - when one screen's panel has stored the record, the other screen's panel takes
//   the values it stored (display options, sound switches, and the duration where
//   both keep one), so a panel never writes another screen's stale value back.
// In the games screen's one-player layout the game's fixed duration and player
// 2's switches are not stored.
#pragma once

#include "engine/AnswerSounds.h"
#include "engine/EngineTexts.h"
#include "options/PanelLayout.h"
#include "options/PlayerRecord.h"
#include "options/Theme.h"

#include <functional>

namespace cad::engine {
class InstrumentChoice;
class MusicEngine;
class TempoInputs;
} // namespace cad::engine

namespace cad::forms {
class Form;
class Image;
class Label;
class PictureBox;
} // namespace cad::forms

namespace cad::options {

// The screen's own engine components that the panel works with.
struct PanelServices {
    engine::MusicEngine* music = nullptr;
    engine::TempoInputs* tempo = nullptr;
    engine::InstrumentChoice* instruments = nullptr;
    engine::AnswerSounds* sounds = nullptr;
};

class OptionsPanel {
public:
    // Builds the panel on the screen (and Label_option when the screen has none),
    // wires its handlers and registers the screen and the panel as themed surfaces.
    OptionsPanel(forms::Form& screen, PanelScreen which, PlayerRecord record = recordHolder(),
                 engine::TextSource texts = engine::programTexts());
    ~OptionsPanel();
    OptionsPanel(const OptionsPanel&) = delete;
    OptionsPanel& operator=(const OptionsPanel&) = delete;

    // The screen's engine components, made once the panel's controls exist.
    void attach(const PanelServices& services);

    // Opening and closing.
    void Label_option_Click();
    void Image_cacher_options_Click();
    // A way out of the screen (return arrow, window close, change of player,
    // quit): an open panel is closed first, as its own closing does.
    void closeIfOpen();
    // Runs after each closing has stored the record (the games screen withdraws
    // a bonus the option no longer allows).
    void setAfterClosing(std::function<void()> afterClosing) { afterClosing_ = std::move(afterClosing); }

    // A theme picture (0..7 in reading order): the theme word goes into the record,
    // the theme is applied and the theme's sound set becomes the only one on for
    // this screen's answers (both players' on the games screen).
    void themePicture_Click(int theme);
    // Instrument picture n: framed, its band list row chosen (the band applied and
    // the instrument demo played).
    void Image_instrument_Click(int number);
    // A preview picture plays its set's right or wrong sound.
    void preview_Click(int theme, engine::AnswerKind kind);

    // This screen's copy of the theme application.
    void ApplyTheme();

    // For the screen's load: the display options, the bonus, the
    // sound switches of the players shown and the duration (unless the games screen
    // plays one player) from the record; volume and tempo from the record, through
    // their spins.
    void setFromRecord();
    // Shows or hides the mascot, the countdown and the score as the options say.
    void applyDisplayOptions();
    // The panel's captions and tooltips in the current language.
    void copyCaptions();
    // The games screen's layouts (the panel's part of the game set-up).
    void setLayout(GamesLayout layout);
    // Player 2's switches are shown: the games screen plays two players.
    bool twoPlayerLayout() const;

    // Whether the opening paused a running clock (until the closing).
    bool pausedClock() const { return pausedClock_; }
    bool isOpen() const;

    PanelScreen which() const { return which_; }
    const ThemeOrder& themeOrder() const;

    forms::PictureBox& Picture_option;
    forms::Label& Label_option;
    forms::Image& Image_cacher_options;

private:
    void wire();
    void pauseClock();
    void resumeOrResetClock();
    // What a closing stored besides volume, tempo and instrument.
    struct Stored {
        int players = 1;        // whose sound switches
        bool duration = false;  // the duration
    };
    Stored storeSettings();
    // Another panel of the same record stored it: take what it stored.
    void takeStored(const Stored& stored);
    bool storesDuration() const;
    int players() const;

    forms::Form& screen_;
    PanelScreen which_;
    PlayerRecord record_;
    engine::TextSource texts_;
    PanelServices services_;
    bool pausedClock_ = false;
    std::function<void()> afterClosing_;
};

} // namespace cad::options
