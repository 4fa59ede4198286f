#include "link/TransferEngine.h"

#include "factory/AdjustmentBlock.h"
#include "link/ImageMapping.h"
#include "link/PortScan.h"
#include "model/ByteOrder.h"

#include <algorithm>
#include <ctime>
#include <string>
#include <variant>

namespace rvnp4 {
namespace {

// Wire format: raw bytes, addresses high byte first, blocks of 16 bytes. The cable returns every
// byte sent, so each answer follows the echo of its request.
constexpr std::array<std::uint8_t, 7> kHandshakeRequest{'P', 'R', 'O', 'G', 'R', 'A', 'M'};
constexpr std::array<std::uint8_t, 2> kStatusRequest{'Y', 'R'};
constexpr std::array<std::uint8_t, 1> kIdentifyRequest{0x02};
constexpr std::array<std::uint8_t, 1> kConfirmRequest{0x06};
constexpr std::array<std::uint8_t, 1> kBlockAcknowledge{0x06};
constexpr std::array<std::uint8_t, 1> kEndRequest{0x45};  // "E"
constexpr std::array<std::uint8_t, 8> kOldIdentification{'P', '3', '2', '0', '7', '3', 0xF8, 0xFF};

constexpr std::uint8_t kAnswerS = 0x53;    // current layout, 62.5 Hz unit
constexpr std::uint8_t kAnswerY = 0x59;    // current layout, 125 Hz unit
constexpr std::uint8_t kAnswerOld = 0x06;  // old layout
constexpr std::uint8_t kAck = 0x06;
constexpr std::uint8_t kReadCommand = 0x52;   // "R"
constexpr std::uint8_t kWriteCommand = 0x57;  // "W", also the header of a read answer
constexpr std::uint8_t kStatusHeader0 = 'Y';
constexpr std::uint8_t kStatusHeader1 = 'S';

constexpr std::size_t kReadHeaderLength = 4;  // "W", address high, address low, length
constexpr std::size_t kReadAnswerLength = kReadHeaderLength + kBlockLength;
constexpr std::size_t kWriteAnswerLength = 1;
constexpr std::size_t kStatusAnswerLength = 2 + kStatusDataBytes;
constexpr std::size_t kPasswordAreaLength = 2 * kBlockLength;
constexpr std::size_t kImgPasswordArea = kImgPasswordBlock;  // the password block, then the customer block

static_assert(kReadAnswerLength == 20 && kStatusAnswerLength == 13);
static_assert(kImgPasswordArea + kBlockLength == kImgCustomerBlock);
static_assert(kPasswordAreaLength <= kDealerDataSize);
static_assert(kReceiveCapacity < kInputFlood);

constexpr int kProgressMax = 100;
constexpr int kProgressPerStep = 10;
constexpr int kProgressAfterConfirm = 2;

ProgrammingTime PcLocalTime()
{
    const std::time_t now = std::time(nullptr);
    const std::tm* local = std::localtime(&now);
    if (local == nullptr) return {};
    return ProgrammingTime{static_cast<std::uint16_t>(local->tm_year + 1900),
                           static_cast<std::uint8_t>(local->tm_mon + 1), static_cast<std::uint8_t>(local->tm_mday),
                           static_cast<std::uint8_t>(local->tm_hour), static_cast<std::uint8_t>(local->tm_min)};
}

void StopAllTimers(TimerService& timers)
{
    for (LinkTimer t : {LinkTimer::Transmit, LinkTimer::Receive, LinkTimer::TimeOut}) timers.stop(t);
}

FailureCause CauseOfOpenError(PortOpenError error)
{
    switch (error) {
    case PortOpenError::None:
    case PortOpenError::NotFound: return FailureCause::PortMissing;
    case PortOpenError::PermissionDenied: return FailureCause::PortPermission;
    case PortOpenError::Busy: return FailureCause::PortBusy;
    case PortOpenError::NotASerialPort:
    case PortOpenError::Other: return FailureCause::PortUnusable;
    }
    return FailureCause::PortUnusable;
}

std::string Hex(std::uint8_t b)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    return std::string{"0x"} + kDigits[b >> 4] + kDigits[b & 0x0F];
}

}  // namespace

