#pragma once
// A Windows-style INI file held as its lines, for the application's configuration file. Reading
// is forgiving the way Windows INI files are: section and key names compare without regard to
// ASCII case, keys may contain spaces ("band Selete", "band-1 min"), ';' and '#' start comment
// lines, CRLF line ends and a UTF-8 byte-order mark are accepted, and lines that are neither a
// section, a key nor a comment are kept but otherwise ignored. Writing changes only the value of
// the key it sets (or appends the key or section), so comments, unknown keys and the order of
// lines survive a load-edit-save cycle. A missing or unreadable value yields the caller's default.
//
// Lookups take the first matching key in the first matching section; where a section appears
// twice, the later copy is searched after the earlier one. Values are byte strings, passed through
// unchanged (the file may hold GBK text as well as UTF-8).

#include "model/Messages.h"
#include "model/RecordFile.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rvnp4 {

enum class IniLoadStatus {
    Loaded,
    Missing,     // no file at the path
    Unreadable,  // the path exists but cannot be read as a configuration file (see error)
};

struct IniLoadResult;

class IniFile {
public:
    // Files larger than this are refused rather than read into memory: a configuration file is a
    // few kilobytes, anything this large is not one.
    static constexpr std::uintmax_t kMaxFileBytes = 1024 * 1024;

    IniFile() = default;

    // Parses text as read from a file (any line ends, optional UTF-8 byte-order mark).
    static IniFile parse(std::string_view text);
    static IniLoadResult load(const std::filesystem::path& path);

    // The file's text with the current values; line ends as in the parsed text (LF for a new file).
    std::string text() const;
    // Replaces the file atomically: the old content stays intact if the save fails.
    FileResult save(const std::filesystem::path& path) const;

    bool hasSection(std::string_view section) const;
    bool hasKey(std::string_view section, std::string_view key) const;
    // The value with surrounding blanks removed and one pair of matching surrounding quotes
    // stripped; nullopt when the key is absent.
    std::optional<std::string> value(std::string_view section, std::string_view key) const;

    std::string getString(std::string_view section, std::string_view key, std::string_view fallback) const;
    // A decimal integer (optional sign) or a "0x" hexadecimal one; anything else, an empty value
    // or a number outside the type's range yields the fallback.
    int getInt(std::string_view section, std::string_view key, int fallback) const;
    std::uint32_t getUInt32(std::string_view section, std::string_view key, std::uint32_t fallback) const;
    // "1"/"0", "true"/"false" (any case), or any other integer (non-zero is true).
    bool getBool(std::string_view section, std::string_view key, bool fallback) const;

    // Sets the value of an existing key in place, or appends the key to its section, or appends
    // the section with the key at the end of the file. A value with blanks at either end is
    // written in quotes so that it reads back as set; line breaks in a value become spaces, since
    // a line cannot hold them. Returns false, changing nothing, for a name the file cannot hold:
    // an empty key, blanks at either end of a name, a line break, '=' in a key, ']' in a section,
    // or a key that would read as a comment or a section.
    bool setString(std::string_view section, std::string_view key, std::string_view value);
    bool setInt(std::string_view section, std::string_view key, long long value);
    // Written as "1" or "0".
    bool setBool(std::string_view section, std::string_view key, bool value);

private:
    enum class LineKind { Other, Section, Entry };
    struct Line {
        LineKind kind = LineKind::Other;
        std::string raw;           // the line as written, without its line end
        std::string name;          // section or key name, trimmed
        std::size_t valueAt = 0;   // Entry: offset in raw where the value begins
    };

    // Index of the line holding the key, if any.
    std::optional<std::size_t> findEntry(std::string_view section, std::string_view key) const;

    std::vector<Line> m_lines;
    bool m_bom = false;
    bool m_crlf = false;
};

struct IniLoadResult {
    IniLoadStatus status = IniLoadStatus::Missing;
    IniFile ini;        // empty unless Loaded
    Message error{};    // Unreadable: what went wrong, an Ini* (or File*) message with the path
};

}  // namespace rvnp4
