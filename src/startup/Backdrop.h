// Placement of the full-screen backdrop's wide background picture.
//
// The background is a 1680 x 1050 picture named by the theme word followed by
// "1680". A table of known screen sizes centres it; on any other size it keeps
// its top-left corner at the screen's top-left corner.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace cad::startup {

inline constexpr int kWideBackgroundWidth = 1680;
inline constexpr int kWideBackgroundHeight = 1050;

struct BackdropPosition {
    int left = 0;
    int top = 0;
    bool operator==(const BackdropPosition&) const = default;
};

// Position of the picture for a screen of `width` x `height` pixels.
BackdropPosition backdropPosition(int width, int height);

// Whether a text is exactly one of the eight theme words ("jaune", not "Jaune").
bool isThemeWord(std::string_view word);

// The FOND resource name of a theme word ("coq" -> "coq1680"); empty for a
// word that is not exactly one of the eight themes.
std::optional<std::string> wideBackgroundName(std::string_view theme);

}  // namespace cad::startup