TransferEngine::TransferEngine(AppState& state, SerialPort& port, TimerService& timers, TransferHost& host,
                               const PortDirectory& ports)
    : m_state(state), m_port(port), m_timers(timers), m_host(host), m_ports(ports), m_context(state)
{
    m_context.customerText = m_customerText;
    m_context.localTime = PcLocalTime;
}

TransferEngine::~TransferEngine()
{
    if (!m_running) return;
    StopAllTimers(m_timers);
    if (m_port.isOpen()) m_port.close();
}

void TransferEngine::setTransfer(TransferKind kind, bool read)
{
    if (m_running) return;
    m_kind = kind;
    m_read = read;
}

void TransferEngine::setCustomerText(std::span<const std::uint8_t> text)
{
    // The block encoder ends the text at its first zero byte; only the length cut is made here.
    m_customerText.fill(0);
    std::copy_n(text.begin(), std::min(text.size(), kMaxPasswordBytes), m_customerText.begin());
}

void TransferEngine::setLocalTimeSource(std::function<ProgrammingTime()> source)
{
    m_context.localTime = source ? std::move(source) : std::function<ProgrammingTime()>(PcLocalTime);
}

// ---- Inputs ------------------------------------------------------------------------------------

void TransferEngine::start()
{
    if (m_running || m_ending) return;
    m_running = true;
    m_pause = Pause::None;
    m_failureCause = FailureCause::None;
    m_openFailure = FailureCause::PortMissing;
    m_searchFailure = FailureCause::None;
    m_outcome.reset();
    m_plan.reset();
    m_finishing = nullptr;
    m_context.unit125Hz = false;
    m_context.channelsLeftOut = 0;
    m_context.channelsUnreadable.clear();
    m_context.transmitBlock.fill(0);

    // The rescan opens and closes every port through the same port object.
    if (m_port.isOpen()) m_port.close();
    ScanComPorts(m_port, m_ports, m_state.ports);

    if (m_state.ports.AutoSeachPort) {
        m_searchPos = 0;
        if (m_state.ports.AvailablePorts.empty()) {
            note("no serial port available");
            fail(FailureCause::PortMissing);
            return;
        }
        if (!ComInit_AutoSeach()) return;
    } else if (!ComInit(m_state.ports.selectedPort)) {
        return;
    }

    m_rxCount = 0;
    m_planStep = 0;
    m_blockPos = 0;
    m_progressBytes = 0;
    setLinkState(LinkState::Handshake);
    m_attempts = 0;
    m_unit125Hz = false;
    m_oldDevice = false;
    setProgress(0);

    // The radio is given time to settle on the opened line (after the pause of a searched port)
    // before the handshake; the engine waits in a timed state so that its host stays responsive.
    StopAllTimers(m_timers);
    // A port opened by automatic search first gets its pause, then the settle.
    const auto settle = kSettleBeforeHandshake +
                        (m_state.ports.AutoSeachPort ? kSearchOpenPause : std::chrono::milliseconds{0});
    pauseFor(Pause::Settle, settle);
}

void TransferEngine::pauseFor(Pause pause, std::chrono::milliseconds duration)
{
    m_pause = pause;
    m_timers.stop(LinkTimer::Receive);
    m_timers.arm(LinkTimer::Transmit, duration);
}

void TransferEngine::endPause()
{
    const Pause pause = m_pause;
    m_pause = Pause::None;
    switch (pause) {
    case Pause::None: break;
    case Pause::Settle:
        m_timers.stop(LinkTimer::Transmit);
        m_port.purge();
        m_timers.arm(LinkTimer::TimeOut, kTimeOutInterval);
        m_timers.arm(LinkTimer::Receive, kFirstPollDelay);
        m_timers.arm(LinkTimer::Transmit, kTransmitInterval);
        transmit(true);
        break;
    case Pause::SearchOpen:
        // A port just reached by automatic search gets its first handshake uncounted.
        transmit(false);
        break;
    }
}

