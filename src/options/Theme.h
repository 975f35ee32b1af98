// The picture themes: the eight theme words, the six surfaces that show the
// player's theme while the program runs (the backdrop's wide picture, the
// menu, the exercise screen and its options panel, the games screen and its
// options panel), and ApplyTheme, which paints all six from the FOND pictures
// of the program's own file.
//
// The surfaces register themselves: a screen or panel hands over how its
// picture is written, and is forgotten when it is destroyed. A surface that is
// not there when a theme is applied is made by its loader when one is set (the
// exercise screen sets the games screen's, since applying its theme at its
// load is what first loads the games screen); the backdrop is always there to
// be written, loading it when needed.
#pragma once

#include <QPixmap>
#include <QString>

#include <array>
#include <functional>
#include <optional>

class QObject;

namespace cad::forms { class Form; }

namespace cad::options {

// The theme words, in the order ApplyTheme tests them.
inline constexpr std::array<const char*, 8> kThemeWords = {"espace", "jaune", "cowboy", "voiture",
                                                           "ordinateur", "cheval", "train", "coq"};

// A theme word exactly as written (whole text, case-sensitive); anything else is no theme.
bool isThemeWord(const QString& word);
// The FOND picture names of a theme: the 800 x 600 screen background ("coq") and
// the 1680 x 1050 wide background ("coq1680"); nothing for a text that is no theme.
std::optional<QString> screenBackgroundName(const QString& word);
std::optional<QString> wideBackgroundName(const QString& word);

enum class ThemeSurface { Backdrop, Menu, ExerciseScreen, ExercisePanel, GamesScreen, GamesPanel };
inline constexpr int kThemeSurfaceCount = 6;

// The order in which each screen's copy writes the surfaces.
using ThemeOrder = std::array<ThemeSurface, kThemeSurfaceCount>;
inline constexpr ThemeOrder kExerciseThemeOrder = {ThemeSurface::Backdrop,       ThemeSurface::ExercisePanel,
                                                   ThemeSurface::ExerciseScreen, ThemeSurface::Menu,
                                                   ThemeSurface::GamesScreen,    ThemeSurface::GamesPanel};
inline constexpr ThemeOrder kGamesThemeOrder = {ThemeSurface::GamesScreen, ThemeSurface::GamesPanel,
                                                ThemeSurface::Backdrop,    ThemeSurface::Menu,
                                                ThemeSurface::ExerciseScreen, ThemeSurface::ExercisePanel};

using PictureWriter = std::function<void(const QPixmap&)>;

// Registers how a surface's picture is written, for as long as `owner` lives
// (or until another registration of the same surface).
void registerThemeSurface(ThemeSurface surface, QObject& owner, PictureWriter write);
// A screen whose own picture is the surface (the menu, the exercise and games screens).
void registerThemeSurface(ThemeSurface surface, forms::Form& screen);
// How a missing surface is made (by loading its screen); empty removes it.
void setThemeSurfaceLoader(ThemeSurface surface, std::function<void()> load);
// Whether a surface is registered now.
bool hasThemeSurface(ThemeSurface surface);

// The current player's theme word; the record holder's "fond" by default.
using ThemeWordSource = std::function<QString()>;
ThemeWordSource recordTheme();

// Paints the six surfaces in the given order with the pictures of the theme word
// (read again for each surface). A text that is no theme writes nothing. A picture
// that cannot be had (no program file, a missing FOND picture) raises the resource
// loader's error to the caller, after the surfaces written so far.
void ApplyTheme(const ThemeOrder& order, const ThemeWordSource& theme = recordTheme());

// True while ApplyTheme runs. The theme pictures and the panel's closing do
// nothing meanwhile, so a theme is always applied whole before anything else
// happens to the panels.
bool themeBeingApplied();

} // namespace cad::options
