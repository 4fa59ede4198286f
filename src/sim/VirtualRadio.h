#pragma once
// The radio's side of the programming protocol: a 64 KiB memory behind a byte-stream parser that
// answers the handshake of its variant ("S", "Y" or the old layout's 0x06 with identify and
// confirm), 16-byte block reads and writes, the end byte and the transceiver status request.
// It is driven by whoever carries its bytes: VirtualSerialPort in virtual time, or a
// pseudo-terminal. It keeps a log of the requests it recognised so that tests can say what
// moved, and it misbehaves on demand (RadioFaults).
//
// The parser never trusts its input: an unknown byte is dropped and the parser resynchronises on
// the next command byte; a partial frame waits for its remaining bytes (or, with timed input, is
// dropped after a silent gap); nothing in the input can make it read or write outside its memory.

#include "model/RadioConfig.h"
#include "sim/VirtualClock.h"

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rvnp4 {

// S: current layout, 62.5 Hz unit; Y: current layout, 125 Hz unit; Old: the old layout.
enum class RadioVariant { S, Y, Old };

inline constexpr std::size_t kRadioMemorySize = 0x10000;
inline constexpr std::size_t kRadioBlockSize = 16;
inline constexpr std::size_t kRadioStatusSize = 11;

// Radio addresses of the blocks the application reaches.
inline constexpr std::uint16_t kRadioChannelMapAddress = 0x4000;
inline constexpr std::uint16_t kRadioBandMinAddress = 0x4169;
inline constexpr std::uint16_t kRadioBandMaxAddress = 0x416D;
inline constexpr std::uint16_t kRadioSerialNumberAddress = 0x41C0;
inline constexpr std::uint16_t kRadioPasswordAddress = 0x41D0;
inline constexpr std::uint16_t kRadioCustomerAddress = 0x41E0;
inline constexpr std::uint16_t kRadioAdjustmentAddress = 0x41F0;
inline constexpr std::size_t kRadioAdjustmentSize = 144;
inline constexpr std::uint16_t kRadioChannelRecordsAddress = 0x8080;

// A partial frame followed by this much silence is dropped (timed input only), so that a request
// cut short cannot swallow the start of the next one.
inline constexpr auto kRadioFrameGap = std::chrono::milliseconds{100};

// Misbehaviour on demand. Faults that concern block answers apply only from the request with
// index `firstFaultyRequest` on (requests count from 0 in the order the radio recognised them,
// the handshake included), so that a test can let the handshake and password stage pass.
struct RadioFaults {
    // The radio goes silent after this many requests: later ones are neither executed nor answered.
    std::optional<std::size_t> silentAfterRequests;
    // "PROGRAM" is answered with this byte instead of the variant's own.
    std::optional<std::uint8_t> handshakeAnswer;
    // Old layout: the identification answer differs from "P32073" 0xF8 0xFF.
    bool wrongIdentification = false;
    // Block-read answers start with this byte instead of "W".
    std::optional<std::uint8_t> readAnswerHeader;
    // The next this-many block answers (read or write) carry one extra byte at their end.
    int extraByteAnswers = 0;
    std::size_t firstFaultyRequest = 0;
    // Line noise: before each answer byte, a random byte is inserted with this probability in
    // thousandths; the bytes are drawn from a generator seeded with noiseSeed (deterministic).
    unsigned noisePerMille = 0;
    std::uint32_t noiseSeed = 1;
    // A radio that spews garbage: when nonzero, every answer from request `firstFaultyRequest` on
    // (the handshake's too) is replaced by 0 to this many random bytes from the noise generator;
    // the request itself is still carried out.
    std::size_t garbageAnswerBytes = 0;
};

enum class RadioRequest { Handshake, Identify, Confirm, Acknowledge, ReadBlock, WriteBlock, End, Status };

struct RadioRequestRecord {
    RadioRequest kind = RadioRequest::Handshake;
    std::uint16_t address = 0;  // block requests only
    // False when the radio did not act on it: silent by fault, or a block request outside a
    // programming session.
    bool executed = false;
};

class VirtualRadio {
public:
    // A radio of the variant with the memory of a factory-fresh unit for the band (MakeFactoryMemory).
    explicit VirtualRadio(RadioVariant variant, const BandWindow& band = kDefaultBand);

    RadioVariant variant() const { return m_variant; }

    // Bytes from the cable in; the radio's answer bytes out (possibly none). A request may arrive
    // split over several calls.
    std::vector<std::uint8_t> receive(std::span<const std::uint8_t> bytes);
    // Timed input: a partial frame older than kRadioFrameGap is dropped before these bytes count.
    std::vector<std::uint8_t> receive(std::span<const std::uint8_t> bytes, VirtualTime at);

    // Memory. Addresses wrap at 0xFFFF like the radio's 16-bit address.
    std::span<std::uint8_t> memory() { return m_memory; }
    std::span<const std::uint8_t> memory() const { return m_memory; }
    std::vector<std::uint8_t> peek(std::uint16_t address, std::size_t length) const;
    void poke(std::uint16_t address, std::span<const std::uint8_t> bytes);
    void loadMemory(std::span<const std::uint8_t> image);  // from address 0; at most 64 KiB

    // The password (0x41D0) and customer text (0x41E0) blocks, scrambled as the application
    // writes them; an empty text stores a block that says "no password". Key and filler bytes
    // come from a generator with a fixed seed, so a test sees the same bytes on every run.
    void setPassword(std::string_view text);
    void setCustomerText(std::string_view text);
    // Serial number: one block at 0x41C0, 8 text bytes (zero-padded, cut at 8) then 8 zero bytes.
    void setSerialNumber(std::string_view digits);
    std::string serialNumber() const;

    // The 11 data bytes of the "YS" status answer.
    void setStatus(const std::array<std::uint8_t, kRadioStatusSize>& status) { m_status = status; }
    const std::array<std::uint8_t, kRadioStatusSize>& status() const { return m_status; }

    RadioFaults& faults() { return m_faults; }
    void setFaults(const RadioFaults& faults);

    // True between an accepted handshake (for the old layout: the confirm) and the end byte.
    bool sessionOpen() const { return m_session == Session::Open; }

    // What the radio has seen.
    const std::vector<RadioRequestRecord>& requests() const { return m_requests; }
    std::size_t requestCount() const { return m_requests.size(); }
    std::size_t count(RadioRequest kind) const;  // executed requests of the kind
    // Addresses of the executed block requests of the kind, in order.
    std::vector<std::uint16_t> blockAddresses(RadioRequest kind) const;
    std::size_t garbageBytes() const { return m_garbageBytes; }
    std::size_t answerBytes() const { return m_answerBytes; }
    void clearLog();

private:
    enum class Session { Closed, Handshaken, Identified, Open };

    // One step of the parser over m_pending: consumes a frame or a garbage byte. Returns false
    // when the pending bytes are a frame still incomplete.
    bool parseOne(std::vector<std::uint8_t>& answer);
    void dropGarbage(std::size_t n);
    void consume(std::size_t n);
    // Logs the request; false when a silence fault swallows it.
    bool admit(RadioRequest kind, std::uint16_t address, bool executable);
    bool faultApplies() const;

    void answerHandshake(std::vector<std::uint8_t>& answer);
    void answerIdentify(std::vector<std::uint8_t>& answer);
    void answerConfirmOrAck(std::vector<std::uint8_t>& answer);
    void answerRead(std::uint16_t address, std::vector<std::uint8_t>& answer);
    void answerWrite(std::uint16_t address, std::span<const std::uint8_t> data, std::vector<std::uint8_t>& answer);
    void answerStatus(std::vector<std::uint8_t>& answer);
    void appendWithNoise(std::span<const std::uint8_t> bytes, std::vector<std::uint8_t>& answer);
    void addBlockFaults(std::vector<std::uint8_t>& answer);
    void storeScrambled(std::uint16_t address, std::string_view text);

    RadioVariant m_variant;
    std::vector<std::uint8_t> m_memory;
    std::array<std::uint8_t, kRadioStatusSize> m_status{};
    RadioFaults m_faults;
    std::mt19937 m_noise;
    std::mt19937 m_keyBytes;

    Session m_session = Session::Closed;
    bool m_lastWasRead = false;  // old layout: a 0x06 right after a read answer is its acknowledge
    std::vector<std::uint8_t> m_pending;
    std::optional<VirtualTime> m_lastInput;

    std::vector<RadioRequestRecord> m_requests;
    std::size_t m_garbageBytes = 0;
    std::size_t m_answerBytes = 0;
};

// The memory of a factory-fresh radio: current layout (S, Y): zero memory with the band limits at
// 0x4169 / 0x416D (big-endian Hz), a few settings, the factory adjustment block at 0x41F0 (the
// band's adjustment defaults with plausible calibration points and squelch offsets), no channels
// and no password. Old layout: erased (0xFF) memory with its settings bytes and no channels.
std::vector<std::uint8_t> MakeFactoryMemory(RadioVariant variant, const BandWindow& band = kDefaultBand);

}  // namespace rvnp4
