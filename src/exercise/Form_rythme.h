// The exercise screen: 800 x 599 pixels without border, centred over the
// backdrop. The program plays a rhythm figure and the player picks its
// notation on a 3 x 3 answer grid with the arrow keys (or a game controller)
// and Space.
//
// Loaded once per player choice ("Suivant" of the player screen) and then only
// shown by the level launchers and hidden by Image_retour, so what its load
// sets up lasts from one level to the next.
//
// What a level launcher writes before it shows the screen (all by the given
// names below): Image_note, the menu's Label_NN, for "1a"/"1b" the moved
// Shape11 and hidden top row (Image1..3, Shape1..3), Image1..Image8, NB1..NB8,
// the frame colours (Shape5 red, the others white), Label_score "0",
// Label_vrai/Label_faux hidden, Label_niveau, Label_timer = Text_chrono's text,
// a press of Command_tempo; then Show().
//
// The screen owns the engine components (music, tempo inputs, instrument
// choice, answer sounds, game controller) and its options panel; the
// components look their controls up by name, so the panel's controls
// (Picture_option and what it holds) are built before them. The panel opens on
// Label_option and closes on Image_cacher_options; its ApplyTheme is this
// screen's (it paints the six themed surfaces and, at the first load, loads the
// games screen on the way).
#pragma once

#include "engine/AnswerSounds.h"
#include "engine/InstrumentChoice.h"
#include "engine/JoystickInput.h"
#include "engine/MusicEngine.h"
#include "engine/TempoInputs.h"
#include "exercise/ExerciseRules.h"
#include "forms/Controls.h"
#include "forms/Form.h"
#include "options/OptionsPanel.h"

#include <memory>

namespace cad::audio { class Mixer; }
namespace cad::music { class Engine; }

class Form_rythme : public cad::forms::Form {
public:
    Form_rythme();
    ~Form_rythme() override;

    // The synthesizer and the mixer the screen's two performances play on, for
    // screens loaded from now on; nothing: the program's audio device.
    static void setAudio(std::shared_ptr<cad::music::Engine> synth, cad::audio::Mixer* mixer);

    void Form_Load() override;
    void Form_Unload(int& cancel) override;
    void Form_KeyDown(int keyCode, int shift) override;

    // Public procedures.
    void ChangeVolume(int32_t volume) { music_->ChangeVolume(volume); }
    void Jouer_rythmes();
    void ListeBands() { music_->ListeBands(); }
    void NextQuestion();

    // Handlers.
    void question_Click();
    void Label_arret_Click();
    void Label_option_Click();
    void Image_cacher_options_Click();
    void Image_retour_Click();
    void Timer1_Timer();
    void Timer2_Timer();

    void ApplyTheme();
    void MoveCursorRight() { moveCursor(cad::exercise::Move::Right); }
    void MoveCursorLeft() { moveCursor(cad::exercise::Move::Left); }
    void MoveCursorUp() { moveCursor(cad::exercise::Move::Up); }
    void MoveCursorDown() { moveCursor(cad::exercise::Move::Down); }
    void ValidateAnswer();

    // The cell (1..9) whose frame is red, 0 when none is.
    int cursorCell() const;
    // Puts the cursor on the centre cell.
    void centreCursor();
    // The question index: 0 until the first "Jouer/Rejouer", then 1..32.
    int questionIndex() const { return questionIndex_; }
    // The launch key this screen was set up with by the last level launch, so
    // that a key the menu writes later (a score table, a game) cannot take this
    // exercise elsewhere; before any launch, the menu's Label_NN ("0": none).
    static QString launchKey();
    void keepLaunchKey(const QString& key) { launchKey_ = key; }

    cad::engine::MusicEngine& music() { return *music_; }
    cad::engine::TempoInputs& tempoInputs() { return *tempo_; }
    cad::engine::InstrumentChoice& instruments() { return *instruments_; }
    cad::engine::AnswerSounds& answerSounds() { return *sounds_; }
    cad::engine::JoystickInput& joystick() { return *joystick_; }
    cad::options::OptionsPanel& optionsPanel() { return *panel_; }

    // The exercise.
    cad::forms::Shape* Shape11 = nullptr;
    cad::forms::Shape* Shape[10] = {};  // Shape[1]..Shape[9]: Shape1..Shape9
    cad::forms::Image* Image[9] = {};   // Image[1]..Image[8]: Image1..Image8
    cad::forms::Image* Image_ecoute = nullptr;
    cad::forms::Label* Label_reecoute = nullptr;
    cad::forms::Label* Label_vrai = nullptr;
    cad::forms::Label* Label_faux = nullptr;
    cad::forms::Label* Label_niveau = nullptr;
    cad::forms::Label* Label_scoreb = nullptr;
    cad::forms::Label* Label_score = nullptr;
    cad::forms::Shape* Shape_chrono = nullptr;
    cad::forms::Label* Label_timer = nullptr;
    cad::forms::Image* Metronome_stop = nullptr;
    cad::forms::Image* Metronome_gauche = nullptr;
    cad::forms::Image* Metronome_droite = nullptr;
    cad::forms::Label* question = nullptr;
    cad::forms::Label* Label_arret = nullptr;
    cad::forms::Label* Label_option = nullptr;
    cad::forms::Image* Image_retour = nullptr;
    // Hidden values.
    cad::forms::Label* NB[9] = {};  // NB[1]..NB[8]: NB1..NB8
    cad::forms::Label* Label_question = nullptr;
    cad::forms::Label* Label_timer1 = nullptr;
    cad::forms::CommandButton* Command_tempo = nullptr;
    cad::forms::Timer* Timer1 = nullptr;
    cad::forms::Timer* Timer2 = nullptr;
    // The options panel.
    cad::forms::PictureBox* Picture_option = nullptr;
    cad::forms::TextBox* Text_chrono = nullptr;
    cad::forms::UpDown* UpDown_chrono = nullptr;
    cad::forms::ListBox* LIST_Bands = nullptr;
    cad::forms::ListBox* lstJoySticks = nullptr;
    cad::forms::Image* Image_note = nullptr;

private:
    void setUp();
    void copyCaptions();
    void moveCursor(cad::exercise::Move move);
    void judge(int slot);
    void stopMusic();
    // The duration box's text as a duration 1..999 (the spin's value when it is no number).
    QString duration() const;

    std::unique_ptr<cad::options::OptionsPanel> panel_;
    std::unique_ptr<cad::engine::MusicEngine> music_;
    std::unique_ptr<cad::engine::TempoInputs> tempo_;
    std::unique_ptr<cad::engine::InstrumentChoice> instruments_;
    std::unique_ptr<cad::engine::AnswerSounds> sounds_;
    std::unique_ptr<cad::engine::JoystickInput> joystick_;
    int questionIndex_ = 0;
    QString launchKey_;
    bool swing_ = false;
};