void TransferEngine::searchNextPort()
{
    m_attempts = 0;
    ++m_searchPos;
    // The next port gets the full time-out, as the first one did.
    rearmTimeOut();
    if (!ComInit_AutoSeach()) return;
    pauseFor(Pause::SearchOpen, kSearchOpenPause);
}

void TransferEngine::onTimer(LinkTimer timer)
{
    if (!m_running) {
        m_timers.stop(timer);
        return;
    }
    switch (timer) {
    case LinkTimer::Transmit: Timer_TxTimer(); break;
    case LinkTimer::Receive: Timer_RxTimer(); break;
    case LinkTimer::TimeOut: Timer_TimeOutTimer(); break;
    }
}

bool TransferEngine::onReadable()
{
    if (!m_running || m_pause != Pause::None) return false;
    Timer_RxTimer();
    return true;
}

void TransferEngine::close()
{
    if (m_running) {
        note("closed by the user");
        endTransfer(TransferOutcome::Closed);
        return;
    }
    StopAllTimers(m_timers);
}

// ---- Transmit step -----------------------------------------------------------------------------

void TransferEngine::Timer_TxTimer()
{
    if (m_pause != Pause::None) {
        endPause();
        return;
    }
    transmit(true);
}

void TransferEngine::transmit(bool countAttempt)
{
    // A host notification just before (the bar moving) may have ended the transfer.
    if (!m_running) return;
    m_timers.stop(LinkTimer::Transmit);
    m_timers.stop(LinkTimer::Receive);

    switch (m_linkState) {
    case LinkState::Handshake:
        if (m_state.ports.AutoSeachPort && countAttempt) {
            if (m_attempts < kHandshakesPerPort) {
                ++m_attempts;
            } else {
                // This port does not answer: the next listed port gets the request once it is open.
                note("no answer on this port");
                searchNextPort();
                return;
            }
        }
        m_port.purge();
        if (m_kind == TransferKind::Status) {
            Read1846Status();
        } else {
            sendRequest(kHandshakeRequest, 1);
        }
        break;
    case LinkState::Identify: sendRequest(kIdentifyRequest, kOldIdentification.size()); break;
    case LinkState::Confirm: sendRequest(kConfirmRequest, 1); break;
    case LinkState::PasswordArea:
        // The two blocks land where the image map keeps them (0x1D0, 0x1E0), not at the image's
        // start, so that they never overwrite the channel use map mirrored there.
        ReadData(static_cast<std::uint16_t>(kRadioPasswordArea + m_blockPos));
        m_readImageOffset = kImgPasswordArea + m_blockPos;
        break;
    case LinkState::Data: runDataStage(); break;
    case LinkState::BlockAck: sendRequest(kBlockAcknowledge, 0); break;
    }
    if (!m_running) return;

    advanceProgress();
    m_rxCount = 0;
    rearmTransmitAndReceive();
}

void TransferEngine::Read1846Status()
{
    sendRequest(kStatusRequest, kStatusAnswerLength);
}

void TransferEngine::runDataStage()
{
    if (!m_plan) {
        m_plan = PlanFor(m_kind, m_read, m_oldDevice, m_state);
        if (!m_plan) {
            note("this transfer kind has no data stage");
            fail(FailureCause::None);
            return;
        }
        m_context.unit125Hz = m_unit125Hz;
        m_progressStep = std::max<int>(1, m_plan->progressStep);
        m_planStep = 0;
        enterPlanStep();
    }

    auto& steps = m_plan->steps;
    while (m_planStep < steps.size()) {
        if (auto* action = std::get_if<PlanAction>(&steps[m_planStep])) {
            if (*action) (*action)(m_context);
            ++m_planStep;
            enterPlanStep();
            continue;
        }
        const BlockRange& range = std::get<BlockRange>(steps[m_planStep]);
        if (m_blockPos <= range.last) {
            sendBlockRequest(range);
            return;
        }
        ++m_planStep;
        enterPlanStep();
    }

    m_finishing = m_plan->finish;
    setProgress(kProgressMax);
    WriteEnding();
}

