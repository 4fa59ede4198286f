// The engine on a bad line: random bytes slipped into the radio's answers at several rates and
// seeds, and a radio that answers nothing but garbage. Whatever arrives, a transfer ends once,
// within the time-out of its last accepted answer, with every timer stopped and the port closed,
// and a transfer that does not succeed leaves the application's records as they were.
//
// A noise byte makes an answer one byte longer, and a poll can fall while exactly echo + 20 bytes
// are in, the noise byte among them and the answer's last byte still on the wire. Were such a read
// answer taken, the block would be stored shifted by a byte and the transfer could end in SUCCESS
// with wrong data; the engine takes a read answer only after a short look finds the line quiet.
// Whether a poll falls at that moment depends on where the polls meet the answer's bytes, so the
// radio's turnaround varies with the seed. Every successful transfer must give exactly the
// noiseless result.

#include "TransferEngineTestRig.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <vector>

namespace rvnp4::test {
namespace {

struct ChannelSpec {
    int n;
    std::uint32_t hz;
};

// Frequencies that every layout and unit stores exactly.
constexpr ChannelSpec kRadioChannels[] = {{3, 438'500'000}, {7, 145'006'250}, {12, 446'006'250}};
constexpr ChannelSpec kUserChannels[] = {{1, 433'000'000}, {5, 439'250'000}, {16, 446'100'000}};

void AddChannels(AppState& s, std::span<const ChannelSpec> channels)
{
    for (const ChannelSpec& c : channels) {
        InitNewChannel(s.config.channels[static_cast<std::size_t>(c.n)], c.hz);
        SetChannelUsed(s.config, c.n, true);
    }
}

// The application's records that a transfer may change only by succeeding.
struct Records {
    RadioConfig config{};
    BandWindow band{};
    ProgrammingTime lastProgrammed{};
    AdjustmentData adjustment{};
};

Records Snapshot(const AppState& s) { return {s.config, s.band, s.lastProgrammed, s.adjustment}; }

bool SameRecords(const Records& a, const Records& b)
{
    return std::memcmp(&a.config, &b.config, sizeof a.config) == 0 && a.band == b.band &&
           a.lastProgrammed == b.lastProgrammed &&
           std::memcmp(&a.adjustment, &b.adjustment, sizeof a.adjustment) == 0;
}

// A radio memory that differs from what the user holds, so that any unpacking or writing shows.
std::vector<std::uint8_t> RadioContents(RadioVariant variant)
{
    VirtualRadio radio(variant);
    EngineRig writer;
    writer.attach(1, &radio);
    AddChannels(writer.state, kRadioChannels);
    writer.state.config.settings.squelchLevel = 8;
    EXPECT_EQ(writer.run(TransferKind::Config, false), TransferOutcome::Success);
    if (variant != RadioVariant::Old) radio.poke(0x41F0 + 0x37, std::vector<std::uint8_t>{0x55});
    return {radio.memory().begin(), radio.memory().end()};
}

// The user's records before every run.
void PrepareUser(AppState& s, bool read)
{
    AddChannels(s, kUserChannels);
    s.config.settings.squelchLevel = 2;
    s.lastProgrammed = ProgrammingTime{2020, 1, 2, 3, 4};
    if (read) s.band = BandWindow{136'000'000, 174'000'000};  // a read takes the radio's band over
}

// Every accepted answer sends the next request at once, and that request differs from the one
// before; an unanswered request is repeated unchanged. So the last change in the requests is the
// moment the last answer was accepted (or the first request left).
VirtualTime LastAcceptedAt(const std::vector<VirtualSerialPort::WriteRecord>& writes)
{
    VirtualTime at{0};
    for (std::size_t i = 0; i < writes.size(); ++i) {
        if (i == 0 || writes[i].bytes != writes[i - 1].bytes) at = writes[i].at;
    }
    return at;
}

// The whole transfer in virtual time, as EngineRig runs it, but with a radio that takes its time
// before answering: its turnaround sets where the engine's 3 ms polls fall among the answer's
// bytes, which on a real line varies from adapter to adapter and from answer to answer. A host
// that watches its port also tells the engine of every arriving byte.
struct LineRig {
    LineRig(std::chrono::microseconds turnaround, bool notified)
        : port(clock, LineSettings{.turnaround = turnaround})
    {
        ResetAllToDefaults(state);
        state.ports.AutoSeachPort = false;
        state.ports.selectedPort = 1;
        clock.setTimerHandler([this](LinkTimer t) { engine.onTimer(t); });
        if (notified) port.setReadableHandler([this] { engine.onReadable(); });
        engine.setLocalTimeSource([] { return kStamp; });
    }

