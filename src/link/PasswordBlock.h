#pragma once
// The 16-byte scrambled block in which the radio keeps its password (at 0x41D0) and the dealer's
// customer text (at 0x41E0), and the password check made before every transfer.

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace rvnp4 {

inline constexpr std::size_t kPasswordBlockSize = 16;
inline constexpr std::size_t kMaxPasswordBytes = 12;
using PasswordBlock = std::array<std::uint8_t, kPasswordBlockSize>;

// Encodes 0..12 text bytes: the text ends at its first zero byte and longer input is cut at 12,
// so a whole zero-terminated record field may be passed. The key and filler bytes come from the
// operating system's random source; the overload with explicit bytes serves the tests.
PasswordBlock EncodePasswordBlock(std::span<const std::uint8_t> text);
PasswordBlock EncodePasswordBlock(std::span<const std::uint8_t> text, const PasswordBlock& random);

enum class PasswordBlockStatus { Decoded = 0, Empty = 1, Invalid = 2 };
struct DecodedPasswordBlock {
    PasswordBlockStatus status = PasswordBlockStatus::Empty;
    std::string text;  // the decoded bytes (GBK), empty unless status is Decoded
};
DecodedPasswordBlock DecodePasswordBlock(std::span<const std::uint8_t, kPasswordBlockSize> block);

// radioPassword: the zero-terminated bytes the user typed (RadioConfig::RadioPassword).
bool CheckRadioPassword(std::span<const std::uint8_t, kPasswordBlockSize> block,
                        std::span<const std::uint8_t> radioPassword);

}  // namespace rvnp4
