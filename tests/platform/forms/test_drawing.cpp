// What the controls look like: rendered to pictures and measured.
#include "FormsTestSupport.h"

#include "forms/Controls.h"
#include "forms/Layout.h"

using namespace cad::forms;
using cad::testing::ScreensTest;

namespace {

// 6000 by 4500 twips is 400 by 300 pixels; the back colour 0x00FF00 shows as pure green, so any
// green pixel in a shot is the form showing through.
class Canvas : public Form {
public:
    Canvas() : Form("Canvas", 6000, 4500) { setBackColor(0x00FF00); }
};

// Columns and rows holding pixels darker than mid-grey.
struct Ink {
    // -1 means no ink has been found yet; any() checks left alone, since all four fields are set
    // together.
    int left = -1, right = -1, top = -1, bottom = -1;
    bool any() const { return left >= 0; }
};

// Scans row by row from the top: left is the smallest x and right the largest x over all inked
// pixels, top is the first inked row and bottom the last.
Ink inkOf(const QImage& img, QRect area)
{
    Ink ink;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(img.pixel(x, y)) < 96) {
                if (!ink.any() || x < ink.left) ink.left = x;
                if (x > ink.right) ink.right = x;
                // Rows are scanned downward, so top is set once, on the first inked row.
                if (ink.top < 0) ink.top = y;
                ink.bottom = y;
            }
    return ink;
}

class DrawingTest : public ScreensTest {
protected:
    Canvas& canvas() { return get<Canvas>(); }
    // Builds a row on the canvas and casts the result; a reference dynamic_cast throws
    // std::bad_cast if the built control is not a Label.
    Label& label(const ControlRow& row) { return dynamic_cast<Label&>(build(canvas(), row)); }
};

} // namespace

TEST_F(DrawingTest, LabelAlignmentPlacesTheText)
{
    struct Case {
        uint32_t flags;
        const char* name;
    } cases[] = {{0, "LeftL"}, {Center, "CenterL"}, {Right, "RightL"}};
    std::vector<Ink> inks;
    for (const Case& c : cases) {
        Label& l = label({.kind = Kind::Label, .name = c.name, .width = 3000, .height = 300, .caption = "Ok",
                          .font = VbFont{"MS Sans Serif", 9.75}, .foreColor = 0, .backColor = 0xFFFFFF,
                          .flags = c.flags});
        // grab renders the label alone, so ink positions are measured from its own left edge.
        const QImage img = l.grab().toImage();
        inks.push_back(inkOf(img, img.rect()));
        ASSERT_TRUE(inks.back().any()) << c.name;
    }
    // 3000 twips is 200 pixels: left ink must start within 2 pixels of the edge, centred ink's
    // midpoint within 2 of 100, and right ink must reach 197 or beyond.
    const int w = twipsToPixels(3000);
    EXPECT_LE(inks[0].left, 2);
    EXPECT_NEAR((inks[1].left + inks[1].right) / 2.0, w / 2.0, 2.0);
    EXPECT_GE(inks[2].right, w - 3);
    // The three texts must not overlap and must run in order from left to right.
    EXPECT_LT(inks[0].right, inks[1].left);
    EXPECT_LT(inks[1].right, inks[2].left);
}

TEST_F(DrawingTest, LabelTextWrapsWithinItsWidth)
{
    Label& l = label({.kind = Kind::Label, .name = "Wrap", .width = 1500, .height = 1200,
                      .caption = "une phrase assez longue pour tenir sur plusieurs lignes",
                      .font = VbFont{"MS Sans Serif", 9.75}, .foreColor = 0, .backColor = 0xFFFFFF,
                      .flags = Center});
    const QImage img = l.grab().toImage();
    const Ink ink = inkOf(img, img.rect());
    ASSERT_TRUE(ink.any());
    EXPECT_LT(ink.right, l.width());
    // Ink more than three line heights tall means the caption wrapped onto at least four lines.
    EXPECT_GT(ink.bottom - ink.top, 3 * QFontMetrics(l.font()).height()) << "at least four lines";
}

