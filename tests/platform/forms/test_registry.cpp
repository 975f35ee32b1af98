// Screens by type: load on reference, nested loads, load errors, unload to a
// fresh design state, the end of the program, modal shows.
#include "FormsTestSupport.h"

#include "forms/Controls.h"
#include "forms/Layout.h"

#include <QPointer>
#include <QWindow>
#include <QEventLoop>
#include <QTimer>

#include <string>

using namespace cad::forms;
using cad::testing::ScreensTest;

namespace {

// Load and unload counts for each form; these globals outlive tests, so SetUp resets them along
// with g_failLoad and g_cancelUnload.
struct Counters {
    int loads = 0;
    int unloads = 0;
};
Counters g_a, g_b;
// When set, FormB's load throws only after it has stored its partner.
bool g_failLoad = false;
// Copied into FormA's unload cancel flag; any nonzero value keeps the form loaded.
int g_cancelUnload = 0;

class FormB;

// FormA is 3000 by 2000, with a label whose caption is "design" and a Command1 button whose Click
// unloads the form itself.
class FormA : public Form {
public:
    FormA() : Form("FormA", 3000, 2000)
    {
        static const ControlRow rows[] = {
            {.kind = Kind::Label, .name = "Label1", .left = 0, .top = 0, .width = 1500, .height = 300,
             .caption = "design"},
            {.kind = Kind::CommandButton, .name = "Command1", .left = 0, .top = 600, .width = 1500, .height = 375,
             .caption = "Close"},
        };
        build(*this, rows);
        control<CommandButton>("Command1").Click = [this] { Unload(); };
    }
    // The load is defined after FormB because it calls get<FormB>, which needs the complete type.
    void Form_Load() override;
    void Form_Unload(int& cancel) override
    {
        ++g_a.unloads;
        cancel = g_cancelUnload;
    }
    FormB* seenDuringLoad = nullptr;
    FormA* selfDuringLoad = nullptr;
};

class FormB : public Form {
public:
    FormB() : Form("FormB", 1500, 1500) {}
    void Form_Load() override
    {
        // get<FormA> here returns the A that is still loading, not a second instance; the
        // reference test expects one load of each.
        ++g_b.loads;
        // Loading B refers back to A, which is in the middle of its own load.
        partner = &get<FormA>();
        if (g_failLoad)
            throw RuntimeError(7, "Out of memory");
    }
    void Form_Unload(int&) override { ++g_b.unloads; }
    FormA* partner = nullptr;
};

void FormA::Form_Load()
{
    ++g_a.loads;
    // A refers to itself and to B during its own load, so loading A also loads B.
    selfDuringLoad = &get<FormA>();
    seenDuringLoad = &get<FormB>();
}

class RegistryTest : public ScreensTest {
protected:
    void SetUp() override
    {
        // The base setup runs first; the globals are reset after it.
        ScreensTest::SetUp();
        g_a = {};
        g_b = {};
        g_failLoad = false;
        g_cancelUnload = 0;
    }
};

} // namespace

TEST_F(RegistryTest, ReferenceLoadsOnceWithoutShowingAndNestedReferencesSeeTheSameScreen)
{
    EXPECT_FALSE(isLoaded<FormA>());
    FormA& a = get<FormA>();
    EXPECT_TRUE(isLoaded<FormA>());
    EXPECT_TRUE(isLoaded<FormB>());
    // A reference loads the form without showing it.
    EXPECT_FALSE(a.isVisible());
    EXPECT_EQ(&get<FormA>(), &a);
    EXPECT_EQ(g_a.loads, 1);
    EXPECT_EQ(g_b.loads, 1);
    EXPECT_EQ(a.selfDuringLoad, &a);
    EXPECT_EQ(get<FormB>().partner, &a);
    EXPECT_EQ(a.seenDuringLoad, &get<FormB>());
}

