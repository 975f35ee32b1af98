// Controls: values set from code raise their events, presses of buttons, lists,
// text boxes, check boxes, option groups, up-downs, layout tables and lookups.
#include "FormsTestSupport.h"

#include "forms/Controls.h"
#include "forms/Layout.h"

#include <QTest>
#include <QAbstractItemView>
#include <QToolButton>

using namespace cad::forms;
using cad::testing::ScreensTest;

namespace {

// Positions and sizes are in twips; at 15 twips per pixel this 6000 by 4000 form is 400 by 267
// pixels, as the layout test checks.
class Panel : public Form {
public:
    Panel() : Form("Panel", 6000, 4000)
    {
        // Option1 and Option2 sit in FrameA and Option3 in FrameB, so there are two option groups
        // and each starts with one checked option; Combo2 alone has ListOnly, and UpDown1's value
        // of 300 is what the up-down test later reads back as its Max.
        static const ControlRow rows[] = {
            {.kind = Kind::Frame, .name = "FrameA", .left = 0, .top = 0, .width = 3000, .height = 2000,
             .caption = "A"},
            {.kind = Kind::Frame, .name = "FrameB", .left = 3000, .top = 0, .width = 3000, .height = 2000},
            {.kind = Kind::OptionButton, .name = "Option1", .container = "FrameA", .left = 120, .top = 240,
             .width = 1200, .height = 255, .caption = "one", .flags = Checked},
            {.kind = Kind::OptionButton, .name = "Option2", .container = "FrameA", .left = 120, .top = 600,
             .width = 1200, .height = 255, .caption = "two"},
            {.kind = Kind::OptionButton, .name = "Option3", .container = "FrameB", .left = 120, .top = 240,
             .width = 1200, .height = 255, .caption = "three", .flags = Checked},
            {.kind = Kind::ListBox, .name = "List1", .left = 0, .top = 2100, .width = 2000, .height = 1500},
            {.kind = Kind::ComboBox, .name = "Combo1", .left = 2100, .top = 2100, .width = 2000, .height = 315},
            {.kind = Kind::ComboBox, .name = "Combo2", .left = 120, .top = 3700, .width = 2000, .height = 315,
             .flags = ListOnly},
            {.kind = Kind::TextBox, .name = "Text1", .left = 2100, .top = 2500, .width = 2000, .height = 285},
            {.kind = Kind::CheckBox, .name = "Check1", .left = 2100, .top = 2900, .width = 2000, .height = 255,
             .caption = "check"},
            {.kind = Kind::UpDown, .name = "UpDown1", .left = 4200, .top = 2100, .width = 255, .height = 375,
             .value = 300},
            {.kind = Kind::CommandButton, .name = "Command1", .left = 4200, .top = 2600, .width = 1200,
             .height = 375, .caption = "Go"},
        };
        // Frames come before the options that name them as their container; the lookup test shows
        // that build rejects a container name it does not know.
        build(*this, rows);
    }
};

class ControlsTest : public ScreensTest {
protected:
    Panel& panel() { return get<Panel>(); }
    // Fetches a named control of the panel as type T; the lookup test shows that a wrong kind or
    // an unknown name throws std::out_of_range.
    template <class T> T& c(const char* name) { return panel().control<T>(name); }
};

} // namespace

TEST_F(ControlsTest, PressRunsClickWhateverTheButtonState)
{
    struct Case {
        const char* state;
        bool enabled, visible;
        // In twips; 90000 is 6000 pixels, far past the right edge of the 400-pixel panel.
        int left;
    } cases[] = {
        {"normal", true, true, 4200},
        {"disabled", false, true, 4200},
        {"hidden", true, false, 4200},
        {"disabled, hidden and off-screen", false, false, 90000},
    };
    auto& b = c<CommandButton>("Command1");
    for (const Case& k : cases) {
        SCOPED_TRACE(k.state);
        int clicks = 0;
        // Click is set again on each pass so the counter belongs to this case alone.
        b.Click = [&] { ++clicks; };
        b.setEnabled(k.enabled);
        b.setVisible(k.visible);
        b.setLeft(k.left);
        // Setting Value to true from code is a press: Click runs once even when the button is
        // disabled, hidden or off-screen.
        b.setValue(true);
        EXPECT_EQ(clicks, 1);
        b.setValue(false);
        EXPECT_EQ(clicks, 1) << "Value = False is no press";
        EXPECT_FALSE(b.Value());
    }
}