void TransferEngine::enterPlanStep()
{
    if (!m_plan || m_planStep >= m_plan->steps.size()) return;
    if (const auto* range = std::get_if<BlockRange>(&m_plan->steps[m_planStep])) m_blockPos = range->first;
}

void TransferEngine::sendBlockRequest(const BlockRange& range)
{
    const auto address = static_cast<std::uint16_t>(range.radioBase + m_blockPos);
    m_blockRead = range.read;
    if (range.read) {
        m_readImageOffset = m_blockPos;
        ReadData(address);
        return;
    }
    std::span<const std::uint8_t> data;
    switch (range.source) {
    case BlockSource::Image:
        data = std::span<const std::uint8_t>(m_state.image).subspan(std::min(m_blockPos, kProgramImageSize - kBlockLength),
                                                                    kBlockLength);
        break;
    case BlockSource::AdjustmentBlock:
        data = std::span<const std::uint8_t>(m_state.adjustmentBlock)
                   .subspan(std::min(m_blockPos, kAdjBlockSize - kBlockLength), kBlockLength);
        break;
    case BlockSource::TransmitBlock: data = m_context.transmitBlock; break;
    }
    WriteData(address, data);
}

bool TransferEngine::sendRequest(std::span<const std::uint8_t> bytes, std::size_t answerLength)
{
    m_echoLength = bytes.size();
    m_answerLength = answerLength;
    if (m_observer) m_observer->bytesSent(bytes);
    if (!m_port.write(bytes)) {
        // A port that cannot take a request any more (the adapter was pulled) will not recover.
        note("write failed: " + m_port.lastError());
        fail(FailureCause::CableUnplugged);
        return false;
    }
    return true;
}

void TransferEngine::ReadData(std::uint16_t address)
{
    std::array<std::uint8_t, kReadHeaderLength> request{kReadCommand, 0, 0, kBlockLength};
    ByteView(request).setU16be(1, address);
    sendRequest(request, kReadAnswerLength);
}

void TransferEngine::WriteData(std::uint16_t address, std::span<const std::uint8_t> data)
{
    std::array<std::uint8_t, kReadHeaderLength + kBlockLength> request{kWriteCommand, 0, 0, kBlockLength};
    ByteView(request).setU16be(1, address);
    std::copy_n(data.begin(), std::min(data.size(), kBlockLength), request.begin() + kReadHeaderLength);
    sendRequest(request, kWriteAnswerLength);
}

// ---- Receive step ------------------------------------------------------------------------------

void TransferEngine::Timer_RxTimer()
{
    const std::size_t waiting = m_port.bytesWaiting();
    m_bytesThisPoll = 0;
    m_nextPoll = kPollInterval;
    if (waiting >= kInputFlood) {
        m_port.purgeInput();
        note("input flood discarded");
        return;
    }
    if (waiting > 0) {
        std::array<std::uint8_t, kInputFlood> chunk{};
        const std::size_t got = m_port.read(std::span(chunk).first(waiting));
        m_bytesThisPoll = got;
        if (m_observer && got > 0) m_observer->bytesReceived(std::span(chunk).first(got));
        const std::size_t kept = std::min(got, kReceiveCapacity - m_rxCount);
        std::copy_n(chunk.begin(), kept, m_rx.begin() + static_cast<std::ptrdiff_t>(m_rxCount));
        m_rxCount += kept;
        if (kept < got) note("receive buffer full: excess bytes discarded");
    }

    switch (m_linkState) {
    case LinkState::Handshake:
        if (m_kind == TransferKind::Status) {
            evaluateStatusReply();
        } else {
            evaluateHandshake();
        }
        break;
    case LinkState::Identify: evaluateIdentify(); break;
    case LinkState::Confirm: evaluateConfirm(); break;
    case LinkState::PasswordArea: evaluatePasswordArea(); break;
    case LinkState::Data: evaluateBlock(); break;
    case LinkState::BlockAck: evaluateBlockAck(); break;
    }
    // Nothing to poll while a newly searched port pauses before its handshake.
    if (!m_running || m_pause != Pause::None) return;
    // Also after an accepted answer whose next request has just left: the old layout's short
    // exchanges (the acknowledge, the confirm) are in long before a 10 ms first poll.
    m_timers.arm(LinkTimer::Receive, m_nextPoll);
}

