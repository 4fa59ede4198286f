/*
 * Keeps an INI file as its list of lines, each stored raw with a kind, a name and where its value
 * starts, so saving writes every untouched line, comment and spacing back as read. parse splits
 * text into these lines and load feeds a size-checked file into parse. Every lookup goes through
 * findEntry, which matches section and key names without regard to case and takes the first match
 * in file order. setString edits a line in place or inserts one, and text and save join the lines
 * with the line ending and byte-order mark seen on reading.
 */
#include "model/IniFile.h"

#include "model/AsciiText.h"

#include <cerrno>
#include <charconv>
#include <fstream>
#include <iterator>
#include <limits>
#include <span>
#include <system_error>

namespace rvnp4 {
namespace {

namespace fs = std::filesystem;

// The UTF-8 byte-order mark; parse strips it and text writes it back only when it was there.
constexpr std::string_view kBom = "\xEF\xBB\xBF";
constexpr std::string_view kBlanks = " \t";

bool IsQuote(char c) { return c == '"' || c == '\''; }

bool HasLineBreak(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

// True when the text has blanks at either end, which reading would trim away.
bool HasOuterBlanks(std::string_view s) { return !s.empty() && TrimBlanks(s).size() != s.size(); }

// A name written as [name] must hold no ']', or it would end early, and no outer blanks, which
// reading trims; an empty name passes.
bool IsWritableSection(std::string_view section)
{
    return !HasLineBreak(section) && !HasOuterBlanks(section) && section.find(']') == std::string_view::npos;
}

// A key must survive a round trip: no '=', which would split the line, and no leading '[', ';' or
// '#', which parse takes as a section header or a comment.
bool IsWritableKey(std::string_view key)
{
    if (key.empty() || HasLineBreak(key) || HasOuterBlanks(key)) return false;
    if (key.find('=') != std::string_view::npos) return false;
    return key.front() != '[' && key.front() != ';' && key.front() != '#';
}

// The value as it goes into the file: line breaks become spaces, and a value that would lose its
// outer blanks or quotes on reading is put in quotes.
std::string FormatValue(std::string_view value)
{
    std::string out(value);
    for (char& c : out)
        if (c == '\r' || c == '\n') c = ' ';
    // A value already wrapped in matching quotes would lose them on reading, so it gets another
    // pair: 'x' in single quotes is written as "'x'".
    const bool quoted = out.size() >= 2 && IsQuote(out.front()) && out.front() == out.back();
    if (HasOuterBlanks(out) || quoted) out = '"' + out + '"';
    return out;
}

// Accepts blanks, an optional sign and a 0x prefix, and the rest must be digits of that base only;
// for example "-0x10" gives -16.
std::optional<long long> ParseInteger(std::string_view text)
{
    text = TrimBlanks(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    int base = 10;
    // size > 2 keeps "0x" alone in base 10, where from_chars stops after "0" and the text fails.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    if (text.empty()) return std::nullopt;
    // Parsed as unsigned so that the most negative value is accepted too.
    unsigned long long magnitude = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), magnitude, base);
    if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    constexpr auto kMax = static_cast<unsigned long long>(std::numeric_limits<long long>::max());
    if (negative) {
        // kMax + 1 is the magnitude of the smallest long long, which cannot be negated as long
        // long, so that value is returned directly.
        if (magnitude > kMax + 1) return std::nullopt;
        return magnitude == kMax + 1 ? std::numeric_limits<long long>::min() : -static_cast<long long>(magnitude);
    }
    if (magnitude > kMax) return std::nullopt;
    return static_cast<long long>(magnitude);
}

}  // namespace

IniFile IniFile::parse(std::string_view text)
{
    IniFile ini;
    if (text.substr(0, kBom.size()) == kBom) {
        ini.m_bom = true;
        text.remove_prefix(kBom.size());
    }
    // The line ending for writing comes from the first LF alone: CRLF when a CR precedes it,
    // otherwise LF; text with no LF leaves m_crlf as initialised.
    if (const auto lf = text.find('\n'); lf != std::string_view::npos) ini.m_crlf = lf > 0 && text[lf - 1] == '\r';

    while (!text.empty()) {
        // A line ends at LF, CRLF or a lone CR.
        const auto end = text.find_first_of("\r\n");
        Line line;
        line.raw = std::string(text.substr(0, end));
        if (end == std::string_view::npos) {
            text = {};
        } else {
            // CR followed by LF is consumed as one break; a lone CR or LF is one break too.
            const bool crlf = text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n';
            text.remove_prefix(end + (crlf ? 2 : 1));
        }

        const std::string_view trimmed = TrimBlanks(line.raw);
        // Blank lines and lines starting with ';' or '#' are kept as Other and never match a
        // lookup.
        if (trimmed.empty() || trimmed.front() == ';' || trimmed.front() == '#') {
            line.kind = LineKind::Other;
        } else if (trimmed.front() == '[') {
            const auto close = trimmed.find(']');
            // A '[' line without ']' gets no kind here and is only kept as raw text.
            if (close != std::string_view::npos) {
                line.kind = LineKind::Section;
                line.name = std::string(TrimBlanks(trimmed.substr(1, close - 1)));
            }
        } else if (const auto eq = line.raw.find('='); eq != std::string::npos) {
            // A key that trims to nothing makes the line no entry, so "=x" is kept as plain text.
            const std::string_view key = TrimBlanks(std::string_view(line.raw).substr(0, eq));
            if (!key.empty()) {
                line.kind = LineKind::Entry;
                line.name = std::string(key);
                const auto valueStart = line.raw.find_first_not_of(kBlanks, eq + 1);
                // valueAt points past the blanks after '=', or at the line's end for an empty
                // value, so setString can replace the value and keep the key side.
                line.valueAt = valueStart == std::string::npos ? line.raw.size() : valueStart;
            }
        }
        ini.m_lines.push_back(std::move(line));
    }
    return ini;
}

IniLoadResult IniFile::load(const fs::path& path)
{
    IniLoadResult result;
    const auto utf8 = path.u8string();
    const std::string pathText(utf8.begin(), utf8.end());
    const auto fail = [&](Message error) {
        result.status = IniLoadStatus::Unreadable;
        result.error = std::move(error);
        return result;
    };
    // A failure with the system's words for it.
    const auto systemFail = [&](std::string reason) { return fail({MessageId::IniSystemError, {pathText, reason}}); };

    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    // Checked before ec, so a file that does not exist gives Missing with no error message,
    // whatever ec holds.
    if (status.type() == fs::file_type::not_found) {
        result.status = IniLoadStatus::Missing;
        return result;
    }
    if (ec) return systemFail(ec.message());
    if (!fs::is_regular_file(status)) return fail({MessageId::IniNotRegular, {pathText}});
    const std::uintmax_t size = fs::file_size(path, ec);
    if (ec) return systemFail(ec.message());
    // The size is refused before reading so an oversized file is never loaded into memory.
    if (size > kMaxFileBytes) return fail({MessageId::IniTooLarge, {pathText}});

    // Cleared so that after a failed open a nonzero errno can be reported as the system's reason;
    // otherwise a generic message is used.
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return errno != 0 ? systemFail(std::generic_category().message(errno))
                          : fail({MessageId::IniCannotOpen, {pathText}});
    }
    std::string text;
    text.reserve(static_cast<std::size_t>(size));
    // Read at most the limit even if the file grew since it was measured.
    std::istreambuf_iterator<char> it(in), end;
    // Stops one byte past the limit, so a file that grew beyond it is caught below without being
    // read whole.
    for (; it != end && text.size() <= kMaxFileBytes; ++it) text.push_back(*it);
    if (in.bad()) return fail({MessageId::FileReadError, {pathText}});  // the same words as for a record file
    if (text.size() > kMaxFileBytes) return fail({MessageId::IniTooLarge, {pathText}});

