/*
 * Runs one radio transfer for a command-line command and turns its end into an Outcome with a
 * message. RunTransfer first probes a fixed port. It then wires a TransferEngine to the system
 * serial port, a PollLoop, a ConsoleHost that draws a progress bar on standard error, and a
 * LinkTrace that writes timestamped lines to the optional trace file. The loop runs until the
 * engine stops; SIGINT and SIGTERM are caught only for that span, so an interrupt makes the engine
 * close the port. ParsePortArg and LoadCliConfig turn --port into a PortChoice, and the message
 * helpers explain a failure from the engine's cause, the link stage, and whether a write had
 * already moved data.
 */
#include "cli/RadioSession.h"

#include "cli/PollLoop.h"

#include "link/PortConfig.h"
#include "link/TransferEngine.h"
#include "model/Messages.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <system_error>

#include <csignal>
#include <unistd.h>

namespace rvnp4::cli {
namespace {

// LoadCliConfig looks for this file beside the executable. Its [ports] section names the device
// for each port number.
constexpr std::string_view kConfigFileName = "_config.ini";
// The bar is 40 characters wide at 100 percent.
constexpr int kBarWidth = 40;
constexpr int kProgressFull = 100;

// Both flags are volatile sig_atomic_t, the kind of object a signal handler may write portably.
// PollLoop watches g_interrupted through setInterruptFlag.
volatile std::sig_atomic_t g_interrupted = 0;
volatile std::sig_atomic_t g_signal = 0;  // the signal that interrupted, for the exit status

extern "C" void OnInterrupt(int sig)
{
    // The handler only stores the flags; all reaction happens in the loop and in RunTransfer after
    // it returns.
    g_signal = sig;
    g_interrupted = 1;
}

// Ctrl-C and SIGTERM end the transfer through the engine, so that the port is closed properly
// (and its exclusive flag cleared) instead of the process dying with the port open.
class InterruptGuard {
public:
    InterruptGuard()
    {
        // Cleared so that a signal from an earlier transfer does not end this one at once.
        g_interrupted = 0;
        g_signal = 0;
        struct sigaction action {};
        action.sa_handler = OnInterrupt;
        sigemptyset(&action.sa_mask);
        action.sa_flags = 0;  // no SA_RESTART: a sleep ends at once
        ::sigaction(SIGINT, &action, &m_oldInt);
        ::sigaction(SIGTERM, &action, &m_oldTerm);
    }
    // Puts back the handlers that were active before, so signals outside a transfer act as they
    // did.
    ~InterruptGuard()
    {
        ::sigaction(SIGINT, &m_oldInt, nullptr);
        ::sigaction(SIGTERM, &m_oldTerm, nullptr);
    }
    // Not copyable, because a copy would restore the saved handlers a second time when destroyed.
    InterruptGuard(const InterruptGuard&) = delete;
    InterruptGuard& operator=(const InterruptGuard&) = delete;

private:
    struct sigaction m_oldInt {};
    struct sigaction m_oldTerm {};
};

// The programming dialog of the command line: a progress bar on standard error when that is a
// terminal, nothing otherwise.
class ConsoleHost final : public TransferHost {
public:
    ConsoleHost(bool showBar, LinkTrace& trace) : m_showBar(showBar), m_trace(trace) {}

