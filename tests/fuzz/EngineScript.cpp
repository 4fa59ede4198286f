/*
 * Runs one engine fuzz input from start to finish. RunEngineInput decodes the header bytes into a
 * transfer case and a HostPlan, and ReadScript turns the remaining bytes into line disturbances
 * keyed by request number. Run then builds a fresh Rig, drives the engine in virtual time, and
 * checks what FuzzHost heard and which records changed. Each case's clean run is computed once
 * through CleanRun, and each variant's radio memory once through ProgrammedRadioMemory; both
 * caches are function statics that last for the process. A noisy success is then compared with the
 * cached clean run.
 */
#include "EngineScript.h"

#include "DemoConfig.h"
#include "FuzzSupport.h"

#include "link/AppState.h"
#include "link/ImageMapping.h"
#include "link/PasswordBlock.h"
#include "link/TransferEngine.h"
#include "sim/VirtualClock.h"
#include "sim/VirtualRadio.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace rvnp4::fuzz {
namespace {

using namespace std::chrono_literals;

// The engine's local time source returns this, and GetDataForWrite receives it, so clean and noisy
// runs stamp the same time and their results can be compared byte for byte.
constexpr ProgrammingTime kStamp{2024, 5, 17, 9, 41};
// The radio holds this password when a case sets radioPassword; PrepareUser types it only when
// userKnowsPassword is set.
constexpr std::string_view kRadioPassword = "1234";
// Every Rig hands this to its engine through setCustomerText, so clean and noisy customer writes
// send the same text.
constexpr std::array<std::uint8_t, 7> kCustomerText{'S', 'h', 'o', 'p', ' ', '9', 0};

// ---- Transfer cases ------------------------------------------------------------------------

struct EngineCase {
    // Used only in failure messages.
    const char* name;
    TransferKind kind;
    bool read;
    // Selects which cached radio memory Run loads and which VirtualRadio it builds.
    RadioVariant variant;
    bool radioPassword = false;      // the radio holds kRadioPassword
    bool userKnowsPassword = false;  // RadioPassword is typed as the radio's
    bool withNewPassword = false;    // WriteWithNewPassword
    // CleanRun aborts when the undisturbed run ends with anything else.
    TransferOutcome clean = TransferOutcome::Success;  // the outcome on a clean line
};

// Aggregate initialisation fills the fields in declaration order, so the flags after the variant
// are radioPassword, userKnowsPassword and withNewPassword. The wrong-password read has a locked
// radio and a user who does not know the password, so its clean end is PasswordError.
const EngineCase kReadCases[] = {
    {"configuration read, S radio", TransferKind::Config, true, RadioVariant::S},
    {"configuration read, Y radio", TransferKind::Config, true, RadioVariant::Y},
    {"configuration read, old radio", TransferKind::Config, true, RadioVariant::Old},
    {"adjustment read, S radio", TransferKind::Adjustment, true, RadioVariant::S},
    {"adjustment read, Y radio", TransferKind::Adjustment, true, RadioVariant::Y},
    {"serial number read", TransferKind::SerialNumber, true, RadioVariant::S},
    {"transceiver status read", TransferKind::Status, true, RadioVariant::S},
    {"customer read", TransferKind::CustomerRead, true, RadioVariant::S, true},
    {"configuration read, known password", TransferKind::Config, true, RadioVariant::S, true, true},
    {"configuration read, wrong password", TransferKind::Config, true, RadioVariant::Y, true, false, false,
     TransferOutcome::PasswordError},
    {"adjustment read, old radio", TransferKind::Adjustment, true, RadioVariant::Old, false, false, false,
     TransferOutcome::OldVersion},
};

// Input byte 0 picks an entry modulo this array's length, so adding or reordering entries changes
// what existing seeds run. Write-all with new password sets only withNewPassword, against an
// unlocked Y radio.
const EngineCase kWriteCases[] = {
    {"configuration write, S radio", TransferKind::Config, false, RadioVariant::S},
    {"configuration write, Y radio", TransferKind::Config, false, RadioVariant::Y},
    {"configuration write, old radio", TransferKind::Config, false, RadioVariant::Old},
    {"configuration write with new password", TransferKind::Config, false, RadioVariant::S, true, true, true},
    {"adjustment write, S radio", TransferKind::Adjustment, false, RadioVariant::S},
    {"adjustment write, Y radio", TransferKind::Adjustment, false, RadioVariant::Y},
    {"serial number write", TransferKind::SerialNumber, false, RadioVariant::S},
    {"password write", TransferKind::Password, false, RadioVariant::S, true, true},
    {"customer write", TransferKind::CustomerWrite, false, RadioVariant::S, true},
    {"write-all", TransferKind::AllWrite, false, RadioVariant::S},
    {"write-all with new password", TransferKind::AllWrite, false, RadioVariant::Y, false, false, true},
    {"configuration write, wrong password", TransferKind::Config, false, RadioVariant::S, true, false, false,
     TransferOutcome::PasswordError},
};

// Both arrays convert to spans of their full length; EngineCaseCount and the modulo in
// RunEngineInput rely on that length.
std::span<const EngineCase> Cases(EngineDirection direction)
{
    if (direction == EngineDirection::Read) return kReadCases;
    return kWriteCases;
}

// A failed adjustment write or write-all has already stored the values being written into
// AdjustmentData (its first step prepares the block from them). Known and kept.
bool ChangesAdjustmentBeforeItsEnd(const EngineCase& c)
{
    // Callers pass the negation as RecordsDiffer's withAdjustment. So only for these two write
    // kinds may a failed run leave the adjustment data changed; every other record must still
    // match.
    return !c.read && (c.kind == TransferKind::Adjustment || c.kind == TransferKind::AllWrite);
}

// The outcome's English end message, empty for a closed dialog.
std::string OutcomeWords(TransferOutcome outcome)
{
    // OutcomeMessage yields an optional, and an empty one becomes an empty string inside the
    // failure messages.
    const auto message = OutcomeMessage(outcome);
    return message ? EnglishText(*message) : std::string();
}

}  // namespace

