/*
 * Tests the simulated radio at the byte level: receive() takes a chunk of bytes, optionally with
 * its arrival time, and returns the answer bytes, while peek(), the request counters and the
 * block-address logs let a test check memory and what was asked. Covered are the handshake of each
 * variant, 16-byte block reads and writes, the old layout's identify, confirm and acknowledge
 * sequence, the status request, framing across chunk boundaries and after garbage, the memory
 * helpers, the factory memory, and the fault settings that change answers from a chosen request
 * on.
 */
#include "sim/VirtualRadio.h"

#include "factory/CalibrationLookup.h"
#include "link/PasswordBlock.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace rvnp4 {
namespace {

using Bytes = std::vector<std::uint8_t>;
using namespace std::chrono_literals;

// The handshake request that opens a session on every variant.
const Bytes kProgram{'P', 'R', 'O', 'G', 'R', 'A', 'M'};
const Bytes kIdentification{'P', '3', '2', '0', '7', '3', 0xF8, 0xFF};

// Builds a block read: 'R', the address high byte first, then the length 16; for 0x41D0 that is
// 'R', 0x41, 0xD0, 16.
Bytes ReadRequest(std::uint16_t address)
{
    return {'R', static_cast<std::uint8_t>(address >> 8), static_cast<std::uint8_t>(address), 16};
}

// Builds a block write with the same header under 'W' followed by 16 data bytes fill, fill + 1, …
// fill + 15, wrapping in eight bits.
Bytes WriteRequest(std::uint16_t address, std::uint8_t fill)
{
    Bytes r{'W', static_cast<std::uint8_t>(address >> 8), static_cast<std::uint8_t>(address), 16};
    for (std::uint8_t i = 0; i < 16; ++i) r.push_back(static_cast<std::uint8_t>(fill + i));
    return r;
}

// Lets a case table build a RadioFaults inline: the lambda sets fields on a default-constructed
// value, which is returned.
template <typename Set>
RadioFaults Faults(Set set)
{
    RadioFaults f;
    set(f);
    return f;
}

// The reply the radio gives to a block read: a 'W' header with address and length, then the memory
// as peek() reports it, so tests need not know the factory contents.
Bytes ReadAnswer(const VirtualRadio& radio, std::uint16_t address)
{
    Bytes a{'W', static_cast<std::uint8_t>(address >> 8), static_cast<std::uint8_t>(address), 16};
    const auto data = radio.peek(address, 16);
    a.insert(a.end(), data.begin(), data.end());
    return a;
}

TEST(VirtualRadioTest, HandshakeAnswersTellTheVariant)
{
    const struct {
        const char* name;
        RadioVariant variant;
        std::uint8_t answer;
        bool sessionOpen;
    } cases[] = {
        {"S radio", RadioVariant::S, 'S', true},
        {"Y radio", RadioVariant::Y, 'Y', true},
        {"old radio", RadioVariant::Old, 0x06, false},  // needs identify and confirm first
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VirtualRadio radio(c.variant);
        // Each variant answers the handshake with one byte; the old variant's answer does not yet
        // open the session.
        EXPECT_EQ(radio.receive(kProgram), Bytes{c.answer});
        EXPECT_EQ(radio.sessionOpen(), c.sessionOpen);
    }
}

TEST(VirtualRadioTest, BlockReadAndWriteMoveSixteenBytes)
{
    VirtualRadio radio(RadioVariant::Y);
    radio.receive(kProgram);

    // A write in an open session is answered with the single byte 0x06 and stores its 16 bytes
    // from 0x8080 to 0x808F.
    EXPECT_EQ(radio.receive(WriteRequest(0x8080, 0xA0)), Bytes{0x06});
    const Bytes expected{0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7,
                         0xA8, 0xA9, 0xAA, 0xAB, 0xAC, 0xAD, 0xAE, 0xAF};
    EXPECT_EQ(radio.peek(0x8080, 16), expected);
    // The byte after the block stays zero, so exactly 16 bytes were written.
    EXPECT_EQ(radio.peek(0x8090, 1), Bytes{0x00});  // nothing beyond the block

    Bytes answer{'W', 0x80, 0x80, 16};
    answer.insert(answer.end(), expected.begin(), expected.end());
    // The read reply uses 'W' as its header byte, followed by address, length and the 16 stored
    // bytes.
    EXPECT_EQ(radio.receive(ReadRequest(0x8080)), answer);

    // 'E' ends the session; the logs and counters keep what happened before it.
    radio.receive(Bytes{'E'});
    EXPECT_FALSE(radio.sessionOpen());
    EXPECT_EQ(radio.blockAddresses(RadioRequest::WriteBlock), (std::vector<std::uint16_t>{0x8080}));
    EXPECT_EQ(radio.blockAddresses(RadioRequest::ReadBlock), (std::vector<std::uint16_t>{0x8080}));
    EXPECT_EQ(radio.count(RadioRequest::End), 1U);
}

TEST(VirtualRadioTest, BlockRequestsOutsideASessionAreIgnored)
{
    VirtualRadio radio(RadioVariant::S);
    const auto before = radio.peek(0x4000, 16);
    // Before the handshake, block requests get no answer and leave memory as it was.
    EXPECT_TRUE(radio.receive(WriteRequest(0x4000, 1)).empty());
    EXPECT_TRUE(radio.receive(ReadRequest(0x4000)).empty());
    EXPECT_EQ(radio.peek(0x4000, 16), before);
    // Both ignored requests still count in requestCount, but neither is logged as a block write.
    EXPECT_EQ(radio.requestCount(), 2U);
    EXPECT_EQ(radio.count(RadioRequest::WriteBlock), 0U);
}

TEST(VirtualRadioTest, BlockAtTheTopOfMemoryWrapsToAddressZero)
{
    VirtualRadio radio(RadioVariant::S);
    radio.receive(kProgram);
    // The block starting at 0xFFF8 runs past the top: fill + 7 = 0x17 lands at 0xFFFF and fill + 8
    // = 0x18 at 0x0000.
    EXPECT_EQ(radio.receive(WriteRequest(0xFFF8, 0x10)), Bytes{0x06});
    EXPECT_EQ(radio.peek(0xFFFF, 1), Bytes{0x17});
    EXPECT_EQ(radio.peek(0x0000, 1), Bytes{0x18});
}

TEST(VirtualRadioTest, OldLayoutIdentifyConfirmReadAndAcknowledge)
{
    VirtualRadio radio(RadioVariant::Old);
    // On the old layout the handshake answer is followed by identify (0x02), which returns the
    // identification bytes, and confirm (0x06), which opens the session.
    EXPECT_EQ(radio.receive(kProgram), Bytes{0x06});
    EXPECT_EQ(radio.receive(Bytes{0x02}), kIdentification);
    EXPECT_EQ(radio.receive(Bytes{0x06}), Bytes{0x06});
    EXPECT_TRUE(radio.sessionOpen());

    // Block reads answer in the same format as on the current layout.
    EXPECT_EQ(radio.receive(ReadRequest(0x0010)), ReadAnswer(radio, 0x0010));
    // The acknowledge after a read gets no answer: the cable's echo is the byte the application awaits.
    EXPECT_TRUE(radio.receive(Bytes{0x06}).empty());
    // A 0x06 right after a read is counted as an Acknowledge rather than taken as a confirm.
    EXPECT_EQ(radio.count(RadioRequest::Acknowledge), 1U);
    // A 0x06 that follows no read is a repeated confirm.
    EXPECT_EQ(radio.receive(Bytes{0x06}), Bytes{0x06});
    // Writes keep working after the acknowledge and repeated confirm.
    EXPECT_EQ(radio.receive(WriteRequest(0x0010, 0x30)), Bytes{0x06});
}

TEST(VirtualRadioTest, OldLayoutRefusesConfirmBeforeIdentifyAndHasNoStatus)
{
    VirtualRadio radio(RadioVariant::Old);
    radio.receive(kProgram);
    // A confirm before identify gets no answer and leaves the session closed.
    EXPECT_TRUE(radio.receive(Bytes{0x06}).empty());
    EXPECT_FALSE(radio.sessionOpen());
    // The status request gets no answer on the old layout.
    EXPECT_TRUE(radio.receive(Bytes{'Y', 'R'}).empty());
}

TEST(VirtualRadioTest, CurrentLayoutIgnoresOldLayoutBytes)
{
    VirtualRadio radio(RadioVariant::S);
    radio.receive(kProgram);
    // On the current layout 0x02 and 0x06 are not requests; both bytes are counted as garbage and
    // get no answer.
    EXPECT_TRUE(radio.receive(Bytes{0x02, 0x06}).empty());
    EXPECT_EQ(radio.garbageBytes(), 2U);
}

TEST(VirtualRadioTest, StatusRequestAnswersWithoutHandshake)
{
    VirtualRadio radio(RadioVariant::Y);
    // The status reply is 'Y', 'S' and then these 11 bytes exactly; no handshake is sent first.
    const std::array<std::uint8_t, 11> status{1, 2, 3, 0xA8, 0x00, 6, 7, 8, 9, 10, 11};
    radio.setStatus(status);
    Bytes expected{'Y', 'S'};
    expected.insert(expected.end(), status.begin(), status.end());
    EXPECT_EQ(radio.receive(Bytes{'Y', 'R'}), expected);
}

TEST(VirtualRadioTest, RequestsSplitAcrossChunksGetTheSameAnswers)
{
    // The handshake plus four requests: five requests in all, answered once as a single chunk to
    // get the reference answers.
    Bytes stream = kProgram;
    for (const auto& r : {ReadRequest(0x41D0), WriteRequest(0x4000, 0x55), ReadRequest(0x4000), Bytes{'Y', 'R'}}) {
        stream.insert(stream.end(), r.begin(), r.end());
    }
    VirtualRadio whole(RadioVariant::S);
    const Bytes expected = whole.receive(stream);

    // Chunk sizes of 1, 3, 5 and 19 bytes cut requests at different points, including inside
    // headers and data.
    for (const std::size_t chunk : {1U, 3U, 5U, 19U}) {
        SCOPED_TRACE(chunk);
        VirtualRadio radio(RadioVariant::S);
        Bytes answers;
        for (std::size_t i = 0; i < stream.size(); i += chunk) {
            // The final chunk holds only what is left of the stream.
            const auto part = std::span(stream).subspan(i, std::min(chunk, stream.size() - i));
            const auto a = radio.receive(part);
            answers.insert(answers.end(), a.begin(), a.end());
        }
        EXPECT_EQ(answers, expected);
        // However the stream is cut, the radio counts the same five requests.
        EXPECT_EQ(radio.requestCount(), 5U);
    }
}

TEST(VirtualRadioTest, ResynchronisesAfterGarbageAndDropsStalePartialFrames)
{
    VirtualRadio radio(RadioVariant::S);
    // Stray bytes, a handshake that breaks off after 'P', 'R', and a write header with length 7
    // instead of 16 are all skipped; the handshake after them is answered with a single 'S'.
    Bytes noisy{0x00, 'P', 'R', 'X', 0xFF, 'W', 0x41, 0xD0, 0x07};  // a false start and a bad length
    noisy.insert(noisy.end(), kProgram.begin(), kProgram.end());
    EXPECT_EQ(radio.receive(noisy), Bytes{'S'});

    // A request cut short is dropped after a silent gap, so the next request is read whole.
    EXPECT_TRUE(radio.receive(Bytes{'R', 0x40}, 10ms).empty());
    // The full read arrives more than kRadioFrameGap later, so the stale partial is dropped and
    // the read is parsed from its own 'R'.
    EXPECT_EQ(radio.receive(ReadRequest(0x4000), 10ms + kRadioFrameGap + 1ms), ReadAnswer(radio, 0x4000));
}

TEST(VirtualRadioTest, RandomBytesNeverCrashAndTheRadioStillAnswersAfterwards)
{
    for (const std::uint32_t seed : {1U, 2U, 3U}) {
        SCOPED_TRACE(seed);
        VirtualRadio radio(RadioVariant::Y);
        std::mt19937 gen(seed);
        // 200,000 bytes from a fixed-seed generator, so each run feeds the same garbage for a
        // seed.
        Bytes garbage(200'000);
        for (auto& b : garbage) b = static_cast<std::uint8_t>(gen());
        radio.receive(garbage, 0ms);
        // The handshake a second later must still be answered with the variant byte, whatever
        // state the garbage left.
        EXPECT_EQ(radio.receive(kProgram, 1s), Bytes{'Y'});
    }
}

TEST(VirtualRadioTest, PasswordCustomerAndSerialNumberHelpers)
{
    VirtualRadio radio(RadioVariant::S);
    radio.setPassword("123456");
    radio.setCustomerText("Dealer");
    radio.setSerialNumber("20240117");

    // Password and customer text are stored as 16-byte blocks that DecodePasswordBlock turns back
    // into the original text.
    const auto password = radio.peek(kRadioPasswordAddress, 16);
    const auto customer = radio.peek(kRadioCustomerAddress, 16);
    EXPECT_EQ(DecodePasswordBlock(std::span<const std::uint8_t, 16>(password.data(), 16)).text, "123456");
    EXPECT_EQ(DecodePasswordBlock(std::span<const std::uint8_t, 16>(customer.data(), 16)).text, "Dealer");
    EXPECT_EQ(radio.serialNumber(), "20240117");
    // The serial number area's second 8 bytes stay zero for an 8-character number.
    EXPECT_EQ(radio.peek(kRadioSerialNumberAddress + 8, 8), Bytes(8, 0));

    radio.setPassword("");
    // An empty password leaves the first byte of the password block zero.
    EXPECT_EQ(radio.peek(kRadioPasswordAddress, 1), Bytes{0});  // "no password"
    radio.setSerialNumber("123");
    // A shorter serial number fully replaces the longer one.
    EXPECT_EQ(radio.serialNumber(), "123");
}

TEST(VirtualRadioTest, FactoryMemoryOfTheCurrentLayout)
{
    // The band limits are given in hertz.
    const BandWindow band{136'000'000, 174'000'000};
    VirtualRadio radio(RadioVariant::S, band);
    // The band limit bytes are compared exactly with the fixed encoding for this band.
    EXPECT_EQ(radio.peek(kRadioBandMinAddress, 8), (Bytes{0x08, 0x1B, 0x32, 0x00, 0x0A, 0x5F, 0x07, 0x80}));
    EXPECT_EQ(radio.peek(kRadioChannelMapAddress, 32), Bytes(32, 0));
    EXPECT_EQ(radio.peek(kRadioPasswordAddress, 1), Bytes{0});

    // The adjustment block carries five rising calibration points within the band.
    const auto block = radio.peek(kRadioAdjustmentAddress, 144);
    CalibrationLookup lookup;
    // AnalyseTmpAdjustmentData reads the 144-byte adjustment block into the lookup; the first and
    // last points lie on the band edges in MHz and both frequency and tune rise strictly from
    // point to point.
    AnalyseTmpAdjustmentData(std::span<const std::uint8_t, 144>(block.data(), 144), lookup);
    EXPECT_EQ(lookup.points.front().freqMhz, 136);
    EXPECT_EQ(lookup.points.back().freqMhz, 174);
    for (std::size_t p = 1; p < lookup.points.size(); ++p) {
        EXPECT_GT(lookup.points[p].freqMhz, lookup.points[p - 1].freqMhz);
        EXPECT_GT(lookup.points[p].tune, lookup.points[p - 1].tune);
    }
    // The SqOffsetWide table of the lookup must not be all zero.
    EXPECT_NE(lookup.SqOffsetWide, (std::array<std::int8_t, 12>{}));
}

TEST(VirtualRadioTest, FactoryMemoryOfTheOldLayout)
{
    VirtualRadio radio(RadioVariant::Old);
    EXPECT_EQ(radio.peek(0x0010, 16), Bytes(16, 0xFF));  // channel 1 unused
    EXPECT_EQ(radio.peek(304, 1), Bytes{4});             // TOT 60 s
    EXPECT_EQ(radio.peek(382, 2), (Bytes{0, 0}));         // no channel in scan
}

// ---- Faults ------------------------------------------------------------------------------------

TEST(VirtualRadioTest, FaultsChangeTheAnswers)
{
    const struct {
        const char* name;
        RadioVariant variant;
        RadioFaults faults;
        Bytes request;  // sent after the handshake (and identify/confirm for the old layout)
        Bytes answer;   // answer to `request`
    } cases[] = {
        {"silent after the handshake", RadioVariant::S, Faults([](auto& f) { f.silentAfterRequests = 1; }), ReadRequest(0x4000), {}},
        {"wrong read header", RadioVariant::S, Faults([](auto& f) { f.readAnswerHeader = 0x58; }), ReadRequest(0x4000),
         {0x58, 0x40, 0x00, 16, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"extra byte on a write answer", RadioVariant::Y, Faults([](auto& f) { f.extraByteAnswers = 1; }), WriteRequest(0x4000, 0), {0x06, 0x00}},
        {"wrong identification", RadioVariant::Old, Faults([](auto& f) { f.wrongIdentification = true; }), Bytes{0x02},
         {'P', '3', '2', '0', '7', '4', 0xF8, 0xFF}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VirtualRadio radio(c.variant);
        radio.setFaults(c.faults);
        radio.receive(kProgram);
        // Old-layout cases send identify and confirm first, unless identify itself is the request
        // under test.
        if (c.variant == RadioVariant::Old && c.request != Bytes{0x02}) {
            radio.receive(Bytes{0x02});
            radio.receive(Bytes{0x06});
        }
        // Silent after one request: the handshake is answered, the read gets nothing. A changed
        // read header puts 0x58 where 'W' stands. One extra byte follows the write's 0x06. The
        // wrong identification differs from kIdentification in one byte.
        EXPECT_EQ(radio.receive(c.request), c.answer);
    }
}

TEST(VirtualRadioTest, WrongHandshakeByte)
{
    VirtualRadio radio(RadioVariant::S);
    // faults() returns the settings for change in place; handshakeAnswer replaces the one-byte
    // handshake reply.
    radio.faults().handshakeAnswer = 0x15;
    EXPECT_EQ(radio.receive(kProgram), Bytes{0x15});
}

TEST(VirtualRadioTest, BlockFaultsStartAtTheChosenRequestAndRunOut)
{
    VirtualRadio radio(RadioVariant::S);
    radio.faults().extraByteAnswers = 1;
    // Requests are numbered from 0: the handshake is 0, the two reads 1 and 2, so the third read
    // is the first faulty one.
    radio.faults().firstFaultyRequest = 3;  // handshake and the two password-area reads pass
    radio.receive(kProgram);
    EXPECT_EQ(radio.receive(ReadRequest(0x41D0)).size(), 20U);
    EXPECT_EQ(radio.receive(ReadRequest(0x41E0)).size(), 20U);
    // The faulty answer is 20 + 1 bytes; with extraByteAnswers at 1 only this one answer gets the
    // extra byte.
    EXPECT_EQ(radio.receive(ReadRequest(0x4000)).size(), 21U);
    EXPECT_EQ(radio.receive(ReadRequest(0x4000)).size(), 20U);  // the repeat is clean
}

TEST(VirtualRadioTest, SilentRadioStoresNothing)
{
    VirtualRadio radio(RadioVariant::S);
    // With silentAfterRequests at 2 the handshake and the first write are answered; the radio then
    // neither answers nor stores.
    radio.faults().silentAfterRequests = 2;
    radio.receive(kProgram);
    EXPECT_EQ(radio.receive(WriteRequest(0x4000, 0x11)), Bytes{0x06});
    EXPECT_TRUE(radio.receive(WriteRequest(0x4010, 0x22)).empty());
    EXPECT_EQ(radio.peek(0x4010, 1), Bytes{0});
    // Only the stored write appears in the block-address log.
    EXPECT_EQ(radio.blockAddresses(RadioRequest::WriteBlock), (std::vector<std::uint16_t>{0x4000}));
}

TEST(VirtualRadioTest, NoiseIsDeterministicForItsSeed)
{
    // Runs sixteen reads from 0x4000 to 0x40F0 on a fresh radio with noise at 200 per mille and
    // returns every answer byte joined.
    const auto noisyAnswers = [](std::uint32_t seed) {
        VirtualRadio radio(RadioVariant::S);
        radio.setFaults(Faults([seed](auto& f) {
            f.noisePerMille = 200;
            f.noiseSeed = seed;
        }));
        radio.receive(kProgram);
        Bytes all;
        for (std::uint16_t a = 0x4000; a < 0x4100; a += 16) {
            const auto answer = radio.receive(ReadRequest(a));
            all.insert(all.end(), answer.begin(), answer.end());
        }
        return all;
    };
    const Bytes first = noisyAnswers(7);
    // The same seed gives the same bytes; another seed gives different ones.
    EXPECT_EQ(noisyAnswers(7), first);
    EXPECT_NE(noisyAnswers(8), first);
    // More than the 16 × 20 = 320 bytes of clean answers arrive, so the noise adds bytes rather
    // than only altering them.
    EXPECT_GT(first.size(), 16U * 20U);
}

}  // namespace
}  // namespace rvnp4