    void onProgress(int percent) override
    {
        // The engine returns the bar to 0 when it closes the port; the console keeps what it showed.
        if (percent == 0 && m_shown > 0) return;
        draw(percent);
    }
    void onEnded(const rvnp4::TransferEnd& end) override
    {
        const TransferOutcome outcome = end.outcome;
        m_end = end;
        // On success the bar is drawn full, even when the last progress the engine reported was
        // lower.
        if (outcome == TransferOutcome::Success) draw(kProgressFull);
        // Ends the bar's line so that later messages start on a line of their own.
        if (m_drawn) std::cerr << '\n' << std::flush;
        const auto message = OutcomeMessage(outcome);
        // An outcome with no message is traced as "interrupted".
        m_trace.line("end: " + (message ? EnglishText(*message) : std::string("interrupted")));
    }
    void onFinished() override {}
    const rvnp4::TransferEnd& end() const { return m_end; }

private:
    void draw(int percent)
    {
        // Nothing is drawn when standard error is not a terminal or the percent has not changed.
        if (!m_showBar || percent == m_shown) return;
        m_shown = percent;
        // The percent is clamped for the bar only. Example: 57 percent fills 57 * 40 / 100 = 22
        // cells.
        const int filled = std::clamp(percent, 0, kProgressFull) * kBarWidth / kProgressFull;
        // The leading carriage return puts each drawing over the previous one on the same line.
        std::string bar = "\r[";
        bar.append(static_cast<std::size_t>(filled), '#');
        bar.append(static_cast<std::size_t>(kBarWidth - filled), ' ');
        char tail[16];
        // The printed number is the unclamped percent; "] 100%" takes 6 of the 16 characters.
        std::snprintf(tail, sizeof tail, "] %3d%%", percent);
        bar += tail;
        std::cerr << bar << std::flush;
        m_drawn = true;
    }