    result.status = IniLoadStatus::Loaded;
    result.ini = parse(text);
    return result;
}

std::string IniFile::text() const
{
    // Every line, the last included, gets a line ending, so text read without a final break is
    // written with one.
    const std::string_view eol = m_crlf ? "\r\n" : "\n";
    std::string out;
    if (m_bom) out += kBom;
    for (const Line& line : m_lines) {
        out += line.raw;
        out += eol;
    }
    return out;
}

FileResult IniFile::save(const fs::path& path) const
{
    const std::string bytes = text();
    // Written through SaveRecordFile, the same save path record files use.
    return SaveRecordFile(path, std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

bool IniFile::hasSection(std::string_view section) const
{
    for (const Line& line : m_lines)
        if (line.kind == LineKind::Section && EqualsNoCase(line.name, section)) return true;
    return false;
}

std::optional<std::size_t> IniFile::findEntry(std::string_view section, std::string_view key) const
{
    // inSection follows each header, so a section name repeated later in the file is searched
    // again, and the first matching key in file order wins.
    bool inSection = false;  // keys above the first section belong to none
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        const Line& line = m_lines[i];
        if (line.kind == LineKind::Section)
            inSection = EqualsNoCase(line.name, section);
        else if (inSection && line.kind == LineKind::Entry && EqualsNoCase(line.name, key))
            return i;
    }
    return std::nullopt;
}

bool IniFile::hasKey(std::string_view section, std::string_view key) const
{
    return findEntry(section, key).has_value();
}

std::optional<std::string> IniFile::value(std::string_view section, std::string_view key) const
{
    const auto at = findEntry(section, key);
    if (!at) return std::nullopt;
    const Line& line = m_lines[*at];
    std::string_view v = TrimBlanks(std::string_view(line.raw).substr(line.valueAt));
    // One pair of matching outer quotes is removed, undoing the quoting FormatValue adds.
    if (v.size() >= 2 && IsQuote(v.front()) && v.front() == v.back()) v = v.substr(1, v.size() - 2);
    return std::string(v);
}

std::string IniFile::getString(std::string_view section, std::string_view key, std::string_view fallback) const
{
    auto v = value(section, key);
    return v ? std::move(*v) : std::string(fallback);
}

int IniFile::getInt(std::string_view section, std::string_view key, int fallback) const
{
    const auto v = value(section, key);
    if (!v) return fallback;
    const auto n = ParseInteger(*v);
    // A value that is no integer, or lies outside int, gives the fallback rather than a truncated
    // number.
    if (!n || *n < std::numeric_limits<int>::min() || *n > std::numeric_limits<int>::max()) return fallback;
    return static_cast<int>(*n);
}

std::uint32_t IniFile::getUInt32(std::string_view section, std::string_view key, std::uint32_t fallback) const
{
    const auto v = value(section, key);
    if (!v) return fallback;
    const auto n = ParseInteger(*v);
    // Negative values and values above 4294967295 give the fallback.
    if (!n || *n < 0 || *n > static_cast<long long>(std::numeric_limits<std::uint32_t>::max())) return fallback;
    return static_cast<std::uint32_t>(*n);
}

bool IniFile::getBool(std::string_view section, std::string_view key, bool fallback) const
{
    const auto v = value(section, key);
    if (!v) return fallback;
    // "true" and "false" in any case, then any integer with nonzero meaning true; anything else
    // gives the fallback.
    if (EqualsNoCase(*v, "true")) return true;
    if (EqualsNoCase(*v, "false")) return false;
    const auto n = ParseInteger(*v);
    return n ? *n != 0 : fallback;
}

bool IniFile::setString(std::string_view section, std::string_view key, std::string_view value)
{
    // A section or key that would not read back the same is refused, and the file is left
    // untouched.
    if (!IsWritableSection(section) || !IsWritableKey(key)) return false;

    Line entry;
    entry.kind = LineKind::Entry;
    entry.name = std::string(key);

    if (const auto at = findEntry(section, key)) {
        // Keep the key's spelling and the spacing around '=' as the file has them.
        Line& line = m_lines[*at];
        // The text before valueAt keeps the key's spelling and spacing; everything from valueAt to
        // the line's end is replaced.
        line.raw = line.raw.substr(0, line.valueAt) + FormatValue(value);
        return true;
    }

    entry.raw = std::string(key) + "=" + FormatValue(value);
    // The new line is key=value with no blanks, so the value starts at key.size() + 1.
    entry.valueAt = key.size() + 1;

    // Append after the last key of the first section of that name, before any blank or comment
    // lines that separate it from the next section.
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        if (m_lines[i].kind != LineKind::Section || !EqualsNoCase(m_lines[i].name, section)) continue;
        // insertAt starts right under the header, so a section without keys gets its first key
        // directly below it.
        std::size_t insertAt = i + 1;
        for (std::size_t j = i + 1; j < m_lines.size() && m_lines[j].kind != LineKind::Section; ++j)
            if (m_lines[j].kind == LineKind::Entry) insertAt = j + 1;
        m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(insertAt), std::move(entry));
        return true;
    }

    // A new section at the end is set apart by one blank line unless the file already ends with a
    // blank line.
    if (!m_lines.empty() && !TrimBlanks(m_lines.back().raw).empty()) m_lines.push_back(Line{});
    Line header;
    header.kind = LineKind::Section;
    header.name = std::string(section);
    header.raw = "[" + header.name + "]";
    m_lines.push_back(std::move(header));
    m_lines.push_back(std::move(entry));
    return true;
}

bool IniFile::setInt(std::string_view section, std::string_view key, long long value)
{
    return setString(section, key, std::to_string(value));
}

bool IniFile::setBool(std::string_view section, std::string_view key, bool value)
{
    // Written as 1 or 0, which getBool reads back through its integer rule.
    return setString(section, key, value ? "1" : "0");
}

}  // namespace rvnp4