// ---- The radio and the user ----------------------------------------------------------------

// The radio holds channels, settings, a serial number and a customer text that the user's records
// do not, so that whatever a read brings shows.
const std::vector<std::uint8_t>& ProgrammedRadioMemory(RadioVariant variant)
{
    // One memory per variant, built on the first request and reused afterwards; operator[] creates
    // an empty entry, and empty means not built yet.
    static std::map<RadioVariant, std::vector<std::uint8_t>> contents;
    auto& memory = contents[variant];
    if (!memory.empty()) return memory;

    // A fresh VirtualRadio supplies the base contents; only the pokes below overwrite parts of it.
    VirtualRadio radio(variant);
    RadioConfig cfg{};
    ProgrammingTime time{};
    ResetConfigToDefaults(cfg, time);
    AddDemoChannels(cfg);
    // The radio gets squelch 8 while PrepareUser sets 2, so a successful read visibly changes the
    // user's settings.
    cfg.settings.squelchLevel = 8;
    const auto image = std::make_unique<ProgramImage>();
    // Copies the image bytes in [from, to) into the radio starting at address.
    const auto put = [&](std::uint16_t address, std::size_t from, std::size_t to) {
        radio.poke(address, std::span<const std::uint8_t>(image->data() + from, to - from));
    };
    // The old layout takes image bytes 16 up to 512 at the same address. The current layout writes
    // the map part up to the password block and the channel records at their radio addresses, then
    // sets a serial number and customer text that the user's records lack.
    if (variant == RadioVariant::Old) {
        GetDataForWrite_old(cfg, *image);
        put(16, 16, 512);
    } else {
        CalibrationLookup cal;
        GetDataForWrite(cfg, kDefaultBand, cal, variant == RadioVariant::Y, kStamp, *image);
        put(kRadioChannelMapAddress, 0, kImgPasswordBlock);
        put(kRadioChannelRecordsAddress, kImgChannelRecords, kImgChannelRecords + kImgChannelRecordSize * kChannelCount);
        radio.setSerialNumber("20240517");
        radio.setCustomerText("Dealer 1");
    }
    // Run loads this whole memory into a new VirtualRadio for each run.
    memory.assign(radio.memory().begin(), radio.memory().end());
    return memory;
}