bool TransferEngine::answerSettled(std::size_t expected)
{
    if (m_rxCount < expected) return false;
    // The count was reached or passed just now: look once more, shortly, for a byte still on the
    // line, so that the answer is judged whole and a noise byte cannot pass for part of it.
    if (m_bytesThisPoll > 0) {
        m_nextPoll = kQuietConfirm;
        return false;
    }
    return true;
}

void TransferEngine::evaluateHandshake()
{
    // The answer is one byte; it chooses the layout and the frequency unit for everything that
    // follows, so it is taken only when exactly one byte follows the echo. A noise byte beside
    // it (an "S" radio answering "YS") would otherwise pick the wrong unit and the transfer would
    // succeed with every frequency wrong; such an answer is refused like any wrong one.
    const std::size_t expected = m_echoLength + 1;
    if (!answerSettled(expected)) return;
    const std::uint8_t answer = m_rx[m_echoLength];
    const std::size_t received = m_rxCount;
    m_rxCount = 0;
    if (received != expected) {
        note("handshake answered with " + std::to_string(received - m_echoLength) + " bytes");
        handshakeRefused();
        return;
    }
    switch (answer) {
    case kAnswerS:
        m_unit125Hz = false;
        m_oldDevice = false;
        setLinkState(LinkState::PasswordArea);
        break;
    case kAnswerY:
        m_unit125Hz = true;
        m_oldDevice = false;
        setLinkState(LinkState::PasswordArea);
        break;
    case kAnswerOld:
        m_oldDevice = true;
        setLinkState(LinkState::Identify);
        break;
    default:
        note("handshake answered with " + Hex(answer));
        handshakeRefused();
        return;
    }
    handshakeAccepted();
}

void TransferEngine::handshakeAccepted()
{
    if (m_oldDevice && m_kind != TransferKind::Config) {
        endTransfer(TransferOutcome::OldVersion);
        return;
    }
    m_planStep = 0;
    m_blockPos = 0;
    setProgress(m_progress + 1);
    rearmTimeOut();
    Timer_TxTimer();
}

void TransferEngine::handshakeRefused()
{
    if (!m_state.ports.AutoSeachPort) {
        fail(FailureCause::WrongAnswer);
        return;
    }
    // Whatever answers there is not this radio: the next listed port is tried at once.
    m_searchFailure = FailureCause::WrongAnswer;
    searchNextPort();
}

void TransferEngine::evaluateStatusReply()
{
    const std::size_t e = m_echoLength;
    if (!answerSettled(e + 2)) return;
    if (m_rx[e] != kStatusHeader0 || m_rx[e + 1] != kStatusHeader1) {
        // Not a status reply: drop it and keep waiting; the request is repeated on the next tick.
        note("status reply discarded");
        m_rxCount = 0;
        return;
    }
    if (!answerSettled(e + kStatusAnswerLength)) return;
    if (m_rxCount != e + kStatusAnswerLength) {
        // A noise byte inside the reply would shift every field after it: the reply is dropped
        // and asked for again on the next tick.
        note("status reply of the wrong length discarded");
        m_rxCount = 0;
        return;
    }
    std::copy_n(m_rx.begin() + static_cast<std::ptrdiff_t>(e + 2), kStatusDataBytes, m_statusData.begin());
    m_rxCount = 0;
    m_finishing = [this](PlanContext& ctx) { Set1846StatucData(m_statusData, ctx.state.adjustment); };
    setProgress(kProgressMax);
    WriteEnding();
}

