// The message box of the player screens.
#include "FormsTestSupport.h"

#include "design/Design.h"
#include "forms/Controls.h"
#include "startup/Form_password.h"
#include "texts/Texts.h"

#include <QFontInfo>
#include <QPointer>

using namespace cad::forms;

namespace {

class PasswordBoxTest : public cad::testing::ScreensTest {};

// Counts the image rows that hold at least one pixel darker than grey level 96; the break stops at
// a row's first dark pixel, so each row counts once.
int inkRows(const QImage& img)
{
    int rows = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) < 96) {
                ++rows;
                break;
            }
    return rows;
}

} // namespace

TEST_F(PasswordBoxTest, WritingTheMessageLoadsTheBoxCentredWithItsDesign)
{
    EXPECT_FALSE(isLoaded<Form_password>());
    // Setting the message is what loads the box: it is not loaded beforehand and stays hidden
    // afterwards.
    Form_password::setMessage(cad::texts::text("passe_incorret"));
    ASSERT_TRUE(isLoaded<Form_password>());
    Form_password& box = get<Form_password>();
    EXPECT_FALSE(box.isVisible()) << "loading does not show it";
    EXPECT_EQ(box.Label_password->Caption(), "Mot de passe incorrect");
    EXPECT_EQ(box.Label_quitter->Caption(), "Recommencer");
    EXPECT_EQ(box.size(), QSize(426, 161));
    EXPECT_EQ(box.borderStyle(), BorderStyle::None);
    // Centring on 1024 x 768: (1024 - 426) / 2 = 299 and (768 - 161) / 2 = 303.5, truncated to
    // 303.
    EXPECT_EQ(box.pos(), QPoint(299, 303)) << "centred on the 1024 x 768 screen";

    EXPECT_EQ(box.Shape1->geometry(), QRect(0, 0, 425, 161));
    EXPECT_EQ(box.Shape1->BorderColor(), kWindowText);
    EXPECT_EQ(box.Shape1->FillStyle(), 1);
    EXPECT_EQ(box.Label_password->geometry(), QRect(121, 40, 185, 73));
    EXPECT_EQ(box.Label_password->BackStyle(), 0);
    EXPECT_EQ(box.Label_password->alignment(), Alignment::Center);
    EXPECT_EQ(box.Label_password->font().pixelSize(), 16);
    EXPECT_TRUE(box.Label_password->font().bold());
    EXPECT_EQ(QFontInfo(box.Label_password->font()).family(), "Liberation Sans");
    EXPECT_EQ(box.Label_quitter->geometry(), QRect(101, 120, 225, 25));
    EXPECT_EQ(box.Label_quitter->BorderStyle(), 1);
    EXPECT_EQ(box.Label_quitter->Appearance(), 0);
    EXPECT_EQ(box.Label_quitter->BackColor(), kWindowBackground);
    EXPECT_EQ(QFontInfo(box.Label_quitter->font()).family(), "Liberation Serif");
    EXPECT_TRUE(box.Label_quitter->font().bold());
    // The program's own hand pointer, fingertip on the hot spot.
    const QCursor hand = box.Label_quitter->cursor();
    EXPECT_EQ(hand.shape(), Qt::BitmapCursor);
    // The hot spot must equal the design constants, so a click lands at the fingertip they give.
    EXPECT_EQ(hand.hotSpot(), QPoint(cad::design::kHandHotSpotX, cad::design::kHandHotSpotY));
    ASSERT_FALSE(hand.pixmap().isNull());
    EXPECT_EQ(hand.pixmap().toImage(), cad::design::picture("cursor_hand.png").toImage());
}