TEST_F(ControlsTest, UpDownRaisesChangeOnEverySetAndStepsByOneWithinLimits)
{
    auto& u = c<UpDown>("UpDown1");
    u.setMin(1);
    // The row's value of 300 shows up as the up-down's Max.
    EXPECT_EQ(u.Max(), 300);
    std::vector<int> seen;
    u.Change = [&] { seen.push_back(u.Value()); };
    u.setValue(100);
    u.setValue(100);  // equal value: still an event
    // 400 is held to Max 300 and, on the next line, -5 to Min 1; each held value still raises
    // Change, so the handler sees 300 and 1.
    u.setValue(400);  // kept within the limits
    u.setValue(-5);
    EXPECT_EQ(seen, (std::vector<int>{100, 100, 300, 1}));
    seen.clear();
    u.stepDown();  // at the minimum: nothing
    // From 1, two steps give 2 and then 3, so only two events follow the clear.
    u.stepUp();
    u.stepUp();
    EXPECT_EQ(seen, (std::vector<int>{2, 3}));
    u.setValue(300);
    seen.clear();
    // At Max 300 a step up changes nothing and raises no Change.
    u.stepUp();
    EXPECT_TRUE(seen.empty());
    // The arrows themselves.
    u.upArrow()->click();
    // The up arrow at 300 does nothing, so moving down to 299 is the only event seen.
    u.downArrow()->click();
    EXPECT_EQ(seen, (std::vector<int>{299}));
}

TEST_F(ControlsTest, AnArrowTakesTheFocusSoATypedValueIsCommittedBeforeTheStep)
{
    Panel& p = panel();
    auto& u = c<UpDown>("UpDown1");
    auto& box = c<TextBox>("Text1");
    u.setMin(1);
    u.setValue(50);
    // The box's own rule, as a screen wires it: its typed value goes to the spin
    // when it loses the focus.
    box.LostFocus = [&] { u.setValue(box.Text().toInt()); };
    p.Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&p));
    for (QToolButton* arrow : {u.upArrow(), u.downArrow()}) {
        // The box takes the focus again on each pass, so each arrow takes it away again.
        box.SetFocus();
        ASSERT_TRUE(box.hasFocus());
        box.setText("120");
        // The click moves the focus off the box before the step, so LostFocus first sets 120 and
        // the step then gives 121 up or 119 down; if the step ran first, the committed 120 would
        // replace the stepped value.
        QTest::mouseClick(arrow, Qt::LeftButton);
        EXPECT_EQ(u.Value(), arrow == u.upArrow() ? 121 : 119);
    }
}

TEST_F(ControlsTest, AComboBoxListIsNoWiderThanItsScreen)
{
    Panel& p = panel();
    auto& cb = c<ComboBox>("Combo2");  // a list only, like the player list
    cb.AddItem("Ann");
    // 300 'W' characters are far wider than the 400-pixel panel, so the popup must be held to the
    // panel's width.
    cb.AddItem(QString(300, QLatin1Char('W')));
    p.Show();
    cb.showPopup();
    QWidget* popup = cb.view()->window();
    ASSERT_NE(popup, &p);
    EXPECT_TRUE(popup->isVisible());
    // The popup stays within the panel's left and right edges, and long items are cut off at their
    // right end.
    EXPECT_LE(popup->width(), p.width());
    EXPECT_GE(popup->x(), p.x());
    EXPECT_LE(popup->geometry().right(), p.geometry().right());
    EXPECT_EQ(cb.view()->textElideMode(), Qt::ElideRight);
    cb.hidePopup();
}

