#pragma once
// How a radio command reaches the radio: the --port argument resolved to a port number, a device
// map and the automatic-search setting; a reason of its own when a fixed port cannot be opened;
// one transfer run by the engine on the real serial port, driven by a PollLoop, with a progress
// bar on a terminal and an optional serial trace (--trace).

#include "cli/CliCommon.h"

#include "link/AppState.h"
#include "link/PortDirectory.h"
#include "link/PortSettings.h"
#include "link/SerialPort.h"
#include "link/TransferHost.h"
#include "link/TransferKind.h"
#include "model/IniFile.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rvnp4::cli {


// Where a transfer looks for the radio.
struct PortChoice {
    PortDirectory directory;
    unsigned selectedPort = 1;
    bool AutoSeachPort = false;
    // The device a fixed port opens; empty with automatic search.
    std::string device;
    // How the message names the port: "port 3 (/dev/ttyUSB2)", "/dev/pts/7".
    std::string label;
};

// PORT: "1".."9" (mapped by the configuration's section "ports", else /dev/ttyUSB<n-1>), a
// device path (anything with a '/'; pinned as port 1, the other numbers lead nowhere) or "auto"
// (automatic search over ports 1..9). nullopt with `error` for anything else.
std::optional<PortChoice> ParsePortArg(std::string_view text, const IniFile& config, std::string& error);

// The configuration file _config.ini beside the executable; empty when it is absent. A file that
// exists but cannot be read is reported on standard error and treated as empty.
IniFile LoadCliConfig();

// Opens and closes a fixed port once. nullopt when it opens; otherwise the message that says
// why (missing device, permission with the Linux 'dialout' fix, busy, not a serial port).
std::optional<std::string> ProbePort(const PortChoice& port);
// That message for an open of `port` that failed with `error`; `detail` is the port's own text.
std::string PortOpenMessage(const PortChoice& port, PortOpenError error, const std::string& detail);

// The serial trace: every byte each way in hex with the milliseconds since the command started,
// the port openings, the link state changes, the time-outs and the engine's remarks. Without a
// stream it only remembers what a failure message needs.
class LinkTrace final : public TransferObserver {
public:
    // `byNumber`: the port was given as a number, so an opened port is named by its number and
    // device; otherwise by the device exactly as the user gave it.
    explicit LinkTrace(std::ostream* out, bool byNumber = true);

    void portOpened(unsigned port, std::string_view device) override;
    void portClosed() override;
    void linkStateChanged(LinkState from, LinkState to) override;
    void bytesSent(std::span<const std::uint8_t> bytes) override;
    void bytesReceived(std::span<const std::uint8_t> bytes) override;
    void timedOut() override;
    void note(std::string_view what) override;
    void line(std::string_view text);  // any other event worth a line (the start, the end)

    // The link state reached, and the port opened last (0: none) with its device.
    LinkState state() const { return m_state; }
    unsigned lastPort() const { return m_lastPort; }
    const std::string& lastDevice() const { return m_lastDevice; }

private:
    void bytesLine(std::string_view direction, std::span<const std::uint8_t> bytes);

    std::ostream* m_out;
    bool m_byNumber;
    std::chrono::steady_clock::time_point m_start;
    LinkState m_state = LinkState::Handshake;
    unsigned m_lastPort = 0;
    std::string m_lastDevice;
};

std::string_view LinkStateName(LinkState state);

// What a command needs to know about the transfer besides its outcome.
struct TransferReport {
    TransferOutcome outcome = TransferOutcome::CommunicationFalse;
    bool interrupted = false;
    bool oldDevice = false;
    bool unit125Hz = false;
    std::string portLabel;  // the port the transfer ran on: the one given, or the one the search found
    int channelsLeftOut = 0;  // old-layout write: used channels above 16 not written
    std::vector<int> channelsUnreadable;  // old-layout read: damaged records left out of use
};

struct TransferRequest {
    TransferKind kind = TransferKind::Config;
    bool read = true;
    std::span<const std::uint8_t> customerText;  // TransferKind::CustomerWrite only
    bool passwordGiven = false;                   // RadioPassword came from --password
};

// Runs one transfer on `port` with the records in `state` (state.ports is set from the port
// choice). With `traceFile`, the serial trace is written there. Returns nothing after a success,
// otherwise the outcome to end the command with (the reason already written to standard error).
std::optional<Outcome> RunTransfer(AppState& state, const PortChoice& port,
                                   const std::optional<std::filesystem::path>& traceFile,
                                   const TransferRequest& request, TransferReport& report);

}  // namespace rvnp4::cli
