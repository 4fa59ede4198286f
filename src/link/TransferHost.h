#pragma once
// What the transfer engine tells the world. The host is whoever shows the transfer: the
// programming dialog of the desktop application, the command line, a test. The observer is an
// optional second listener for tracing the link (the command line's --trace); the engine works
// without one.

#include "link/TransferKind.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace rvnp4 {

// The link state machine: what the engine last asked the radio for.
enum class LinkState : std::uint8_t {
    Handshake = 0,     // "PROGRAM" (or the status request "YR")
    Identify = 1,      // old layout: 0x02
    Confirm = 2,       // old layout: 0x06
    PasswordArea = 3,  // the two blocks at 0x41D0 and 0x41E0
    Data = 4,          // the plan's block requests
    BlockAck = 5,      // old layout: the acknowledge after each block read
};

// How a transfer ended: the outcome, for "Communication False" its cause, and the link state the
// transfer had reached (Handshake: the radio never answered as a radio does).
struct TransferEnd {
    TransferOutcome outcome = TransferOutcome::Closed;
    FailureCause cause = FailureCause::None;
    LinkState stage = LinkState::Handshake;
};

// The host may call the engine back from inside any notification (a dialog that processes
// events while it shows the bar or the end message): close() ends a running transfer silently and
// does nothing once it has ended; start() is ignored until the end has been fully reported.
class TransferHost {
public:
    virtual ~TransferHost() = default;

    // The bar, 0..100, each time it changes.
    virtual void onProgress(int percent) = 0;
    // Exactly once per started transfer, after the port has been closed and every timer stopped.
    // A success is announced before its finishing work runs (the dialog shows "SUCCESS" first);
    // Closed means the user closed the dialog and wants no message.
    virtual void onEnded(const TransferEnd& end) = 0;
    // After a success only: the plan's finishing work has updated AppState (the configuration,
    // the adjustment data, the dealer data, the serial number), so windows can refresh.
    virtual void onFinished() = 0;
};

// Tracing hooks, all optional; none of them may call back into the engine.
class TransferObserver {
public:
    virtual ~TransferObserver() = default;

    virtual void portOpened(unsigned /*port*/, std::string_view /*device*/) {}
    virtual void portClosed() {}
    virtual void linkStateChanged(LinkState /*from*/, LinkState /*to*/) {}
    virtual void bytesSent(std::span<const std::uint8_t> /*bytes*/) {}
    virtual void bytesReceived(std::span<const std::uint8_t> /*bytes*/) {}
    virtual void timedOut() {}
    // Anything else worth a trace line: an answer rejected, input discarded, a port given up.
    virtual void note(std::string_view /*what*/) {}
};

}  // namespace rvnp4
