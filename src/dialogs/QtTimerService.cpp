/*
 * Wraps the engine's three timers as QTimers held in a fixed array indexed by the LinkTimer value.
 * Each timeout is passed, tagged with its own timer, to the handler given to setHandler. arm
 * always restarts a timer from the beginning with the interval rounded up to whole milliseconds.
 */
#include "dialogs/QtTimerService.h"

namespace rvnp4::ui {

QtTimerService::QtTimerService(QObject* parent) : QObject(parent)
{
    constexpr std::array<LinkTimer, 3> kTimers{LinkTimer::Transmit, LinkTimer::Receive, LinkTimer::TimeOut};
    constexpr std::array<const char*, 3> kNames{"Timer_Tx", "Timer_Rx", "Timer_TimeOut"};
    for (std::size_t i = 0; i < kTimers.size(); ++i) {
        QTimer& t = m_timers[i];
        t.setObjectName(kNames[i]);
        t.setTimerType(Qt::PreciseTimer);
        const LinkTimer which = kTimers[i];
        connect(&t, &QTimer::timeout, this, [this, which] {
            // A timeout that fires before any handler is set is dropped.
            if (m_handler) m_handler(which);
        });
    }
}

int QtTimerService::RoundUpMs(std::chrono::microseconds interval)
{
    // Negative intervals count as zero. 1500 us gives (1500 + 999) / 1000 = 2 ms, 1000 us stays 1
    // ms and 1 us becomes 1 ms, so the wait is never shorter than asked.
    const auto us = std::max<std::chrono::microseconds::rep>(interval.count(), 0);
    return static_cast<int>((us + 999) / 1000);
}

void QtTimerService::arm(LinkTimer which, std::chrono::microseconds interval)
{
    QTimer& t = timer(which);
    t.stop();
    t.start(RoundUpMs(interval));
}

void QtTimerService::stop(LinkTimer which) { timer(which).stop(); }

void QtTimerService::stopAll()
{
    for (QTimer& t : m_timers) t.stop();
}

bool QtTimerService::anyActive() const
{
    return std::any_of(m_timers.begin(), m_timers.end(), [](const QTimer& t) { return t.isActive(); });
}

}  // namespace rvnp4::ui
