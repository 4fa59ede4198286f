#include "cli/PollLoop.h"

#include <cerrno>
#include <poll.h>
#include <ctime>
#include <optional>

namespace rvnp4::cli {

void PollLoop::arm(LinkTimer timer, std::chrono::microseconds interval)
{
    TimerSlot& s = slot(timer);
    s.armed = true;
    s.interval = interval;
    s.due = Clock::now() + interval;
    s.order = m_nextOrder++;
}

void PollLoop::stop(LinkTimer timer) { slot(timer).armed = false; }

PollLoop::Wake PollLoop::sleepUntil(Clock::time_point until, int descriptor) const
{
    for (;;) {
        if (interrupted()) return Wake::Interrupted;
        const auto left = until - Clock::now();
        if (left <= Clock::duration::zero()) return Wake::Due;
        const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left);
        timespec timeout{};
        timeout.tv_sec = static_cast<std::time_t>(ns.count() / 1'000'000'000);
        timeout.tv_nsec = static_cast<long>(ns.count() % 1'000'000'000);
        // ppoll keeps the sub-millisecond precision of the timers. A signal ends the sleep early
        // (EINTR); the loop then looks at the interrupt flag.
        pollfd watched{descriptor, POLLIN, 0};
        const int ready = ::ppoll(&watched, descriptor >= 0 ? 1 : 0, &timeout, nullptr);
        if (ready > 0) {
            if (watched.revents & POLLIN) return Wake::Readable;
            // A hang-up or error on the port: the engine finds it at its next receive poll.
            return Wake::Unwatchable;
        }
        if (ready < 0 && errno != EINTR) return Wake::Unwatchable;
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

        const int descriptor = m_descriptor && m_onReadable && !m_watchSuspended ? m_descriptor() : -1;
        const Wake wake = sleepUntil(slot(*next).due, descriptor);
        if (wake == Wake::Interrupted) return RunResult::Interrupted;
        if (wake == Wake::Readable || wake == Wake::Unwatchable) {
            m_watchSuspended = wake == Wake::Unwatchable || !m_onReadable();
            continue;
        }
        m_watchSuspended = false;
        TimerSlot& s = slot(*next);
        // Periodic, as a message timer: the next firing counts from this one.
        s.due = Clock::now() + s.interval;
        s.order = m_nextOrder++;
        if (m_handler) m_handler(*next);
    }
}

}  // namespace rvnp4::cli
