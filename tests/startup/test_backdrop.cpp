// Where the backdrop's wide background goes, and which picture it shows.
#include "startup/Backdrop.h"

#include <gtest/gtest.h>

#include <string>

using namespace cad::startup;

namespace {

// Each case pairs a screen width and height with the backdrop's expected left and top offsets;
// negative offsets push the wide picture's corner off the screen's top-left.
struct Size {
    int width, height;
    int left, top;
};

class BackdropPlacementTest : public ::testing::TestWithParam<Size> {};

// Builds the case name as WIDTHxHEIGHT, such as 1600x1024; GoogleTest rejects duplicate names
// within one instantiation, so each size may appear only once per list.
std::string sizeName(const ::testing::TestParamInfo<Size>& info)
{
    return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
}

TEST_P(BackdropPlacementTest, PlacesThePictureForTheScreenSize)
{
    const Size& s = GetParam();
    // The brace-built expected value needs its own parentheses, since otherwise the comma inside
    // it would split the macro's arguments.
    EXPECT_EQ(backdropPosition(s.width, s.height), (BackdropPosition{s.left, s.top}))
        << s.width << "x" << s.height;
    // Every listed size centres the picture.
    if (s.left != 0 || s.top != 0) {
        // For 1600 x 1024, the expected left of -40 makes this check require kWideBackgroundWidth
        // - 1600 to equal 80.
        EXPECT_EQ(s.left * 2, -(kWideBackgroundWidth - s.width));
        // The minus applies before the division, and integer division truncates toward zero, so an
        // odd height difference loses its half pixel: a difference of 27 gives -13.
        EXPECT_EQ(s.top, -(kWideBackgroundHeight - s.height) / 2);
    }
}

INSTANTIATE_TEST_SUITE_P(
    ListedSizes, BackdropPlacementTest,
    ::testing::Values(Size{1600, 1024, -40, -13}, Size{1600, 900, -40, -75},
                      Size{1360, 768, -160, -141}, Size{1280, 1024, -200, -13},
                      Size{1280, 960, -200, -45}, Size{1280, 800, -200, -125},
                      Size{1280, 768, -200, -141}, Size{1280, 720, -200, -165},
                      Size{1152, 864, -264, -93}, Size{1088, 612, -296, -219},
                      Size{1440, 900, -120, -75}, Size{960, 600, -360, -225}),
    sizeName);

// Any other size keeps the picture's corner at the screen's corner, even where
// centring would be possible.
INSTANTIATE_TEST_SUITE_P(
    OtherSizes, BackdropPlacementTest,
    ::testing::Values(Size{800, 600, 0, 0}, Size{1024, 768, 0, 0}, Size{1680, 1050, 0, 0},
                      Size{1920, 1080, 0, 0}, Size{2560, 1440, 0, 0}, Size{1366, 768, 0, 0},
                      Size{1600, 1200, 0, 0}, Size{1024, 1280, 0, 0}, Size{600, 960, 0, 0},
                      Size{1280, 1023, 0, 0}, Size{0, 0, 0, 0}),
    sizeName);

TEST(Backdrop, ThemeWordNamesTheWidePicture)
{
    const std::pair<const char*, const char*> themes[] = {
        {"espace", "espace1680"}, {"jaune", "jaune1680"},   {"cowboy", "cowboy1680"},
        {"voiture", "voiture1680"}, {"ordinateur", "ordinateur1680"}, {"cheval", "cheval1680"},
        {"train", "train1680"},   {"coq", "coq1680"}};
    for (const auto& [theme, picture] : themes)
        EXPECT_EQ(wideBackgroundName(theme), std::optional<std::string>(picture)) << theme;
    // Matching is exact, so a change of case, trailing space or newline, an empty word, or a name
    // that already ends in 1680 gives no picture.
    for (const char* other : {"Coq", "COQ", "coq ", "", "prof", "espace1680", "jaune\n"})
        EXPECT_EQ(wideBackgroundName(other), std::nullopt) << other;
}

}  // namespace