TEST_F(RegistryTest, LoadErrorReachesTheReferrerAndDiscardsTheHalfLoadedScreen)
{
    g_failLoad = true;
    try {
        // The load error reaches this caller as the exception, and nothing is added to the
        // standard error list.
        get<FormB>();
        FAIL() << "the load error did not reach the caller";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number(), 7);
    }
    // The half-loaded B is discarded, so the next reference loads it again, making two loads.
    EXPECT_FALSE(isLoaded<FormB>());
    EXPECT_TRUE(errors.empty());
    // A later reference loads it again, this time successfully.
    g_failLoad = false;
    FormB& b = get<FormB>();
    EXPECT_TRUE(isLoaded<FormB>());
    EXPECT_EQ(g_b.loads, 2);
    EXPECT_NE(b.partner, nullptr);
}

TEST_F(RegistryTest, UnloadRunsUnloadHandlerAndNextReferenceBuildsTheDesignState)
{
    FormA& a = get<FormA>();
    a.control<Label>("Label1").setCaption("changed");
    QPointer<FormA> old(&a);
    a.Unload();
    EXPECT_EQ(g_a.unloads, 1);
    EXPECT_FALSE(isLoaded<FormA>());
    EXPECT_FALSE(a.isVisible());
    FormA& again = get<FormA>();
    // A fresh reference rebuilds the form from its rows, so the earlier caption change is gone.
    EXPECT_EQ(again.control<Label>("Label1").Caption(), "design");
    EXPECT_EQ(g_a.loads, 2);
    // The unloaded form is deleted only once deferred deletes are flushed; until then the QPointer
    // stays valid.
    flushDeletes();
    EXPECT_TRUE(old.isNull());
}

TEST_F(RegistryTest, UnloadCanBeCancelled)
{
    FormA& a = get<FormA>();
    a.Show();
    g_cancelUnload = 1;
    // With cancel set to 1, Unload leaves the form loaded and visible, and the program does not
    // end.
    a.Unload();
    EXPECT_TRUE(isLoaded<FormA>());
    EXPECT_TRUE(a.isVisible());
    EXPECT_EQ(ends, 0);
    g_cancelUnload = 0;
    a.Unload();
    EXPECT_FALSE(isLoaded<FormA>());
}

TEST_F(RegistryTest, UnloadFromItsOwnClickHandlerIsSafe)
{
    FormA& a = get<FormA>();
    a.Show();
    QPointer<FormA> guard(&a);
    auto& button = a.control<CommandButton>("Command1");
    // The click unloads its own form; deletion waits until flushDeletes, so the handler never runs
    // on a deleted object.
    cad::testing::mouseClick(&button, {5, 5});
    EXPECT_FALSE(isLoaded<FormA>());
    EXPECT_FALSE(guard.isNull()) << "destroyed while its handler was still running";
    flushDeletes();
    EXPECT_TRUE(guard.isNull());
}

TEST_F(RegistryTest, ProgramEndsWhenTheLastLoadedScreenIsUnloaded)
{
    get<FormA>();  // loads B too
    get<FormB>().Hide();  // hidden but loaded
    get<FormA>().Unload();
    // B is hidden but still loaded, so unloading A does not end the program.
    EXPECT_EQ(ends, 0) << "a hidden loaded screen keeps the program alive";
    get<FormB>().Unload();
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(programEnded());
    // Unloading a form that is not loaded does nothing and does not end the program again.
    unload<FormB>();  // not loaded: nothing happens
    EXPECT_EQ(ends, 1);
}

TEST_F(RegistryTest, EndDiscardsEveryScreenWithoutTheirUnloadHandlers)
{
    get<FormA>().Show();
    // End removes every form without calling Form_Unload, so both unload counts stay 0.
    End();
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(isLoaded<FormA>());
    EXPECT_FALSE(isLoaded<FormB>());
    EXPECT_EQ(g_a.unloads, 0);
    EXPECT_EQ(g_b.unloads, 0);
    EXPECT_TRUE(loadedForms().empty());
}