TEST_F(ControlsTest, ListBoxItemsAndListIndexRaisesClick)
{
    auto& l = c<ListBox>("List1");
    int clicks = 0;
    l.Click = [&] { ++clicks; };
    l.AddItem("b");
    l.AddItem("c");
    // An index of 0 inserts at the front, giving the order a, b, c.
    l.AddItem("a", 0);
    EXPECT_EQ(clicks, 0) << "adding items is no click";
    EXPECT_EQ(l.ListCount(), 3);
    EXPECT_EQ(l.List(0), "a");
    EXPECT_EQ(l.List(2), "c");
    // Items added by code leave nothing chosen: index -1 and empty Text.
    EXPECT_EQ(l.ListIndex(), -1);
    EXPECT_EQ(l.Text(), "");
    // Choosing from code raises Click, just as a user's choice does.
    l.setListIndex(1);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(l.Text(), "b");
    l.setItemData(1, 42);
    EXPECT_EQ(l.ItemData(1), 42);
    l.RemoveItem(0);
    EXPECT_EQ(l.ListCount(), 2);
    EXPECT_EQ(l.List(0), "b");
    // An index past the end throws RuntimeError, both for removing and for choosing.
    EXPECT_THROW(l.RemoveItem(5), RuntimeError);
    EXPECT_THROW(l.setListIndex(7), RuntimeError);
    const int before = clicks;
    // Clearing the list raises no Click.
    l.Clear();
    EXPECT_EQ(l.ListCount(), 0);
    EXPECT_EQ(clicks, before);
    // A choice by the user raises Click too.
    l.AddItem("x");
    l.AddItem("y");
    // The row is chosen through the list widget itself rather than through setListIndex, as a
    // user's choice would be, and it still counts as one Click.
    l.setCurrentRow(1);
    EXPECT_EQ(clicks, before + 1);
}

TEST_F(ControlsTest, AListTakingTheFocusChoosesNothing)
{
    auto& l = c<ListBox>("List1");
    int clicks = 0;
    l.Click = [&] { ++clicks; };
    l.AddItem("first");
    l.AddItem("second");
    // Nothing is chosen; the count is reset in case that set counted.
    l.setListIndex(-1);
    clicks = 0;
    panel().Show();
    // Each focus reason is tried as a loss and then a gain of focus; none may choose a row or
    // raise Click.
    for (auto reason : {Qt::TabFocusReason, Qt::ActiveWindowFocusReason, Qt::OtherFocusReason}) {
        QFocusEvent out(QEvent::FocusOut, reason);
        QApplication::sendEvent(&l, &out);
        QFocusEvent in(QEvent::FocusIn, reason);
        QApplication::sendEvent(&l, &in);
        EXPECT_EQ(l.ListIndex(), -1) << "focus reason " << int(reason);
    }
    EXPECT_EQ(clicks, 0) << "no click without a choice";
    // A list with a choice keeps it.
    l.setListIndex(1);
    // With row 1 chosen, gaining the focus keeps that choice.
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(&l, &in);
    EXPECT_EQ(l.ListIndex(), 1);
}

TEST_F(ControlsTest, ComboBoxFilledByCodeStartsEmptyAndRaisesClickOnChoice)
{
    auto& cb = c<ComboBox>("Combo1");
    int clicks = 0;
    cb.Click = [&] { ++clicks; };
    cb.AddItem("Alice");
    cb.AddItem("Bob");
    EXPECT_EQ(cb.ListCount(), 2);
    // Items added by code leave the box with nothing chosen and empty Text.
    EXPECT_EQ(cb.ListIndex(), -1);
    EXPECT_EQ(cb.Text(), "");
    cb.setListIndex(1);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(cb.Text(), "Bob");
    cb.setItemData(0, 7);
    EXPECT_EQ(cb.ItemData(0), 7);
    // Clear empties both the list and the shown text.
    cb.Clear();
    EXPECT_EQ(cb.ListCount(), 0);
    EXPECT_EQ(cb.Text(), "");
}