TEST_F(PasswordBoxTest, ModalShowWaitsUntilTheButtonClosesIt)
{
    Form_password::setMessage("Mot de passe incorrect");
    std::vector<int> looks;
    bool wasModal = false;
    // The observer runs once the box is shown modally, while Show(vbModal) is still waiting, so
    // the button presses inside it are what let Show return.
    setModalObserver([&](Form& f) {
        auto& box = dynamic_cast<Form_password&>(f);
        wasModal = box.isModal() && QApplication::activeModalWidget() == &box;
        cad::testing::mouseDown(box.Label_quitter);
        looks.push_back(box.Label_quitter->Appearance());
        cad::testing::mouseUp(box.Label_quitter);
        looks.push_back(box.Label_quitter->Appearance());
    });
    get<Form_password>().Show(vbModal);
    EXPECT_TRUE(wasModal);
    // Appearance reads 1 while the button is held and 0 once it is released, with one entry for
    // each observed state.
    EXPECT_EQ(looks, (std::vector<int>{1, 0})) << "raised while pressed, flat after";
    EXPECT_FALSE(isLoaded<Form_password>());
    // Closing the box with no other screen loaded ends the program exactly once.
    EXPECT_EQ(ends, 1) << "it was the only screen";
}

TEST_F(PasswordBoxTest, TwoMessagesInARowEachComeInAFreshBox)
{
    std::vector<QString> shown;
    std::vector<Form_password*> boxes;
    setModalObserver([&](Form& f) {
        auto& box = dynamic_cast<Form_password&>(f);
        shown.push_back(box.Label_password->Caption() + " | " + box.Label_quitter->Caption());
        boxes.push_back(&box);
        cad::testing::mouseClick(box.Label_quitter);
    });
    Form_password::setMessage(cad::texts::text("passe_incorret"));
    QPointer<Form_password> first(&get<Form_password>());
    // The observer later sees this edited caption, showing that Show uses the loaded box as it
    // stands and does not reload it.
    first->Label_quitter->setCaption("changed");  // a fresh load restores the button text
    get<Form_password>().Show(vbModal);
    // Processes deferred deletions, so the closed box is really destroyed and the QPointer drops
    // to null.
    flushDeletes();
    EXPECT_TRUE(first.isNull());
    // With the first box gone, this loads a new one whose button caption is back to Recommencer.
    Form_password::setMessage(cad::texts::text("choisir_utilisateur"));
    get<Form_password>().Show(vbModal);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], "Mot de passe incorrect | changed");
    EXPECT_EQ(shown[1], "Tu dois choisir un nom d'utilisateur | Recommencer");
}

TEST_F(PasswordBoxTest, LongMessageWrapsCentredWithinTheLabel)
{
    Form_password::setMessage("Tu dois choisir un nom d'utilisateur");
    Form_password& box = get<Form_password>();
    Label& l = *box.Label_password;
    // A non-modal Show lets the test grab the drawn label without waiting on a button.
    box.Show();
    const QImage img = box.grab(l.geometry()).toImage();
    const int lineHeight = QFontMetrics(l.font()).height();
    // Ink that covers at least a full line height of rows is taken as text spread over more than
    // one line.
    EXPECT_GE(inkRows(img), lineHeight) << "more than one line of text";
    // Every line lies within the label and is centred in it.
    int left = img.width(), right = -1;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) < 96) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    // right stays at -1 when no dark pixel was found, and the centring check would then mean
    // nothing.
    ASSERT_GE(right, 0);
    // The midpoint of the leftmost and rightmost ink columns must sit within 3 pixels of the
    // grabbed area's centre.
    EXPECT_NEAR((left + right) / 2.0, img.width() / 2.0, 3.0);
    // Word-wrapped layout inside the label's text rectangle must fit the label's width and still
    // need more than one line's height.
    const QRect need = QFontMetrics(l.font()).boundingRect(l.textRect(), Qt::AlignHCenter | Qt::TextWordWrap, l.Caption());
    EXPECT_LE(need.width(), l.width());
    EXPECT_GT(need.height(), lineHeight);
}

TEST(Texts, FrenchTextsOfTheMessageBox)
{
    EXPECT_EQ(cad::texts::text("recommencer"), "Recommencer");
    EXPECT_EQ(cad::texts::text("passe_incorret"), "Mot de passe incorrect");
    EXPECT_EQ(cad::texts::text("choisir_utilisateur"), "Tu dois choisir un nom d'utilisateur");
    // An unknown key comes back as the key itself, not as an empty string.
    EXPECT_EQ(cad::texts::text("unknown_key"), "unknown_key");
}
