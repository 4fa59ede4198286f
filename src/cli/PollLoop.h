#pragma once
// The command line's clock for the transfer engine: the engine's three timers in real monotonic
// time, fired in time order from a loop that sleeps until the next one is due. While it sleeps it
// watches the serial port's descriptor, when there is one, and reports arriving bytes at once, so
// that an answer is taken when its last byte lands rather than at the engine's next receive poll.
// A signal (Ctrl-C) cuts a sleep short and ends the loop when the interrupt flag is set.

#include "link/TimerService.h"

#include <array>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <functional>

namespace rvnp4::cli {

class PollLoop final : public TimerService {
public:
    using Clock = std::chrono::steady_clock;
    using TimerHandler = std::function<void(LinkTimer)>;

    enum class RunResult {
        Done,         // the condition holds
        Idle,         // no timer is armed and the condition does not hold
        Interrupted,  // the interrupt flag was set
    };

    PollLoop() = default;
    PollLoop(const PollLoop&) = delete;
    PollLoop& operator=(const PollLoop&) = delete;

    // Receives every timer that falls due (usually: engine.onTimer).
    void setTimerHandler(TimerHandler handler) { m_handler = std::move(handler); }
    // A flag that a signal handler sets; the loop stops as soon as it sees it.
    void setInterruptFlag(const volatile std::sig_atomic_t* flag) { m_interrupt = flag; }
    // The descriptor to watch (asked before every sleep, since the port may change; -1: none) and
    // what to call when it is readable (usually: engine.onReadable). A handler that returns false
    // took no input; the descriptor is then left unwatched until the next timer fires, so that
    // bytes nobody reads do not keep the loop awake.
    void watchReadable(std::function<int()> descriptor, std::function<bool()> onReadable)
    {
        m_descriptor = std::move(descriptor);
        m_onReadable = std::move(onReadable);
    }

    // TimerService. A fired timer stays armed and fires again one interval later.
    void arm(LinkTimer timer, std::chrono::microseconds interval) override;
    void stop(LinkTimer timer) override;

    // Fires the due timers in time order (timers due together in the order they were armed),
    // sleeping in between, until `done` holds; `done` is checked before every timer.
    RunResult run(const std::function<bool()>& done);

private:
    struct TimerSlot {
        bool armed = false;
        Clock::time_point due{};
        std::chrono::microseconds interval{0};
        std::uint64_t order = 0;
    };

    TimerSlot& slot(LinkTimer timer) { return m_timers[static_cast<std::size_t>(timer)]; }
    const TimerSlot& slot(LinkTimer timer) const { return m_timers[static_cast<std::size_t>(timer)]; }
    bool interrupted() const { return m_interrupt != nullptr && *m_interrupt != 0; }
    enum class Wake { Due, Readable, Unwatchable, Interrupted };
    // Sleeps until `until`, a signal, or (when watched) bytes on the descriptor.
    Wake sleepUntil(Clock::time_point until, int descriptor) const;

    std::array<TimerSlot, 3> m_timers{};
    std::uint64_t m_nextOrder = 0;
    TimerHandler m_handler;
    const volatile std::sig_atomic_t* m_interrupt = nullptr;
    std::function<int()> m_descriptor;
    std::function<bool()> m_onReadable;
    bool m_watchSuspended = false;  // the last readable call took no input
};

}  // namespace rvnp4::cli