void TransferEngine::evaluateIdentify()
{
    const std::size_t e = m_echoLength;
    if (!answerSettled(e + kOldIdentification.size())) return;
    const bool match = m_rxCount == e + kOldIdentification.size() &&
                       std::equal(kOldIdentification.begin(), kOldIdentification.end(),
                                  m_rx.begin() + static_cast<std::ptrdiff_t>(e));
    m_rxCount = 0;
    if (!match) {
        note("wrong identification");
        fail(FailureCause::WrongAnswer);
        return;
    }
    setLinkState(LinkState::Confirm);
    rearmTimeOut();
    Timer_TxTimer();
}

void TransferEngine::evaluateConfirm()
{
    const std::size_t e = m_echoLength;
    if (!answerSettled(e + 1)) return;
    const std::uint8_t answer = m_rx[e];
    const std::size_t received = m_rxCount;
    m_rxCount = 0;
    if (received != e + 1 || answer != kAck) {
        note("confirm answered with " + Hex(answer) + (received != e + 1 ? " among other bytes" : ""));
        fail(FailureCause::WrongAnswer);
        return;
    }
    // The old layout has no password stage.
    setProgress(kProgressAfterConfirm);
    m_planStep = 0;
    m_blockPos = 0;
    rearmTimeOut();
    setLinkState(LinkState::Data);
    Timer_TxTimer();
}

void TransferEngine::storeBlock(std::size_t imageOffset, std::span<const std::uint8_t> answer)
{
    // The length byte says how many data bytes follow; never more than one block, since a larger
    // value from a garbled answer would copy bytes that are not part of it.
    std::size_t length = std::min<std::size_t>(answer[3], kBlockLength);
    length = std::min(length, answer.size() - kReadHeaderLength);
    if (imageOffset >= kProgramImageSize) return;
    length = std::min(length, kProgramImageSize - imageOffset);
    std::copy_n(answer.begin() + kReadHeaderLength, length, m_state.image.begin() + static_cast<std::ptrdiff_t>(imageOffset));
}

void TransferEngine::evaluatePasswordArea()
{
    const std::size_t e = m_echoLength;
    // As in the data stage: taken once the line is quiet, and only at its exact length. A longer
    // answer carries a noise byte and would shift the password block, turning a radio without a
    // password into a "Password Error"; it is asked for again at the next transmit tick.
    if (!answerSettled(e + kReadAnswerLength)) return;
    if (m_rxCount != e + kReadAnswerLength) return;
    const auto answer = std::span<const std::uint8_t>(m_rx).subspan(e, kReadAnswerLength);
    m_rxCount = 0;
    if (answer[0] != kWriteCommand) {
        note("read answer starts with " + Hex(answer[0]));
        fail(FailureCause::WrongAnswer);
        return;
    }
    storeBlock(m_readImageOffset, answer);
    m_blockPos += kBlockLength;
    if (m_blockPos < kPasswordAreaLength) {
        rearmTimeOut();
        Timer_TxTimer();
        return;
    }

    const auto area = std::span<const std::uint8_t>(m_state.image).subspan(kImgPasswordArea, kPasswordAreaLength);
    if (m_kind == TransferKind::CustomerRead) {
        // The customer read ends here: the password block and the customer block, unchecked. The
        // dealer data change only once the transfer has succeeded.
        std::array<std::uint8_t, kPasswordAreaLength> read{};
        std::copy(area.begin(), area.end(), read.begin());
        m_finishing = [read](PlanContext& ctx) {
            ctx.state.dealerData.fill(0);
            std::copy(read.begin(), read.end(), ctx.state.dealerData.begin());
        };
        setProgress(kProgressMax);
        WriteEnding();
        return;
    }
    std::copy_n(area.begin(), kPasswordBlockSize, m_radioPasswordBlock.begin());
    if (m_kind != TransferKind::CustomerWrite &&
        !CheckRadioPassword(m_radioPasswordBlock, m_state.config.RadioPassword)) {
        Agr_PasswordError();
        return;
    }
    m_planStep = 0;
    m_blockPos = 0;
    m_progressBytes = 0;
    setLinkState(LinkState::Data);
    rearmTimeOut();
    Timer_TxTimer();
}