TEST_F(RegistryTest, ACloseRequestRunsTheScreensWayOutOrNothing)
{
    // The desktop's close (title bar, Alt+F4) arrives as a close event.
    const struct {
        const char* what;
        bool wayOut;    // the screen declares its way out (its Close button)
        bool disabled;  // the screen takes no input
        bool unloaded;  // what the request did
    } cases[] = {
        {"no way out: the screen stays as it is", false, false, false},
        {"a way out runs as a click would", true, false, true},
        {"a disabled screen ignores it like a click", true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        g_a = {};
        FormA& a = get<FormA>();
        if (c.wayOut)
            a.setWayOut([&a] { a.control<CommandButton>("Command1").setValue(true); });
        a.setEnabled(!c.disabled);
        a.Show();
        QPointer<FormA> guard(&a);
        // close() returns false in every case; only the way out can unload the screen.
        EXPECT_FALSE(a.close()) << "a window is never closed from outside";
        EXPECT_EQ(!isLoaded<FormA>(), c.unloaded);
        EXPECT_EQ(g_a.unloads, c.unloaded ? 1 : 0);
        if (!c.unloaded) {
            EXPECT_TRUE(a.isVisible());
            EXPECT_EQ(ends, 0);
        }
        // Each case ends the program and resets the end state so the next case starts with nothing
        // loaded.
        End();
        flushDeletes();
        ends = 0;
        resetProgramEnded();
    }
}

namespace {

// Ticking owns a 10 ms timer from construction and counts its ticks.
class Ticking : public Form {
public:
    Ticking() : Form("Ticking", 1500, 1500)
    {
        timer = new Timer(this, "Timer1", 10);
        timer->Tick = [this] { ++ticks; };
    }
    Timer* timer;
    int ticks = 0;
};

class Dialog : public Form {
public:
    Dialog() : Form("Dialog", 1500, 1500) {}
};

} // namespace

TEST_F(RegistryTest, ModalShowWaitsBlocksOtherScreensAndLetsTheirTimersTick)
{
    Ticking& other = get<Ticking>();
    other.Show();
    Dialog& dialog = get<Dialog>();
    bool sawModal = false;
    bool otherBlocked = false;
    std::vector<std::string> order;
    // The observer runs while Show(vbModal) waits; 100 ms at 10 ms gives 10 ticks, and unloading
    // the dialog ends the wait.
    setModalObserver([&](Form& shown) {
        order.push_back("waiting");
        sawModal = &shown == &dialog && dialog.isModal();
        otherBlocked = QApplication::activeModalWidget() == &dialog;
        // Time passes while the modal screen waits; the other screen's timer ticks.
        clock->advance(100);
        EXPECT_EQ(other.ticks, 10);
        dialog.Unload();
        order.push_back(isLoaded<Dialog>() ? "still loaded" : "unloaded");
    });
    // This returns only after the dialog is unloaded, so "Show returned" comes last.
    dialog.Show(vbModal);
    order.push_back("Show returned");
    // The caller goes on only once the screen it waited for is gone.
    EXPECT_EQ(order, (std::vector<std::string>{"waiting", "unloaded", "Show returned"}));
    EXPECT_TRUE(sawModal);
    EXPECT_TRUE(otherBlocked);
    EXPECT_EQ(other.ticks, 10);
    EXPECT_FALSE(isLoaded<Dialog>());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(RegistryTest, AModalScreenStaysAboveItsOpenerAndOnlyItCanBeClosed)
{
    FormA& opener = get<FormA>();
    bool openerClosed = false;
    opener.setWayOut([&] { openerClosed = true; });
    opener.Show();
    opener.activateWindow();
    Dialog& dialog = get<Dialog>();
    dialog.setWayOut([&dialog] { dialog.Unload(); });
    QWindow* transientParent = nullptr;
    bool stillLoadedAfterOpenerClose = false;
    setModalObserver([&](Form& shown) {
        // The modal window's native transient parent must be the opener's window, which keeps it
        // above the opener.
        transientParent = shown.windowHandle()->transientParent();
        // The screen behind the modal one takes no close request meanwhile.
        opener.close();
        stillLoadedAfterOpenerClose = isLoaded<Dialog>();
        // The dialog's own way out unloads it, which ends the modal show.
        shown.close();
    });
    dialog.Show(vbModal);
    EXPECT_EQ(transientParent, opener.windowHandle()) << "the modal screen is not kept above its opener";
    EXPECT_FALSE(openerClosed);
    EXPECT_TRUE(stillLoadedAfterOpenerClose);
    EXPECT_FALSE(isLoaded<Dialog>()) << "the modal screen's own way out did not run";
    // With the modal screen gone, the opener's close reaches its way out.
    opener.close();
    EXPECT_TRUE(openerClosed);
}

TEST_F(RegistryTest, ABackdropStaysBelowAndEveryWindowShowsTheProgramsTitle)
{
    setApplicationTitle("Cadencello");
    Dialog& dialog = get<Dialog>();
    // The window title is the application title, not the form's class name.
    EXPECT_EQ(dialog.windowTitle(), "Cadencello") << "the class name reached the window list";
    EXPECT_FALSE(dialog.windowFlags().testFlag(Qt::WindowStaysOnBottomHint));
    dialog.keepBelowOtherScreens();
    dialog.Show();
    // The stays-on-bottom hint is checked on the widget flags and on the native window flags after
    // Show.
    EXPECT_TRUE(dialog.windowFlags().testFlag(Qt::WindowStaysOnBottomHint));
    EXPECT_TRUE(dialog.windowHandle()->flags().testFlag(Qt::WindowStaysOnBottomHint));
    setApplicationTitle(QString());
}

namespace {

// A first screen whose load waits in a modal screen, during which something
// unloads the first screen itself (the start-up cascade).
class FirstScreen : public Form {
public:
    FirstScreen() : Form("FirstScreen", 1500, 1500) {}
    void Form_Load() override
    {
        QPointer<Form> self(this);
        // The load shows the screen and then waits in a modal dialog; the observer unloads this
        // very screen while its load is still running.
        Show();
        setModalObserver([](Form& shown) {
            get<FirstScreen>().Unload();
            // The modal screen stays a while, so its loop handles what is pending.
            QTimer::singleShot(30, &shown, [&shown] { dispatch([&shown] { shown.Unload(); }); });
        });
        get<Dialog>().Show(vbModal);
        // The observer is cleared so that later modal shows are not affected.
        setModalObserver({});
        // self turns null only if this screen was deleted; the test expects it to survive its own
        // unload until the load returns.
        loadOutlivedItsUnload = !self.isNull();
        if (self)
            Label_after = true;  // the rest of the load touches its own members
    }
    bool Label_after = false;
    static inline bool loadOutlivedItsUnload = false;
};

class FailingFirstScreen : public Form {
public:
    FailingFirstScreen() : Form("FailingFirstScreen", 1500, 1500) {}
    void Form_Load() override { throw RuntimeError(53, "File not found"); }
};

} // namespace

TEST_F(RegistryTest, TheFirstLoadRunsLikeAHandlerAndAnErrorEndGivesANonZeroStatus)
{
    FirstScreen::loadOutlivedItsUnload = false;
    // run returns 0 when the first load ends normally; the program has ended because no screen is
    // left loaded.
    EXPECT_EQ(run([] { get<FirstScreen>(); }), 0);
    EXPECT_TRUE(FirstScreen::loadOutlivedItsUnload) << "the first screen was deleted during its own load";
    EXPECT_TRUE(programEnded());
    flushDeletes();

    resetProgramEnded();
    EXPECT_EQ(exitStatus(), 0);
    // A load error in the first screen gives a non-zero status and one standard error whose text
    // contains the message.
    EXPECT_NE(run([] { get<FailingFirstScreen>(); }), 0);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].indexOf("File not found"), -1);

    // Ending through an error later, from an event, gives a non-zero status too.
    resetProgramEnded();
    // An error thrown from dispatch ends the program with a non-zero status, whereas End()
    // afterwards gives 0.
    dispatch([] { throw RuntimeError(3, "Return without GoSub"); });
    EXPECT_TRUE(programEnded());
    EXPECT_NE(exitStatus(), 0);
    resetProgramEnded();
    End();
    EXPECT_EQ(exitStatus(), 0) << "a quit ends cleanly";
}