// A pick by the user, with the mouse or the keys, raises Click once and chooses
// the item; a list box and a drop-down list alike.
TEST_F(ControlsTest, AUsersPickInAListRaisesClickOnce)
{
    auto& list = c<ListBox>("List1");
    auto& combo = c<ComboBox>("Combo1");
    panel().Show();
    // Each case pairs a way of picking a row with the control whose Click is watched and getters
    // for that control's index and text.
    const struct {
        const char* how;
        std::function<void(int)> pick;
        Control* control;
        std::function<int()> index;
        std::function<QString()> text;
    } cases[] = {
        {"list box, mouse", [&](int r) { cad::testing::clickItem(&list, r); }, &list,
         [&] { return list.ListIndex(); }, [&] { return list.Text(); }},
        {"drop-down list, mouse", [&](int r) { cad::testing::clickItem(&combo, r); }, &combo,
         [&] { return combo.ListIndex(); }, [&] { return combo.Text(); }},
        {"drop-down list, keys", [&](int r) { cad::testing::keyToItem(&combo, r); }, &combo,
         [&] { return combo.ListIndex(); }, [&] { return combo.Text(); }},
    };
    for (const char* name : {"Ann", "Ben", "Cleo"}) {
        list.AddItem(name);
        combo.AddItem(name);
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        int clicks = 0;
        std::vector<QString> seen;
        // The handler records Text at the moment Click runs, so the test sees whether the pick has
        // already landed when the event fires.
        c.control->Click = [&] {
            ++clicks;
            seen.push_back(c.text());
        };
        // Row 2 is "Cleo": one Click, with the handler already seeing that item.
        c.pick(2);
        EXPECT_EQ(clicks, 1);
        EXPECT_EQ(c.index(), 2);
        EXPECT_EQ(seen, std::vector<QString>{"Cleo"}) << "the handler sees the item picked";
        c.pick(1);
        EXPECT_EQ(clicks, 2);
        EXPECT_EQ(c.text(), "Ben");
        // The handler is removed so this case's counter does not pick up the next cases' picks.
        c.control->Click = {};
    }
    // In a list box each arrow key moves the choice by one row, and each move is a pick.
    int clicks = 0;
    list.Click = [&] { ++clicks; };
    // The last pick left the list at "Ben" (row 1): Up gives "Ann" and two Downs give "Cleo",
    // which makes three moves and three clicks.
    list.setFocus();
    cad::testing::keyPress(&list, Qt::Key_Up);
    EXPECT_EQ(list.Text(), "Ann");
    cad::testing::keyPress(&list, Qt::Key_Down);
    cad::testing::keyPress(&list, Qt::Key_Down);
    EXPECT_EQ(list.Text(), "Cleo");
    EXPECT_EQ(clicks, 3);
}

TEST_F(ControlsTest, TextBoxTextRaisesChangeAndKeyPressCanReplaceOrDropKeys)
{
    auto& t = c<TextBox>("Text1");
    std::vector<QString> changes;
    t.Change = [&] { changes.push_back(t.Text()); };
    t.setText("abc");
    // Setting the same text again still raises Change.
    t.setText("abc");
    EXPECT_EQ(changes, (std::vector<QString>{"abc", "abc"}));

    t.setText("");
    changes.clear();
    // KeyPress gets the key by reference: setting it to 0 drops the key and any other value
    // replaces it.
    t.KeyPress = [](int& k) {
        if (k >= '0' && k <= '9') k = 0;                  // digits dropped
        else if (k >= 'a' && k <= 'z') k = k - 'a' + 'A';  // letters upper-cased
    };
    get<Panel>().Show();
    // For "a1b2" both digits are dropped and both letters upper-cased, so "AB" lands and only two
    // changes fire.
    QTest::keyClicks(&t, "a1b2");
    EXPECT_EQ(t.Text(), "AB");
    EXPECT_EQ(changes.size(), 2u) << "each typed character that lands is a change";
}

TEST_F(ControlsTest, TextBoxMaxLengthAndPasswordCharacter)
{
    auto& t = c<TextBox>("Text1");
    get<Panel>().Show();
    // With MaxLength 4, typing "secret" keeps only "secr".
    t.setMaxLength(4);
    QTest::keyClicks(&t, "secret");
    EXPECT_EQ(t.Text(), "secr");
    // The password character changes only what is shown; Text keeps the real characters, and a
    // null QChar turns it off again.
    t.setPasswordChar('*');
    EXPECT_EQ(t.displayText(), "****");
    EXPECT_EQ(t.Text(), "secr");
    t.setPasswordChar(QChar());
    EXPECT_EQ(t.displayText(), "secr");
    // The limit is the user's: text set from code is kept whole.
    t.setText("abcdefgh");
    EXPECT_EQ(t.Text(), "abcdefgh");
    t.setText("secr");
    // MaxLength 0 means no limit, so all five typed characters are added.
    t.setMaxLength(0);
    QTest::keyClicks(&t, "12345");
    EXPECT_EQ(t.Text(), "secr12345");
    // A locked box ignores typing.
    t.setLocked(true);
    QTest::keyClicks(&t, "x");
    EXPECT_EQ(t.Text(), "secr12345");
}