void TransferEngine::evaluateBlock()
{
    const std::size_t e = m_echoLength;
    // Exactly the expected answer: a longer one is not taken, and the block is asked for again
    // at the next transmit tick.
    if (m_rxCount != e + m_answerLength) return;
    if (m_blockRead && m_bytesThisPoll > 0) {
        // The count of a read answer was reached just now: look once more, shortly, for a byte
        // still on the line. (A noisy write answer cannot be mistaken: it is one byte, 0x06.)
        m_nextPoll = kQuietConfirm;
        return;
    }
    const auto answer = std::span<const std::uint8_t>(m_rx).subspan(e, m_answerLength);
    m_rxCount = 0;
    if (m_blockRead) {
        if (answer.size() < kReadAnswerLength || answer[0] != kWriteCommand) {
            note("read answer starts with " + Hex(answer.empty() ? 0 : answer[0]));
            fail(FailureCause::WrongAnswer);
            return;
        }
        storeBlock(m_readImageOffset, answer);
    } else if (answer.empty() || answer[0] != kAck) {
        note("write answered with " + Hex(answer.empty() ? 0 : answer[0]));
        fail(FailureCause::WrongAnswer);
        return;
    }
    m_blockPos += kBlockLength;
    m_progressBytes += static_cast<int>(kBlockLength);
    if (m_oldDevice && m_blockRead) setLinkState(LinkState::BlockAck);
    rearmTimeOut();
    Timer_TxTimer();
}

void TransferEngine::evaluateBlockAck()
{
    // Only the echo of the acknowledge comes back.
    if (m_rxCount != 1) return;
    const std::uint8_t echo = m_rx[0];
    m_rxCount = 0;
    if (echo != kAck) {
        note("acknowledge came back as " + Hex(echo));
        fail(FailureCause::WrongAnswer);
        return;
    }
    setLinkState(LinkState::Data);
    rearmTimeOut();
    Timer_TxTimer();
}

void TransferEngine::Timer_TimeOutTimer()
{
    if (m_observer) m_observer->timedOut();
    fail(FailureCause::NoAnswer);
}

// ---- Ports -------------------------------------------------------------------------------------

bool TransferEngine::openPort(unsigned port)
{
    if (port < 1 || port > kMaxPortNumber) {
        note("port number out of range");
        m_openFailure = FailureCause::PortMissing;
        return false;
    }
    const std::string device = m_ports.devicePath(port);
    if (const PortOpenError error = m_port.open(device); error != PortOpenError::None) {
        note("cannot open " + device + ": " + m_port.lastError());
        m_openFailure = CauseOfOpenError(error);
        return false;
    }
    if (m_observer) m_observer->portOpened(port, device);
    m_port.purge();
    return true;
}

bool TransferEngine::ComInit(unsigned port)
{
    if (openPort(port)) return true;
    fail(m_openFailure);
    return false;
}

bool TransferEngine::ComInit_AutoSeach()
{
    if (m_port.isOpen()) {
        m_port.close();
        if (m_observer) m_observer->portClosed();
    }
    const auto& ports = m_state.ports.AvailablePorts;
    for (; m_searchPos < ports.size(); ++m_searchPos) {
        if (openPort(ports[m_searchPos])) {
            m_searchFailure = FailureCause::NoAnswer;  // the caller pauses before the first request
            return true;
        }
    }
    note("no further port to search");
    // Every port was tried: the end names why the last one was given up (no answer, a wrong
    // answer, or why it would not open).
    if (m_searchFailure == FailureCause::None) m_searchFailure = m_openFailure;
    fail(m_searchFailure);
    return false;
}

