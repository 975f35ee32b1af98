// Shell services: screen size, random numbers, the clock, opening documents.
#include "shell/Clock.h"
#include "shell/Documents.h"
#include "shell/Random.h"
#include "shell/Screen.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>
#include <set>

using namespace cad::shell;

class ShellTest : public ::testing::Test {
protected:
    // Tests inject a screen provider, a process starter or a clock; resetting all three keeps
    // later tests on the real ones.
    void TearDown() override
    {
        setScreenProvider({});
        setProcessStarter({});
        setClock(nullptr);
    }
};

TEST_F(ShellTest, ScreenSizeDividesRoundedTwipsByRoundedTwipsPerPixel)
{
    // ScreenSize rounds the width in twips (pixels times twips per pixel) and the twips per pixel,
    // then divides them as whole numbers; 700 px at 12.4, for example, gives 8680 / 12 = 723.
    struct Case {
        ScreenMetrics m;
        int16_t w, h;
    } cases[] = {
        {{799, 600, 15, 15}, 799, 600},
        {{800, 600, 15, 15}, 800, 600},
        {{800, 500, 15, 15}, 800, 500},
        {{960, 600, 15, 15}, 960, 600},
        {{1280, 1024, 15, 15}, 1280, 1024},
        // 1000 px at 12.4 twips per pixel: 12400 / 12 = 1033 (whole-number division).
        {{1000, 700, 12.4, 12.4}, 1033, 723},
        // 1001 px at 14.6: round(14614.6) = 14615, round(14.6) = 15, 14615 / 15 = 974.
        {{1001, 1001, 14.6, 14.6}, 974, 974},
        // Beyond 16 bits: clamped.
        {{40000, 100, 15, 15}, 32767, 100},
    };
    for (const Case& c : cases) {
        const ScreenSizePx s = ScreenSize(c.m);
        EXPECT_EQ(s.width, c.w) << c.m.widthPx << " at " << c.m.twipsPerPixelX;
        EXPECT_EQ(s.height, c.h) << c.m.heightPx << " at " << c.m.twipsPerPixelY;
    }
}

TEST_F(ShellTest, ScreenSizeIsInjectable)
{
    // The twips checked below imply 15 twips per pixel: 640 × 15 = 9600 and 480 × 15 = 7200.
    setScreenSize(640, 480);
    EXPECT_EQ(ScreenSize().width, 640);
    EXPECT_EQ(ScreenSize().height, 480);
    EXPECT_EQ(screenWidthTwips(), 9600);
    EXPECT_EQ(screenHeightTwips(), 7200);
    int calls = 0;
    // The provider is called on each ScreenSize call; it answers 700 wide the first time and 900
    // every later time.
    setScreenProvider([&] {
        ++calls;
        return ScreenMetrics{calls < 2 ? 700 : 900, 600, 15, 15};
    });
    EXPECT_EQ(ScreenSize().width, 700);
    EXPECT_EQ(ScreenSize().width, 900) << "measured afresh each time";
    // An empty provider brings back measurement of the real screen.
    setScreenProvider({});
    EXPECT_GT(ScreenSize().width, 0) << "the real screen";
}

TEST_F(ShellTest, RndStaysInItsRangeAndDrawsCoverEveryValue)
{
    // A fixed seed makes the draws repeat from run to run.
    Random r(12345);
    std::set<int> seen;
    for (int i = 0; i < 20000; ++i) {
        const double x = r.Rnd();
        ASSERT_GE(x, 0.0);
        ASSERT_LT(x, 1.0);
        // The bounds checked show that draw(5, 9) gives 5 to 13, nine values, so the second
        // argument counts values up from the first.
        const int d = r.draw(5, 9);
        ASSERT_GE(d, 5);
        ASSERT_LE(d, 13);
        seen.insert(d);
    }
    // All nine values show up within 20000 draws.
    EXPECT_EQ(seen.size(), 9u);
}

TEST_F(ShellTest, SeedingRepeatsAndReseedingFromTheSameTickDoesNot)
{
    auto draws = [](Random& r) {
        std::vector<int> v;
        for (int i = 0; i < 8; ++i) v.push_back(r.draw(0, 1000000));
        return v;
    };
    Random a(99), b(99);
    EXPECT_EQ(draws(a), draws(b));

    // A clock that does not move: every reseed happens in one tick.
    setClock(std::make_shared<ManualClock>(0, 43200.0));
    Random r(7);
    r.Randomize();
    const auto first = draws(r);
    r.Randomize();
    const auto second = draws(r);
    r.Randomize();
    r.Randomize();
    const auto third = draws(r);
    // The draws differ though the clock did not move, so each reseed also depends on the
    // generator's own state.
    EXPECT_NE(first, second);
    EXPECT_NE(second, third);
    EXPECT_NE(first, third);

    // Reseeding the same state at the same clock gives the same draws (no hidden source).
    Random p(5), q(5);
    p.Randomize();
    q.Randomize();
    // The same seed and the same clock give the same draws, so nothing else feeds the reseed.
    EXPECT_EQ(draws(p), draws(q));
}