// Text set from code is never cut, however long: a line edit's own limit
// (32767 characters by default) is not the box's. MaxLength limits only what
// is typed, and 0 is no limit.
TEST_F(ControlsTest, TextBoxTextSetFromCodeIsNeverCut)
{
    auto& t = c<TextBox>("Text1");
    get<Panel>().Show();
    // Each limit is tried with lengths on both sides of the line edit's own default limit.
    for (int maxLength : {0, 4, 30}) {
        t.setMaxLength(maxLength);
        for (qsizetype size : {32767, 32768, 32769, 40000}) {
            // The fill of size minus 2 plus the two-character tail gives exactly size characters;
            // the tail sits at the end, so any cut would fail the comparison.
            const QString text = QString(size - 2, QChar(0xC9)) + QStringLiteral(" :");
            t.setText(text);
            EXPECT_EQ(t.Text().size(), size) << maxLength;
            EXPECT_TRUE(t.Text() == text) << maxLength << " " << size;
        }
    }
    t.setMaxLength(0);
    t.setText(QString(32767, QLatin1Char('a')));
    // The cursor goes to the end so the typed characters are added after the existing text.
    t.setCursorPosition(int(t.Text().size()));
    QTest::keyClicks(&t, "bc");
    EXPECT_EQ(t.Text().size(), 32769) << "no limit on typing either";
    t.setMaxLength(4);
    t.setText(QString());
    QTest::keyClicks(&t, "abcdef");
    EXPECT_EQ(t.Text(), "abcd") << "what is typed keeps to MaxLength";
}

TEST_F(ControlsTest, CheckBoxValuesAndClickOnChange)
{
    auto& k = c<CheckBox>("Check1");
    std::vector<int> clicks;
    // Each Click records the value the box has when the event runs.
    k.Click = [&] { clicks.push_back(k.Value()); };
    EXPECT_EQ(k.Value(), 0);
    // Value 2 is the greyed state and shows as PartiallyChecked.
    k.setValue(2);
    EXPECT_EQ(k.checkState(), Qt::PartiallyChecked);
    k.setValue(2);  // unchanged: no click
    k.setValue(1);
    k.setValue(0);
    EXPECT_EQ(clicks, (std::vector<int>{2, 1, 0}));
    // Values other than 0, 1 and 2 are rejected; here 3 throws RuntimeError.
    EXPECT_THROW(k.setValue(3), RuntimeError);
    // The user's click checks a greyed box and clears a checked one.
    k.setValue(2);
    clicks.clear();
    // From the greyed state the first click gives 1 and the second gives 0.
    k.click();
    k.click();
    EXPECT_EQ(clicks, (std::vector<int>{1, 0}));
}

TEST_F(ControlsTest, OptionButtonsAreGroupedByContainer)
{
    auto& o1 = c<OptionButton>("Option1");
    auto& o2 = c<OptionButton>("Option2");
    auto& o3 = c<OptionButton>("Option3");
    int clicks2 = 0;
    o2.Click = [&] { ++clicks2; };
    EXPECT_TRUE(o1.Value());
    EXPECT_TRUE(o3.Value());
    // Choosing Option2 raises its Click and clears Option1 in the same frame; Option3 in FrameB is
    // untouched.
    o2.setValue(true);
    EXPECT_EQ(clicks2, 1);
    EXPECT_FALSE(o1.Value());
    EXPECT_TRUE(o2.Value());
    EXPECT_TRUE(o3.Value()) << "an option of another container is not cleared";
    o2.setValue(false);
    EXPECT_EQ(clicks2, 1) << "Value = False raises nothing";
    // A user's click chooses it and clears the others of its container.
    o2.setValue(true);
    o1.click();
    EXPECT_TRUE(o1.Value());
    EXPECT_FALSE(o2.Value());
    // Clicking the chosen option leaves it chosen, so it cannot be cleared this way.
    o1.click();
    EXPECT_TRUE(o1.Value()) << "clicking the chosen option keeps it chosen";
}

TEST_F(ControlsTest, LayoutPlacesControlsInTwipsInTheirContainers)
{
    auto& o2 = c<OptionButton>("Option2");
    // An option's widget is a child of its frame's widget, not of the form's.
    EXPECT_EQ(o2.widget()->parentWidget(), c<Frame>("FrameA").widget());
    EXPECT_EQ(o2.Left(), 120);
    EXPECT_EQ(o2.Top(), 600);
    // At 15 twips per pixel: 120 gives 8, 600 gives 40, 1200 gives 80 and 255 gives 17.
    EXPECT_EQ(o2.geometry(), QRect(8, 40, 80, 17));
    // 3000 gives 200 and 2000 gives 133, dropping a third of a pixel.
    EXPECT_EQ(c<Frame>("FrameB").geometry(), QRect(200, 0, 200, 133));
    // 6000 gives 400 and 4000 gives 267 (266.67 rounded to the nearest pixel).
    EXPECT_EQ(panel().size(), QSize(400, 267));
    // Left, top, width and height in twips: 150, 30, 1500 and 300 give 10, 2, 100 and 20 pixels.
    o2.Move(150, 30, 1500, 300);
    // Left returns the stored twips rather than converting back from pixels.
    EXPECT_EQ(o2.Left(), 150) << "written twips read back unchanged";
    EXPECT_EQ(o2.geometry(), QRect(10, 2, 100, 20));
}

