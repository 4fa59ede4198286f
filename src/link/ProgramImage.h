#pragma once
// The mirror of the radio's memory used by every transfer. It lives for the whole run and keeps
// its content between transfers: packing clears only the configuration area.

#include <array>
#include <cstddef>
#include <cstdint>

namespace rvnp4 {

inline constexpr std::size_t kProgramImageSize = 32768;
using ProgramImage = std::array<std::uint8_t, kProgramImageSize>;

}  // namespace rvnp4
