// The theme backgrounds: every FOND picture exists at its size, stays light enough for
// black text, and the screen-sized, wide and thumbnail versions show the same scene.
#include "ContentPaths.h"

#include <QImage>
#include <QSet>
#include <cmath>
#include <ostream>
#include <gtest/gtest.h>

using namespace cad::arttest;

namespace {

// Converting to 32-bit RGB gives pixel() and the colour helpers one format; a missing file stays a
// null image.
QImage load(const QString& relative)
{
    return QImage(sourcePath(relative)).convertToFormat(QImage::Format_RGB32);
}

// WCAG relative luminance of an sRGB colour.
double luminance(QRgb c)
{
    // sRGB channel values are made linear before weighting; mid-grey 128 comes out near 0.216,
    // just above the 0.175 black-text limit.
    auto lin = [](int v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(qRed(c)) + 0.7152 * lin(qGreen(c)) + 0.0722 * lin(qBlue(c));
}

// Mean absolute difference per channel (0..255) of two pictures of the same size.
double meanDifference(const QImage& a, const QImage& b)
{
    // The loops run over a's size, so b must be at least as large; a result of 6 means the
    // channels differ by 6 out of 255 on average.
    double sum = 0.0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    return sum / (3.0 * a.width() * a.height());
}

struct Background {
    QString name;
    QSize size;
};

void PrintTo(const Background& b, std::ostream* os) { *os << b.name.toStdString(); }

// Each theme gives two entries, the 800x600 screen picture and the 1680x1050 wide one, 16 in all.
std::vector<Background> backgrounds()
{
    std::vector<Background> all;
    for (const QString& theme : themeWords()) {
        all.push_back({theme, {800, 600}});
        all.push_back({theme + "1680", {1680, 1050}});
    }
    return all;
}

} // namespace

class ThemeBackground : public ::testing::TestWithParam<Background> {};

TEST_P(ThemeBackground, HasItsSizeAndKeepsBlackTextReadable)
{
    const Background& b = GetParam();
    const QImage img = load("resources/FOND/" + b.name + ".png");
    ASSERT_FALSE(img.isNull()) << b.name.toStdString() << " is missing or unreadable";
    EXPECT_EQ(img.size(), b.size);

    // A drawn scene, not a flat fill.
    QSet<QRgb> colours;
    // Black text needs a contrast ratio of at least 4.5 : 1, that is a luminance of 0.175 or more.
    qint64 readable = 0, total = 0;
    // Every second pixel in each direction is sampled, a quarter of the picture, e.g. 120000
    // points on an 800x600 one.
    for (int y = 0; y < img.height(); y += 2)
        for (int x = 0; x < img.width(); x += 2) {
            const QRgb c = img.pixel(x, y);
            colours.insert(c);
            readable += luminance(c) >= 0.175;
            ++total;
        }
    EXPECT_GE(colours.size(), 8) << b.name.toStdString();
    // At most 3% of the sampled points may fall below the black-text luminance limit.
    EXPECT_GE(double(readable) / total, 0.97) << b.name.toStdString() << " is too dark behind black text";
}

// Each test is named after its picture, e.g. coq1680.
INSTANTIATE_TEST_SUITE_P(AllThemes, ThemeBackground, ::testing::ValuesIn(backgrounds()),
                         [](const auto& info) { return info.param.name.toStdString(); });

class ThemeScene : public ::testing::TestWithParam<QString> {};

TEST_P(ThemeScene, ScreenPictureIsTheMiddleOfTheWideOne)
{
    const QString theme = GetParam();
    const QImage wide = load("resources/FOND/" + theme + "1680.png");
    const QImage screen = load("resources/FOND/" + theme + ".png");
    ASSERT_FALSE(wide.isNull());
    ASSERT_FALSE(screen.isNull());
    // The 1400x1050 crop is the 4:3 middle of the 1680-wide picture, (1680 - 1400) / 2 = 140
    // pixels in from each side, and is then scaled down to the 800x600 screen size.
    const QImage middle = wide.copy(140, 0, 1400, 1050).scaled(800, 600, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    EXPECT_LT(meanDifference(middle, screen), 6.0);
}

TEST_P(ThemeScene, ThumbnailShowsTheScreenPicture)
{
    const QString theme = GetParam();
    const QImage thumb = load("resources/design/theme_" + theme + ".png");
    const QImage screen = load("resources/FOND/" + theme + ".png");
    ASSERT_EQ(thumb.size(), QSize(110, 83));
    ASSERT_FALSE(screen.isNull());
    // The screen picture shrunk to thumbnail size may differ from the thumbnail by at most 8 per
    // channel on average.
    EXPECT_LT(meanDifference(screen.scaled(110, 83, Qt::IgnoreAspectRatio, Qt::SmoothTransformation), thumb), 8.0);
}

INSTANTIATE_TEST_SUITE_P(AllThemes, ThemeScene, ::testing::ValuesIn(themeWords().toVector()),
                         [](const auto& info) { return info.param.toStdString(); });

TEST(ThemeBackgrounds, EveryThemeHasItsOwnScene)
{
    std::vector<QImage> small;
    for (const QString& theme : themeWords())
        small.push_back(load("resources/FOND/" + theme + ".png").scaled(160, 120));
    for (size_t i = 0; i < small.size(); ++i)
        for (size_t j = i + 1; j < small.size(); ++j)
            EXPECT_GT(meanDifference(small[i], small[j]), 10.0)
                << themeWords()[int(i)].toStdString() << " and " << themeWords()[int(j)].toStdString() << " look alike";
}
