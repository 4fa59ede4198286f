#pragma once
// The three timers of the transfer engine and a short blocking wait. The desktop application
// implements it with QTimer, the command line with a poll loop, the tests with a virtual clock.
// Arming a timer always restarts its full interval from that moment; a timer that fires stays
// armed (periodic) until stopped or re-armed, as a message timer does.

#include <chrono>

namespace rvnp4 {

enum class LinkTimer { Transmit, Receive, TimeOut };

class TimerService {
public:
    virtual ~TimerService() = default;
    virtual void arm(LinkTimer timer, std::chrono::milliseconds interval) = 0;
    virtual void stop(LinkTimer timer) = 0;
    // Blocks the engine's thread for the given time (the settle before the handshake, the pause
    // after opening a searched port).
    virtual void wait(std::chrono::milliseconds duration) = 0;
};

}  // namespace rvnp4