    bool m_showBar;
    LinkTrace& m_trace;
    bool m_drawn = false;
    rvnp4::TransferEnd m_end;
    // -1 matches no percent, so the first call always draws.
    int m_shown = -1;
};

// Writes upper-case hex pairs separated by spaces: {0x0A, 0xFF} gives "0A FF".
std::string HexBytes(std::span<const std::uint8_t> bytes)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(bytes.size() * 3);
    for (const std::uint8_t b : bytes) {
        if (!text.empty()) text += ' ';
        text += kDigits[b >> 4];
        text += kDigits[b & 0x0F];
    }
    return text;
}

// Named in the trace's start line.
std::string KindText(const TransferRequest& request)
{
    switch (request.kind) {
    case TransferKind::Config: return request.read ? "configuration read" : "configuration write";
    case TransferKind::Adjustment: return request.read ? "adjustment read" : "adjustment write";
    case TransferKind::SerialNumber: return request.read ? "serial-number read" : "serial-number write";
    case TransferKind::Password: return "password write";
    case TransferKind::Status: return "transceiver status read";
    case TransferKind::CustomerRead: return "customer text read";
    case TransferKind::CustomerWrite: return "customer text write";
    case TransferKind::AllWrite: return "adjustment and configuration write";
    }
    // Reached only by a kind the switch does not list.
    return "transfer";
}

// Example: {1, 3} gives "1, 3".
std::string PortList(const std::vector<std::uint8_t>& ports)
{
    std::string text;
    for (const std::uint8_t p : ports) text += (text.empty() ? "" : ", ") + std::to_string(p);
    return text;
}

// Port number n of the directory as a fixed port.
PortChoice NumberedPort(const PortDirectory& directory, unsigned n)
{
    PortChoice choice;
    choice.directory = directory;
    choice.selectedPort = n;
    choice.device = directory.devicePath(n);
    // The label reads like "port 3 (/dev/ttyUSB0)", naming both the number and its device.
    choice.label = "port " + std::to_string(n) + " (" + choice.device + ")";
    return choice;
}

// Opens and closes the device once; how the open went, with the port's own text in `detail`.
PortOpenError OpenOnce(const std::string& device, std::string& detail)
{
    // A fresh port object is opened and closed at once, because only the result of the open
    // matters.
    const auto probe = MakeSystemSerialPort();
    const PortOpenError error = probe->open(device);
    probe->close();
    detail = probe->lastError();
    return error;
}

// What a write of this kind puts into the radio, for the end of a write that failed halfway.
std::string WrittenText(TransferKind kind)
{
    switch (kind) {
    case TransferKind::Config: return "the new configuration";
    case TransferKind::Adjustment: return "the new adjustment data";
    case TransferKind::AllWrite: return "the new adjustment data and configuration";
    case TransferKind::Password: return "the new password";
    case TransferKind::SerialNumber: return "the new serial number";
    case TransferKind::CustomerWrite: return "the new customer text";
    case TransferKind::Status:
    case TransferKind::CustomerRead: break;
    }
    return "the new data";
}

// Whether the write had started moving data into the radio when it ended.
bool MovedData(LinkState state) { return state == LinkState::Data || state == LinkState::BlockAck; }

// The end of a failed or interrupted write: before any data moved, the radio is as it was; after,
// it may hold part of the new data, and writing again completes it.
std::string WriteEndSuffix(const TransferRequest& request, LinkState state)
{
    // A read changes nothing in the radio, so it gets no suffix.
    if (request.read) return {};
    if (!MovedData(state)) return ": the write failed before any data was sent, the radio is unchanged";
    return ": the write failed halfway, the radio may now hold part of " + WrittenText(request.kind) +
           "; writing again completes it";
}

// Why a transfer ended with "Communication False", in words, from the cause the engine gives.
std::string ExplainCommunicationFalse(const rvnp4::TransferEnd& end, const PortChoice& port, const AppState& state)
{
    // In automatic search with no port available, the cause is sought by opening each numbered
    // device.
    if (port.AutoSeachPort && state.ports.AvailablePorts.empty()) {
        // A device that is there but refused (no rights, held by another program) is the usual
        // reason on Linux, and the one the user can fix: name it.
        for (unsigned n = 1; n <= kMaxPortNumber; ++n) {
            const PortChoice fixed = NumberedPort(port.directory, n);
            if (fixed.device.empty()) continue;
            std::string detail;
            const PortOpenError error = OpenOnce(fixed.device, detail);
            if (error == PortOpenError::PermissionDenied || error == PortOpenError::Busy) {
                return "Automatic search: none of the ports 1..9 can be opened. " + PortOpenMessage(fixed, error, detail);
            }
        }
        return "Automatic search: none of the ports 1..9 can be opened. Connect the programming cable, or give "
               "its device with --port.";
    }
    const std::string stage(LinkStateName(end.stage));
    switch (end.cause) {
    case FailureCause::NoAnswer:
        // No answer during the handshake means no radio was reached; at a later stage it means the
        // link broke mid-transfer.
        if (end.stage == LinkState::Handshake) {
            if (port.AutoSeachPort) {
                return "Automatic search: no radio answered on ports " + PortList(state.ports.AvailablePorts) +
                       ". Check the cable and that the radio is switched on.";
            }
            return "No answer from the radio on " + port.label +
                   ". Check that the cable is plugged into the radio and that the radio is switched on.";
        }
        return "The radio stopped answering during the transfer (" + stage +
               " stage). Check the cable and that the radio is switched on, then try again.";
    case FailureCause::WrongAnswer:
        if (end.stage == LinkState::Handshake) {
            return (port.AutoSeachPort ? "Automatic search: no device on ports " + PortList(state.ports.AvailablePorts)
                                       : "The device on " + port.label) +
                   " answered, but not as an RVN-P4 radio does. Check that the cable is plugged into the radio, then try "
                   "again.";
        }
        return "The radio's answer came garbled (" + stage + " stage). Check the cable, then try again.";
    case FailureCause::CableUnplugged:
        return "The connection to the radio was lost (" + stage +
               " stage): the cable or its adapter may have been unplugged. Plug it in and try again.";
    // All causes of a port that would not open share one message.
    case FailureCause::PortMissing:
    case FailureCause::PortPermission:
    case FailureCause::PortBusy:
    case FailureCause::PortUnusable:
        return "The port could not be opened for the transfer: " + port.label +
               " is missing, held by another program, or not accessible.";
    // None falls through to the generic text.
    case FailureCause::None: break;
    }
    return "The transfer failed.";
}

}  // namespace

// ---- Ports -------------------------------------------------------------------------------------

