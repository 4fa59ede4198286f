#pragma once
// The DTMF codes the settings page edits as text (ANI, PTT ID, remote kill, stun and revive) and
// the DTMF address book grid with its in-place name and code editors: the edits as data, their key
// filter and length rule, the text <-> digit-code mapping, and the commits. Every function is pure
// and returns an EditResult as the channel grid's commits do.

#include "model/EditResult.h"
#include "model/RadioConfig.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace rvnp4 {

inline constexpr std::size_t kDtmfCodeMaxChars = 10;

struct DtmfCodeField {
    std::string_view name;  // control name, e.g. "eANI"
    std::string_view key;   // the code's stable identifier, e.g. "ani"
    int labelRow;           // language row of the label
    std::uint16_t offset;   // of the DtmfCode (10 digit bytes, then the count) in RadioConfig
};

// The five code edits.
std::span<const DtmfCodeField> DtmfCodeFields();
const DtmfCodeField* FindDtmfCodeField(std::string_view name);

// The code edits' key filter: digits, "*", "#", "A".."D"; "a".."d" become upper case. Control
// characters, DEL and bytes from 128 on pass.
std::optional<char> DtmfEditKey(char c);

// "0".."9" -> 0..9, "A".."D" -> 10..13, "*" -> 14, "#" -> 15 and back. A stored byte outside
// 0..15 shows as the character of its value plus 48, so that an unchanged text stores it back.
std::string DtmfCodeText(std::span<const std::uint8_t> digits, std::uint8_t count);
std::string DtmfFieldText(const RadioConfig& cfg, const DtmfCodeField& field);
// The stored digit bytes and count of a code edit's field.
DtmfCode DtmfFieldCode(const RadioConfig& cfg, const DtmfCodeField& field);

// Stores a code text: the count is the text's length, the digit bytes are cleared and then set.
// A text longer than 10 keeps its first 10 characters; a character that is no DTMF digit rejects
// the text (a text equal to the one shown is unchanged, whatever it holds).
EditResult CommitDtmfCode(RadioConfig& cfg, const DtmfCodeField& field, std::string_view text);

// ---- Address book --------------------------------------------------------------------------------

enum class AddrBookColumn : std::uint8_t { Number = 0, Name = 1, Code = 2 };
inline constexpr int kAddrBookColumnCount = 3;

// Header rows of the language table: "NO.", "Name", "DTMF Code".
int AddrBookHeaderRow(AddrBookColumn column);
// Entries are 1..16; an entry not in use shows empty name and code cells.
DisplayText AddrBookCellText(const RadioConfig& cfg, int entry, AddrBookColumn column);
// A double click opens the name editor on any entry, the code editor only on an entry with a name.
bool CanOpenAddrBookEditor(const RadioConfig& cfg, int entry, AddrBookColumn column);
// A name (UTF-8, at most 6 GBK bytes) brings a free entry into use with the code "0"; an empty
// name frees the entry (its old name and code stay hidden in the record).
EditResult CommitAddrBookName(RadioConfig& cfg, int entry, std::string_view utf8);
// A code replaces the entry's code; an empty code frees the entry.
EditResult CommitAddrBookCode(RadioConfig& cfg, int entry, std::string_view text);

}  // namespace rvnp4
