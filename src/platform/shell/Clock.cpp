/*
 * Provides the program-wide clock behind clock(). RealClock reads one shared QElapsedTimer and
 * ticks through QTimer; ManualClock keeps its own time and a table of tick entries, and moves only
 * on advance(). Each ManualTicker is a handle to one entry, keyed by id, reached through a raw
 * pointer to its clock. It checks a weak_ptr to the clock's alive_ flag first, so a ticker that
 * outlives its clock does nothing. setClock replaces the shared_ptr held by currentClock, and an
 * empty pointer installs a fresh RealClock.
 */
#include "shell/Clock.h"

#include <QElapsedTimer>
#include <QTime>
#include <QTimer>
#include <cmath>
#include <limits>

namespace cad::shell {

namespace {

int64_t monotonicMs()
{
    // One timer, started on first use, serves every RealClock, so each clock's origin is an offset
    // on the same scale.
    static QElapsedTimer timer = [] { QElapsedTimer t; t.start(); return t; }();
    return timer.elapsed();
}

class QtTicker : public Ticker {
public:
    explicit QtTicker(std::function<void()> onTick)
    {
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, [cb = std::move(onTick)] { cb(); });
    }
    void start(int intervalMs) override { timer_.start(intervalMs); }
    void stop() override { timer_.stop(); }
    bool active() const override { return timer_.isActive(); }
private:
    QTimer timer_;
};

std::shared_ptr<Clock>& currentClock()
{
    static std::shared_ptr<Clock> c = std::make_shared<RealClock>();
    return c;
}

} // namespace

// nowMs counts from construction, so a newly installed RealClock starts near 0.
RealClock::RealClock() : originMs_(monotonicMs()) {}

int64_t RealClock::nowMs() const { return monotonicMs() - originMs_; }

double RealClock::secondsSinceMidnight() const
{
    return QTime::currentTime().msecsSinceStartOfDay() / 1000.0;
}

std::unique_ptr<Ticker> RealClock::createTicker(std::function<void()> onTick)
{
    return std::make_unique<QtTicker>(std::move(onTick));
}

class ManualTicker : public Ticker {
public:
    ManualTicker(ManualClock* clock, uint64_t id) : clock_(clock), id_(id), alive_(clock->alive_) {}
    ~ManualTicker() override
    {
        // Erases only while the clock lives: once the clock is gone its map is gone too, and
        // clock_ points to nothing.
        if (auto a = alive_.lock())
            clock_->entries_.erase(id_);
    }
    void start(int intervalMs) override
    {
        if (alive_.expired()) return;
        auto& e = clock_->entries_[id_];
        // A zero or negative interval stops the ticker. With interval 0, advance would find the
        // entry due again after every firing and never finish.
        if (intervalMs <= 0) { e.active = false; return; }
        e.interval = intervalMs;
        // The due time counts from the current manual time: start(100) at now 250 first fires at
        // 350, and a restart resets the phase.
        e.due = clock_->now_ + intervalMs;
        e.active = true;
    }
    void stop() override
    {
        if (alive_.expired()) return;
        clock_->entries_[id_].active = false;
    }
    bool active() const override
    {
        if (alive_.expired()) return false;
        auto it = clock_->entries_.find(id_);
        return it != clock_->entries_.end() && it->second.active;
    }
private:
    ManualClock* clock_;
    uint64_t id_;
    std::weak_ptr<bool> alive_;
};

// midnightBase_ is the time of day at manual time 0. With the defaults 0 and 36000 it is 36000,
// and after advance(1500) the clock reads 36001.5.
ManualClock::ManualClock(int64_t startMs, double startSecondsSinceMidnight)
    : now_(startMs), midnightBase_(startSecondsSinceMidnight - startMs / 1000.0),
      alive_(std::make_shared<bool>(true))
{
}

ManualClock::~ManualClock() = default;

double ManualClock::secondsSinceMidnight() const
{
    return std::fmod(midnightBase_ + now_ / 1000.0, 86400.0);
}

std::unique_ptr<Ticker> ManualClock::createTicker(std::function<void()> onTick)
{
    uint64_t id = nextId_++;
    entries_[id].onTick = std::move(onTick);
    return std::make_unique<ManualTicker>(this, id);
}

void ManualClock::advance(int64_t ms)
{
    // Negative amounts count as zero, so time never goes back.
    const int64_t target = now_ + (ms > 0 ? ms : 0);
    for (;;) {
        // Earliest due tick; std::map order gives creation order among equals.
        uint64_t bestId = 0;
        int64_t bestDue = std::numeric_limits<int64_t>::max();
        for (const auto& [id, e] : entries_) {
            // firing leaves out a ticker whose own handler is running, so advancing from inside
            // that handler cannot reenter it. The strict < keeps the lowest id among equal due
            // times.
            if (e.active && !e.firing && e.due <= target && e.due < bestDue) {
                bestDue = e.due;
                bestId = id;
            }
        }
        // Ids start at 1, so 0 means nothing is due up to the target.
        if (bestId == 0) break;
        // An advance made from inside a handler may already have moved now_ past this due time;
        // max keeps the time from going back.
        now_ = std::max(now_, bestDue);
        Entry& e = entries_[bestId];
        // Each firing moves the due time by one interval. advance(1000) on a 300 ms ticker started
        // at 0 fires at 300, 600 and 900 and leaves it due at 1200.
        e.due += e.interval;
        auto cb = e.onTick;  // the handler may destroy or restart its ticker
        e.firing = true;
        // Done clears firing even if the handler throws. It looks the id up again because the
        // handler may have erased the entry by destroying its ticker, and the reference e would
        // not survive that.
        struct Done {
            std::map<uint64_t, Entry>& entries;
            uint64_t id;
            ~Done()
            {
                if (auto it = entries.find(id); it != entries.end())
                    it->second.firing = false;
            }
        } done{entries_, bestId};
        if (cb) cb();
    }
    // Time ends at the target even when no tick was due.
    now_ = std::max(now_, target);
}

int ManualClock::activeTickers() const
{
    int n = 0;
    for (const auto& [id, e] : entries_)
        if (e.active) ++n;
    return n;
}

Clock& clock() { return *currentClock(); }

void setClock(std::shared_ptr<Clock> c)
{
    currentClock() = c ? std::move(c) : std::make_shared<RealClock>();
}

} // namespace cad::shell