std::optional<PortChoice> ParsePortArg(std::string_view text, const IniFile& config, std::string& error)
{
    PortChoice choice;
    // --port takes three forms: "auto", a single digit 1..9, or anything containing a slash, taken
    // as a device path. Values such as "10" or "COM3" are refused.
    if (text == "auto") {
        choice.directory = LoadPortDirectory(config);
        choice.AutoSeachPort = true;
        choice.label = "automatic search";
        return choice;
    }
    // Only a single digit counts as a port number: "0" and "10" fall through to the error.
    if (text.size() == 1 && text[0] >= '1' && text[0] <= '9') {
        return NumberedPort(LoadPortDirectory(config), static_cast<unsigned>(text[0] - '0'));
    }
    if (text.find('/') != std::string_view::npos) {
        // The device is port 1; the other numbers lead nowhere, so that the engine's port scan
        // touches no other device (opening a serial port raises its DTR line).
        choice.directory.setDevice(1, std::string(text));
        for (unsigned n = 2; n <= kMaxPortNumber; ++n) choice.directory.setDevice(n, "");
        choice.selectedPort = 1;
        choice.device = std::string(text);
        choice.label = choice.device;
        return choice;
    }
    error = "--port: '" + std::string(text) + "' is not a port number 1..9, a device path such as /dev/ttyUSB0, or auto";
    return std::nullopt;
}

IniFile LoadCliConfig()
{
    std::error_code ec;
    // Resolved through /proc/self/exe, so the file is looked for next to the running program, not
    // in the working directory. If that link cannot be read, the configuration is empty.
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    const auto path = exe.parent_path() / kConfigFileName;
    IniLoadResult loaded = IniFile::load(path);
    // Only an unreadable file gets a warning; any other status that is not Loaded gives the empty
    // configuration without a note.
    if (loaded.status == IniLoadStatus::Unreadable) {
        Note("Warning: the configuration file is ignored: " + EnglishText(loaded.error));
        return {};
    }
    return loaded.status == IniLoadStatus::Loaded ? std::move(loaded.ini) : IniFile{};
}

std::optional<std::string> ProbePort(const PortChoice& port)
{
    std::string detail;
    const PortOpenError error = OpenOnce(port.device, detail);
    if (error == PortOpenError::None) return std::nullopt;
    return PortOpenMessage(port, error, detail);
}

std::string PortOpenMessage(const PortChoice& port, PortOpenError error, const std::string& detail)
{
    const std::string what = "Cannot open " + port.label + ": ";
    switch (error) {
    case PortOpenError::None:
        break;
    case PortOpenError::NotFound: {
        std::string text = what + "the device does not exist. Check that the programming cable is plugged in";
        // The hint fits a numbered port, whose label differs from its device; a device path given
        // with --port is its own label.
        if (port.device != port.label) {
            text += ", or name the port's device in " + std::string(kConfigFileName) +
                    " beside rvnp4-cli (section [ports], for example COM" + std::to_string(port.selectedPort) +
                    "=/dev/ttyACM0)";
        }
        return text + ".";
    }
    case PortOpenError::PermissionDenied:
        return what +
               "permission denied. On Linux, serial ports belong to the 'dialout' group: run "
               "'sudo usermod -aG dialout $USER', then log out and log in again.";
    case PortOpenError::Busy:
        return what + "the port is in use by another program.";
    case PortOpenError::NotASerialPort:
        return what + "it is not a serial port.";
    case PortOpenError::Other:
        break;
    }
    // PortOpenError::Other and None end with the port's own error text.
    return what + detail;
}

// ---- Trace -------------------------------------------------------------------------------------

std::string_view LinkStateName(LinkState state)
{
    switch (state) {
    case LinkState::Handshake: return "handshake";
    case LinkState::Identify: return "identify";
    case LinkState::Confirm: return "confirm";
    case LinkState::PasswordArea: return "password area";
    case LinkState::Data: return "data";
    case LinkState::BlockAck: return "block acknowledge";
    }
    return "unknown";
}

// The clock starts here, and every line is stamped with the time since construction.
LinkTrace::LinkTrace(std::ostream* out, bool byNumber)
    : m_out(out), m_byNumber(byNumber), m_start(std::chrono::steady_clock::now())
{
}

