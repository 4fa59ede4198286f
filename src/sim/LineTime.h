#pragma once
// The pace of the programming cable's serial line, shared by the virtual cables (VirtualSerialPort
// in virtual time, EchoCable in wall-clock time) so that both time a byte the same way.

#include <chrono>
#include <cstddef>
#include <cstdint>

namespace rvnp4 {

// The time `count` bytes take on a line of `baud` with `bitsPerByte` bits a byte, rounded up to
// whole microseconds; zero on a line that is not paced. The whole bit count is divided once, so
// that long runs do not accumulate rounding drift.
constexpr std::chrono::microseconds LineTime(std::size_t count, unsigned baud, unsigned bitsPerByte, bool paced)
{
    if (!paced || baud == 0) return std::chrono::microseconds{0};
    constexpr std::int64_t kMicrosecondsPerSecond = 1'000'000;
    const auto bits = static_cast<std::int64_t>(count) * bitsPerByte;
    const std::int64_t rate = baud;
    return std::chrono::microseconds{(bits * kMicrosecondsPerSecond + rate - 1) / rate};
}

}  // namespace rvnp4