// ---- Ends --------------------------------------------------------------------------------------

void TransferEngine::WriteEnding()
{
    if (!m_running) return;  // already ended from inside the host's notification of the full bar
    // The end byte releases the radio from programming; the status read never entered it.
    if (m_kind != TransferKind::Status) {
        if (m_observer) m_observer->bytesSent(kEndRequest);
        if (!m_port.write(kEndRequest)) note("end byte not sent: " + m_port.lastError());
    }
    endTransfer(TransferOutcome::Success);
}

void TransferEngine::Agr_PasswordError()
{
    endTransfer(TransferOutcome::PasswordError);
}

void TransferEngine::fail(FailureCause cause)
{
    m_failureCause = cause;
    endTransfer(TransferOutcome::CommunicationFalse);
}

void TransferEngine::endTransfer(TransferOutcome outcome)
{
    if (!m_running) return;
    // Ended before the host hears anything (the bar returning to 0 is the first it hears), so
    // that a close or start from inside a notification finds this transfer over and the end
    // reported once.
    m_running = false;
    m_ending = true;
    m_pause = Pause::None;
    Agr_Close();
    m_outcome = outcome;
    PlanAction finishing = outcome == TransferOutcome::Success ? std::move(m_finishing) : PlanAction{};
    m_finishing = nullptr;

    const FailureCause cause = outcome == TransferOutcome::CommunicationFalse ? m_failureCause : FailureCause::None;
    m_host.onEnded(TransferEnd{outcome, cause, m_linkState});
    if (outcome == TransferOutcome::Success) {
        // Only a complete success changes the application's records.
        if (finishing) finishing(m_context);
        m_host.onFinished();
    }
    m_ending = false;
}

void TransferEngine::Agr_Close()
{
    StopAllTimers(m_timers);
    if (m_port.isOpen()) {
        m_port.close();
        if (m_observer) m_observer->portClosed();
    }
    setProgress(0);
}

// ---- Helpers -----------------------------------------------------------------------------------

void TransferEngine::setLinkState(LinkState next)
{
    if (next == m_linkState) return;
    const LinkState previous = m_linkState;
    m_linkState = next;
    if (m_observer) m_observer->linkStateChanged(previous, next);
}

void TransferEngine::setProgress(int value)
{
    // The plans' progress steps are rounded down, so a long plan can count one step past 100
    // before it is done; the bar never shows more than full.
    value = std::clamp(value, 0, kProgressMax);
    if (value == m_progress) return;
    // After the end only the bar's return to 0 (in Agr_Close, before the end is reported) is
    // heard; nothing reaches the host once it has heard the end.
    if (!m_running && value != 0) return;
    m_progress = value;
    m_host.onProgress(value);
}

void TransferEngine::advanceProgress()
{
    // The host may end the transfer from inside a progress notification; the loop stops there.
    while (m_running && m_progressBytes > m_progressStep) {
        m_progressBytes -= m_progressStep;
        setProgress(m_progress + kProgressPerStep);
    }
}

// Both re-arms follow host notifications; after an end no timer runs.
void TransferEngine::rearmTimeOut()
{
    if (!m_running) return;
    m_timers.arm(LinkTimer::TimeOut, kTimeOutInterval);
}

void TransferEngine::rearmTransmitAndReceive()
{
    if (!m_running) return;
    m_timers.arm(LinkTimer::Transmit, kTransmitInterval);
    m_timers.arm(LinkTimer::Receive, kFirstPollDelay);
}

void TransferEngine::note(std::string_view what)
{
    if (m_observer) m_observer->note(what);
}

}  // namespace rvnp4