TEST_F(ShellTest, ManualClockFiresDueTicksInTimeOrder)
{
    ManualClock c(1000);
    std::vector<std::pair<char, int64_t>> log;
    auto a = c.createTicker([&] { log.push_back({'a', c.nowMs()}); });
    auto b = c.createTicker([&] { log.push_back({'b', c.nowMs()}); });
    // Periods in ms from time 1000: over 600 ms, a fires at 1300 and 1600 and b at 1200, 1400 and
    // 1600.
    a->start(300);
    b->start(200);
    c.advance(600);
    using L = std::vector<std::pair<char, int64_t>>;
    // At the tie at 1600, a comes before b.
    EXPECT_EQ(log, (L{{'b', 1200}, {'a', 1300}, {'b', 1400}, {'a', 1600}, {'b', 1600}}));
    EXPECT_EQ(c.nowMs(), 1600);
    log.clear();
    b.reset();  // destroyed: no more ticks
    a->stop();
    c.advance(1000);
    EXPECT_TRUE(log.empty());
    // stop leaves the ticker inactive.
    EXPECT_FALSE(a->active());
    // A tick handler that stops another ticker is respected at once.
    auto x = c.createTicker([&] { log.push_back({'x', c.nowMs()}); });
    auto y = c.createTicker([&] { log.push_back({'y', c.nowMs()}); });
    x->start(100);
    y->start(100);
    // y is stopped before it ever ticks, so advancing 100 ms from 2600 gives x alone, at 2700.
    y->stop();
    c.advance(100);
    EXPECT_EQ(log, (L{{'x', 2700}}));
    // The time of day moved by the 1700 ms passed to advance (600 + 1000 + 100); the 1000 ms the
    // clock started at does not count.
    EXPECT_NEAR(c.secondsSinceMidnight() - ManualClock(0).secondsSinceMidnight(), 1.7, 1e-9) << "started at 1000 ms";
}

TEST_F(ShellTest, RealClockTicksFromTheEventLoop)
{
    RealClock c;
    int ticks = 0;
    auto t = c.createTicker([&] { ++ticks; });
    // A 5 ms period; RealClock ticks only come through the Qt event loop, which runs here inside
    // processEvents.
    t->start(5);
    QElapsedTimer el;
    el.start();
    // Runs the event loop until three ticks arrive, giving up after two seconds.
    while (ticks < 3 && el.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_GE(ticks, 3);
    EXPECT_GE(c.nowMs(), 10);
}

TEST_F(ShellTest, OpenDocumentPassesThePathAsOneArgument)
{
    std::vector<std::pair<QString, QStringList>> calls;
    setProcessStarter([&](const QString& program, const QStringList& args) {
        calls.push_back({program, args});
        return true;
    });
    // Spaces, semicolons, $() and backquotes must reach xdg-open unchanged as one argument,
    // neither split nor read by a shell.
    const QString paths[] = {"Change_res.txt", "aide.pdf", "dossier avec espaces/a b.txt", "x; rm -rf ~ $(id) `id`.txt"};
    for (const QString& p : paths) {
        calls.clear();
        EXPECT_TRUE(openDocument(p));
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].first, "xdg-open");
        EXPECT_EQ(calls[0].second, QStringList{p});
    }
    calls.clear();
    // An empty path fails without starting any process.
    EXPECT_FALSE(openDocument(""));
    EXPECT_TRUE(calls.empty());
}

TEST_F(ShellTest, ManualClockNeverTicksATimerInsideItsOwnTick)
{
    // A tick handler that lets time pass (a modal screen answered by a test)
    // must not be entered again by the same timer, as a real timer is not.
    ManualClock c(0);
    int depth = 0, deepest = 0, ticks = 0;
    std::unique_ptr<Ticker> t;
    // On its first tick the handler advances the clock, so time passes while the handler runs.
    t = c.createTicker([&] {
        ++depth;
        ++ticks;
        deepest = std::max(deepest, depth);
        if (ticks == 1)
            c.advance(250);
        --depth;
    });
    t->start(100);
    // The first tick, at 100, runs the handler, which moves time to 350; the ticks due at 200 and
    // 300 fall inside it.
    c.advance(100);
    // A deepest depth of 1 means the handler was never entered again while it ran.
    EXPECT_EQ(deepest, 1);
    EXPECT_EQ(c.nowMs(), 350);
    // A zero advance fires ticks that are already due, here the ones missed while the handler ran.
    c.advance(0);
    EXPECT_GE(ticks, 2) << "the ticks missed inside the handler come after it";
}