    AppState state;
    VirtualClock clock;
    VirtualSerialPort port;
    PortDirectory directory;
    HostLog host{clock};
    TransferEngine engine{state, port, clock, host, directory};
};

struct RunResult {
    TransferOutcome outcome = TransferOutcome::Closed;
    Records records;
    std::vector<std::uint8_t> radioMemory;
    std::size_t requests = 0;
};

struct TransferCase {
    const char* name;
    RadioVariant variant;
    TransferKind kind;
    bool read;
};

// One transfer against a radio with `contents` and `faults`, in virtual time up to `bound`; checks
// what must hold after any end.
RunResult RunOnce(const TransferCase& tc, const std::vector<std::uint8_t>& contents, const RadioFaults& faults,
                  std::chrono::microseconds turnaround, std::chrono::microseconds bound, bool notified = false)
{
    VirtualRadio radio(tc.variant);
    radio.loadMemory(contents);
    radio.setFaults(faults);
    LineRig rig(turnaround, notified);
    rig.port.addDevice(rig.directory.devicePath(1), &radio);
    PrepareUser(rig.state, tc.read);
    const Records before = Snapshot(rig.state);

    rig.engine.setTransfer(tc.kind, tc.read);
    rig.engine.start();
    EXPECT_TRUE(rig.clock.runUntil([&] { return !rig.engine.isRunning(); }, bound)) << "still running";
    rig.clock.runFor(100ms);

    RunResult r;
    r.outcome = rig.engine.lastOutcome().value_or(TransferOutcome::Closed);
    r.records = Snapshot(rig.state);
    r.radioMemory.assign(radio.memory().begin(), radio.memory().end());
    r.requests = radio.requestCount();

    // One end, nothing armed, the port closed, the bar back at 0.
    EXPECT_EQ(rig.host.ends.size(), 1U);
    EXPECT_FALSE(rig.clock.isArmed(LinkTimer::Transmit) || rig.clock.isArmed(LinkTimer::Receive) ||
                 rig.clock.isArmed(LinkTimer::TimeOut));
    EXPECT_FALSE(rig.port.isOpen());
    EXPECT_EQ(rig.engine.progress(), 0);
    EXPECT_NE(r.outcome, TransferOutcome::Closed);
    EXPECT_LE(rig.host.endedAt - LastAcceptedAt(rig.port.writes()), kTimeOutInterval);
    const bool success = r.outcome == TransferOutcome::Success;
    EXPECT_EQ(rig.host.finished, success ? 1 : 0);
    // A write never changes these records; a read only by succeeding as a whole.
    if (!tc.read || !success) {
        EXPECT_TRUE(SameRecords(before, r.records));
    }
    return r;
}

const TransferCase kNoisyTransfers[] = {
    {"configuration read, S radio", RadioVariant::S, TransferKind::Config, true},
    {"configuration write, S radio", RadioVariant::S, TransferKind::Config, false},
    {"configuration read, old radio", RadioVariant::Old, TransferKind::Config, true},
    {"configuration write, old radio", RadioVariant::Old, TransferKind::Config, false},
    {"adjustment read, S radio", RadioVariant::S, TransferKind::Adjustment, true},
    {"transceiver status, S radio", RadioVariant::S, TransferKind::Status, true},
};
constexpr unsigned kNoiseLevels[] = {5, 50, 300};  // per mille of answer bytes
constexpr std::uint32_t kSeeds = 20;

// Seeds 1..20 put the polls at every 150 us step of the 3 ms poll interval.
std::chrono::microseconds Turnaround(std::uint32_t seed) { return 150us * static_cast<int>((seed - 1) % 20); }

TEST(TransferEngineNoise, NoisyLineEndsOnceAndNeverHalfChangesTheRecords)
{
    const std::vector<std::uint8_t> contentsS = RadioContents(RadioVariant::S);
    const std::vector<std::uint8_t> contentsOld = RadioContents(RadioVariant::Old);
    int wrongSuccesses = 0;

    for (const TransferCase& tc : kNoisyTransfers) {
        SCOPED_TRACE(tc.name);
        const auto& contents = tc.variant == RadioVariant::Old ? contentsOld : contentsS;
        // Each accepted answer moves the transfer on and the time-out counts from the last one,
        // so no run can take longer than one time-out per step of the clean run.
        const RunResult clean = RunOnce(tc, contents, {}, 0us, std::chrono::minutes(30));
        ASSERT_EQ(clean.outcome, TransferOutcome::Success);
        const auto bound = kSettleBeforeHandshake + kTimeOutInterval * static_cast<int>(clean.requests + 1);

        for (const unsigned perMille : kNoiseLevels) {
            std::array<int, 5> outcomes{};
            const auto count = [&](TransferOutcome o) -> int& { return outcomes[static_cast<std::size_t>(o)]; };
            int wrong = 0;
            for (std::uint32_t run = 0; run < 2 * kSeeds; ++run) {
                // Every seed once with the receive poll alone, once with a host that notifies.
                const std::uint32_t seed = run % kSeeds + 1;
                const bool notified = run >= kSeeds;
                SCOPED_TRACE(::testing::Message() << perMille << " per mille, seed " << seed
                                                  << (notified ? ", notified" : ", polled"));
                RadioFaults noisy;
                noisy.noisePerMille = perMille;
                noisy.noiseSeed = seed;
                const RunResult r = RunOnce(tc, contents, noisy, Turnaround(seed), bound, notified);
                ++count(r.outcome);
                if (r.outcome != TransferOutcome::Success) continue;
                const bool same = tc.read ? SameRecords(r.records, clean.records) : r.radioMemory == clean.radioMemory;
                if (!same) ++wrong;
            }
            wrongSuccesses += wrong;
            // The radio has no password: noise must never read as a wrong one.
            EXPECT_EQ(count(TransferOutcome::PasswordError), 0) << perMille << " per mille";
            std::printf("[  noise   ] %-30s %3u/1000: %2d SUCCESS (%d with wrong data), %2d Communication False, "
                        "%d Password Error, %d old version\n",
                        tc.name, perMille, count(TransferOutcome::Success), wrong,
                        count(TransferOutcome::CommunicationFalse), count(TransferOutcome::PasswordError),
                        count(TransferOutcome::OldVersion));
        }
    }
    EXPECT_EQ(wrongSuccesses, 0) << "a noisy transfer ended in SUCCESS with data that differ from the noiseless run";
}

TEST(TransferEngineNoise, RadioAnsweringOnlyGarbageEndsWithCommunicationFalseAndChangesNothing)
{
    struct GarbageCase {
        TransferCase transfer;
        std::size_t fromRequest;  // 0: the handshake; 3: the first block of the data stage
    };
    const GarbageCase cases[] = {
        {{"configuration read, S radio, from the handshake", RadioVariant::S, TransferKind::Config, true}, 0},
        {{"configuration write, S radio, from the handshake", RadioVariant::S, TransferKind::Config, false}, 0},
        {{"configuration read, S radio, from the data stage", RadioVariant::S, TransferKind::Config, true}, 3},
        {{"configuration write, S radio, from the data stage", RadioVariant::S, TransferKind::Config, false}, 3},
        {{"configuration read, old radio, from the data stage", RadioVariant::Old, TransferKind::Config, true}, 3},
        {{"adjustment read, S radio, from the data stage", RadioVariant::S, TransferKind::Adjustment, true}, 3},
    };
    const std::vector<std::uint8_t> contentsS = RadioContents(RadioVariant::S);
    const std::vector<std::uint8_t> contentsOld = RadioContents(RadioVariant::Old);

    for (const GarbageCase& gc : cases) {
        SCOPED_TRACE(gc.transfer.name);
        const auto& contents = gc.transfer.variant == RadioVariant::Old ? contentsOld : contentsS;
        for (std::uint32_t seed = 1; seed <= 10; ++seed) {
            SCOPED_TRACE(seed);
            RadioFaults garbage;
            garbage.garbageAnswerBytes = 300;  // up to more than the engine's receive buffer holds
            garbage.firstFaultyRequest = gc.fromRequest;
            garbage.noiseSeed = seed;
            const RunResult r = RunOnce(gc.transfer, contents, garbage, Turnaround(seed), std::chrono::minutes(1));
            EXPECT_EQ(r.outcome, TransferOutcome::CommunicationFalse);
            EXPECT_TRUE(r.radioMemory == contents);  // the write never got past reading
        }
    }
}

}  // namespace
}  // namespace rvnp4::test