TEST_F(RegistryTest, ModalShowRunsTheEventLoopWithTheRealClock)
{
    // This test uses the real clock, so the tick count is a lower bound and not an exact number.
    cad::shell::setClock(std::make_shared<cad::shell::RealClock>());
    Ticking& other = get<Ticking>();
    Dialog& dialog = get<Dialog>();
    // A hide ends the modal show just as an unload does.
    QTimer::singleShot(150, &dialog, [&] { dialog.Hide(); });
    dialog.Show(vbModal);
    EXPECT_GE(other.ticks, 3) << "timers of other screens did not tick during the modal show";
    // Hiding ends the modal show but keeps the dialog loaded and no longer modal.
    EXPECT_TRUE(isLoaded<Dialog>());
    EXPECT_FALSE(dialog.isModal());
}

TEST_F(RegistryTest, TimersStopWhenTheirScreenUnloads)
{
    Ticking& t = get<Ticking>();
    clock->advance(30);
    // 30 ms at a 10 ms interval gives 3 ticks.
    EXPECT_EQ(t.ticks, 3);
    Ticking* old = &t;
    t.Unload();
    clock->advance(100);
    // Deletion is deferred, so old can still be read; no tick arrives after unload and no ticker
    // is left active.
    EXPECT_EQ(old->ticks, 3);
    EXPECT_EQ(clock->activeTickers(), 0);
}

