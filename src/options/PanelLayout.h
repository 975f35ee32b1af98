// The options panel's controls as data: the picture box Picture_option that
// covers its screen, and everything on it, for the exercise screen's copy and
// the games screen's copy. Places are twips inside the panel.
#pragma once

#include "engine/AnswerSounds.h"

#include <array>

namespace cad::forms { class Form; }

namespace cad::options {

// Which screen carries the panel.
enum class PanelScreen { Exercise, Games };

// The two layouts of the games screen's panel (set before each game).
enum class GamesLayout { OnePlayer, TwoPlayer };

inline constexpr int kThemeCount = 8;

// The theme pictures in reading order (two rows of four). Picture i stands above
// the boxes and previews of sound set i of engine::kSoundSets; the theme jaune
// uses the set prof.
struct ThemePicture {
    const char* word;     // "jaune"
    const char* picture;  // Image_jaune
    int left, top;
};
inline constexpr std::array<ThemePicture, kThemeCount> kThemePictures = {{
    {"jaune", "Image_jaune", 540, 300},
    {"espace", "Image_espace", 2520, 300},
    {"cowboy", "Image_cowboy", 4500, 300},
    {"voiture", "Image_voiture", 6480, 300},
    {"ordinateur", "Image_ordinateur", 540, 2760},
    {"cheval", "Image_cheval", 2520, 2760},
    {"train", "Image_train", 4500, 2760},
    {"coq", "Image_coq", 6480, 2760},
}};

// The instrument pictures' numbers by place: 11 rows of 4, from the top left.
// The number is the band list's row, not the place.
inline constexpr int kGridRows = 11;
inline constexpr int kGridColumns = 4;
inline constexpr std::array<std::array<int, kGridColumns>, kGridRows> kInstrumentGrid = {{
    {0, 24, 25, 8},
    {23, 33, 28, 6},
    {15, 39, 43, 1},
    {11, 27, 40, 16},
    {3, 2, 10, 17},
    {20, 14, 29, 38},
    {13, 19, 31, 42},
    {32, 22, 34, 35},
    {37, 9, 30, 4},
    {36, 12, 5, 41},
    {26, 18, 21, 7},
}};
inline constexpr int kGridLeft = 8880;
inline constexpr int kGridTop = 540;
inline constexpr int kGridStep = 720;
inline constexpr int kInstrumentSize = 675;

// Given names of the families.
QString themePictureName(int theme);                                   // Image_jaune
QString soundBoxName(int set, engine::AnswerKind kind, int player);    // Check_prof_V, Check_coq_F2
QString previewName(int theme, engine::AnswerKind kind);               // Son_jaune_V
QString instrumentName(int number);                                    // Image_instrument_7

// Places that the games layouts change.
int soundBoxLeft(PanelScreen screen, int set, int player, GamesLayout layout);
int previewLeft(PanelScreen screen, int theme, GamesLayout layout);

// Builds Picture_option and all its controls on the screen (hidden, as laid out),
// and Label_option on the screen itself when the screen has none.
void buildPanel(forms::Form& screen, PanelScreen which);

} // namespace cad::options
