#pragma once
// The engine fuzz targets: one whole transfer in virtual time against the virtual radio, on a
// line that the input scripts request by request, with a host that calls back into the engine
// from its notifications. The engine is driven only through its public inputs (start, onTimer,
// close) and heard only through TransferHost.
//
// Input layout:
//   byte 0   the transfer case (kind, direction, radio, passwords), modulo the direction's cases
//   byte 1   the host: bits 0-1 what it calls back (nothing, close, start, start then close),
//            bits 2-3 from which notification (progress, end, finish; 3 counts as progress),
//            bit 4 whether it watches the port (onReadable as bytes arrive) beside the poll
//   byte 2   which progress notification, counting from 1 (0: none)
//   byte 3   the radio's turnaround before each answer, in steps of 12 us
//   then up to kMaxScriptSteps steps, each: the number of clean requests before the disturbed
//   one, the fault (0..7: byte replaced, noise inserted, cut short, echo only, nothing, delayed,
//   all at once, late noise) and its parameters:
//     byte replaced   position, byte
//     noise inserted  count - 1 (modulo 3), position, the noise bytes
//     cut short       position (how many answer bytes arrive, modulo the answer's length)
//     delayed         delay in steps of 8 ms, up to 2.04 s: past the repeat of the request, so
//                     that an answer may come after its request has been sent again
//     late noise      count - 1 (modulo 3), delay in steps of 200 us, the noise bytes
//   Missing bytes read as zero; requests past the script are clean.
//
// Invariants asserted for every run: exactly one end, reported with every timer stopped and the
// port closed, with a failure cause exactly when it is "Communication False"; no notification after it (and nothing armed, the port closed, the bar at 0 for
// two time-outs more); the end within one time-out of the last accepted answer; after any end
// but success the application's records are byte-identical; on a line with only noise, silence
// or delays (no byte replaced) a success gives exactly the clean run's records (reads) or radio
// memory (writes).

#include "sim/VirtualSerialPort.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace rvnp4::fuzz {

enum class EngineDirection { Read, Write };

inline constexpr std::size_t kEngineHeaderBytes = 4;
inline constexpr std::size_t kMaxScriptSteps = 64;

// Host call backs (byte 1).
inline constexpr std::uint8_t kHostClose = 1;
inline constexpr std::uint8_t kHostStart = 2;
inline constexpr std::uint8_t kHostStartThenClose = 3;
inline constexpr std::uint8_t kFromProgress = 0 << 2;
inline constexpr std::uint8_t kFromEnd = 1 << 2;
inline constexpr std::uint8_t kFromFinish = 2 << 2;
inline constexpr std::uint8_t kHostWatchesPort = 1 << 4;

struct ScriptStep {
    std::uint8_t cleanBefore = 0;
    LineFault fault = LineFault::ReplaceByte;  // never Clean
    std::uint8_t position = 0;
    std::vector<std::uint8_t> bytes;  // byte replaced: 1; noise: 1..3
    std::uint8_t delay = 0;
};

std::size_t EngineCaseCount(EngineDirection direction);
// The memory of the virtual radio the engine targets talk to: a factory-fresh unit programmed
// with the demo configuration (and, current layout, a serial number and a customer text).
const std::vector<std::uint8_t>& ProgrammedRadioMemory(RadioVariant variant);
std::vector<std::uint8_t> EncodeEngineInput(std::uint8_t transferCase, std::uint8_t host, std::uint8_t progressCall,
                                            std::uint8_t turnaround, const std::vector<ScriptStep>& steps);

// Runs one input and asserts the invariants above.
void RunEngineInput(EngineDirection direction, std::span<const std::uint8_t> input);

}  // namespace rvnp4::fuzz