TEST_F(RegistryTest, AScreenUnloadedWhileItsHandlerWaitsLivesUntilTheHandlerReturns)
{
    // The handler waits in DoEvents, or in a modal show, while its own screen
    // is unloaded by something else that runs meanwhile (a click, a timer).
    enum class Wait { DoEvents, ModalShow };
    for (Wait wait : {Wait::DoEvents, Wait::ModalShow}) {
        SCOPED_TRACE(wait == Wait::DoEvents ? "DoEvents" : "modal show");
        FormA& a = get<FormA>();
        a.Show();
        QPointer<FormA> guard(&a);
        bool aliveAfterWait = false;
        // The handler runs from the event loop, as a click or a tick does.
        QEventLoop loop;
        // The outer handler runs from the event loop through dispatch and queues A's unload to run
        // while it waits.
        QTimer::singleShot(0, [&] { dispatch([&] {
            QTimer::singleShot(0, [&] { dispatch([&] { a.Unload(); }); });
            if (wait == Wait::DoEvents) {
                for (int i = 0; i < 3; ++i)
                    DoEvents();
            } else {
                QTimer::singleShot(20, [&] { dispatch([&] { get<Dialog>().Unload(); }); });
                get<Dialog>().Show(vbModal);
            }
            // A was unloaded during the wait, yet it must still exist here because deletion waits
            // until no handler is running.
            aliveAfterWait = !guard.isNull();
        }); loop.quit(); });
        loop.exec();
        EXPECT_FALSE(isLoaded<FormA>());
        EXPECT_TRUE(aliveAfterWait) << "deleted while its handler was still running";
        flushDeletes();
        // Once the handler has finished, flushing deferred deletes removes A.
        EXPECT_TRUE(guard.isNull()) << "deleted once no handler runs";
    }
}

TEST_F(RegistryTest, AMinimisedModalScreenStillHoldsItsCaller)
{
    Dialog& dialog = get<Dialog>();
    bool closedByProgram = false;
    setModalObserver([&](Form& shown) {
        // Minimising hides the window, but the modal show keeps waiting until the queued Hide ends
        // it.
        shown.showMinimized();  // the desktop hides the window, the screen stays open
        QTimer::singleShot(0, [&] {
            closedByProgram = true;
            dialog.Hide();
        });
    });
    dialog.Show(vbModal);
    EXPECT_TRUE(closedByProgram) << "the caller went on while the modal screen was only minimised";
    setModalObserver({});
}
