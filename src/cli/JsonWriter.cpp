#include "cli/JsonWriter.h"

#include <cstdio>

namespace rvnp4::cli {
namespace {

// Length of the valid UTF-8 sequence at s[i], or 0 when none starts there.
std::size_t validSequenceLength(std::string_view s, std::size_t i)
{
    const auto lead = static_cast<unsigned char>(s[i]);
    std::size_t len = 0;
    unsigned char min2 = 0x80;
    unsigned char max2 = 0xBF;
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) {
        len = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        len = 3;
        if (lead == 0xE0) min2 = 0xA0;  // no overlong forms
        if (lead == 0xED) max2 = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        len = 4;
        // Lead F0 needs a second byte of at least 0x90 to exclude overlong forms, and lead F4
        // allows at most 0x8F, so no code point goes past U+10FFFF.
        if (lead == 0xF0) min2 = 0x90;
        if (lead == 0xF4) max2 = 0x8F;
    } else {
        return 0;
    }
    // A sequence cut short by the end of the text counts as invalid, for example E2 82 as the last
    // two bytes.
    if (i + len > s.size()) return 0;
    const auto second = static_cast<unsigned char>(s[i + 1]);
    if (second < min2 || second > max2) return 0;
    for (std::size_t k = 2; k < len; ++k) {
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0U) != 0x80U) return 0;
    }
    return len;
}

}  // namespace

std::string JsonWriter::Escape(std::string_view text)
{
    std::string out = "\"";
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        switch (c) {
        case '"': out += "\\\""; ++i; continue;
        case '\\': out += "\\\\"; ++i; continue;
        case '\n': out += "\\n"; ++i; continue;
        case '\r': out += "\\r"; ++i; continue;
        case '\t': out += "\\t"; ++i; continue;
        default: break;
        }
        if (c < 0x20 || c == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
            out += escaped;
            ++i;
            continue;
        }
        const std::size_t len = validSequenceLength(text, i);
        if (len == 0) {
            out += "\\ufffd";
            ++i;
            continue;
        }
        out.append(text.substr(i, len));
        i += len;
    }
    out += '"';
    return out;
}

void JsonWriter::beforeValue()
{
    if (m_afterKey) {
        m_afterKey = false;
        return;
    }
    // A value outside any container gets no separator or indent.
    if (m_hasMembers.empty()) return;
    if (m_hasMembers.back()) m_out += ',';
    m_hasMembers.back() = true;
    m_out += '\n';
    m_out.append(2 * m_hasMembers.size(), ' ');
}

void JsonWriter::open(char bracket)
{
    beforeValue();
    m_out += bracket;
    m_hasMembers.push_back(false);
}

void JsonWriter::close(char bracket)
{
    // A close with no open container still writes the bracket, unindented.
    const bool hadMembers = !m_hasMembers.empty() && m_hasMembers.back();
    if (!m_hasMembers.empty()) m_hasMembers.pop_back();
    if (hadMembers) {
        m_out += '\n';
        m_out.append(2 * m_hasMembers.size(), ' ');
    }
    m_out += bracket;
}

void JsonWriter::beginObject() { open('{'); }
void JsonWriter::endObject() { close('}'); }
void JsonWriter::beginArray() { open('['); }
void JsonWriter::endArray() { close(']'); }

void JsonWriter::key(std::string_view name)
{
    beforeValue();
    m_out += Escape(name);
    m_out += ": ";
    m_afterKey = true;
}

void JsonWriter::value(std::string_view text)
{
    beforeValue();
    m_out += Escape(text);
}

void JsonWriter::integer(std::int64_t number)
{
    beforeValue();
    m_out += std::to_string(number);
}

void JsonWriter::value(bool flag)
{
    beforeValue();
    m_out += flag ? "true" : "false";
}

}  // namespace rvnp4::cli
