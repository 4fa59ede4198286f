#include "sim/VirtualClock.h"

#include <algorithm>

namespace rvnp4 {
namespace {

constexpr std::array kAllTimers{LinkTimer::Transmit, LinkTimer::Receive, LinkTimer::TimeOut};

// A run loop that handles this many items without time moving is stuck (a zero interval, or a
// handler that re-arms itself at once); it is cut off rather than hanging the test.
constexpr std::uint64_t kMaxItemsAtOneTime = 100'000;

}  // namespace

void VirtualClock::arm(LinkTimer timer, std::chrono::microseconds interval)
{
    auto& s = slot(timer);
    s.armed = true;
    s.interval = std::max(interval, std::chrono::microseconds{0});
    s.due = m_now + s.interval;
    s.order = m_nextOrder++;
}

void VirtualClock::stop(LinkTimer timer) { slot(timer).armed = false; }

std::optional<VirtualTime> VirtualClock::dueTime(LinkTimer timer) const
{
    const auto& s = slot(timer);
    if (!s.armed) return std::nullopt;
    return s.due;
}

void VirtualClock::schedule(VirtualTime at, Event event)
{
    if (!event) return;
    m_events.emplace(EventKey{at, m_nextOrder++}, std::move(event));
}

void VirtualClock::deliverDueEvents() { deliverEventsUntil(m_now); }

void VirtualClock::deliverEventsUntil(VirtualTime limit)
{
    while (!m_events.empty() && m_events.begin()->first.first <= limit) {
        auto node = m_events.extract(m_events.begin());
        m_now = std::max(m_now, node.key().first);
        node.mapped()();
    }
}

VirtualTime VirtualClock::deadlineAfter(std::chrono::microseconds duration) const
{
    constexpr auto kMax = VirtualTime::max();
    if (duration.count() <= 0) return m_now;
    if (duration > kMax - m_now) return kMax;
    return m_now + duration;
}

void VirtualClock::fire(LinkTimer timer)
{
    auto& s = slot(timer);
    ++s.fired;
    // Periodic: the next tick follows one interval after this one; a timer that was held up by
    // a blocking wait does not catch up with a burst of ticks.
    s.due += s.interval;
    if (s.due <= m_now && s.interval.count() > 0) s.due = m_now + s.interval;
    s.order = m_nextOrder++;
    if (m_handler) m_handler(timer);
}

bool VirtualClock::runUntil(const std::function<bool()>& done, std::chrono::microseconds maxDuration)
{
    const VirtualTime deadline = deadlineAfter(maxDuration);
    std::uint64_t itemsAtThisTime = 0;
    VirtualTime lastTime = m_now;

    while (true) {
        if (done && done()) return true;

        // The next item: the earliest event or armed timer; equal times by arming order. A timer
        // that fell due during a wait counts as due now.
        std::optional<EventKey> next;
        std::optional<LinkTimer> nextTimer;
        if (!m_events.empty()) next = m_events.begin()->first;
        for (const LinkTimer t : kAllTimers) {
            const auto& s = slot(t);
            if (!s.armed) continue;
            const EventKey key{std::max(s.due, m_now), s.order};
            if (!next || key < *next) {
                next = key;
                nextTimer = t;
            }
        }
        if (!next || next->first > deadline) {
            m_now = std::max(m_now, deadline);
            return done && done();
        }

        m_now = std::max(m_now, next->first);
        if (m_now != lastTime) {
            lastTime = m_now;
            itemsAtThisTime = 0;
        } else if (++itemsAtThisTime > kMaxItemsAtOneTime) {
            return false;
        }

        if (nextTimer) {
            fire(*nextTimer);
        } else {
            auto node = m_events.extract(m_events.begin());
            node.mapped()();
        }
    }
}

void VirtualClock::runFor(std::chrono::microseconds duration) { runUntil({}, duration); }

}  // namespace rvnp4
