// The lock keys: the decision table, the backend choice, and the XKB backend
// against a real X server (a private Xvfb) when one can be started.
#include "shell/KeyboardLocks.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <string>
#include <vector>

using namespace cad::shell;

namespace {

// Each row pairs a lock state with the actions it must produce; the eight rows below cover every
// combination of the three booleans once.
struct Decision {
    LockState state;
    LockActions actions;
};

class LockDecisionTest : public ::testing::TestWithParam<Decision> {};

TEST_P(LockDecisionTest, ActsOnlyOnWhatDiffersFromTheWantedState)
{
    const Decision& c = GetParam();
    // Each key that differs from the wanted state (Num on, Caps off, Scroll off) gets an action.
    // For example, {false, true, true} differs in all three keys, so it gives {true, true, true}.
    EXPECT_EQ(decideLockActions(c.state), c.actions);
}

// state {num, caps, scroll} -> actions {num on, caps off, scroll off}
INSTANTIATE_TEST_SUITE_P(
    AllStates, LockDecisionTest,
    ::testing::Values(Decision{{true, false, false}, {false, false, false}},
                      Decision{{false, false, false}, {true, false, false}},
                      Decision{{true, true, false}, {false, true, false}},
                      Decision{{true, false, true}, {false, false, true}},
                      Decision{{false, true, false}, {true, true, false}},
                      Decision{{false, false, true}, {true, false, true}},
                      Decision{{true, true, true}, {false, true, true}},
                      Decision{{false, true, true}, {true, true, true}}),
    [](const ::testing::TestParamInfo<Decision>& info) {
        // gtest names must be unique and may hold only letters, digits and underscores. State
        // {true, false, true} becomes "NumOn_CapsOff_ScrollOn", and the eight distinct states give
        // eight distinct names.
        const LockState& s = info.param.state;
        return std::string(s.numLock ? "NumOn" : "NumOff") + (s.capsLock ? "_CapsOn" : "_CapsOff") +
               (s.scrollLock ? "_ScrollOn" : "_ScrollOff");
    });

// A backend that holds a state and records what it is asked to do.
class RecordingLocks : public KeyboardLockBackend {
public:
    // The state is returned unchanged by every read, and nullopt stands for a keyboard whose locks
    // cannot be read.
    explicit RecordingLocks(std::optional<LockState> s) : state(s) {}
    std::optional<LockState> read() override
    {
        // Counted so the tests can show that setLockKeys reads exactly once.
        ++reads;
        return state;
    }
    // Calls are recorded in order; state is not updated, so a later read still returns the
    // starting state.
    void apply(const LockActions& a) override { applied.push_back(a); }
    std::optional<LockState> state;
    int reads = 0;
    std::vector<LockActions> applied;
};

TEST(KeyboardLocks, SetLockKeysReadsOnceAndAppliesOnlyWhenNeeded)
{
    RecordingLocks wanted(LockState{true, false, false});
    setLockKeys(wanted);
    EXPECT_EQ(wanted.reads, 1);
    // A state that is already as wanted must produce no apply call at all, not an apply with all
    // actions false.
    EXPECT_TRUE(wanted.applied.empty());

    RecordingLocks capsOn(LockState{true, true, false});
    setLockKeys(capsOn);
    ASSERT_EQ(capsOn.applied.size(), 1u);
    EXPECT_EQ(capsOn.applied[0], (LockActions{false, true, false}));

    RecordingLocks allWrong(LockState{false, true, true});
    setLockKeys(allWrong);
    ASSERT_EQ(allWrong.applied.size(), 1u);
    EXPECT_EQ(allWrong.applied[0], (LockActions{true, true, true}));

    RecordingLocks unknown(std::nullopt);  // state unreadable: nothing is changed
    setLockKeys(unknown);
    // Even when the state turns out to be unreadable, exactly one read is still made.
    EXPECT_EQ(unknown.reads, 1);
    EXPECT_TRUE(unknown.applied.empty());
}

TEST(KeyboardLocks, OnlyX11GetsABackendThatChangesAnything)
{
    // Only the exact lowercase "xcb" selects X11: "XCB" shows the match is case-sensitive, and an
    // empty name falls back to NoChange.
    const std::pair<const char*, LockBackendKind> cases[] = {
        {"xcb", LockBackendKind::X11},         {"wayland", LockBackendKind::NoChange},
        {"wayland-egl", LockBackendKind::NoChange}, {"offscreen", LockBackendKind::NoChange},
        {"minimal", LockBackendKind::NoChange},    {"eglfs", LockBackendKind::NoChange},
        {"vnc", LockBackendKind::NoChange},        {"", LockBackendKind::NoChange},
        {"XCB", LockBackendKind::NoChange}};
    for (const auto& [name, kind] : cases)
        EXPECT_EQ(lockBackendFor(name), kind) << name;

    // The tests run on the offscreen platform: its backend reads and changes nothing.
    auto backend = platformKeyboardLocks();
    ASSERT_NE(backend, nullptr);
    // The concrete type is checked, not just its behaviour, since NoKeyboardLocks is the backend
    // meant to change nothing.
    EXPECT_NE(dynamic_cast<NoKeyboardLocks*>(backend.get()), nullptr);
    EXPECT_EQ(backend->read(), std::nullopt);

    X11KeyboardLocks nowhere(":32767");  // no such display
    EXPECT_FALSE(nowhere.connected());
    EXPECT_EQ(nowhere.read(), std::nullopt);
    // Asked to change the locks anyway, it touches no display and stays as it was.
    nowhere.apply({true, true, true});
    EXPECT_FALSE(nowhere.connected());
    EXPECT_EQ(nowhere.read(), std::nullopt);
}

// A private X server for one test, on a display number it picks itself.
class PrivateXServer {
public:
    // Xvfb is started with -displayfd so it chooses a free display and writes that display's
    // number into the pipe. On any failure display_ stays empty and the test using it skips.
    PrivateXServer()
    {
        int fds[2];
        // If the pipe cannot be made, pid_ stays -1, so the destructor has no process to stop.
        if (pipe(fds) != 0)
            return;
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0",
                   "320x240x24", static_cast<char*>(nullptr));
            // Reached only if exec fails; _exit keeps the child from running the parent's test
            // code or its exit handlers, and the parent then reads end of file.
            _exit(127);
        }
        // The parent drops its copy of the write end, so a read returns end of file once the
        // child's copy closes rather than waiting forever.
        close(fds[1]);
        if (pid_ < 0) {
            close(fds[0]);
            return;
        }
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        // Reads one byte at a time, waiting up to 15000 ms for each. It stops on a timeout, an
        // error, end of file or a newline; "5\n" gives ":5".
        while (poll(&p, 1, 15000) > 0) {
            char c;
            if (read(fds[0], &c, 1) != 1 || c == '\n')
                break;
            number += c;
        }
        close(fds[0]);
        if (!number.empty())
            display_ = ":" + number;
    }
    ~PrivateXServer()
    {
        if (pid_ > 0) {
            // SIGTERM, then waitpid reaps the child, so no zombie is left behind after the test.
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    const std::string& display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

TEST(KeyboardLocks, X11BackendSetsTheLocksThroughXkb)
{
    PrivateXServer server;
    if (server.display().empty())
        GTEST_SKIP() << "no X server could be started";

    Display* dpy = XOpenDisplay(server.display().c_str());
    ASSERT_NE(dpy, nullptr);
    // The Num Lock modifier bit depends on the server's keymap, so it is looked up rather than
    // fixed; zero means no modifier carries it.
    const unsigned numMask = XkbKeysymToModifiers(dpy, XK_Num_Lock);
    ASSERT_NE(numMask, 0u) << "the server's keymap has no Num Lock";
    // Reads the locked modifiers through the test's own connection, independently of the backend
    // under test.
    auto locked = [&] {
        XkbStateRec s{};
        XkbGetState(dpy, XkbUseCoreKbd, &s);
        return static_cast<unsigned>(s.locked_mods);
    };

    // Scroll Lock is not a modifier here; it is seen through the named indicator, whose atom is
    // created if absent.
    const Atom scrollAtom = XInternAtom(dpy, "Scroll Lock", False);
    auto scrollOn = [&] {
        int index = 0;
        Bool on = False;
        XkbGetNamedIndicator(dpy, scrollAtom, &index, &on, nullptr, nullptr);
        return on == True;
    };

    // Num Lock off, Caps Lock and Scroll Lock on: all three are put right.
    XkbLockModifiers(dpy, XkbUseCoreKbd, numMask | LockMask, LockMask);
    // Turns the indicator's state on without creating it. Together with the previous request, this
    // leaves Num off, Caps on and Scroll on.
    XkbSetNamedIndicator(dpy, scrollAtom, True, True, False, nullptr);
    // Waits until the server has handled the requests, so the checks below see the new state.
    XSync(dpy, False);
    ASSERT_EQ(locked() & (numMask | LockMask), static_cast<unsigned>(LockMask));
    ASSERT_TRUE(scrollOn());

    X11KeyboardLocks locks(server.display());
    ASSERT_TRUE(locks.connected());
    auto before = locks.read();
    ASSERT_TRUE(before.has_value());
    EXPECT_FALSE(before->numLock);
    EXPECT_TRUE(before->capsLock);
    EXPECT_TRUE(before->scrollLock);

    setLockKeys(locks);
    // Checked through the test's connection: both bits are masked, and only the Num bit may remain
    // set.
    EXPECT_EQ(locked() & (numMask | LockMask), numMask);
    EXPECT_FALSE(scrollOn());
    auto after = locks.read();
    ASSERT_TRUE(after.has_value());
    EXPECT_TRUE(after->numLock);
    EXPECT_FALSE(after->capsLock);
    EXPECT_FALSE(after->scrollLock);

    // Already as wanted: a second call changes nothing.
    setLockKeys(locks);
    EXPECT_EQ(locked() & (numMask | LockMask), numMask);
    // Closed before the server's destructor terminates Xvfb.
    XCloseDisplay(dpy);
}

}  // namespace