TEST_F(DrawingTest, LabelBackStyleBorderAndAppearance)
{
    Label& opaque = label({.kind = Kind::Label, .name = "Opaque", .width = 1500, .height = 300,
                           .backColor = 0x0000FF, .flags = 0});
    // The colour numbers put red in the low byte: 0x0000FF reads back as (255, 0, 0).
    Label& clear = label({.kind = Kind::Label, .name = "Clear", .top = 600, .width = 1500, .height = 300,
                          .backColor = 0x0000FF, .flags = Transparent});
    Label& boxed = label({.kind = Kind::Label, .name = "Boxed", .top = 1200, .width = 1500, .height = 300,
                          .backColor = 0xFFFFFF, .flags = BorderSingle});
    canvas().show();
    const QImage shot = canvas().grab().toImage();
    // Reads a pixel relative to the label's top-left corner in the shot of the whole canvas.
    auto at = [&](Label& l, int x, int y) { return shot.pixelColor(l.geometry().topLeft() + QPoint(x, y)); };
    EXPECT_EQ(at(opaque, 10, 10), QColor(255, 0, 0));
    EXPECT_EQ(at(clear, 10, 10), QColor(0, 255, 0)) << "the screen shows through";
    EXPECT_EQ(at(boxed, 0, 10), QColor(0, 0, 0)) << "single flat border";
    EXPECT_EQ(at(boxed, 10, 10), QColor(255, 255, 255));
    // Appearance 1 gives a raised border, lit on the left and shaded on the right.
    boxed.setAppearance(1);
    const QImage raised = boxed.grab().toImage();
    EXPECT_GT(qGray(raised.pixel(0, 10)), qGray(raised.pixel(boxed.width() - 1, 10)))
        << "raised: light left edge, dark right edge";
}

TEST_F(DrawingTest, PictureDrawnAtNaturalSizeFromTopLeftUnlessStretched)
{
    // 600 twips is 40 pixels, four times the width of the 10-pixel picture.
    auto& img = dynamic_cast<Image&>(build(canvas(), {.kind = Kind::Image, .name = "Pic", .width = 600, .height = 600}));
    QImage red(10, 10, QImage::Format_RGB32);
    red.fill(Qt::red);
    img.setPicture(red);
    canvas().show();
    QImage shot = img.grab().toImage();
    EXPECT_EQ(shot.pixelColor(5, 5), QColor(255, 0, 0));
    // Pixel 30 lies past the 10-pixel picture; when not stretched, the canvas shows there.
    EXPECT_EQ(shot.pixelColor(30, 30), QColor(0, 255, 0)) << "no stretch: the screen beyond the picture";
    // Stretched, the picture fills the whole 40 by 40 control.
    img.setStretch(true);
    shot = img.grab().toImage();
    EXPECT_EQ(shot.pixelColor(30, 30), QColor(255, 0, 0));
    img.clearPicture();
    EXPECT_TRUE(img.Picture().isNull());
    shot = img.grab().toImage();
    // With no picture the control paints nothing, and the canvas shows.
    EXPECT_EQ(shot.pixelColor(5, 5), QColor(0, 255, 0));
}

TEST_F(DrawingTest, ScreenPictureDrawnFromTopLeftOverTheBackColour)
{
    Canvas& screen = canvas();
    QImage red(20, 10, QImage::Format_RGB32);
    red.fill(Qt::red);
    screen.setPicture(red);
    screen.show();
    QImage shot = screen.grab().toImage();
    EXPECT_EQ(shot.pixelColor(2, 2), QColor(255, 0, 0));
    // (19, 9) is the picture's last pixel; (25, 5) lies to its right and (5, 15) below it.
    EXPECT_EQ(shot.pixelColor(19, 9), QColor(255, 0, 0));
    EXPECT_EQ(shot.pixelColor(25, 5), QColor(0, 255, 0)) << "the picture keeps its own size";
    EXPECT_EQ(shot.pixelColor(5, 15), QColor(0, 255, 0));
    // A null pixmap clears the screen's picture.
    screen.setPicture(QPixmap());
    EXPECT_TRUE(screen.Picture().isNull());
    shot = screen.grab().toImage();
    EXPECT_EQ(shot.pixelColor(2, 2), QColor(0, 255, 0));
}

