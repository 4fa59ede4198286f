// Every transfer kind once against the virtual radio, and the old-layout radio refusing every kind
// but the configuration.

#include "TransferEngineTestRig.h"

#include "factory/AdjustmentBlock.h"
#include "factory/CalibrationLookup.h"
#include "link/PasswordBlock.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace rvnp4::test {
namespace {

// Builds a fixed 16-byte span from the start of `bytes` and returns the text DecodePasswordBlock
// finds there. Callers pass exactly 16 bytes, because the fixed extent is not checked against the
// span's size.
std::string Decode(std::span<const std::uint8_t> bytes)
{
    return DecodePasswordBlock(std::span<const std::uint8_t, 16>(bytes.data(), 16)).text;
}

// The two blocks 0x41D0 and 0x41E0, the password block and the customer text. Every kind in the
// table except the status read reads them first, as the expected read lists show.
const std::vector<std::uint16_t> kPasswordArea = Blocks(0x41D0, 0x41E0);
// The status answer the virtual radio gives in the status case. The check compares it whole with
// statusData() and expects its first byte back as curBatt.
constexpr std::array<std::uint8_t, kRadioStatusSize> kStatus{0x81, 0x40, 0x22, 0xA8, 0x00, 0x80, 0x35,
                                                             0x00, 0x2C, 0x01, 0x02};

// A radio holding one channel (channel 1, 438.5 MHz, wide, high power) written by the engine.
void WriteOneChannel(VirtualRadio& radio)
{
    // A separate rig does the configuration write, so the rig under test still starts from its
    // defaults.
    EngineRig writer;
    writer.attach(1, &radio);
    InitNewChannel(writer.state.config.channels[1], 438'500'000);
    SetChannelUsed(writer.state.config, 1, true);
    ASSERT_EQ(writer.run(TransferKind::Config, false), TransferOutcome::Success);
    // Clears the radio's log so the setup write's requests are absent from the read and write
    // lists the test compares.
    radio.clearLog();
}

// One table row: the kind and direction to run, a setup applied to radio and rig before the run,
// and the exact block addresses expected in order. It also holds a check that runs after the
// common ones. An empty address list means no block request of that sort may be sent.
struct KindCase {
    const char* name;
    TransferKind kind;
    bool read;
    std::function<void(VirtualRadio&, EngineRig&)> prepare;
    std::vector<std::uint16_t> reads;
    std::vector<std::uint16_t> writes;
    std::function<void(const VirtualRadio&, const EngineRig&)> check;
};

const KindCase kKinds[] = {
    {"adjustment read", TransferKind::Adjustment, true,
     [](VirtualRadio& radio, EngineRig&) { radio.poke(0x41F0 + 0x37, std::vector<std::uint8_t>{0x55}); },
     Concat({kPasswordArea, Blocks(0x41F0, 0x4270)}), {},
     [](const VirtualRadio& radio, const EngineRig& rig) {
         // The 144 bytes are the nine 16-byte blocks 0x41F0 through 0x4270 that appear in the
         // expected read list.
         const auto block = radio.peek(0x41F0, 144);
         EXPECT_TRUE(std::equal(block.begin(), block.end(), rig.state.image.begin()));  // lands at 0..143
         // Parsing the same 144 bytes into a freshly defaulted state gives the adjustment the
         // engine should now hold, compared byte for byte with memcmp.
         AppState expected;
         ResetAllToDefaults(expected);
         SetAdjustmentData(std::span<const std::uint8_t, 144>(block.data(), 144), false, expected.adjustment);
         EXPECT_EQ(std::memcmp(&expected.adjustment, &rig.state.adjustment, sizeof expected.adjustment), 0);
         // The 0x55 poked at offset 0x37 of the block must come out as battStandbyLow, so a
         // shifted offset in the unpacking fails here.
         EXPECT_EQ(rig.state.adjustment.battStandbyLow, 0x55);
     }},
    {"adjustment write", TransferKind::Adjustment, false,
     [](VirtualRadio& radio, EngineRig& rig) {
         // Gives the radio a used channel 1, whose record sits at 0x8080 + 16; the next line then
         // spoils that record's first three bytes.
         WriteOneChannel(radio);
         radio.poke(0x8080 + 16, std::vector<std::uint8_t>{0, 0, 0});  // stale calibration bytes
         // The contrast set here must reach offset 0x86 of the block written to 0x41F0.
         rig.state.adjustment.lcdContrast = 9;
     },
     Concat({kPasswordArea, Blocks(0x4000, 0x4010), Blocks(0x8080, 0x87E0)}),
     Concat({Blocks(0x41F0, 0x4270), Blocks(0x8080, 0x87E0)}),
     [](const VirtualRadio& radio, const EngineRig& rig) {
         const auto block = radio.peek(0x41F0, 144);
         // The block on the radio must equal the engine's packed adjustmentBlock byte for byte.
         EXPECT_TRUE(std::equal(block.begin(), block.end(), rig.state.adjustmentBlock.begin()));
         EXPECT_EQ(block[0x86], 9);
         // Channel 1 got calibration bytes from the values just written.
         const CalibrationLookup& cal = rig.state.calibration;
         // Channel 1's three expected bytes, computed from the same calibration lookup and band at
         // 438.5 MHz. The read and write lists show the engine reads the 0x8080 records and then
         // writes them back.
         const std::vector<std::uint8_t> expected{
             InterpolateCalibration(cal, 438'500'000, CalibrationSelector::HighPower),
             InterpolateCalibration(cal, 438'500'000, CalibrationSelector::Tune),
             static_cast<std::uint8_t>(LookupSqOffset(cal, rig.state.band, 438'500'000, true))};
         // Without this guard, a lookup that yielded 0, 0, 0 would let the stale bytes pass the
         // next check unchanged.
         EXPECT_NE(expected, (std::vector<std::uint8_t>{0, 0, 0}));
         EXPECT_EQ(radio.peek(0x8080 + 16, 3), expected);
     }},
    {"write all", TransferKind::AllWrite, false,
     [](VirtualRadio&, EngineRig& rig) { rig.state.adjustment.lcdContrast = 7; },
     Concat({kPasswordArea, Blocks(0x41F0, 0x4270)}), Concat({Blocks(0x41F0, 0x4270), Blocks(0x4000, 0x4170)}),
     [](const VirtualRadio& radio, const EngineRig& rig) {
         // With lcdContrast 7, the write-all run must also leave the packed adjustment block on
         // the radio with 7 at offset 0x86.
         const auto block = radio.peek(0x41F0, 144);
         EXPECT_TRUE(std::equal(block.begin(), block.end(), rig.state.adjustmentBlock.begin()));
         EXPECT_EQ(block[0x86], 7);
         // The six bytes at 0x4150 lie inside the 0x4000 to 0x4170 writes and are compared with a
         // fixed expected value.
         EXPECT_EQ(radio.peek(0x4150, 6), (std::vector<std::uint8_t>{0x07, 0xE8, 5, 17, 9, 41}));
     }},
    {"transceiver status", TransferKind::Status, true,
     [](VirtualRadio& radio, EngineRig&) { radio.setStatus(kStatus); }, {}, {},
     [](const VirtualRadio& radio, const EngineRig& rig) {
         // statusData() holds the status answer exactly as the radio sent it.
         EXPECT_EQ(rig.engine.statusData(), kStatus);
         EXPECT_EQ(rig.state.adjustment.curBatt, 0x81);
         EXPECT_EQ(rig.state.adjustment.moduCmp, 1);  // W1 = 0xA800
         // The status kind sends one status request and never the handshake. This is also why the
         // common checks expect no End byte for it.
         EXPECT_EQ(radio.count(RadioRequest::Handshake), 0U);
         EXPECT_EQ(radio.count(RadioRequest::Status), 1U);
     }},
    {"serial number read", TransferKind::SerialNumber, true,
     [](VirtualRadio& radio, EngineRig&) { radio.setSerialNumber("20240517"); },
     Concat({kPasswordArea, {0x41C0}}), {},
     [](const VirtualRadio&, const EngineRig& rig) {
         // The field is an 8-byte array compared whole, so all eight digits must be stored with
         // nothing after them.
         const auto& sn = rig.state.config.SerialNumberText;
         EXPECT_EQ(std::string(sn.begin(), sn.end()), "20240517");
     }},
    {"serial number write", TransferKind::SerialNumber, false,
     [](VirtualRadio& radio, EngineRig& rig) {
         radio.setSerialNumber("99999999");
         // A 4-character serial number goes into the 8-byte field, replacing the radio's
         // "99999999".
         SetText(std::span(rig.state.config.SerialNumberText), "0042");
     },
     kPasswordArea, {0x41C0},
     [](const VirtualRadio& radio, const EngineRig&) {
         EXPECT_EQ(radio.serialNumber(), "0042");
         // 0x41C4 through 0x41CF must be zero, so the rest of the 16-byte block is cleared rather
         // than keeping the old digits.
         EXPECT_EQ(radio.peek(0x41C4, 12), std::vector<std::uint8_t>(12, 0));
     }},
    {"password write", TransferKind::Password, false,
     [](VirtualRadio& radio, EngineRig& rig) {
         // The rig's RadioPassword matches the radio's, so the password check passes and only the
         // block at 0x41D0 is written.
         radio.setPassword("old");
         SetText(rig.state.config.RadioPassword, "old");
         SetText(rig.state.config.NewRadioPassword, "new");
     },
     kPasswordArea, {0x41D0},
     [](const VirtualRadio& radio, const EngineRig& rig) {
         EXPECT_EQ(Decode(radio.peek(0x41D0, 16)), "new");
         // RadioPassword still reads "old" after the write: the new password goes to the radio
         // without being copied into the configuration.
         EXPECT_EQ(std::string(reinterpret_cast<const char*>(rig.state.config.RadioPassword.data())), "old");
     }},
    {"customer read (no password check)", TransferKind::CustomerRead, true,
     [](VirtualRadio& radio, EngineRig& rig) {
         // The radio's password is "pw" while the rig's RadioPassword keeps its default, and the
         // read still succeeds, because the customer kinds skip the check.
         radio.setPassword("pw");
         radio.setCustomerText("Shop 7");
         // The 0xEE fill lets the check tell stored bytes from leftovers. The whole array must be
         // replaced: the 32 bytes read first, then zeros.
         rig.state.dealerData.fill(0xEE);
     },
     kPasswordArea, {},
     [](const VirtualRadio& radio, const EngineRig& rig) {
         const auto& d = rig.state.dealerData;
         const auto area = radio.peek(0x41D0, 32);
         EXPECT_TRUE(std::equal(area.begin(), area.end(), d.begin()));
         EXPECT_EQ(Decode(std::span(d).subspan(16, 16)), "Shop 7");
         EXPECT_TRUE(std::all_of(d.begin() + 32, d.end(), [](std::uint8_t b) { return b == 0; }));
     }},
    {"customer write (no password check)", TransferKind::CustomerWrite, false,
     [](VirtualRadio& radio, EngineRig& rig) {
         radio.setPassword("pw");
         // Sets the customer text to "Ab" on the engine itself rather than in the configuration.
         rig.engine.setCustomerText(Bytes("Ab"));
     },
     kPasswordArea, {0x41E0},
     [](const VirtualRadio& radio, const EngineRig&) {
         // Only the customer block at 0x41E0 is written, so the password block at 0x41D0 must
         // still decode to "pw".
         EXPECT_EQ(Decode(radio.peek(0x41E0, 16)), "Ab");
         EXPECT_EQ(Decode(radio.peek(0x41D0, 16)), "pw");
     }},
};

// Each row runs with a new radio and a new rig. SCOPED_TRACE adds the row's name to every failure
// inside the loop.
TEST(TransferEngineKinds, EachKindMovesItsBlocksAndFinishesAfterSuccess)
{
    for (const KindCase& kc : kKinds) {
        SCOPED_TRACE(kc.name);
        VirtualRadio radio(RadioVariant::S);
        EngineRig rig;
        rig.attach(1, &radio);
        kc.prepare(radio, rig);

        ASSERT_EQ(rig.run(kc.kind, kc.read), TransferOutcome::Success);
        rig.expectQuiet();
        // The lists are compared in order, so a block read or written twice, or out of order,
        // fails here.
        EXPECT_EQ(radio.blockAddresses(RadioRequest::ReadBlock), kc.reads);
        EXPECT_EQ(radio.blockAddresses(RadioRequest::WriteBlock), kc.writes);
        // The end byte releases the radio; the status read never entered programming.
        const bool status = kc.kind == TransferKind::Status;
        EXPECT_EQ(radio.count(RadioRequest::End), status ? 0U : 1U);
        EXPECT_FALSE(radio.sessionOpen());
        // The bar reaches 100 and then returns to 0. The size check comes first so that indexing
        // size() - 2 is valid.
        ASSERT_GE(rig.host.progress.size(), 2U);
        EXPECT_EQ(rig.host.progress[rig.host.progress.size() - 2], 100);
        EXPECT_EQ(rig.host.progress.back(), 0);
        // finished is heard exactly once after a success; finishedAtEnd must stay 0.
        EXPECT_EQ(rig.host.finished, 1);
        EXPECT_EQ(rig.host.finishedAtEnd, 0);
        kc.check(radio, rig);
    }
}

// ---- One engine for many transfers ------------------------------------------------------------

struct TransferStep {
    // The variant RunStep builds the radio as, so each step meets its own newly built radio.
    RadioVariant variant;
    TransferKind kind;
    bool read;
    // When set, it runs on the new radio before its log is cleared, so its own traffic is not
    // counted.
    std::function<void(VirtualRadio&)> prepare;  // may be empty
};

// A first step with the outcome it must reach, then a second step that must succeed and match a
// fresh engine's run.
struct SequenceCase {
    const char* name;
    TransferStep first;
    TransferOutcome firstOutcome;
    TransferStep second;
};

// What a transfer leaves behind, for comparing two runs of it.
struct Result {
    TransferOutcome outcome;
    std::vector<std::uint16_t> reads, writes;
    std::vector<int> progress;
    std::vector<std::uint8_t> memory;
    AppState state;
    bool oldDevice, unit125Hz;
    int channelsLeftOut;
};

// Only the rig, meaning its engine and state, carries over from one step to the next. Every Result
// field is captured right after the run, while the radio is still attached.
Result RunStep(EngineRig& rig, const TransferStep& step)
{
    VirtualRadio radio(step.variant);
    if (step.prepare) step.prepare(radio);
    // Clearing after the setup keeps out requests from a setup such as WriteOneChannel, which
    // writes through its own rig.
    radio.clearLog();
    rig.attach(1, &radio);
    Result r{rig.run(step.kind, step.read), radio.blockAddresses(RadioRequest::ReadBlock),
             radio.blockAddresses(RadioRequest::WriteBlock), rig.host.progress,
             std::vector<std::uint8_t>(radio.memory().begin(), radio.memory().end()), rig.state,
             rig.engine.oldDevice(), rig.engine.unit125Hz(), rig.engine.channelsLeftOut()};
    // Detaches the radio, which is destroyed when RunStep returns, while the rig goes on to the
    // next step.
    rig.attach(1, nullptr);
    // Packing stores a fresh random password block; every other image byte must match.
    std::fill_n(r.state.image.begin() + 0x1D0, 16, std::uint8_t{0});
    return r;
}

TEST(TransferEngineKinds, ReusedEngineRunsTheNextTransferAsAFreshOneWould)
{
    // Silence after 40 requests cuts a configuration write off in its data stage. Silence after 0
    // leaves the status read with no answer at all.
    RadioFaults silentMidWrite;
    silentMidWrite.silentAfterRequests = 40;
    RadioFaults silent;
    silent.silentAfterRequests = 0;
    const SequenceCase cases[] = {
        {"old read, then Y adjustment read", {RadioVariant::Old, TransferKind::Config, true, {}},
         TransferOutcome::Success, {RadioVariant::Y, TransferKind::Adjustment, true, {}}},
        {"Y write, then S read", {RadioVariant::Y, TransferKind::Config, false, {}}, TransferOutcome::Success,
         {RadioVariant::S, TransferKind::Config, true, WriteOneChannel}},
        {"status read, then S write", {RadioVariant::S, TransferKind::Status, true, {}}, TransferOutcome::Success,
         {RadioVariant::S, TransferKind::Config, false, {}}},
        {"customer read, then Y read", {RadioVariant::Y, TransferKind::CustomerRead, true, {}},
         TransferOutcome::Success, {RadioVariant::Y, TransferKind::Config, true, WriteOneChannel}},
        {"write cut off mid-data, then adjustment write",
         {RadioVariant::S, TransferKind::Config, false, [&](VirtualRadio& r) { r.setFaults(silentMidWrite); }},
         TransferOutcome::CommunicationFalse, {RadioVariant::S, TransferKind::Adjustment, false, WriteOneChannel}},
        {"status read timed out, then old write",
         {RadioVariant::S, TransferKind::Status, true, [&](VirtualRadio& r) { r.setFaults(silent); }},
         TransferOutcome::CommunicationFalse, {RadioVariant::Old, TransferKind::Config, false, {}}},
        {"password error, then serial-number read",
         {RadioVariant::Y, TransferKind::Config, true, [](VirtualRadio& r) { r.setPassword("pw"); }},
         TransferOutcome::PasswordError,
         {RadioVariant::S, TransferKind::SerialNumber, true, [](VirtualRadio& r) { r.setSerialNumber("1234"); }}},
        {"old write, then serial-number write", {RadioVariant::Old, TransferKind::Config, false, {}},
         TransferOutcome::Success, {RadioVariant::S, TransferKind::SerialNumber, false, {}}},
    };
    for (const SequenceCase& c : cases) {
        SCOPED_TRACE(c.name);
        EngineRig reused;
        // The channel and serial number are set before the first step, so both engines carry them
        // into the second.
        InitNewChannel(reused.state.config.channels[20], 440'000'000);  // beyond the old layout
        SetChannelUsed(reused.state.config, 20, true);
        SetText(std::span(reused.state.config.SerialNumberText), "0042");
        ASSERT_EQ(RunStep(reused, c.first).outcome, c.firstOutcome);

        // The fresh rig starts from the state the first step left. Any difference in the second
        // run must therefore come from what the reused engine kept inside itself, such as
        // oldDevice, unit125Hz or channelsLeftOut.
        EngineRig fresh;
        fresh.state = reused.state;
        // Both runs build their own radio from the same step, so the two radios start out alike.
        const Result expected = RunStep(fresh, c.second);
        const Result got = RunStep(reused, c.second);
        reused.expectQuiet();

        EXPECT_EQ(expected.outcome, TransferOutcome::Success);
        EXPECT_EQ(got.outcome, expected.outcome);
        EXPECT_EQ(got.reads, expected.reads);
        EXPECT_EQ(got.writes, expected.writes);
        EXPECT_EQ(got.progress, expected.progress);
        EXPECT_TRUE(got.memory == expected.memory);
        // The configuration and adjustment are compared with memcmp; the image and the other
        // members with ==.
        EXPECT_EQ(std::memcmp(&got.state.config, &expected.state.config, sizeof got.state.config), 0);
        EXPECT_EQ(std::memcmp(&got.state.adjustment, &expected.state.adjustment, sizeof got.state.adjustment), 0);
        EXPECT_TRUE(got.state.image == expected.state.image);
        EXPECT_EQ(got.state.band, expected.state.band);
        EXPECT_EQ(got.state.lastProgrammed, expected.state.lastProgrammed);
        EXPECT_EQ(got.state.dealerData, expected.state.dealerData);
        EXPECT_EQ(got.oldDevice, expected.oldDevice);
        EXPECT_EQ(got.unit125Hz, expected.unit125Hz);
        EXPECT_EQ(got.channelsLeftOut, expected.channelsLeftOut);
    }
}

TEST(TransferEngineKinds, SerialNumberReadKeepsOnlyLeadingDigits)
{
    VirtualRadio radio(RadioVariant::Y);
    // The 0xFF after "12" ends the serial number, so the '4' after it must be dropped.
    radio.poke(0x41C0, std::vector<std::uint8_t>{'1', '2', 0xFF, '4', 0xFF, 0xFF, 0xFF, 0xFF});
    EngineRig rig;
    rig.attach(1, &radio);
    ASSERT_EQ(rig.run(TransferKind::SerialNumber, true), TransferOutcome::Success);
    // Only "12" survives, and the remaining six bytes of the field are zero.
    EXPECT_EQ(rig.state.config.SerialNumberText, (std::array<std::uint8_t, 8>{'1', '2', 0, 0, 0, 0, 0, 0}));
}

TEST(TransferEngineKinds, OldRadioRefusesEveryKindButTheConfiguration)
{
    const std::pair<TransferKind, bool> kinds[] = {
        {TransferKind::Adjustment, true},  {TransferKind::Adjustment, false},   {TransferKind::SerialNumber, true},
        {TransferKind::SerialNumber, false}, {TransferKind::Password, false},   {TransferKind::CustomerRead, true},
        {TransferKind::CustomerWrite, false}, {TransferKind::AllWrite, false},
    };
    for (const auto& [kind, read] : kinds) {
        // The trace label is kind × 10 + read; a kind numbered 3 read from the radio shows as 31.
        SCOPED_TRACE(static_cast<int>(kind) * 10 + read);
        VirtualRadio radio(RadioVariant::Old);
        // The memory snapshot taken before the run; after it, the whole memory must still match.
        const std::vector<std::uint8_t> memory(radio.memory().begin(), radio.memory().end());
        EngineRig rig;
        rig.attach(1, &radio);

        EXPECT_EQ(rig.run(kind, read), TransferOutcome::OldVersion);
        rig.expectQuiet();
        EXPECT_EQ(rig.port.writes().size(), 1U);  // the handshake and nothing after it
        // The handshake answer alone decides the refusal: no identify request follows it.
        EXPECT_EQ(radio.count(RadioRequest::Identify), 0U);
        EXPECT_EQ(radio.count(RadioRequest::WriteBlock), 0U);
        EXPECT_TRUE(std::equal(memory.begin(), memory.end(), radio.memory().begin()));
        // finished stays 0, as it does after every failed run in these tests.
        EXPECT_EQ(rig.host.finished, 0);
    }
}

}  // namespace
}  // namespace rvnp4::test
