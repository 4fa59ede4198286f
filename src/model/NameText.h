#pragma once
// Channel and address-book names: up to 6 GBK bytes in a zero-filled field, typed and shown as
// UTF-8. A name that does not fit is cut before the first character that would not fit, never in
// the middle of one; what the radio cannot store is left out and said so, and what a field holds
// is always shown as printable text.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace rvnp4 {

inline constexpr std::size_t kNameBytes = 6;

// Length of the UTF-8 character that starts with this byte, 0 for a byte that starts none.
std::size_t Utf8CharLength(unsigned char lead);
bool IsValidUtf8(std::string_view s);

// A typed UTF-8 name as GBK bytes.
struct GbkName {
    std::string gbk;       // at most the byte limit, whole characters only
    bool cut = false;      // characters beyond the limit were left off
    bool dropped = false;  // characters GBK cannot hold, control characters or broken UTF-8 were left out
};
GbkName NameToGbk(std::string_view utf8, std::size_t maxBytes = kNameBytes);

// A name field (GBK, zero-padded) as UTF-8. Bytes that are not valid GBK and control characters
// become "?".
std::string DisplayNameUtf8(std::span<const std::uint8_t> gbkField);

}  // namespace rvnp4
