/*
 * Converts names between typed UTF-8 and the radio's GBK fields, one whole character at a time.
 * Utf8CharLength finds where each character ends. NameToGbk converts each character and fits the
 * result to the byte limit. DisplayNameUtf8 turns a stored field back into printable UTF-8,
 * converting character by character when the whole field does not convert.
 */
#include "model/NameText.h"

#include "model/GbkText.h"

namespace rvnp4 {
namespace {

bool IsControlByte(unsigned char c) { return c < 0x20 || c == 0x7F; }

}  // namespace

std::size_t Utf8CharLength(unsigned char lead)
{
    if (lead < 0x80) return 1;
    // 0xC0, 0xC1, continuation bytes 0x80..0xBF and bytes above 0xF4 start no character and give
    // 0.
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

bool IsValidUtf8(std::string_view s)
{
    std::size_t i = 0;
    while (i < s.size()) {
        const std::size_t len = Utf8CharLength(static_cast<unsigned char>(s[i]));
        if (len == 0 || i + len > s.size()) return false;
        for (std::size_t k = 1; k < len; ++k) {
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0U) != 0x80U) return false;
        }
        i += len;
    }
    return true;
}

GbkName NameToGbk(std::string_view utf8, std::size_t maxBytes)
{
    GbkName out;
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const std::size_t len = Utf8CharLength(lead);
        // A bad or truncated lead byte skips only that one byte, so the characters after it are
        // still tried.
        if (len == 0 || i + len > utf8.size() || (len == 1 && IsControlByte(lead))) {
            out.dropped = true;
            ++i;
            continue;
        }
        const auto gbk = Utf8ToGbk(utf8.substr(i, len));
        i += len;
        if (!gbk || gbk->empty()) {
            out.dropped = true;
            continue;
        }
        // Stops at the first character that would pass the limit rather than skipping it. With 6
        // bytes, five ASCII letters followed by a 2-byte character give 5 bytes and cut set.
        if (out.gbk.size() + gbk->size() > maxBytes) {
            out.cut = true;
            break;
        }
        out.gbk += *gbk;
    }
    return out;
}

std::string DisplayNameUtf8(std::span<const std::uint8_t> gbkField)
{
    const std::string gbk = FieldText(gbkField);
    std::string out;
    if (auto utf8 = GbkToUtf8(gbk)) {
        out = std::move(*utf8);
    } else {
        // Keep every character that converts; a byte that starts none becomes "?".
        std::size_t i = 0;
        while (i < gbk.size()) {
            if (static_cast<unsigned char>(gbk[i]) < 0x80) {
                out += gbk[i++];
                continue;
            }
            if (i + 1 < gbk.size()) {
                if (auto pair = GbkToUtf8(std::string_view(gbk).substr(i, 2))) {
                    out += *pair;
                    i += 2;
                    continue;
                }
            }
            out += '?';
            ++i;
        }
    }
    // Runs after either conversion path, so control bytes from both become '?'.
    for (char& c : out) {
        if (IsControlByte(static_cast<unsigned char>(c))) c = '?';
    }
    return out;
}

}  // namespace rvnp4
