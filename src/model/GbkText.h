#pragma once
// The radio's texts (names, passwords, customer text) are GBK bytes: a Chinese character counts
// as 2 bytes in every length limit. The conversions are the platform's (GbkText_unix.cpp: the C
// library's iconv).

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace rvnp4 {

// nullopt when the text holds a character GBK cannot represent or is not valid UTF-8.
std::optional<std::string> Utf8ToGbk(std::string_view utf8);
// nullopt when the bytes are not valid GBK.
std::optional<std::string> GbkToUtf8(std::string_view gbk);
// nullopt when the bytes are not valid Big5 (the form Traditional Chinese texts are shown in).
std::optional<std::string> Big5ToUtf8(std::string_view big5);

// The text of a zero-padded fixed field: the bytes before the first zero.
std::string FieldText(std::span<const std::uint8_t> field);
// Stores GBK bytes into a fixed field, zero-filling the rest. Refuses (returns false, field
// unchanged) a text longer than maxBytes, longer than the field, or holding a zero byte.
bool SetFieldText(std::span<std::uint8_t> field, std::string_view gbk, std::size_t maxBytes);

}  // namespace rvnp4
