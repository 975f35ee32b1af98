// The program's clock: the time read by the code and the periodic ticks that
// drive its timers. The real clock uses the event loop's timers; the manual
// clock lets tests move time forward by any amount at once.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

namespace cad::shell {

// A periodic tick source created by a clock. The callback runs on the UI thread.
class Ticker {
public:
    virtual ~Ticker() = default;
    // Starts ticking every intervalMs from now (restarts the phase when running).
    virtual void start(int intervalMs) = 0;
    virtual void stop() = 0;
    virtual bool active() const = 0;
};

class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds on a monotonic scale (origin unspecified).
    virtual int64_t nowMs() const = 0;
    // Seconds since local midnight, with the clock's resolution (for reseeding).
    virtual double secondsSinceMidnight() const = 0;
    virtual std::unique_ptr<Ticker> createTicker(std::function<void()> onTick) = 0;
};

// The real clock: QElapsedTimer for the time, QTimer for the ticks.
class RealClock : public Clock {
public:
    RealClock();
    int64_t nowMs() const override;
    double secondsSinceMidnight() const override;
    std::unique_ptr<Ticker> createTicker(std::function<void()> onTick) override;
private:
    int64_t originMs_;
};

// A clock that moves only when told. advance() fires every tick that falls due,
// in time order (ties in creation order), one after the other.
class ManualClock : public Clock {
public:
    explicit ManualClock(int64_t startMs = 0, double startSecondsSinceMidnight = 36000.0);
    ~ManualClock() override;
    int64_t nowMs() const override { return now_; }
    double secondsSinceMidnight() const override;
    std::unique_ptr<Ticker> createTicker(std::function<void()> onTick) override;

    void advance(int64_t ms);
    // Number of tickers currently running.
    int activeTickers() const;

private:
    friend class ManualTicker;
    struct Entry {
        std::function<void()> onTick;
        int interval = 0;
        int64_t due = 0;
        bool active = false;
        bool firing = false;  // its handler runs: a real timer never ticks inside it
    };
    int64_t now_;
    double midnightBase_;
    uint64_t nextId_ = 1;
    std::map<uint64_t, Entry> entries_;
    std::shared_ptr<bool> alive_;
};

// The clock the whole program uses; a RealClock until one is installed.
Clock& clock();
void setClock(std::shared_ptr<Clock> c);

} // namespace cad::shell
