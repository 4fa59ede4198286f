#pragma once
// The serial transfer engine: one exchange with the radio from Start to its single end. It opens
// the port (the selected one, or the first that answers with automatic search), performs the
// handshake that tells the radio's layout and frequency unit, reads the password area and checks
// the radio's password, then walks the transfer kind's plan one 16-byte block request at a time,
// and ends with one outcome. After a success the plan's finishing work updates AppState.
//
// It is a state machine with explicit inputs: start(), onTimer() for the transmit, receive and
// time-out timers, and close() when the user closes the dialog. It is driven from one thread and
// never blocks on the radio: the desktop application wires three QTimers to onTimer(), the command
// line a poll loop, the tests a virtual clock. It owns no port and no timer; it borrows the
// application's records, the port, the timers and the host for its whole life.

#include "factory/AdjustmentBlock.h"
#include "link/AppState.h"
#include "link/PasswordBlock.h"
#include "link/PortDirectory.h"
#include "link/SerialPort.h"
#include "link/TimerService.h"
#include "link/TransferHost.h"
#include "link/TransferKind.h"
#include "link/TransferPlans.h"

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace rvnp4 {

// Protocol timing.
inline constexpr std::chrono::milliseconds kTransmitInterval{1000};  // an unanswered request is repeated
// The first receive poll after a request sent at Start or by the transmit timer; every later
// poll, and the first after a request sent on an accepted answer, follows 3 ms after a poll.
inline constexpr std::chrono::milliseconds kFirstPollDelay{10};
inline constexpr std::chrono::milliseconds kPollInterval{3};
// An answer is taken only once the line has stayed quiet this long after the poll that completed
// it: a noise byte makes the answer one byte longer, and a poll that happened to see exactly the
// expected count would otherwise take it shifted by a byte. The answer's own last byte follows
// the one before within a byte time (1,042 us at 9,600 baud); the look is half as long again.
inline constexpr std::chrono::microseconds kQuietConfirm{1500};
inline constexpr std::chrono::milliseconds kTimeOutInterval{5000};   // since the last accepted answer
inline constexpr std::chrono::milliseconds kSettleBeforeHandshake{500};
inline constexpr std::chrono::milliseconds kSearchOpenPause{50};     // after opening a searched port

// With automatic search, a silent port is given up at the transmit tick after this many
// counted handshakes (the first port gets two requests, every later port three).
inline constexpr int kHandshakesPerPort = 2;

inline constexpr std::size_t kReceiveCapacity = 255;
// This many waiting input bytes or more are garbage: the driver's input is discarded.
inline constexpr std::size_t kInputFlood = 256;
inline constexpr std::size_t kStatusDataBytes = kStatusDataSize;
inline constexpr std::size_t kCustomerTextBuffer = 64;

class TransferEngine {
public:
    TransferEngine(AppState& state, SerialPort& port, TimerService& timers, TransferHost& host,
                   const PortDirectory& ports);
    // Stops the timers and closes the port of a transfer still running, without telling the host.
    ~TransferEngine();
    TransferEngine(const TransferEngine&) = delete;
    TransferEngine& operator=(const TransferEngine&) = delete;

    // Chosen by the caller before start(). Kinds with one direction (password, status, customer
    // read and write, write-all) ignore `read`.
    void setTransfer(TransferKind kind, bool read);
    // The customer text for TransferKind::CustomerWrite: up to 12 bytes (GBK), ending at the first
    // zero byte; longer input is cut.
    void setCustomerText(std::span<const std::uint8_t> text);
    void setObserver(TransferObserver* observer) { m_observer = observer; }
    // The clock whose local time a configuration write stamps into the radio; the PC's local
    // time by default.
    void setLocalTimeSource(std::function<ProgrammingTime()> source);

    // Inputs.
    // Ignored while a transfer runs or while its end is being reported to the host.
    void start();
    void onTimer(LinkTimer timer);
    // Bytes have arrived on the port: a host that can watch the port (poll(2), a socket notifier)
    // calls this so that an answer is taken as soon as its last byte lands, not at the next
    // receive poll. The receive poll keeps running for hosts that cannot watch. Returns false when
    // the engine took no input (no transfer, or a timed pause): the host should not call again
    // before the next timer has fired.
    bool onReadable();
    void close();  // the user closed the dialog: a running transfer ends silently

    // What the caller and the tests may look at.
    bool isRunning() const { return m_running; }
    int progress() const { return m_progress; }
    std::optional<TransferOutcome> lastOutcome() const { return m_outcome; }
    bool oldDevice() const { return m_oldDevice; }
    bool unit125Hz() const { return m_unit125Hz; }
    // The first block of the radio's password area as read by the last password stage.
    const PasswordBlock& radioPasswordBlock() const { return m_radioPasswordBlock; }
    // The last transceiver status read (kind 7).
    const std::array<std::uint8_t, kStatusDataBytes>& statusData() const { return m_statusData; }
    // After an old-layout write: used channels above 16 that were not written.
    int channelsLeftOut() const { return m_context.channelsLeftOut; }
    // After an old-layout read: channels whose damaged record was left out of use.
    const std::vector<int>& channelsUnreadable() const { return m_context.channelsUnreadable; }

private:
    // Transmit step: sends (or repeats) the request of the current link state.
    void Timer_TxTimer();
    // Receive step: collects the answer and acts on it once complete.
    void Timer_RxTimer();
    void Timer_TimeOutTimer();

    // Timed waits inside a transfer, run on the transmit timer so that nothing blocks: the settle
    // before the first handshake, the pause after automatic search has opened the next port.
    enum class Pause { None, Settle, SearchOpen };
    void pauseFor(Pause pause, std::chrono::milliseconds duration);
    void endPause();
    void searchNextPort();

    // True once at least `expected` bytes are in and a poll found no further byte arriving;
    // until then the next poll comes after the short look.
    bool answerSettled(std::size_t expected);
    void evaluateHandshake();
    void evaluateStatusReply();
    void evaluateIdentify();
    void evaluateConfirm();
    void evaluatePasswordArea();
    void evaluateBlock();
    void evaluateBlockAck();
    void handshakeAccepted();
    void handshakeRefused();

    bool ComInit(unsigned port);
    bool ComInit_AutoSeach();
    bool openPort(unsigned port);

    void runDataStage();
    void enterPlanStep();
    void sendBlockRequest(const BlockRange& range);
    // The transmit step; a port just reached by automatic search gets its first request uncounted.
    void transmit(bool countAttempt);
    void storeBlock(std::size_t imageOffset, std::span<const std::uint8_t> answer);
    void Read1846Status();
    bool sendRequest(std::span<const std::uint8_t> bytes, std::size_t answerLength);
    void ReadData(std::uint16_t address);
    void WriteData(std::uint16_t address, std::span<const std::uint8_t> data);

    void WriteEnding();
    void Agr_PasswordError();
    void fail(FailureCause cause);
    void endTransfer(TransferOutcome outcome);
    void Agr_Close();

    void setLinkState(LinkState next);
    void setProgress(int value);
    void advanceProgress();
    void rearmTimeOut();
    void rearmTransmitAndReceive();
    void note(std::string_view what);

    AppState& m_state;
    SerialPort& m_port;
    TimerService& m_timers;
    TransferHost& m_host;
    const PortDirectory& m_ports;
    TransferObserver* m_observer = nullptr;

    TransferKind m_kind = TransferKind::Config;
    bool m_read = true;
    std::array<std::uint8_t, kCustomerTextBuffer> m_customerText{};

    bool m_running = false;
    bool m_ending = false;  // inside the end notifications: start() is refused
    Pause m_pause = Pause::None;
    std::optional<TransferOutcome> m_outcome;
    FailureCause m_failureCause = FailureCause::None;
    FailureCause m_openFailure = FailureCause::PortMissing;  // why the last port would not open
    FailureCause m_searchFailure = FailureCause::None;       // why automatic search left its last port

    LinkState m_linkState = LinkState::Handshake;
    std::size_t m_planStep = 0;
    std::size_t m_blockPos = 0;
    int m_progressBytes = 0;
    int m_progressStep = 10;
    bool m_blockRead = true;       // the last block request was a read
    std::size_t m_readImageOffset = 0;  // where the answer of the last block read lands
    std::size_t m_echoLength = 0;  // bytes of the last request, returned by the cable
    std::size_t m_answerLength = 0;
    std::array<std::uint8_t, kReceiveCapacity> m_rx{};
    std::size_t m_rxCount = 0;
    std::size_t m_bytesThisPoll = 0;  // bytes the current receive step took from the port
    std::chrono::microseconds m_nextPoll = kPollInterval;
    bool m_oldDevice = false;
    bool m_unit125Hz = false;
    int m_progress = 0;

    std::size_t m_searchPos = 0;
    int m_attempts = 0;

    PasswordBlock m_radioPasswordBlock{};
    std::array<std::uint8_t, kStatusDataBytes> m_statusData{};

    std::optional<TransferPlan> m_plan;
    PlanContext m_context;
    PlanAction m_finishing;  // the success's finishing work
};

}  // namespace rvnp4
