// The games screen: one or two players answer, on a grid of 14 figure pictures
// around a listen-again cell, the figure the program plays; each right answer
// scores 100 plus the bonus on offer, each wrong one costs 100, and the game
// clock ends the game. Loaded once per player choice (its load sets up the
// music, the answer sounds, both players' settings and controllers) and then
// only shown and hidden; a game launcher writes each game into it.
//
// Its state lives in its controls, as the other screens expect: captions hold
// numbers as text, visibility holds flags, and a player's cursor is the one
// frame of that player whose border has the player's colour (player 1:
// Shape1..Shape14 and Shape_ecoute in red; player 2: Shape1B..Shape14B and
// Shape_ecouteB in light blue). The rules themselves are in GameRules.h.
//
// What the screen needs from the screens around it comes through Form_jeux::links():
//  - launchKey: the menu's launch key (Label_NN): "score1".."score14" or "1".."3";
//  - demoGate: the menu's instrument demo gate (Label_instruments, "ok" when open);
//  - record, recordWrite, recordSave: read and change a field of the current
//    player record, and save the record (the record holder when empty);
//  - applyTheme: paints the player's theme at the load (the options panel's
//    ApplyTheme when empty);
//  - gameEnded: the end of a game, once per game: the high-score screen for one
//    player, the two-player result screen for two. It runs while the game
//    screen stays shown, and may show its screen modally;
//  - draw: the random draws of the start position and the bonus.
// and the media it plays on (tests render them into memory).
//
// The options panel (cad::options::OptionsPanel) covers the whole screen while it
// is shown: Label_option opens it, pausing a running game clock, and
// Image_cacher_options closes it, restarting only a clock its opening paused.
// The game launchers set its one-player or two-player layout.
#pragma once

#include "engine/AnswerSounds.h"
#include "forms/Controls.h"
#include "forms/Form.h"
#include "games/GameRules.h"
#include "options/OptionsPanel.h"

#include <array>
#include <functional>
#include <memory>
#include <string_view>

namespace cad::audio { class Mixer; }
namespace cad::music { class Engine; }
namespace cad::engine {
class InstrumentChoice;
class JoystickInput;
class MusicEngine;
class TempoInputs;
} // namespace cad::engine

// What the end of a game hands on.
struct GameEnd {
    bool twoPlayers = false;
    QString launchKey;             // the game's key ("score1".."score14" for one player)
    QString name1, name2;          // J1 and J2 as shown (name followed by " :")
    QString score1, score2;        // Label_score and Label_scoreB
};

class Form_jeux : public cad::forms::Form {
public:
    struct Links {
        std::function<QString()> launchKey;
        std::function<QString()> demoGate;
        std::function<QString(std::string_view field)> record;
        std::function<void(std::string_view field, const QString& value)> recordWrite;
        std::function<void()> recordSave;
        std::function<void(Form_jeux&)> applyTheme;
        std::function<void(const GameEnd&)> gameEnded;
        // A random draw 0 <= r < 1 after reseeding from the clock (the program's
        // generator when empty).
        std::function<double()> draw;
        // Media: the synthesizer and the mixer to play on, and the answer sounds'
        // loader; the program's own when empty.
        std::shared_ptr<cad::music::Engine> synth;
        cad::audio::Mixer* mixer = nullptr;
        cad::engine::SoundLoader sounds;
    };
    static Links& links();

    // The colours of the cursors (red, light blue) and of the other frames.
    static constexpr cad::forms::VbColor kCursor1 = 0x0000FF;
    static constexpr cad::forms::VbColor kCursor2 = 0xFF8080;
    static constexpr cad::forms::VbColor kWhite = 0xFFFFFF;

    Form_jeux();
    ~Form_jeux() override;

    void Form_Load() override;
    void Form_Unload(int& cancel) override;
    void Form_KeyDown(int keyCode, int shift) override;

    // Start, stop and leave.
    void question_Click();
    void Label_arret_Click();
    void Image_retour_Click();
    // The options panel.
    void Label_option_Click();
    void Image_cacher_options_Click();
    cad::options::OptionsPanel& optionsPanel() const { return *panel_; }