namespace {

// Gives the user records that differ from the radio's: channels 1, 5 and 16 at 433,000,000 Hz plus
// 250,000 Hz per index (channel 5 gets 434,250,000), squelch 2, its own serial text and new
// password, an older programming time, and dealer data of 0x5A. Port search is off and port 1 is
// selected, matching the device Run adds at directory path 1.
void PrepareUser(AppState& s, const EngineCase& c)
{
    ResetAllToDefaults(s);
    s.ports.AutoSeachPort = false;
    s.ports.selectedPort = 1;
    for (const int n : {1, 5, 16}) {
        InitNewChannel(s.config.channels[static_cast<std::size_t>(n)], 433'000'000 + 250'000 * static_cast<std::uint32_t>(n));
        SetChannelUsed(s.config, n, true);
    }
    s.config.settings.squelchLevel = 2;
    s.config.settings.WriteWithNewPassword = c.withNewPassword ? 1 : 0;
    // Zero-fills the field and copies at most size - 1 characters, so a terminating zero always
    // remains and a longer text is cut.
    const auto setText = [](auto& field, std::string_view text) {
        field.fill(0);
        std::copy_n(text.begin(), std::min(text.size(), field.size() - 1), field.begin());
    };
    setText(s.config.SerialNumberText, "87654321");
    setText(s.config.NewRadioPassword, "4321");
    // Only cases with userKnowsPassword type the radio's password.
    if (c.userKnowsPassword) setText(s.config.RadioPassword, kRadioPassword);
    s.lastProgrammed = ProgrammingTime{2020, 1, 2, 3, 4};
    if (c.read) s.band = BandWindow{136'000'000, 174'000'000};  // a read takes the radio's band over
    s.dealerData.fill(0x5A);
}

// The records a transfer may change only by succeeding.
struct Records {
    RadioConfig config{};
    BandWindow band{};
    ProgrammingTime lastProgrammed{};
    AdjustmentData adjustment{};
    std::array<std::uint8_t, kDealerDataSize> dealerData{};
};

// Copies every record by value, so later changes to the state cannot reach the snapshot.
Records Snapshot(const AppState& s) { return {s.config, s.band, s.lastProgrammed, s.adjustment, s.dealerData}; }

// Checks the records in this order and names the first that differs, or returns an empty string
// when all match. withAdjustment false leaves the adjustment data out. The configuration and
// adjustment compare as raw bytes, padding included.
std::string RecordsDiffer(const Records& a, const Records& b, bool withAdjustment)
{
    if (!SameBytes(a.config, b.config)) return "the configuration";
    if (a.band != b.band) return "the band";
    if (a.lastProgrammed != b.lastProgrammed) return "the programming time";
    if (withAdjustment && !SameBytes(a.adjustment, b.adjustment)) return "the adjustment data";
    if (a.dealerData != b.dealerData) return "the dealer data";
    return {};
}

// The radio memory after a write. The password and customer blocks carry random key bytes, so
// they count by what they decode to.
std::string MemoryDiffers(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b)
{
    // Each byte from the password address up to the end of the customer block is skipped here and
    // compared below by decoded content.
    constexpr std::size_t kBlocksFirst = kRadioPasswordAddress;
    constexpr std::size_t kBlocksEnd = kRadioCustomerAddress + kPasswordBlockSize;
    // Walks the length of a; both callers pass memories of the same case, and so of the same radio
    // variant.
    for (std::size_t i = 0; i < a.size(); ++i) {
        if ((i < kBlocksFirst || i >= kBlocksEnd) && a[i] != b[i]) return "radio memory at " + std::to_string(i);
    }
    // Decodes the block at the password address and the block one block size after it. Two
    // memories match there when status and text agree, whatever their key bytes.
    for (const std::size_t at : {kBlocksFirst, kBlocksFirst + kPasswordBlockSize}) {
        const auto block = [&](std::span<const std::uint8_t> m) {
            return DecodePasswordBlock(std::span<const std::uint8_t, kPasswordBlockSize>(m.data() + at, kPasswordBlockSize));
        };
        const auto x = block(a);
        const auto y = block(b);
        if (x.status != y.status || x.text != y.text) return "the radio's block at " + std::to_string(at);
    }
    return {};
}

// ---- The host ------------------------------------------------------------------------------

enum class HostAction : std::uint8_t { None, Close, Start, StartThenClose };
// Which notification triggers the call back; RunEngineInput maps input value 3 to Progress.
enum class HostMoment : std::uint8_t { Progress, End, Finish };

struct HostPlan {
    HostAction action = HostAction::None;
    HostMoment moment = HostMoment::Progress;
    // One-based count of onProgress calls. The value 0 never fires, because the counter is
    // incremented before the comparison.
    int progressCall = 0;
    bool watchesPort = false;  // calls onReadable as bytes arrive, beside the receive poll
};

// Hears the engine, checks the order of what it hears, and calls back as planned.
class FuzzHost final : public TransferHost {
public:
    // The clock and port are held only to check, at the end, that no timer is armed and the port
    // is closed. attach must come before any notification, since callBack uses m_engine.
    FuzzHost(const VirtualClock& clock, const VirtualSerialPort& port, HostPlan plan)
        : m_clock(clock), m_port(port), m_plan(plan)
    {
    }
    void attach(TransferEngine& engine) { m_engine = &engine; }

    void onProgress(int percent) override
    {
        FUZZ_CHECK(ends == 0, "progress " + std::to_string(percent) + " after the end");
        FUZZ_CHECK(percent >= 0 && percent <= 100, "progress " + std::to_string(percent));
        ++notifications;
        // With moment Progress, the call back fires on the progressCall-th notification; for
        // example, 3 closes or restarts the engine from inside its third progress report.
        if (m_plan.moment == HostMoment::Progress && ++m_progressCalls == m_plan.progressCall) callBack();
    }
    void onEnded(const TransferEnd& end) override
    {
        FUZZ_CHECK(ends == 0, "a second end");
        FUZZ_CHECK(!m_clock.isArmed(LinkTimer::Transmit) && !m_clock.isArmed(LinkTimer::Receive) &&
                       !m_clock.isArmed(LinkTimer::TimeOut),
                   "the end reported with a timer armed");
        FUZZ_CHECK(!m_port.isOpen(), "the end reported with the port open");
        // A failure cause must come exactly with CommunicationFalse: both Success with a cause and
        // CommunicationFalse with FailureCause::None abort.
        FUZZ_CHECK((end.outcome == TransferOutcome::CommunicationFalse) == (end.cause != FailureCause::None),
                   "the end \"" + OutcomeWords(end.outcome) + "\" carries failure cause " +
                       std::to_string(static_cast<int>(end.cause)));
        ++ends;
        ++notifications;
        outcome = end.outcome;
        // Run uses endedAt to check that the end came within one time-out of the last accepted
        // answer.
        endedAt = m_clock.now();
        if (m_plan.moment == HostMoment::End) callBack();
    }
    void onFinished() override
    {
        // Finishing may be reported once only, after the single end, and only when that end was a
        // success.
        FUZZ_CHECK(ends == 1 && outcome == TransferOutcome::Success && finished == 0,
                   "the finishing work reported without a success before it");
        ++finished;
        ++notifications;
        if (m_plan.moment == HostMoment::Finish) callBack();
    }

    int ends = 0;
    int finished = 0;
    int notifications = 0;
    TransferOutcome outcome = TransferOutcome::Closed;
    VirtualTime endedAt{0};

private:
    // Re-enters the engine from inside its own notification; StartThenClose tries a start that a
    // close undoes at once.
    void callBack()
    {
        switch (m_plan.action) {
        case HostAction::None: break;
        case HostAction::Close: m_engine->close(); break;
        case HostAction::Start: m_engine->start(); break;
        case HostAction::StartThenClose:
            m_engine->start();
            m_engine->close();
            break;
        }
    }

    const VirtualClock& m_clock;
    const VirtualSerialPort& m_port;
    HostPlan m_plan;
    // Set by attach, which the Rig constructor calls before any transfer starts.
    TransferEngine* m_engine = nullptr;
    int m_progressCalls = 0;
};

// ---- The script ----------------------------------------------------------------------------

struct Script {
    // Request numbers count every request the port sends, from 0; a request with no entry gets a
    // default LineDisturbance.
    std::map<std::size_t, LineDisturbance> byRequest;
    bool replacesBytes = false;  // not only noise, silence and delays
};

Script ReadScript(FuzzInput& in)
{
    Script script;
    std::size_t request = 0;
    // Stops after kMaxScriptSteps steps or when the input runs out, so the last step's parameters
    // may read as zeros.
    for (std::size_t step = 0; step < kMaxScriptSteps && !in.empty(); ++step) {
        // Each step skips the given number of clean requests, disturbs the next one, and moves
        // past it: steps of 2 then 0 disturb requests 2 and 3.
        request += in.byte();
        LineDisturbance d;
        // Every byte maps to one of eight values from 1 upward; EncodeEngineInput writes the value
        // minus 1.
        d.fault = static_cast<LineFault>(1 + in.byte() % 8);
        switch (d.fault) {
        case LineFault::ReplaceByte:
            d.position = in.byte();
            d.bytes = {in.byte()};
            script.replacesBytes = true;
            break;
        case LineFault::InsertNoise: {
            // Gives 1 to 3 noise bytes; take returns fewer when the input ends first.
            const std::size_t count = 1 + in.byte() % 3U;
            d.position = in.byte();
            const auto bytes = in.take(count);
            d.bytes.assign(bytes.begin(), bytes.end());
            break;
        }
        case LineFault::CutShort: d.position = in.byte(); break;
        // Byte 255 gives a delay of 2.04 s.
        case LineFault::Delayed: d.delay = 8ms * in.byte(); break;
        case LineFault::LateNoise: {
            const std::size_t count = 1 + in.byte() % 3U;
            // Steps of 200 us, so at most 51 ms.
            d.delay = 200us * in.byte();
            const auto bytes = in.take(count);
            d.bytes.assign(bytes.begin(), bytes.end());
            break;
        }
        case LineFault::Clean:
        case LineFault::EchoOnly:
        case LineFault::Nothing:
        case LineFault::AllAtOnce: break;
        }
        // request only grows, so a later step never overwrites an earlier one.
        script.byRequest[request++] = std::move(d);
    }
    return script;
}

// ---- One run -------------------------------------------------------------------------------

struct RunResult {
    TransferOutcome outcome = TransferOutcome::Closed;
    Records records;
    std::vector<std::uint8_t> radioMemory;
};

// Every accepted answer sends the next request at once, and that request differs from the one
// before; an unanswered request is repeated unchanged. So the last change in the requests is the
// moment the last answer was accepted (or the first request left).
VirtualTime LastAcceptedAt(const std::vector<VirtualSerialPort::WriteRecord>& writes)
{
    // Example: writes A at 0 s, A at 1 s, B at 1.2 s and B at 2 s give 1.2 s, when B first left.
    // With no writes the result is time zero.
    VirtualTime at{0};
    for (std::size_t i = 0; i < writes.size(); ++i) {
        if (i == 0 || writes[i].bytes != writes[i - 1].bytes) at = writes[i].at;
    }
    return at;
}

struct Rig {
    // Members are built in declaration order, and the port needs the clock while the host needs
    // both, so the clock is declared before them and the engine last.
    Rig(std::chrono::microseconds turnaround, HostPlan plan)
        : port(clock, LineSettings{.turnaround = turnaround}), host(clock, port, plan)
    {
        // Every timer expiry goes to the engine. The handler captures this, so a Rig must stay at
        // its address, which Run ensures by keeping it in a unique_ptr.
        clock.setTimerHandler([this](LinkTimer t) { engine.onTimer(t); });
        // A fixed local time keeps the programming stamps identical between clean and noisy runs.
        engine.setLocalTimeSource([] { return kStamp; });
        engine.setCustomerText(kCustomerText);
        host.attach(engine);
    }

    AppState state;
    VirtualClock clock;
    VirtualSerialPort port;
    PortDirectory directory;
    FuzzHost host;
    // Declared last, so state, port, clock, host and directory all exist when it is constructed.
    TransferEngine engine{state, port, clock, host, directory};
};

// No transfer of these cases takes this long even with every request of the script failing.
constexpr auto kRunBound = std::chrono::minutes(30);

// Runs one transfer until the engine stops or kRunBound of virtual time passes. It then checks the
// end's timing, checks that nothing moves after the end, and checks that a failed end left the
// user's records unchanged. The radio is declared before the rig, so the rig, whose port points at
// it, is destroyed first.
RunResult Run(const EngineCase& c, const Script& script, HostPlan plan, std::chrono::microseconds turnaround)
{
    VirtualRadio radio(c.variant);
    radio.loadMemory(ProgrammedRadioMemory(c.variant));
    if (c.radioPassword) radio.setPassword(kRadioPassword);
    const auto rig = std::make_unique<Rig>(turnaround, plan);
    rig->port.addDevice(rig->directory.devicePath(1), &radio);
    // Without watchesPort, the engine learns of incoming bytes only through its own receive poll.
    if (plan.watchesPort) rig->port.setReadableHandler([&engine = rig->engine] { engine.onReadable(); });
    // Captures script by reference; it outlives the rig because it is a parameter of Run.
    rig->port.setLineScript([&script](std::size_t request) {
        const auto it = script.byRequest.find(request);
        return it == script.byRequest.end() ? LineDisturbance{} : it->second;
    });
    PrepareUser(rig->state, c);
    // Taken after PrepareUser, so only changes made by the transfer count.
    const Records before = Snapshot(rig->state);

    rig->engine.setTransfer(c.kind, c.read);
    rig->engine.start();
    // runUntil returns false if the engine is still running after kRunBound of virtual time.
    const bool ended = rig->clock.runUntil([&] { return !rig->engine.isRunning(); }, kRunBound);
    FUZZ_CHECK(ended, std::string(c.name) + ": still running after 30 minutes");

    FuzzHost& host = rig->host;
    FUZZ_CHECK(host.ends == 1, std::string(c.name) + ": " + std::to_string(host.ends) + " ends");
    // The last accepted answer is derived from the port's write log through LastAcceptedAt.
    FUZZ_CHECK(host.endedAt - LastAcceptedAt(rig->port.writes()) <= kTimeOutInterval,
               std::string(c.name) + ": the end came more than one time-out after the last accepted answer");
    RunResult r{host.outcome, Snapshot(rig->state), {}};

    // Nothing moves after the end: no notification, no timer, no port, the bar at 0.
    const int heard = host.notifications;
    // Two more time-outs of virtual time pass, giving any late timer or call back room to show
    // itself.
    rig->clock.runFor(2 * kTimeOutInterval);
    FUZZ_CHECK(host.notifications == heard, std::string(c.name) + ": a notification after the end");
    FUZZ_CHECK(!rig->clock.isArmed(LinkTimer::Transmit) && !rig->clock.isArmed(LinkTimer::Receive) &&
                   !rig->clock.isArmed(LinkTimer::TimeOut),
               std::string(c.name) + ": a timer armed after the end");
    FUZZ_CHECK(!rig->port.isOpen(), std::string(c.name) + ": the port open after the end");
    FUZZ_CHECK(rig->engine.progress() == 0, std::string(c.name) + ": the bar not back at 0 after the end");
    // Exactly one finishing report on success, none otherwise.
    FUZZ_CHECK(host.finished == (r.outcome == TransferOutcome::Success ? 1 : 0),
               std::string(c.name) + ": the finishing work reported " + std::to_string(host.finished) + " times");

    // The adjustment data is exempt only for the write kinds that ChangesAdjustmentBeforeItsEnd
    // names.
    if (r.outcome != TransferOutcome::Success) {
        const std::string changed = RecordsDiffer(before, r.records, !ChangesAdjustmentBeforeItsEnd(c));
        FUZZ_CHECK(changed.empty(), std::string(c.name) + ": " + changed + " changed by a transfer that ended with \"" +
                                        OutcomeWords(r.outcome) + "\"");
    }
    // Copied after all the checks so that RunEngineInput can compare written memory with the clean
    // run's.
    r.radioMemory.assign(radio.memory().begin(), radio.memory().end());
    return r;
}

const RunResult& CleanRun(EngineDirection direction, std::size_t index)
{
    // Keyed by direction and case index. The first call for a case runs it and aborts if its
    // outcome is not the case's expected clean one.
    static std::map<std::pair<EngineDirection, std::size_t>, RunResult> runs;
    const auto key = std::make_pair(direction, index);
    if (const auto it = runs.find(key); it != runs.end()) return it->second;
    const EngineCase& c = Cases(direction)[index];
    // An empty script, a HostPlan that never calls back, and zero turnaround.
    RunResult clean = Run(c, Script{}, HostPlan{}, 0us);
    FUZZ_CHECK(clean.outcome == c.clean, std::string(c.name) + ": the clean run ended with \"" +
                                             OutcomeWords(clean.outcome) + "\"");
    // std::map keeps its elements at fixed addresses, so the returned reference stays valid as
    // more runs are added.
    return runs.emplace(key, std::move(clean)).first->second;
}

}  // namespace

std::size_t EngineCaseCount(EngineDirection direction) { return Cases(direction).size(); }

// Builds seeds as the inverse of RunEngineInput and ReadScript: the four header bytes, then for
// each step the clean-request count, the fault index, and the parameters in the order ReadScript
// reads them.
std::vector<std::uint8_t> EncodeEngineInput(std::uint8_t transferCase, std::uint8_t host, std::uint8_t progressCall,
                                            std::uint8_t turnaround, const std::vector<ScriptStep>& steps)
{
    std::vector<std::uint8_t> out{transferCase, host, progressCall, turnaround};
    for (const ScriptStep& s : steps) {
        out.push_back(s.cleanBefore);
        out.push_back(static_cast<std::uint8_t>(static_cast<unsigned>(s.fault) - 1));
        // Written as size - 1, which ReadScript turns back into 1 + count % 3; three noise bytes
        // write 2 and read back 3.
        const auto count = static_cast<std::uint8_t>(s.bytes.empty() ? 0 : s.bytes.size() - 1);
        switch (s.fault) {
        case LineFault::ReplaceByte:
            out.push_back(s.position);
            // An empty byte list encodes a replacement byte of 0.
            out.push_back(s.bytes.empty() ? 0 : s.bytes.front());
            break;
        case LineFault::InsertNoise:
            out.push_back(count);
            out.push_back(s.position);
            out.insert(out.end(), s.bytes.begin(), s.bytes.end());
            break;
        case LineFault::CutShort: out.push_back(s.position); break;
        case LineFault::Delayed: out.push_back(s.delay); break;
        case LineFault::LateNoise:
            out.push_back(count);
            out.push_back(s.delay);
            out.insert(out.end(), s.bytes.begin(), s.bytes.end());
            break;
        case LineFault::Clean:
        case LineFault::EchoOnly:
        case LineFault::Nothing:
        case LineFault::AllAtOnce: break;
        }
    }
    return out;
}

void RunEngineInput(EngineDirection direction, std::span<const std::uint8_t> input)
{
    FuzzInput in(input);
    // Any byte value is valid, since the modulo maps it onto a case.
    const std::size_t index = in.byte() % Cases(direction).size();
    const std::uint8_t hostByte = in.byte();
    HostPlan plan;
    // Example: byte 0x15 gives action Close (bits 0-1 = 1), moment End (bits 2-3 = 1) and port
    // watching (bit 4).
    plan.action = static_cast<HostAction>(hostByte & 3U);
    const unsigned moment = (hostByte >> 2) & 3U;
    plan.moment = moment == 3U ? HostMoment::Progress : static_cast<HostMoment>(moment);
    plan.watchesPort = (hostByte & kHostWatchesPort) != 0;
    plan.progressCall = in.byte();
    // Byte 255 gives 3060 us before each answer.
    const auto turnaround = 12us * in.byte();
    const Script script = ReadScript(in);

    const EngineCase& c = Cases(direction)[index];
    // Fetched before the fuzzed run; the first input for a case also performs that case's clean
    // run.
    const RunResult& clean = CleanRun(direction, index);
    const RunResult r = Run(c, script, plan, turnaround);
    // Only successes on lines without replaced bytes are compared with the clean run.
    if (r.outcome != TransferOutcome::Success || script.replacesBytes) return;

    // Noise, silence and delays never change what a success moves.
    if (c.read) {
        // Reads compare every record, adjustment data included.
        const std::string differs = RecordsDiffer(clean.records, r.records, true);
        FUZZ_CHECK(differs.empty(),
                   std::string(c.name) + ": a success on a noisy line differs from the clean run in " + differs);
    } else {
        // Writes compare the radio memory, with the password and customer blocks compared by
        // decoded content.
        const std::string differs = MemoryDiffers(clean.radioMemory, r.radioMemory);
        FUZZ_CHECK(differs.empty(),
                   std::string(c.name) + ": a success on a noisy line differs from the clean run in " + differs);
    }
}

}  // namespace rvnp4::fuzz