TEST_F(DrawingTest, ShapeBorderColourAndWidthAndFill)
{
    auto& s = dynamic_cast<Shape&>(build(canvas(), {.kind = Kind::Shape, .name = "Box", .width = 1500,
                                                    .height = 1500, .foreColor = 255}));
    // With a 3-pixel border, pixels 1 and 2 are border red, while pixel 5 inside is green because
    // there is no fill yet.
    s.setBorderWidth(3);
    canvas().show();
    QImage shot = s.grab().toImage();
    EXPECT_EQ(shot.pixelColor(1, 50), QColor(255, 0, 0));
    EXPECT_EQ(shot.pixelColor(2, 50), QColor(255, 0, 0));
    EXPECT_EQ(shot.pixelColor(5, 50), QColor(0, 255, 0)) << "no fill: the screen shows through";
    // FillStyle 0 fills the inside; 0xFF0000 reads back as blue.
    s.setFillStyle(0);
    s.setFillColor(0xFF0000);
    shot = s.grab().toImage();
    EXPECT_EQ(shot.pixelColor(50, 50), QColor(0, 0, 255));
    // 0xFF8080 reads back as (128, 128, 255).
    s.setBorderColor(0xFF8080);
    shot = s.grab().toImage();
    EXPECT_EQ(shot.pixelColor(1, 50), QColor(128, 128, 255));
}

TEST_F(DrawingTest, FrameBorderColourIsReadBackAndDrawn)
{
    auto& f = dynamic_cast<Frame&>(build(canvas(), {.kind = Kind::Frame, .name = "Cell", .width = 900,
                                                    .height = 900, .backColor = 0xFFFFFF, .value = 2}));
    // There is no border colour until one is set.
    EXPECT_FALSE(f.BorderColor().has_value());
    f.setBorderColor(255);
    EXPECT_EQ(f.BorderColor().value_or(0), 255u);
    canvas().show();
    QImage shot = f.grab().toImage();
    // The border is at least two pixels wide, at columns 0 and 1.
    EXPECT_EQ(shot.pixelColor(0, 30), QColor(255, 0, 0));
    EXPECT_EQ(shot.pixelColor(1, 30), QColor(255, 0, 0));
    EXPECT_EQ(shot.pixelColor(30, 30), QColor(255, 255, 255));
    // 16777215 is 0xFFFFFF, which is white, so the border now matches the back colour.
    f.setBorderColor(16777215);
    shot = f.grab().toImage();
    EXPECT_EQ(shot.pixelColor(0, 30), QColor(255, 255, 255));
}

TEST_F(DrawingTest, CentringUsesTheShellScreenSize)
{
    // The 6000 x 4500 twip canvas (400 x 300 pixels) with half of the room left on each side.
    const struct {
        int width, height;  // the screen, in pixels
        int left;           // twips
        QPoint pos;         // pixels
    } cases[] = {
        {1024, 768, 4680, {312, 234}},
        {800, 600, 3000, {200, 150}},
        {1280, 1024, 6600, {440, 362}},
        {799, 601, 2985, {199, 150}},  // half a pixel of room left over on each axis
    };
    // 1024 by 768: (1024 - 400) / 2 = 312 and (768 - 300) / 2 = 234, and 312 × 15 = 4680 twips;
    // 799 by 601: 199.5 and 150.5 drop to 199 and 150, and 199 × 15 = 2985.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        // Centring reads the shell's screen size, not the desktop's.
        cad::shell::setScreenSize(c.width, c.height);
        Canvas& canvas = this->canvas();
        canvas.centreOnScreen();
        EXPECT_EQ(canvas.Left(), c.left);
        EXPECT_EQ(canvas.pos(), c.pos);
    }
}
