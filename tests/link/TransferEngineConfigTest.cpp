// Configuration read and write through the whole engine, against the virtual radio in virtual
// time: S, Y and old-layout radios, the password check, a failed read.

#include "TransferEngineTestRig.h"

#include "link/ImageMapping.h"
#include "link/PasswordBlock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace rvnp4::test {
namespace {

// One channel to store and compare, with frequencies in Hz, a receive tone type and code, and the
// optionB flag byte.
struct ChannelCase {
    int n;
    std::uint32_t rx, tx;
    std::uint8_t rxToneType;
    std::uint16_t rxTone;
    std::uint8_t optionB;
};

// Channels chosen so that each layout and unit stores them exactly.
constexpr ChannelCase kChannels[] = {
    {1, 438'500'000, 438'500'000, kToneCtcss, 670, 0xB0},
    {2, 145'006'250, 145'606'250, kToneOff, 0, 0x80},
    {16, 446'006'250, 446'006'250, kToneCtcss, 885, 0x10},
};

void FillConfig(AppState& s)
{
    for (const auto& c : kChannels) {
        // The channel array is indexed directly by channel number, so channel 1 is element 1.
        ChannelRecord& ch = s.config.channels[static_cast<std::size_t>(c.n)];
        InitNewChannel(ch, c.rx);
        ch.txFreq.set(c.tx);
        ch.rxToneType = c.rxToneType;
        ch.rxToneCode.set(c.rxTone);
        ch.optionB = c.optionB;
        SetChannelUsed(s.config, c.n, true);
    }
    // These two settings are checked again after the round trip, so the settings area is covered
    // as well as the channels.
    s.config.settings.squelchLevel = 7;
    s.config.settings.toa = 4;
}

void ExpectChannels(const AppState& s)
{
    for (const auto& c : kChannels) {
        SCOPED_TRACE(c.n);
        ASSERT_TRUE(IsChannelUsed(s.config, c.n));
        const ChannelRecord& ch = s.config.channels[static_cast<std::size_t>(c.n)];
        EXPECT_EQ(ch.rxFreq.get(), c.rx);
        EXPECT_EQ(ch.txFreq.get(), c.tx);
        EXPECT_EQ(ch.rxToneType, c.rxToneType);
        EXPECT_EQ(ch.rxToneCode.get(), c.rxTone);
        // Only the wide, high-power and scan-add bits are compared, so other optionB bits may
        // change during the round trip without failing the test.
        EXPECT_EQ(ch.optionB & (kOptBWide | kOptBHighPower | kOptBScanAdd), c.optionB);
    }
    EXPECT_EQ(s.config.settings.squelchLevel, 7);
    EXPECT_EQ(s.config.settings.toa, 4);
}

struct LayoutCase {
    const char* name;
    RadioVariant variant;
    std::vector<std::uint16_t> writeReads;  // block reads of a write, password area included
    std::vector<std::uint16_t> writes;
    std::vector<std::uint16_t> reads;
    int acknowledgesPerRead;
    // The values the host's progress bar receives during a read, in order, ending with 0.
    std::vector<int> readProgress;  // the bar during a read
};

// S and Y share one layout: the password block and the adjustment area are read before writing,
// and the write covers the settings area and the channel area. The old layout reads and writes one
// range starting at 0x0010 and needs one acknowledge per block read.
const LayoutCase kLayouts[] = {
    {"S", RadioVariant::S, Concat({Blocks(0x41D0, 0x41E0), Blocks(0x41F0, 0x4270)}),
     Concat({Blocks(0x4000, 0x4170), Blocks(0x8080, 0x87E0)}),
     Concat({Blocks(0x41D0, 0x41E0), Blocks(0x4000, 0x4170), Blocks(0x8080, 0x87E0)}), 0,
     {1, 11, 21, 31, 41, 51, 61, 71, 81, 91, 100, 0}},
    {"Y", RadioVariant::Y, Concat({Blocks(0x41D0, 0x41E0), Blocks(0x41F0, 0x4270)}),
     Concat({Blocks(0x4000, 0x4170), Blocks(0x8080, 0x87E0)}),
     Concat({Blocks(0x41D0, 0x41E0), Blocks(0x4000, 0x4170), Blocks(0x8080, 0x87E0)}), 0,
     {1, 11, 21, 31, 41, 51, 61, 71, 81, 91, 100, 0}},
    {"Old", RadioVariant::Old, {}, Blocks(0x0010, 0x01F0), Blocks(0x0010, 0x01F0), 1,
     {1, 2, 12, 22, 32, 42, 52, 62, 72, 82, 92, 100, 0}},
};

TEST(TransferEngineConfig, WritesThenReadsBackOnEveryLayout)
{
    for (const LayoutCase& lc : kLayouts) {
        SCOPED_TRACE(lc.name);
        const bool old = lc.variant == RadioVariant::Old;
        VirtualRadio radio(lc.variant);

        // Write: the radio's adjustment area is read first, then the configuration blocks.
        EngineRig writer;
        writer.attach(1, &radio);
        FillConfig(writer.state);
        SetChannelUsed(writer.state.config, 20, true);  // beyond the old layout's 16 channels
        InitNewChannel(writer.state.config.channels[20], 440'000'000);
        ASSERT_EQ(writer.run(TransferKind::Config, false), TransferOutcome::Success);
        writer.expectQuiet();
        // The engine tells the old layout from the radio's answers, and uses the 125 Hz frequency
        // unit only for Y.
        EXPECT_EQ(writer.engine.oldDevice(), old);
        EXPECT_EQ(writer.engine.unit125Hz(), lc.variant == RadioVariant::Y);
        EXPECT_EQ(radio.blockAddresses(RadioRequest::ReadBlock), lc.writeReads);
        EXPECT_EQ(radio.blockAddresses(RadioRequest::WriteBlock), lc.writes);
        EXPECT_EQ(radio.count(RadioRequest::End), 1U);
        EXPECT_FALSE(radio.sessionOpen());
        // Channel 20 does not fit the old layout, so exactly one channel is reported as left out
        // there.
        EXPECT_EQ(writer.engine.channelsLeftOut(), old ? 1 : 0);
        if (!old) {
            // The calibration came from this radio's adjustment area, and the time stamp is the PC's.
            CalibrationLookup expected;
            const auto area = radio.peek(0x41F0, 144);
            // The expected calibration is computed from the same 144 bytes at 0x41F0 that the
            // engine read.
            AnalyseTmpAdjustmentData(std::span<const std::uint8_t, 144>(area.data(), 144), expected);
            EXPECT_EQ(writer.state.calibration.points[0].freqMhz, expected.points[0].freqMhz);
            EXPECT_EQ(writer.state.calibration.points[4].high, expected.points[4].high);
            EXPECT_EQ(writer.state.calibration.SqOffsetWide, expected.SqOffsetWide);
            // The six bytes at 0x4150 are the stamp taken from the rig's clock. A later read
            // returns it as kStamp.
            EXPECT_EQ(radio.peek(0x4150, 6), (std::vector<std::uint8_t>{0x07, 0xE8, 5, 17, 9, 41}));
        }
        // What was packed is what the radio now holds.
        const std::size_t base = old ? 0 : 0x4000;
        for (std::uint16_t a : lc.writes) {
            // An image offset is the radio address minus the layout's base. For example, channel
            // block 0x8080 on S or Y sits at 0x8080 - 0x4000 = 16512 in the image.
            const std::size_t off = a - base;
            ASSERT_EQ(radio.peek(a, 16),
                      std::vector<std::uint8_t>(writer.state.image.begin() + static_cast<long>(off),
                                                writer.state.image.begin() + static_cast<long>(off + 16)))
                << std::hex << a;
        }

        // Read into a fresh configuration with another band window.
        radio.clearLog();
        EngineRig reader;
        reader.attach(1, &radio);
        // A non-default band is set so the test can see whether the read replaces it. The old
        // layout leaves it alone, while S and Y set kDefaultBand.
        reader.state.band = BandWindow{136'000'000, 174'000'000};
        ASSERT_EQ(reader.run(TransferKind::Config, true), TransferOutcome::Success);
        reader.expectQuiet();
        EXPECT_EQ(radio.blockAddresses(RadioRequest::ReadBlock), lc.reads);
        EXPECT_TRUE(radio.blockAddresses(RadioRequest::WriteBlock).empty());
        // The old layout sends one acknowledge for each block read. S and Y send none, so the
        // product is zero for them.
        EXPECT_EQ(radio.count(RadioRequest::Acknowledge), lc.reads.size() * static_cast<std::size_t>(lc.acknowledgesPerRead));
        EXPECT_EQ(reader.host.progress, lc.readProgress);
        EXPECT_EQ(reader.host.finished, 1);
        EXPECT_EQ(reader.host.finishedAtEnd, 0);  // unpacked after the success was announced
        ExpectChannels(reader.state);
        if (old) {
            // Nothing in the old layout's settings area turns into channels 17 and up.
            for (int n = 17; n <= kChannelCount; ++n) EXPECT_FALSE(IsChannelUsed(reader.state.config, n)) << n;
            EXPECT_EQ(reader.state.band, (BandWindow{136'000'000, 174'000'000}));
            EXPECT_EQ(reader.state.lastProgrammed, ProgrammingTime{});
        } else {
            EXPECT_TRUE(IsChannelUsed(reader.state.config, 20));
            EXPECT_EQ(reader.state.band, kDefaultBand);
            EXPECT_EQ(reader.state.lastProgrammed, kStamp);
            // The image mirrors the radio's settings and channel areas.
            const auto settings = radio.peek(0x4000, 384);
            EXPECT_TRUE(std::equal(settings.begin(), settings.end(), reader.state.image.begin()));
            const auto records = radio.peek(0x8080, 119 * 16);
            // 16512 is where 0x8080 lands in the image, since the image starts at radio address
            // 0x4000.
            EXPECT_TRUE(std::equal(records.begin(), records.end(), reader.state.image.begin() + 16512));
        }
    }
}

TEST(TransferEngineConfig, NewPasswordBlockIsWrittenOnlyWhenAsked)
{
    // Flag 1 must write the new password block, as the very last write. Flag 0 must leave the
    // radio's block byte for byte as it was.
    for (const std::uint8_t flag : {std::uint8_t{0}, std::uint8_t{1}}) {
        SCOPED_TRACE(int{flag});
        VirtualRadio radio(RadioVariant::S);
        EngineRig rig;
        rig.attach(1, &radio);
        SetText(rig.state.config.NewRadioPassword, "k3y");
        rig.state.config.settings.WriteWithNewPassword = flag;
        const auto before = radio.peek(0x41D0, 16);
        ASSERT_EQ(rig.run(TransferKind::Config, false), TransferOutcome::Success);
        const auto writes = radio.blockAddresses(RadioRequest::WriteBlock);
        const bool written = std::find(writes.begin(), writes.end(), 0x41D0) != writes.end();
        EXPECT_EQ(written, flag == 1);
        const auto block = radio.peek(0x41D0, 16);
        if (flag == 1) {
            EXPECT_EQ(writes.back(), 0x41D0);
            // Decoding the written block gives back the text that was set as the new password.
            const auto decoded = DecodePasswordBlock(std::span<const std::uint8_t, 16>(block.data(), 16));
            EXPECT_EQ(decoded.text, "k3y");
        } else {
            EXPECT_EQ(block, before);
        }
    }
}

struct PasswordCase {
    const char* name;
    std::vector<std::uint8_t> radioBlock;  // empty: use radioPassword
    const char* radioPassword;
    const char* entered;
    TransferOutcome expected;
};

// The entry must match exactly: an empty, longer or wrongly cased entry fails. A radio with no
// password, or with a block of all 0x00 or all 0xFF, accepts any entry.
const PasswordCase kPasswordCases[] = {
    {"matching", {}, "secret", "secret", TransferOutcome::Success},
    {"nothing entered", {}, "secret", "", TransferOutcome::PasswordError},
    {"longer entry", {}, "secret", "secret1", TransferOutcome::PasswordError},
    {"wrong case", {}, "secret", "Secret", TransferOutcome::PasswordError},
    {"no password on the radio", {}, "", "anything", TransferOutcome::Success},
    {"block of 0x00", std::vector<std::uint8_t>(16, 0x00), "", "anything", TransferOutcome::Success},
    {"block of 0xFF", std::vector<std::uint8_t>(16, 0xFF), "", "", TransferOutcome::Success},
};

TEST(TransferEngineConfig, PasswordIsCheckedBeforeAnyDataBlockMoves)
{
    for (const PasswordCase& pc : kPasswordCases) {
        for (const bool read : {true, false}) {
            SCOPED_TRACE(std::string(pc.name) + (read ? " read" : " write"));
            VirtualRadio radio(RadioVariant::Y);
            if (pc.radioBlock.empty()) {
                radio.setPassword(pc.radioPassword);
            } else {
                radio.poke(0x41D0, pc.radioBlock);
            }
            EngineRig rig;
            rig.attach(1, &radio);
            SetText(rig.state.config.RadioPassword, pc.entered);
            FillConfig(rig.state);
            const RadioConfig before = rig.state.config;

            EXPECT_EQ(rig.run(TransferKind::Config, read), pc.expected);
            rig.expectQuiet();
            // On a password error only the password block is read, no End is sent, the host is
            // never told it finished, and the configuration is unchanged byte for byte.
            if (pc.expected == TransferOutcome::PasswordError) {
                EXPECT_EQ(radio.blockAddresses(RadioRequest::ReadBlock), Blocks(0x41D0, 0x41E0));
                EXPECT_TRUE(radio.blockAddresses(RadioRequest::WriteBlock).empty());
                EXPECT_EQ(radio.count(RadioRequest::End), 0U);
                EXPECT_EQ(std::memcmp(&before, &rig.state.config, sizeof before), 0);
                EXPECT_EQ(rig.host.finished, 0);
            }
            const auto block = radio.peek(0x41D0, 16);
            // Whatever the outcome, the engine keeps a copy of the password block exactly as the
            // radio holds it.
            EXPECT_TRUE(std::equal(block.begin(), block.end(), rig.engine.radioPasswordBlock().begin()));
        }
    }
}

struct FailedReadCase {
    const char* name;
    RadioFaults faults;
};

TEST(TransferEngineConfig, FailedReadLeavesTheRecordUntouched)
{
    RadioFaults silent;
    silent.silentAfterRequests = 60;  // in the middle of the channel area
    RadioFaults badHeader;
    // From request 100 on, read answers carry header 0x15, which the engine must reject as a
    // communication failure.
    badHeader.readAnswerHeader = 0x15;
    badHeader.firstFaultyRequest = 100;
    const FailedReadCase cases[] = {{"radio falls silent", silent}, {"wrong read header", badHeader}};

    for (const FailedReadCase& fc : cases) {
        SCOPED_TRACE(fc.name);
        // A radio with different contents, so that any unpacking would show.
        VirtualRadio radio(RadioVariant::S);
        {
            EngineRig writer;
            writer.attach(1, &radio);
            FillConfig(writer.state);
            ASSERT_EQ(writer.run(TransferKind::Config, false), TransferOutcome::Success);
        }
        radio.setFaults(fc.faults);
        radio.clearLog();

        EngineRig rig;
        rig.attach(1, &radio);
        rig.state.band = BandWindow{136'000'000, 174'000'000};
        // The band, the time stamp and a used channel 50 all differ from what the radio holds. If
        // any of them changes, it shows that a failed read was partly unpacked.
        rig.state.lastProgrammed = ProgrammingTime{2020, 1, 2, 3, 4};
        SetChannelUsed(rig.state.config, 50, true);
        const RadioConfig before = rig.state.config;

        // After a failure the configuration, band and stamp must all be untouched, the host is
        // never told it finished, and no End is sent.
        EXPECT_EQ(rig.run(TransferKind::Config, true), TransferOutcome::CommunicationFalse);
        rig.expectQuiet();
        EXPECT_EQ(std::memcmp(&before, &rig.state.config, sizeof before), 0);
        EXPECT_EQ(rig.state.band, (BandWindow{136'000'000, 174'000'000}));
        EXPECT_EQ(rig.state.lastProgrammed, (ProgrammingTime{2020, 1, 2, 3, 4}));
        EXPECT_EQ(rig.host.finished, 0);
        EXPECT_EQ(radio.count(RadioRequest::End), 0U);
    }
}

}  // namespace
}  // namespace rvnp4::test