    // The question sequence.
    void NextQuestion();
    void ReplayQuestion();
    void Calcul_bonus();
    void Timer_bonus_Timer();
    // The game clock and the answer-mark count.
    void Timer2_Timer();
    void Timer1_Timer();
    // Cursors and answers; player is 1 or 2.
    void MoveCursor(int player, cad::games::Direction d);
    void ValidateAnswer(int player);
    // The game tempo of the launch key, as the hidden tempo button applies it.
    void Command_tempo_Click();
    // The layout for one player or two, before a game is shown: player 2's
    // sound switches, controller list, frame and test swatch shown only for
    // two players, player 1's switches and the sound previews moved into the
    // room player 2's leave free, player 1's controller list over the place of
    // player 2's, the duration inputs hidden for one player (whose game always
    // lasts 300 seconds) and shown and enabled for two, and for two players
    // with the score shown, player 2's name and score.
    void setPlayersLayout(bool twoPlayers);
    // The duration in the box, held within 1..999 (the spin's when the box
    // holds no number).
    QString durationText() const;

    // Stops every sound of the screen's music.
    void stopAllMusic();

    // A player's frame of a cell (0 is the listen-again cell).
    cad::forms::Shape& frame(int player, int cell) const;
    // The cell of a player's cursor, as a validation would find it.
    std::optional<int> cursorCell(int player) const;
    int questionPosition() const { return position_; }
    cad::engine::MusicEngine& music() const { return *engine_; }
    // The answer sounds of a player: both players share the screen's one
    // sound-effect performance, so a later answer's sound cuts the earlier one.
    cad::engine::AnswerSounds* sounds(int player) const
    {
        static_cast<void>(player);
        return sounds_.get();
    }
    cad::engine::JoystickInput& joystick(int player) const { return *joysticks_.at(size_t(player - 1)); }

    template <class T> T& c(const char* name) const { return control<T>(QString::fromLatin1(name)); }

    cad::forms::Label* Label_question = nullptr;
    cad::forms::Label* Label_mesure = nullptr;
    cad::forms::Label* Label_timer1 = nullptr;
    cad::forms::Label* Label_timer_bonus = nullptr;
    cad::forms::Label* Label_joueur2 = nullptr;
    cad::forms::CommandButton* Command_tempo = nullptr;
    cad::forms::Label* J1 = nullptr;
    cad::forms::Label* J2 = nullptr;
    cad::forms::Label* Label_score = nullptr;
    cad::forms::Label* Label_scoreB = nullptr;
    cad::forms::Label* Label_timer = nullptr;
    cad::forms::Shape* Shape_chrono = nullptr;
    cad::forms::Label* Label_bonus = nullptr;
    cad::forms::Shape* Shape_bonus = nullptr;
    cad::forms::Label* Label_vrai = nullptr;
    cad::forms::Label* Label_faux = nullptr;
    cad::forms::Label* Label_faux2 = nullptr;
    cad::forms::Image* Metronome_stop = nullptr;
    cad::forms::Image* Metronome_gauche = nullptr;
    cad::forms::Image* Metronome_droite = nullptr;
    cad::forms::Label* question = nullptr;
    cad::forms::Label* Label_arret = nullptr;
    cad::forms::Label* Label_option = nullptr;
    cad::forms::Image* Image_retour = nullptr;
    cad::forms::Timer* Timer1 = nullptr;
    cad::forms::Timer* Timer2 = nullptr;
    cad::forms::Timer* Timer_bonus = nullptr;
    cad::forms::PictureBox* Picture_option = nullptr;
    cad::forms::TextBox* Text_chrono = nullptr;
    cad::forms::UpDown* UpDown_chrono = nullptr;
    cad::forms::UpDown* UpDown_Tempo = nullptr;
    cad::forms::ListBox* LIST_Bands = nullptr;

private:
    struct Player {
        std::array<cad::forms::Shape*, cad::games::kCellCount> frames{};
        cad::forms::VbColor colour = 0;
        cad::forms::Label* score = nullptr;
        cad::forms::Label* wrongMark = nullptr;
    };
    const Player& player(int p) const { return players_.at(size_t(p - 1)); }
    cad::games::CursorFrames cursorFrames(int p) const;
    void playQuestion();
    bool bonusInUse() const;
    // No bonus on offer any more: the count stops, "0", label and frame hidden.
    void withdrawBonus();
    static double draw();
    QString field(std::string_view name) const;
    void loadSettings();
    void endGame();

    std::array<Player, 2> players_;
    int position_ = 0;
    bool swing_ = false;
    std::unique_ptr<cad::options::OptionsPanel> panel_;
    std::unique_ptr<cad::engine::MusicEngine> engine_;
    std::unique_ptr<cad::engine::TempoInputs> tempo_;
    std::unique_ptr<cad::engine::InstrumentChoice> instruments_;
    std::unique_ptr<cad::engine::AnswerSounds> sounds_;
    std::array<std::unique_ptr<cad::engine::JoystickInput>, 2> joysticks_;
};
