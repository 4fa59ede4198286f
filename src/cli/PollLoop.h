#pragma once
// The command line's clock for the transfer engine: the engine's three timers in real monotonic
// time, fired in time order from a loop that sleeps until the next one is due. The engine itself
// polls the serial port from its receive timer, so the loop needs no file descriptors; a signal
// (Ctrl-C) cuts a sleep short and ends the loop when the interrupt flag is set.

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
    // A flag that a signal handler sets; the loop and wait() stop as soon as they see it.
    void setInterruptFlag(const volatile std::sig_atomic_t* flag) { m_interrupt = flag; }

    // TimerService. A fired timer stays armed and fires again one interval later.
    void arm(LinkTimer timer, std::chrono::milliseconds interval) override;
    void stop(LinkTimer timer) override;
    // Sleeps for the duration (shorter when interrupted); no timer fires meanwhile.
    void wait(std::chrono::milliseconds duration) override;

    // Fires the due timers in time order (timers due together in the order they were armed),
    // sleeping in between, until `done` holds; `done` is checked before every timer.
    RunResult run(const std::function<bool()>& done);

private:
    struct TimerSlot {
        bool armed = false;
        Clock::time_point due{};
        std::chrono::milliseconds interval{0};
        std::uint64_t order = 0;
    };

    TimerSlot& slot(LinkTimer timer) { return m_timers[static_cast<std::size_t>(timer)]; }
    const TimerSlot& slot(LinkTimer timer) const { return m_timers[static_cast<std::size_t>(timer)]; }
    bool interrupted() const { return m_interrupt != nullptr && *m_interrupt != 0; }
    // Sleeps until `until` or a signal; false when interrupted.
    bool sleepUntil(Clock::time_point until) const;

    std::array<TimerSlot, 3> m_timers{};
    std::uint64_t m_nextOrder = 0;
    TimerHandler m_handler;
    const volatile std::sig_atomic_t* m_interrupt = nullptr;
};

}  // namespace rvnp4::cli
