/*
 * Looks up where the 1680 x 1050 background picture goes on a given screen size, from a fixed
 * table of sizes, and builds the picture's name from a theme word. Only exact, case-sensitive
 * matches against the eight theme words give a name.
 */
#include "startup/Backdrop.h"

#include <array>

namespace cad::startup {

namespace {

struct PlacementRow {
    int width, height, left, top;
};

// Known screen sizes and the picture's place on them (centred).
constexpr std::array<PlacementRow, 12> kPlacements = {{
    {1600, 1024, -40, -13},
    {1600, 900, -40, -75},
    {1360, 768, -160, -141},
    {1280, 1024, -200, -13},
    {1280, 960, -200, -45},
    {1280, 800, -200, -125},
    {1280, 768, -200, -141},
    {1280, 720, -200, -165},
    {1152, 864, -264, -93},
    {1088, 612, -296, -219},
    {1440, 900, -120, -75},
    {960, 600, -360, -225},
}};

constexpr std::array<std::string_view, 8> kThemes = {
    "espace", "jaune", "cowboy", "voiture", "ordinateur", "cheval", "train", "coq"};

}  // namespace

// Width and height must both match a row exactly. For example, 1600 x 900 gives (-40, -75), while
// 1920 x 1080 matches no row and falls through to (0, 0).
BackdropPosition backdropPosition(int width, int height)
{
    for (const auto& row : kPlacements) {
        if (row.width == width && row.height == height)
            return {row.left, row.top};
    }
    return {0, 0};
}

bool isThemeWord(std::string_view word)
{
    for (auto t : kThemes) {
        if (t == word)
            return true;
    }
    return false;
}

std::optional<std::string> wideBackgroundName(std::string_view theme)
{
    if (!isThemeWord(theme))
        return std::nullopt;
    // The theme word has already been checked here, so every name built is one of the eight theme
    // words followed by "1680".
    return std::string(theme) + "1680";
}

}  // namespace cad::startup
