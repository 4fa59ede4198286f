#pragma once
// The three timers of the transfer engine. The desktop application implements it with QTimer,
// the command line with a poll loop, the tests with a virtual clock.
// Arming a timer always restarts its full interval from that moment; a timer that fires stays
// armed (periodic) until stopped or re-armed, as a message timer does.

#include <chrono>

namespace rvnp4 {

enum class LinkTimer { Transmit, Receive, TimeOut };

class TimerService {
public:
    virtual ~TimerService() = default;
    // Intervals are whole milliseconds but for the engine's short quiet look; a timer that counts
    // in milliseconds rounds that up.
    virtual void arm(LinkTimer timer, std::chrono::microseconds interval) = 0;
    virtual void stop(LinkTimer timer) = 0;
};

}  // namespace rvnp4
