#include "cli/PollLoop.h"

#include <cerrno>
#include <ctime>
#include <optional>

namespace rvnp4::cli {

void PollLoop::arm(LinkTimer timer, std::chrono::milliseconds interval)
{
    TimerSlot& s = slot(timer);
    s.armed = true;
    s.interval = interval;
    s.due = Clock::now() + interval;
    s.order = m_nextOrder++;
}

void PollLoop::stop(LinkTimer timer) { slot(timer).armed = false; }

void PollLoop::wait(std::chrono::milliseconds duration) { static_cast<void>(sleepUntil(Clock::now() + duration)); }

bool PollLoop::sleepUntil(Clock::time_point until) const
{
    for (;;) {
        if (interrupted()) return false;
        const auto left = until - Clock::now();
        if (left <= Clock::duration::zero()) return true;
        const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left);
        timespec request{};
        request.tv_sec = static_cast<std::time_t>(ns.count() / 1'000'000'000);
        request.tv_nsec = static_cast<long>(ns.count() % 1'000'000'000);
        // A signal ends the sleep early (EINTR); the loop then looks at the interrupt flag.
        if (::nanosleep(&request, nullptr) != 0 && errno != EINTR) return true;
    }
}

PollLoop::RunResult PollLoop::run(const std::function<bool()>& done)
{
    for (;;) {
        if (done()) return RunResult::Done;
        if (interrupted()) return RunResult::Interrupted;

        std::optional<LinkTimer> next;
        for (const LinkTimer t : {LinkTimer::Transmit, LinkTimer::Receive, LinkTimer::TimeOut}) {
            const TimerSlot& s = slot(t);
            if (!s.armed) continue;
            if (!next) {
                next = t;
                continue;
            }
            const TimerSlot& best = slot(*next);
            if (s.due < best.due || (s.due == best.due && s.order < best.order)) next = t;
        }
        if (!next) return RunResult::Idle;

        if (!sleepUntil(slot(*next).due)) return RunResult::Interrupted;
        TimerSlot& s = slot(*next);
        // Periodic, as a message timer: the next firing counts from this one.
        s.due = Clock::now() + s.interval;
        s.order = m_nextOrder++;
        if (m_handler) m_handler(*next);
    }
}

}  // namespace rvnp4::cli