void LinkTrace::line(std::string_view text)
{
    if (m_out == nullptr) return;
    const auto elapsed = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - m_start);
    char stamp[32];
    // With %11.3f, 12.3456 ms prints as "     12.346 ms  ", which keeps the columns aligned up to
    // 9999999.999 ms.
    std::snprintf(stamp, sizeof stamp, "%11.3f ms  ", elapsed.count());
    // Each line goes out at once: a trace followed while the transfer runs (tail -f), or cut short
    // by a crash, shows everything up to its last event.
    *m_out << stamp << text << '\n' << std::flush;
}

void LinkTrace::bytesLine(std::string_view direction, std::span<const std::uint8_t> bytes)
{
    // Checked before the hex is built, so an untraced transfer does not format its bytes.
    if (m_out == nullptr) return;
    line(std::string(direction) + "  " + HexBytes(bytes));
}

void LinkTrace::portOpened(unsigned port, std::string_view device)
{
    // Kept for RunTransfer, which names the port an automatic search ended on.
    m_lastPort = port;
    m_lastDevice = std::string(device);
    line(m_byNumber ? "port " + std::to_string(port) + " opened: " + m_lastDevice : "opened " + m_lastDevice);
}

void LinkTrace::portClosed() { line("port closed"); }

void LinkTrace::linkStateChanged(LinkState from, LinkState to)
{
    // The current state is kept for timeout lines and for the message of an interrupted write.
    m_state = to;
    line("state " + std::string(LinkStateName(from)) + " -> " + std::string(LinkStateName(to)));
}

void LinkTrace::bytesSent(std::span<const std::uint8_t> bytes) { bytesLine("TX", bytes); }

void LinkTrace::bytesReceived(std::span<const std::uint8_t> bytes) { bytesLine("RX", bytes); }

void LinkTrace::timedOut()
{
    line("TIME-OUT in state " + std::string(LinkStateName(m_state)));
}

void LinkTrace::note(std::string_view what) { line("note: " + std::string(what)); }

// ---- Transfer ----------------------------------------------------------------------------------

