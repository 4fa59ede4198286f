#pragma once
// Edits whose text the radio keeps as GBK bytes of limited length (the passwords, the customer
// text): what the edit may hold after a change. A Chinese character counts as 2 bytes, so the
// limit is one of bytes, not of characters.

#include <cstddef>
#include <string>
#include <string_view>

namespace rvnp4 {

// The typed UTF-8 text cut before the first character that would take it beyond maxBytes GBK
// bytes; characters GBK cannot hold and control characters are left out. A text that fits is
// returned unchanged.
std::string FitGbkEditText(std::string_view utf8, std::size_t maxBytes);

}  // namespace rvnp4
