#pragma once
// The transfer engine's three timers as precise QTimers on the user-interface thread. A timer
// that fires stays armed (QTimer repeats) until the engine stops or re-arms it; the engine's
// sub-millisecond quiet look is rounded up to whole milliseconds.

#include "link/TimerService.h"

#include <QObject>
#include <QTimer>

#include <array>
#include <functional>

namespace rvnp4::ui {

class QtTimerService final : public QObject, public TimerService {
    Q_OBJECT
public:
    explicit QtTimerService(QObject* parent = nullptr);

    // Receives each timer that fires (the engine's onTimer).
    void setHandler(std::function<void(LinkTimer)> handler) { m_handler = std::move(handler); }

    void arm(LinkTimer timer, std::chrono::microseconds interval) override;
    void stop(LinkTimer timer) override;
    void stopAll();
    bool anyActive() const;

    // Whole milliseconds for an interval, rounded up.
    static int RoundUpMs(std::chrono::microseconds interval);

private:
    QTimer& timer(LinkTimer which) { return m_timers[static_cast<std::size_t>(which)]; }

    // Timer_Tx, Timer_Rx, Timer_TimeOut.
    std::array<QTimer, 3> m_timers;
    std::function<void(LinkTimer)> m_handler;
};

}  // namespace rvnp4::ui