std::optional<Outcome> RunTransfer(AppState& state, const PortChoice& port,
                                   const std::optional<std::filesystem::path>& traceFile,
                                   const TransferRequest& request, TransferReport& report)
{
    // Reset so that no field of an earlier transfer survives.
    report = TransferReport{};
    std::ofstream traceStream;
    if (traceFile) {
        // Truncated, so each run's trace replaces the previous one.
        traceStream.open(*traceFile, std::ios::out | std::ios::trunc);
        if (!traceStream) return CantCreate("Cannot write the trace file " + PathText(*traceFile));
    }
    // A device path is pinned as port 1; the trace names it as the user gave it.
    const bool byNumber = port.AutoSeachPort || port.device != port.label;
    LinkTrace trace(traceFile ? &traceStream : nullptr, byNumber);
    trace.line("start: " + KindText(request) + " on " + port.label);

    // A fixed port is opened once beforehand so that a port that cannot be opened gets a specific
    // message. Automatic search leaves the ports to the engine's scan.
    if (!port.AutoSeachPort) {
        if (const auto why = ProbePort(port)) {
            trace.line(*why);
            Note(*why);
            // Ends with CommunicationFalse before any engine is created.
            return TransferEnd(ExitCode::CommunicationFalse);
        }
    }

    // The engine takes its port choice from the records.
    state.ports.selectedPort = port.selectedPort;
    state.ports.AutoSeachPort = port.AutoSeachPort;

    const auto serial = MakeSystemSerialPort();
    PollLoop loop;
    ConsoleHost host(::isatty(STDERR_FILENO) == 1, trace);
    TransferEngine engine(state, *serial, loop, host, port.directory);
    // Timers and readable input both go to the engine; the loop dispatches nothing else.
    loop.setTimerHandler([&engine](LinkTimer timer) { engine.onTimer(timer); });
    // The descriptor is fetched through a callback rather than taken once here.
    loop.watchReadable([&serial] { return serial->readableDescriptor(); }, [&engine] { return engine.onReadable(); });
    engine.setObserver(&trace);
    engine.setTransfer(request.kind, request.read);
    // Only a customer write takes text; the span views the caller's bytes.
    if (request.kind == TransferKind::CustomerWrite) engine.setCustomerText(request.customerText);

    PollLoop::RunResult result = PollLoop::RunResult::Done;
    {
        // The handlers are installed only for the loop and restored at the end of this block,
        // before any message is printed.
        InterruptGuard guard;
        loop.setInterruptFlag(&g_interrupted);
        engine.start();
        // Runs until the engine stops or an interrupt ends the loop.
        result = loop.run([&engine] { return !engine.isRunning(); });
        // Interrupted, or (never expected) no timer left: the engine closes the port silently.
        if (engine.isRunning()) engine.close();
    }

    // A transfer for which the engine gives no outcome counts as Closed.
    report.outcome = engine.lastOutcome().value_or(TransferOutcome::Closed);
    report.interrupted = result == PollLoop::RunResult::Interrupted;
    report.oldDevice = engine.oldDevice();
    report.unit125Hz = engine.unit125Hz();
    report.portLabel = port.label;
    // lastPort 0 means no port was ever opened, and the label then stays "automatic search".
    if (port.AutoSeachPort && trace.lastPort() != 0) {
        report.portLabel = "port " + std::to_string(trace.lastPort()) + " (" + trace.lastDevice() + ")";
    }
    report.channelsLeftOut = engine.channelsLeftOut();
    report.channelsUnreadable = engine.channelsUnreadable();
    traceStream.flush();

    switch (report.outcome) {
    case TransferOutcome::Success:
        if (port.AutoSeachPort) Note("Automatic search: the radio answered on " + report.portLabel + ".");
        return std::nullopt;
    case TransferOutcome::PasswordError:
        // The message names the password's source: --password, a non-empty password from the data
        // file, or none at all.
        if (request.passwordGiven) {
            Note("The radio is protected by a password, and the password given with --password does not match it.");
        } else if (state.config.RadioPassword[0] != 0) {
            Note("The radio is protected by a password, and the password stored in the data file does not match "
                 "it. Give the radio's password with --password.");
        } else {
            Note("The radio is protected by a password. Give it with --password.");
        }
        return TransferEnd(ExitCode::PasswordError);
    case TransferOutcome::OldVersion:
        Note("This radio has the old memory layout: it only takes configuration reads and writes.");
        return TransferEnd(ExitCode::DeviceOldVersion);
    case TransferOutcome::CommunicationFalse: {
        Note((request.read ? "Read failed: " : "Write failed: ") + ExplainCommunicationFalse(host.end(), port, state));
        Outcome end = TransferEnd(ExitCode::CommunicationFalse);
        // For a write, the message adds whether the radio may hold part of the new data.
        end.message += WriteEndSuffix(request, host.end().stage);
        return end;
    }
    case TransferOutcome::Closed:
        break;
    }
    if (report.interrupted) {
        // If no signal was recorded, Ctrl-C is assumed.
        const int sig = g_signal != 0 ? static_cast<int>(g_signal) : SIGINT;
        Note(std::string(request.read ? "The read" : "The write") + " was interrupted (" +
             (sig == SIGTERM ? "SIGTERM" : "Ctrl-C") + ").");
        // The exit status is 128 plus the signal number: 130 for SIGINT and 143 for SIGTERM on
        // Linux.
        return Outcome{static_cast<ExitCode>(128 + sig),
                       (sig == SIGTERM ? "Terminated" : "Interrupted") + WriteEndSuffix(request, trace.state())};
    }
    // Closed without an interrupt, as when the loop ran out of timers, counts as a communication
    // failure.
    return TransferEnd(ExitCode::CommunicationFalse);
}

}  // namespace rvnp4::cli
