/*
 * Simulates the radio's side of the programming link and builds the memory of a factory-fresh
 * unit. Input bytes are appended to m_pending one at a time, and parseOne runs after each byte
 * until it either needs more bytes or has emptied the buffer; each step recognises one frame or
 * drops one garbage byte. A recognised request goes through admit, which logs it and decides
 * whether it runs; the answer methods then build reply bytes and pass them through addBlockFaults
 * and appendWithNoise. m_session advances from Closed to Open (the old layout goes through
 * Handshaken and Identified first), and the end byte closes it. The second half fills a 64 KiB
 * image with the settings and adjustment block of a new radio.
 */
#include "sim/VirtualRadio.h"

#include "factory/AdjustmentBlock.h"
#include "factory/AdjustmentData.h"
#include "factory/CalibrationLookup.h"
#include "link/PasswordBlock.h"
#include "model/ByteOrder.h"
#include "model/FreqCodec.h"

#include <algorithm>

namespace rvnp4 {
namespace {

// Frame bytes.
constexpr std::array<std::uint8_t, 7> kProgram{'P', 'R', 'O', 'G', 'R', 'A', 'M'};
constexpr std::uint8_t kReadCommand = 'R';
constexpr std::uint8_t kWriteCommand = 'W';
constexpr std::uint8_t kEndCommand = 'E';
constexpr std::uint8_t kStatusCommand = 'Y';
constexpr std::uint8_t kStatusSecond = 'R';
constexpr std::uint8_t kIdentifyCommand = 0x02;
constexpr std::uint8_t kAck = 0x06;
constexpr std::size_t kBlockHeaderSize = 4;  // command, address high, address low, length
// A write request is the 4-byte header followed by its 16 data bytes, 20 bytes in all.
constexpr std::size_t kWriteFrameSize = kBlockHeaderSize + kRadioBlockSize;

constexpr std::uint8_t kAnswerS = 'S';
constexpr std::uint8_t kAnswerY = 'Y';
constexpr std::uint8_t kReadAnswerHeader = 'W';
constexpr std::array<std::uint8_t, 8> kOldIdentification{'P', '3', '2', '0', '7', '3', 0xF8, 0xFF};
constexpr std::array<std::uint8_t, 2> kStatusAnswerHeader{'Y', 'S'};
constexpr std::uint8_t kExtraAnswerByte = 0x00;

// A plausible status answer: battery, signal, noise, two comparison words, modulation, offset.
constexpr std::array<std::uint8_t, kRadioStatusSize> kDefaultStatus{0x7A, 0x21, 0x35, 0xA8, 0x00, 0x80,
                                                                    0x12, 0x00, 0x34, 0x00, 0x05};

constexpr std::uint32_t kKeyBytesSeed = 0x52564E34;  // "RVN4"

// The high byte comes first: bytes 0x41 and 0xD0 give address 0x41D0.
std::uint16_t Address(std::uint8_t high, std::uint8_t low) { return static_cast<std::uint16_t>((high << 8) | low); }

}  // namespace

// m_faults is declared before m_noise, so it is already default-constructed here and the noise
// generator starts from the default seed 1.
VirtualRadio::VirtualRadio(RadioVariant variant, const BandWindow& band)
    : m_variant(variant),
      m_memory(MakeFactoryMemory(variant, band)),
      m_status(kDefaultStatus),
      m_noise(m_faults.noiseSeed),
      m_keyBytes(kKeyBytesSeed)
{
}

void VirtualRadio::setFaults(const RadioFaults& faults)
{
    m_faults = faults;
    // Reseeding restarts the noise sequence, so the same faults applied again produce the same
    // bytes.
    m_noise.seed(m_faults.noiseSeed);
}

std::vector<std::uint8_t> VirtualRadio::receive(std::span<const std::uint8_t> bytes, VirtualTime at)
{
    // A partial frame is discarded as garbage when more than kRadioFrameGap has passed since the
    // previous input. For example, with input at 0 ms and again at 150 ms and 3 bytes still
    // pending, garbageBytes grows by 3. The first timed call has no earlier time, so nothing is
    // dropped.
    if (m_lastInput && at - *m_lastInput > kRadioFrameGap && !m_pending.empty()) {
        m_garbageBytes += m_pending.size();
        m_pending.clear();
    }
    m_lastInput = at;
    return receive(bytes);
}

std::vector<std::uint8_t> VirtualRadio::receive(std::span<const std::uint8_t> bytes)
{
    std::vector<std::uint8_t> answer;
    // Byte by byte, so that the pending frame never holds more than one frame's bytes.
    for (const std::uint8_t b : bytes) {
        m_pending.push_back(b);
        // One byte can complete a frame, and dropping a garbage byte can expose a command byte
        // behind it, so parsing repeats until parseOne reports an incomplete frame or the buffer
        // is empty.
        while (!m_pending.empty() && parseOne(answer)) {
        }
    }
    // This counts every byte sent, including inserted noise and garbage.
    m_answerBytes += answer.size();
    return answer;
}

void VirtualRadio::consume(std::size_t n)
{
    // n is clamped to the buffer size, so a larger n simply empties the buffer.
    m_pending.erase(m_pending.begin(), m_pending.begin() + static_cast<std::ptrdiff_t>(std::min(n, m_pending.size())));
}

void VirtualRadio::dropGarbage(std::size_t n)
{
    // Only bytes that are actually present are counted as garbage.
    m_garbageBytes += std::min(n, m_pending.size());
    consume(n);
}

bool VirtualRadio::parseOne(std::vector<std::uint8_t>& answer)
{
    const std::size_t have = m_pending.size();
    switch (m_pending[0]) {
    case kProgram[0]: {
        // Only as many bytes as have arrived are compared. "PRO" waits for more, while "PRX" drops
        // the 'P', and the parser then looks at 'R' as a possible read command.
        const std::size_t n = std::min(have, kProgram.size());
        if (!std::equal(m_pending.begin(), m_pending.begin() + static_cast<std::ptrdiff_t>(n), kProgram.begin())) {
            dropGarbage(1);
            return true;
        }
        if (have < kProgram.size()) return false;
        consume(kProgram.size());
        // A handshake is always executable, even inside an open session.
        if (admit(RadioRequest::Handshake, 0, true)) answerHandshake(answer);
        return true;
    }
    case kReadCommand:
    case kWriteCommand: {
        // The length byte sits at index 3, so nothing can be judged until the whole header is
        // present.
        if (have < kBlockHeaderSize) return false;
        // Only 16-byte blocks exist; any other length byte means this was not a frame start.
        if (m_pending[3] != kRadioBlockSize) {
            dropGarbage(1);
            return true;
        }
        const std::uint16_t address = Address(m_pending[1], m_pending[2]);
        // A read consumes only its header. Outside an open session it is logged as not executed
        // and gets no answer.
        if (m_pending[0] == kReadCommand) {
            consume(kBlockHeaderSize);
            if (admit(RadioRequest::ReadBlock, address, m_session == Session::Open)) answerRead(address, answer);
            return true;
        }
        // A write waits until all 20 bytes are present; the data is copied out before consume
        // shifts the buffer.
        if (have < kWriteFrameSize) return false;
        std::array<std::uint8_t, kRadioBlockSize> data{};
        std::copy_n(m_pending.begin() + kBlockHeaderSize, kRadioBlockSize, data.begin());
        consume(kWriteFrameSize);
        if (admit(RadioRequest::WriteBlock, address, m_session == Session::Open)) answerWrite(address, data, answer);
        return true;
    }
    case kEndCommand:
        consume(1);
        // The end byte closes the session from any state and is never answered.
        if (admit(RadioRequest::End, 0, true)) {
            m_session = Session::Closed;
            m_lastWasRead = false;
        }
        return true;
    case kStatusCommand:
        if (have < 2) return false;
        // "Y" followed by anything other than "R" is not a status request; only the "Y" is
        // dropped, and the next byte is parsed afresh.
        if (m_pending[1] != kStatusSecond) {
            dropGarbage(1);
            return true;
        }
        consume(2);
        // The old layout has no status request: it swallows the frame without an answer.
        if (admit(RadioRequest::Status, 0, m_variant != RadioVariant::Old)) answerStatus(answer);
        return true;
    case kIdentifyCommand:
        // 0x02 and 0x06 mean something only to the old layout; the current variants treat them as
        // garbage.
        if (m_variant != RadioVariant::Old) {
            dropGarbage(1);
            return true;
        }
        consume(1);
        // Identify runs in any state after a handshake. answerIdentify advances the session only
        // from Handshaken.
        if (admit(RadioRequest::Identify, 0, m_session != Session::Closed)) answerIdentify(answer);
        return true;
    case kAck:
        if (m_variant != RadioVariant::Old) {
            dropGarbage(1);
            return true;
        }
        consume(1);
        // This case calls no admit itself; answerConfirmOrAck logs the request as either a confirm
        // or an acknowledge.
        answerConfirmOrAck(answer);
        return true;
    default:
        dropGarbage(1);
        return true;
    }
}

bool VirtualRadio::admit(RadioRequest kind, std::uint16_t address, bool executable)
{
    // Silence depends on how many requests have been logged before this one. With
    // silentAfterRequests = 3, requests 0 to 2 run and the fourth is silent. Silent requests are
    // still logged, so every later request stays silent too.
    const bool silent = m_faults.silentAfterRequests && m_requests.size() >= *m_faults.silentAfterRequests;
    const bool executed = executable && !silent;
    m_requests.push_back({kind, address, executed});
    // Any executed request other than a read clears the flag, so an old-layout 0x06 that follows a
    // write, a status request or an acknowledge is treated as a confirm.
    if (executed && kind != RadioRequest::ReadBlock) m_lastWasRead = false;
    return executed;
}

bool VirtualRadio::faultApplies() const
{
    // Because admit has just logged the current request, size - 1 is that request's index. With
    // firstFaultyRequest = 2, the handshake (index 0) is left alone and the third request onward
    // is affected.
    return !m_requests.empty() && m_requests.size() - 1 >= m_faults.firstFaultyRequest;
}

void VirtualRadio::answerHandshake(std::vector<std::uint8_t>& answer)
{
    std::uint8_t reply = kAck;
    switch (m_variant) {
    case RadioVariant::S: reply = kAnswerS; break;
    case RadioVariant::Y: reply = kAnswerY; break;
    case RadioVariant::Old: reply = kAck; break;
    }
    // A forced reply byte does not stop the session from opening.
    if (m_faults.handshakeAnswer) reply = *m_faults.handshakeAnswer;
    // A repeated handshake inside a session leaves the session as it is.
    if (m_session == Session::Closed) m_session = m_variant == RadioVariant::Old ? Session::Handshaken : Session::Open;
    appendWithNoise(std::span<const std::uint8_t>(&reply, 1), answer);
}

void VirtualRadio::answerIdentify(std::vector<std::uint8_t>& answer)
{
    auto id = kOldIdentification;
    // Alters one byte of the identification so that it no longer matches.
    if (m_faults.wrongIdentification) id[5] = '4';
    if (m_session == Session::Handshaken) m_session = Session::Identified;
    appendWithNoise(id, answer);
}

// In the old layout 0x06 is both the confirm (answered with 0x06, opens the session) and the
// acknowledge the application sends after each block it read. The acknowledge gets no answer of
// the radio's own: the application awaits exactly one byte, and the cable's echo of its 0x06 is
// that byte. A 0x06 that does not follow a read is a (repeated) confirm.
void VirtualRadio::answerConfirmOrAck(std::vector<std::uint8_t>& answer)
{
    // In an open session right after a read, the 0x06 counts as the read's acknowledge. It is
    // logged but not answered, and because it clears m_lastWasRead through admit, a second 0x06
    // counts as a confirm.
    if (m_session == Session::Open && m_lastWasRead) {
        admit(RadioRequest::Acknowledge, 0, true);
        return;
    }
    const bool confirmable = m_session == Session::Identified || m_session == Session::Open;
    // A confirm before identify (Closed or Handshaken) is logged as not executed and gets no
    // answer.
    if (!admit(RadioRequest::Confirm, 0, confirmable)) return;
    m_session = Session::Open;
    appendWithNoise(std::span<const std::uint8_t>(&kAck, 1), answer);
}

void VirtualRadio::answerRead(std::uint16_t address, std::vector<std::uint8_t>& answer)
{
    // The flag is set even if the answer is later replaced by garbage, so the next 0x06 still
    // counts as an acknowledge.
    m_lastWasRead = true;
    // The answer echoes the request header with 'W' first, followed by the 16 data bytes, 20 bytes
    // before any faults.
    std::vector<std::uint8_t> frame{kReadAnswerHeader, static_cast<std::uint8_t>(address >> 8),
                                    static_cast<std::uint8_t>(address), static_cast<std::uint8_t>(kRadioBlockSize)};
    const auto data = peek(address, kRadioBlockSize);
    frame.insert(frame.end(), data.begin(), data.end());
    if (m_faults.readAnswerHeader && faultApplies()) frame[0] = *m_faults.readAnswerHeader;
    addBlockFaults(frame);
    appendWithNoise(frame, answer);
}

void VirtualRadio::answerWrite(std::uint16_t address, std::span<const std::uint8_t> data,
                               std::vector<std::uint8_t>& answer)
{
    // Memory is written even when the acknowledgement is later distorted or replaced.
    poke(address, data);
    std::vector<std::uint8_t> frame{kAck};
    addBlockFaults(frame);
    appendWithNoise(frame, answer);
}

void VirtualRadio::answerStatus(std::vector<std::uint8_t>& answer)
{
    // The header and the data pass through noise separately. Under the garbage fault each part is
    // replaced on its own, giving up to twice garbageAnswerBytes in total.
    appendWithNoise(kStatusAnswerHeader, answer);
    appendWithNoise(m_status, answer);
}

void VirtualRadio::addBlockFaults(std::vector<std::uint8_t>& frame)
{
    if (m_faults.extraByteAnswers > 0 && faultApplies()) {
        // The counter runs down, so only the set number of block answers carry the extra byte.
        --m_faults.extraByteAnswers;
        frame.push_back(kExtraAnswerByte);
    }
}

void VirtualRadio::appendWithNoise(std::span<const std::uint8_t> bytes, std::vector<std::uint8_t>& answer)
{
    if (m_faults.garbageAnswerBytes > 0 && faultApplies()) {
        // Between 0 and garbageAnswerBytes random bytes replace the answer entirely; with 3 this
        // is m_noise() % 4.
        const std::size_t count = m_noise() % (m_faults.garbageAnswerBytes + 1);
        for (std::size_t i = 0; i < count; ++i) answer.push_back(static_cast<std::uint8_t>(m_noise()));
        return;
    }
    for (const std::uint8_t b : bytes) {
        // Each byte draws from the generator, so the inserted bytes depend only on the seed and
        // the call sequence. With noisePerMille = 5, about one byte in 200 is preceded by a random
        // one.
        if (m_faults.noisePerMille > 0 && m_noise() % 1000 < m_faults.noisePerMille) {
            answer.push_back(static_cast<std::uint8_t>(m_noise()));
        }
        answer.push_back(b);
    }
}

std::vector<std::uint8_t> VirtualRadio::peek(std::uint16_t address, std::size_t length) const
{
    // Reads wrap around the end of memory: address 0xFFF8 with length 16 returns the last 8 bytes
    // followed by the first 8.
    std::vector<std::uint8_t> out(std::min(length, kRadioMemorySize));
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = m_memory[(address + i) % kRadioMemorySize];
    return out;
}

void VirtualRadio::poke(std::uint16_t address, std::span<const std::uint8_t> bytes)
{
    const std::size_t n = std::min(bytes.size(), kRadioMemorySize);
    // Writes wrap in the same way, and at most 64 KiB is written, so a longer span is cut off.
    for (std::size_t i = 0; i < n; ++i) m_memory[(address + i) % kRadioMemorySize] = bytes[i];
}

void VirtualRadio::loadMemory(std::span<const std::uint8_t> image) { poke(0, image); }

void VirtualRadio::storeScrambled(std::uint16_t address, std::string_view text)
{
    // Each call advances the fixed-seed generator, so the bytes depend on how many blocks were
    // stored before and in what order.
    std::array<std::uint8_t, kPasswordBlockSize> random{};
    for (auto& b : random) b = static_cast<std::uint8_t>(m_keyBytes());
    const std::span<const std::uint8_t> textBytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    const PasswordBlock block = EncodePasswordBlock(textBytes, random);
    poke(address, block);
}

void VirtualRadio::setPassword(std::string_view text) { storeScrambled(kRadioPasswordAddress, text); }

void VirtualRadio::setCustomerText(std::string_view text) { storeScrambled(kRadioCustomerAddress, text); }

void VirtualRadio::setSerialNumber(std::string_view digits)
{
    std::array<std::uint8_t, kRadioBlockSize> block{};
    // The block starts zeroed, so shorter text is zero-padded and bytes 8 to 15 always stay zero.
    std::copy_n(digits.begin(), std::min<std::size_t>(digits.size(), 8), block.begin());
    poke(kRadioSerialNumberAddress, block);
}

std::string VirtualRadio::serialNumber() const
{
    const auto bytes = peek(kRadioSerialNumberAddress, 8);
    // The text stops at the first zero byte; 8 non-zero bytes give all 8 characters.
    const auto end = std::find(bytes.begin(), bytes.end(), 0);
    return std::string(bytes.begin(), end);
}

std::size_t VirtualRadio::count(RadioRequest kind) const
{
    return static_cast<std::size_t>(std::count_if(m_requests.begin(), m_requests.end(),
                                                  [kind](const auto& r) { return r.kind == kind && r.executed; }));
}

std::vector<std::uint16_t> VirtualRadio::blockAddresses(RadioRequest kind) const
{
    std::vector<std::uint16_t> out;
    for (const auto& r : m_requests) {
        if (r.kind == kind && r.executed) out.push_back(r.address);
    }
    return out;
}

// Memory, session state and any pending input are left untouched.
void VirtualRadio::clearLog()
{
    m_requests.clear();
    m_garbageBytes = 0;
    m_answerBytes = 0;
}

// ---- Factory memory ------------------------------------------------------------------------

namespace {

// Current layout settings of a fresh radio (radio addresses).
constexpr std::uint16_t kTotAddress = 0x4156;
constexpr std::uint16_t kKeyBeepAddress = 0x4159;
constexpr std::uint16_t kBatterySaverAddress = 0x415A;
constexpr std::uint16_t kSaveRatioAddress = 0x415B;
constexpr std::uint16_t kSquelchAddress = 0x415D;
constexpr std::uint16_t kVoicePromptAddress = 0x415E;
constexpr std::uint16_t kVoxDelayAddress = 0x4163;
constexpr std::uint16_t kFixedTenAddress = 0x4166;
constexpr std::uint16_t kKey1ShortAddress = 0x4167;
constexpr std::uint16_t kKey2ShortAddress = 0x4168;
constexpr std::uint16_t kAlarmCodeAddress = 0x4171;

// Old layout settings.
constexpr std::uint16_t kOldKey1Address = 285;
constexpr std::uint16_t kOldKey2Address = 286;
constexpr std::uint16_t kOldVoiceAddress = 303;
constexpr std::uint16_t kOldTotAddress = 304;
constexpr std::uint16_t kOldSquelchAddress = 308;
constexpr std::uint16_t kOldSaverAddress = 309;
constexpr std::uint16_t kOldBeepAddress = 310;
constexpr std::uint16_t kOldScanMaskAddress = 382;
constexpr std::uint16_t kOldLayoutEnd = 0x0200;

// A calibrated unit: five points spread evenly over the band with rising power and tune bytes,
// and squelch offsets that differ by column, so that derived channel bytes show where they came from.
void FillFactoryAdjustment(AdjustmentData& adj, const BandWindow& band)
{
    LoadAdjustmentDefaults(adj, band);
    const std::uint32_t lowMhz = band.BandMin / kHzPerMHz;
    // Taking the maximum keeps the difference below from wrapping around when the band's upper
    // limit lies under its lower one.
    const std::uint32_t highMhz = std::max(band.BandMax / kHzPerMHz, lowMhz);
    for (int p = 0; p < kCalibrationPointCount; ++p) {
        auto& point = adj.points[static_cast<std::size_t>(p)];
        const auto step = static_cast<std::uint32_t>(p);
        // The points are spaced in quarters of the band; a band whose limits come to 400 and 480
        // MHz gives 400, 420, 440, 460 and 480.
        point.freqMhz.set(static_cast<std::uint16_t>(lowMhz + (highMhz - lowMhz) * step / 4));
        point.high = static_cast<std::uint8_t>(60 + 5 * p);
        point.low = static_cast<std::uint8_t>(20 + 3 * p);
        point.tune = static_cast<std::uint8_t>(50 + 10 * p);
    }
    for (std::size_t c = 0; c < adj.sqOffsetWide.size(); ++c) {
        // The wide offsets cycle -2, -1, 0, 1, 2 and the narrow ones 2, 1, 0, -1, so neighbouring
        // columns differ.
        adj.sqOffsetWide[c] = static_cast<std::int8_t>(static_cast<int>(c % 5) - 2);
        adj.sqOffsetNarrow[c] = static_cast<std::int8_t>(2 - static_cast<int>(c % 4));
    }
}

}  // namespace

std::vector<std::uint8_t> MakeFactoryMemory(RadioVariant variant, const BandWindow& band)
{
    if (variant == RadioVariant::Old) {
        // Old-layout memory starts erased to 0xFF, and only the settings bytes are set.
        std::vector<std::uint8_t> memory(kRadioMemorySize, 0xFF);
        ByteView m(memory);
        m.setU8(kOldKey1Address, 4);    // key 1: monitor (old code)
        m.setU8(kOldKey2Address, 5);    // key 2: scan (old code)
        m.setU8(kOldVoiceAddress, 1);
        m.setU8(kOldTotAddress, 4);     // 60 s
        m.setU8(kOldTotAddress + 1, 0); // TOA off
        m.setU8(kOldSquelchAddress, 3);
        m.setU8(kOldSaverAddress, 1);
        m.setU8(kOldBeepAddress, 1);
        m.setU16le(kOldScanMaskAddress, 0);
        // The two-byte scan mask has to end inside the old layout's settings area.
        static_assert(kOldScanMaskAddress + 2 <= kOldLayoutEnd);
        return memory;
    }

    std::vector<std::uint8_t> memory(kRadioMemorySize, 0x00);
    ByteView m(memory);
    m.setU16be(kTotAddress, 60);
    m.setU8(kKeyBeepAddress, 1);
    m.setU8(kBatterySaverAddress, 1);
    // This stores 400 big-endian in two bytes.
    m.setU16be(kSaveRatioAddress, 2 * 200);
    m.setU8(kSquelchAddress, 3);
    m.setU8(kVoicePromptAddress, 1);
    m.setU16be(kVoxDelayAddress, 1000);
    m.setU8(kFixedTenAddress, 10);
    m.setU8(kKey1ShortAddress, 2);
    m.setU8(kKey2ShortAddress, 3);
    m.setU32be(kRadioBandMinAddress, band.BandMin);
    m.setU32be(kRadioBandMaxAddress, band.BandMax);
    m.setU16be(kAlarmCodeAddress, 4500);

    AdjustmentData adj{};
    FillFactoryAdjustment(adj, band);
    CalibrationLookup lookup;
    std::array<std::uint8_t, kAdjBlockSize> block{};
    // The adjustment data is encoded into a block; the flag is true only for the Y variant.
    GetAdjustmentData(adj, variant == RadioVariant::Y, block, lookup);
    static_assert(kAdjBlockSize == kRadioAdjustmentSize);
    // The static_assert ensures the encoded block exactly fills the 144 bytes reserved at 0x41F0.
    std::copy(block.begin(), block.end(), memory.begin() + kRadioAdjustmentAddress);
    return memory;
}

}  // namespace rvnp4
