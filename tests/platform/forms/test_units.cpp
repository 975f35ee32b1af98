// Twips, written colours and fonts.
#include "forms/Fonts.h"
#include "forms/Units.h"

#include <QFontInfo>
#include <gtest/gtest.h>

using namespace cad::forms;

TEST(Units, TwipsToPixels)
{
    const std::pair<int, int> cases[] = {
        {0, 0}, {15, 1}, {3705, 247}, {2655, 177}, {12000, 800}, {8985, 599}, {255, 17}, {7, 0}, {8, 1}, {-150, -10},
    };
    // At 15 twips per pixel, rounded to nearest: 7 gives 0.47, so 0; 8 gives 0.53, so 1; 3705
    // gives 247; -150 gives -10.
    for (auto [twips, px] : cases)
        EXPECT_EQ(twipsToPixels(twips), px) << twips;
    EXPECT_EQ(pixelsToTwips(800), 12000);
}

TEST(Units, WrittenColoursBecomeScreenColours)
{
    // The red byte is the lowest, so 0x123456 becomes red 0x56, green 0x34, blue 0x12; values with
    // 0x80000000 set are system colours mapped to fixed screen colours.
    struct Case {
        VbColor written;
        QColor expected;
    } cases[] = {
        {255, QColor(255, 0, 0)},            // red
        {0xFF8080, QColor(128, 128, 255)},   // light blue
        {0x00FF00, QColor(0, 255, 0)},
        {16777215, QColor(255, 255, 255)},
        {0x123456, QColor(0x56, 0x34, 0x12)},
        {0, QColor(0, 0, 0)},
        {0x80000005, QColor(255, 255, 255)}, // window colour
        {0x80000008, QColor(0, 0, 0)},       // window text
        {0x8000000F, QColor(240, 240, 240)}, // button face
        {0x80000012, QColor(0, 0, 0)},       // button text
    };
    for (const Case& c : cases)
        EXPECT_EQ(toQColor(c.written), c.expected) << std::hex << c.written;
    // Plain colours survive the round trip through QColor unchanged.
    for (VbColor v : {255u, 0xFF8080u, 0x123456u, 0u, 0xFFFFFFu})
        EXPECT_EQ(fromQColor(toQColor(v)), v);
}

TEST(Fonts, FacesMapToFreeFacesAndSizesToPixels)
{
    const std::pair<const char*, const char*> faces[] = {
        {"MS Sans Serif", "Liberation Sans"},
        {"Times New Roman", "Liberation Serif"},
        {"Arial", "Liberation Sans"},
        {"Comic Sans MS", "DejaVu Sans"},
        {"Courier New", "Liberation Mono"},
        {"Unknown Face", "Liberation Sans"},
    };
    // A face that is not in the table falls back to Liberation Sans.
    for (auto [from, to] : faces)
        EXPECT_EQ(fontFamilyFor(from), to) << from;

    // Sizes are points times 4/3, rounded: 8.25 gives 11, 9.75 gives 13, 13.5 gives 18.
    const std::pair<double, int> sizes[] = {{8.25, 11}, {9.75, 13}, {12, 16}, {13.5, 18}, {18, 24}, {24, 32}};
    for (auto [pt, px] : sizes)
        EXPECT_EQ(fontPixelSize(pt), px) << pt;

    const QFont f = makeFont({"Times New Roman", 12, true, true});
    EXPECT_EQ(f.pixelSize(), 16);
    EXPECT_TRUE(f.bold());
    EXPECT_TRUE(f.italic());
    // QFontInfo reports the family actually resolved, so this check passes only when that font is
    // installed.
    EXPECT_EQ(QFontInfo(f).family(), "Liberation Serif") << "fonts-liberation2 must be installed";
}