TEST_F(ControlsTest, LookupByNameChecksTheKindAndSeesLoopBuiltFamilies)
{
    Panel& p = panel();
    // 72 labels are added one row at a time to the live panel, as a family built in a loop.
    for (int i = 1; i <= 72; ++i) {
        const QByteArray name = "Niveau" + QByteArray::number(i);
        build(p, ControlRow{.kind = Kind::Label, .name = name.constData(), .left = i * 10, .top = 3000,
                            .width = 100, .height = 100, .caption = name.constData()});
    }
    EXPECT_EQ(p.control<Label>("Niveau12").Caption(), "Niveau12");
    // Each label's Left is i times 10, so Niveau72 is at 720.
    EXPECT_EQ(p.control<Label>("Niveau72").Left(), 720);
    // Command1 exists but is no Label: a wrong kind throws the same std::out_of_range as a missing
    // name.
    EXPECT_THROW(p.control<Label>("Command1"), std::out_of_range);
    EXPECT_THROW(p.control<Label>("Niveau73"), std::out_of_range);
    // findControl reports a missing name with nullptr instead of throwing.
    EXPECT_EQ(p.findControl("Niveau73"), nullptr);
    // A duplicate name is rejected with std::invalid_argument, like an unknown container.
    EXPECT_THROW(build(p, ControlRow{.kind = Kind::Label, .name = "Niveau1"}), std::invalid_argument);
    EXPECT_THROW(build(p, ControlRow{.kind = Kind::Label, .name = "Orphan", .container = "NoSuchFrame"}),
                 std::invalid_argument);
}

TEST_F(ControlsTest, VisibleEnabledTagToolTipAndCursorAreTheControlsOwn)
{
    Panel& p = panel();  // never shown
    auto& t = c<TextBox>("Text1");
    // Visible reports the control's own setting, even though the panel has not been shown.
    EXPECT_TRUE(t.Visible()) << "a control is visible on a screen not shown yet";
    t.setVisible(false);
    EXPECT_FALSE(t.Visible());
    auto& fa = c<Frame>("FrameA");
    auto& o1 = c<OptionButton>("Option1");
    fa.setEnabled(false);
    EXPECT_TRUE(o1.Enabled()) << "its own setting, not its container's";
    // The widget's effective isEnabled is false because its frame is disabled, while Enabled still
    // reports true.
    EXPECT_FALSE(o1.isEnabled());
    o1.setTag("7");
    EXPECT_EQ(o1.Tag(), "7");
    o1.setToolTipText("tip");
    EXPECT_EQ(o1.toolTip(), "tip");
    QPixmap pic(32, 32);
    pic.fill(Qt::red);
    // A picture cursor becomes a bitmap cursor with the given hot spot of 5, 6.
    o1.setMousePointer(cursorFromPicture(pic, 5, 6));
    EXPECT_EQ(o1.cursor().shape(), Qt::BitmapCursor);
    EXPECT_EQ(o1.cursor().hotSpot(), QPoint(5, 6));
    (void)p;
}

TEST_F(ControlsTest, TimersDeclaredInTheTable)
{
    Panel& p = panel();
    // A timer row's value becomes its Interval; TimerOff leaves it disabled.
    build(p, ControlRow{.kind = Kind::Timer, .name = "Timer1", .value = 2000});
    build(p, ControlRow{.kind = Kind::Timer, .name = "Timer2", .flags = TimerOff, .value = 1000});
    EXPECT_EQ(p.control<Timer>("Timer1").Interval(), 2000);
    EXPECT_TRUE(p.control<Timer>("Timer1").Enabled());
    EXPECT_FALSE(p.control<Timer>("Timer2").Enabled());
    // Panel's own rows declare no timers, so only these two are counted.
    EXPECT_EQ(p.timers().size(), 2u);
}
