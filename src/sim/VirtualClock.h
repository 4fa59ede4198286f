#pragma once
// Virtual time for whole-transfer tests and benchmarks. The clock owns the engine's three timers
// and a queue of line events (bytes arriving, a radio seeing a request); nothing moves until the
// test drives it. The run loop advances time straight to the next due item: a line event runs
// its own callback, a due engine timer is handed to the timer handler (which calls the engine).
// A transfer of minutes therefore runs in milliseconds and every time-out is exact.
//
// Ordering is deterministic: items due at the same time run in the order they were armed or
// scheduled; a periodic timer that fires counts as re-armed at that moment.

#include "link/TimerService.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <utility>

namespace rvnp4 {

// Microseconds since the clock was created.
using VirtualTime = std::chrono::microseconds;

class VirtualClock final : public TimerService {
public:
    using TimerHandler = std::function<void(LinkTimer)>;
    using Event = std::function<void()>;

    VirtualClock() = default;
    VirtualClock(const VirtualClock&) = delete;
    VirtualClock& operator=(const VirtualClock&) = delete;

    VirtualTime now() const { return m_now; }

    // Receives every engine timer that fires in the run loop (usually: engine.onTimer).
    void setTimerHandler(TimerHandler handler) { m_handler = std::move(handler); }

    // TimerService. arm() restarts the full interval from now; a fired timer stays armed and
    // fires again every interval until stopped or re-armed.
    void arm(LinkTimer timer, std::chrono::microseconds interval) override;
    void stop(LinkTimer timer) override;

    bool isArmed(LinkTimer timer) const { return slot(timer).armed; }
    // When an armed timer fires next (may lie in the past after a wait).
    std::optional<VirtualTime> dueTime(LinkTimer timer) const;
    std::chrono::microseconds interval(LinkTimer timer) const { return slot(timer).interval; }
    // How often the timer has fired since the clock was created.
    std::uint64_t firedCount(LinkTimer timer) const { return slot(timer).fired; }

    // Line events. An event due at or before now runs at the next delivery, without moving time.
    void schedule(VirtualTime at, Event event);
    // Runs every event due at or before now, in order (also those that these events schedule).
    void deliverDueEvents();
    std::size_t pendingEvents() const { return m_events.size(); }

    // Runs events and timers in time order until `done` holds (checked before every item) or the
    // next item lies more than `maxDuration` ahead; then time stands at that limit. Returns
    // whether `done` held. A loop that spins without time moving is cut off and returns false.
    bool runUntil(const std::function<bool()>& done, std::chrono::microseconds maxDuration);
    // Runs everything due within `duration`; time ends at now + duration.
    void runFor(std::chrono::microseconds duration);

private:
    struct TimerSlot {
        bool armed = false;
        VirtualTime due{0};
        std::chrono::microseconds interval{0};
        std::uint64_t order = 0;
        std::uint64_t fired = 0;
    };
    // Events keyed by (time, order): a map keeps them sorted and FIFO for equal times.
    using EventKey = std::pair<VirtualTime, std::uint64_t>;

    TimerSlot& slot(LinkTimer timer) { return m_timers[static_cast<std::size_t>(timer)]; }
    const TimerSlot& slot(LinkTimer timer) const { return m_timers[static_cast<std::size_t>(timer)]; }
    VirtualTime deadlineAfter(std::chrono::microseconds duration) const;
    void deliverEventsUntil(VirtualTime limit);
    void fire(LinkTimer timer);

    std::array<TimerSlot, 3> m_timers{};
    std::map<EventKey, Event> m_events;
    VirtualTime m_now{0};
    std::uint64_t m_nextOrder = 0;
    TimerHandler m_handler;
};

}  // namespace rvnp4
