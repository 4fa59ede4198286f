/*
 * Reads and writes the DTMF codes kept in the radio record: five settings codes found by byte
 * offset inside RadioConfig, and the address book entries. Settings fields are reached through
 * kCodeFields, whose offsets index the whole record's bytes via RecordBytes, while address book
 * entries are reached as array elements. Both kinds share CommitCode, which turns typed text into
 * digit bytes and a count, and DtmfCodeText, which turns them back, so each commit reports what
 * the cell shows next. Address book names go through NameToGbk and DisplayNameUtf8, and an entry's
 * used flag decides whether its name and code cells show anything.
 */
#include "model/DtmfFields.h"

#include "model/ChannelEdit.h"
#include "model/NameText.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

namespace rvnp4 {
namespace {

// Turns an offset inside SettingsBlock into one inside the whole RadioConfig, which is the form
// DtmfCodeField::offset holds; the sum is cast to 16 bits.
constexpr std::uint16_t codeOffset(std::size_t settingsOffset)
{
    return static_cast<std::uint16_t>(offsetof(RadioConfig, settings) + settingsOffset);
}

// Each entry holds the control name, the stable key, the label's language row and where its
// DtmfCode sits; FindDtmfCodeField searches by the first of these.
constexpr std::array kCodeFields{
    DtmfCodeField{"eANI", "ani", 226, codeOffset(offsetof(SettingsBlock, aniCode))},
    DtmfCodeField{"ePTT_ID", "pttId", 227, codeOffset(offsetof(SettingsBlock, pttIdCode))},
    DtmfCodeField{"eDizzy", "remoteKill", 156, codeOffset(offsetof(SettingsBlock, killCode))},
    DtmfCodeField{"eStun", "remoteStun", 157, codeOffset(offsetof(SettingsBlock, stunCode))},
    DtmfCodeField{"eActivation", "revive", 158, codeOffset(offsetof(SettingsBlock, reviveCode))},
};

// Indexed by AddrBookColumn's value, so the order here must follow the enum's Number 0, Name 1,
// Code 2.
constexpr std::array<int, kAddrBookColumnCount> kAddrBookHeaderRows = {147, 148, 227};

// Entry numbers are 1-based as the grid shows them; every public function below checks this before
// indexing.
bool IsEntry(int n) { return n >= 1 && n <= kAddrBookEntryCount; }

// Entry n lives at index n - 1; nothing is bounds-checked here, so callers test IsEntry first.
AddrBookEntry& EntryOf(RadioConfig& cfg, int n) { return cfg.addrBook[static_cast<std::size_t>(n - 1)]; }
const AddrBookEntry& EntryOf(const RadioConfig& cfg, int n) { return cfg.addrBook[static_cast<std::size_t>(n - 1)]; }

// A code field's digit bytes and count, in place.
struct CodeBytes {
    // A view of the digit bytes; its size bounds how many digits a commit may write.
    std::span<std::uint8_t> digits;
    // A reference, so assigning to it writes the count byte inside the record itself.
    std::uint8_t& count;
};

// Views the field's bytes inside the record instead of copying them, so CommitCode writes straight
// into cfg; the count byte is found at its offset inside DtmfCode, after the digits.
CodeBytes CodeBytesOf(RadioConfig& cfg, const DtmfCodeField& field)
{
    const auto bytes = RecordBytes(cfg).subspan(field.offset, sizeof(DtmfCode));
    return {bytes.first(sizeof(DtmfCode::digits)), bytes[offsetof(DtmfCode, count)]};
}

// Every commit in this file reports a literal text and never a nonstandard tone.
EditResult Result(EditOutcome outcome, std::string shown)
{
    return EditResult{outcome, DisplayText::Literal(std::move(shown)), false};
}

// Stores a typed code over `shownNow`. The digit bytes are cleared first.
EditResult CommitCode(CodeBytes code, std::string_view text)
{
    // The current text is the baseline: typing back exactly what is shown returns Unchanged
    // without a write, even when it holds characters that would otherwise be rejected.
    const std::string shownNow = DtmfCodeText(code.digits, code.count);
    if (text == shownNow) return Result(EditOutcome::Unchanged, shownNow);

    // Only the first kDtmfCodeMaxChars characters are parsed; cut records that the rest was
    // dropped, so 12 valid digits store 10 and report Adjusted.
    const bool cut = text.size() > kDtmfCodeMaxChars;
    std::vector<std::uint8_t> digits;
    for (const char typed : text.substr(0, kDtmfCodeMaxChars)) {
        // DtmfEditKey raises a..d to A..D before the lookup; a key the filter refuses is looked up
        // as typed.
        const int digit = DtmfDigitCode(DtmfEditKey(typed).value_or(typed));
        // One character that is no DTMF digit rejects the whole text before anything is written,
        // so the record stays as it was.
        if (digit < 0) return Result(EditOutcome::Rejected, shownNow);
        digits.push_back(static_cast<std::uint8_t>(digit));
    }
    // Clearing first leaves zeros rather than old digits past the new count; the copy relies on
    // the digit span holding at least kDtmfCodeMaxChars bytes.
    std::fill(code.digits.begin(), code.digits.end(), std::uint8_t{0});
    std::copy(digits.begin(), digits.end(), code.digits.begin());
    code.count = static_cast<std::uint8_t>(digits.size());

    // A text can pass the first check yet store the same bytes: typing "1a" over a stored "1A"
    // stores "1A" again and is reported Unchanged here.
    const std::string shown = DtmfCodeText(code.digits, code.count);
    if (shown == shownNow) return Result(EditOutcome::Unchanged, shown);
    return Result(cut ? EditOutcome::Adjusted : EditOutcome::Stored, shown);
}

}  // namespace

std::span<const DtmfCodeField> DtmfCodeFields() { return kCodeFields; }

const DtmfCodeField* FindDtmfCodeField(std::string_view name)
{
    // A linear search by control name; nullptr when no code edit has that name.
    const auto it =
        std::find_if(kCodeFields.begin(), kCodeFields.end(), [&](const DtmfCodeField& f) { return f.name == name; });
    return it == kCodeFields.end() ? nullptr : &*it;
}

std::optional<char> DtmfEditKey(char c)
{
    // Lower-case a..d map to A..D by their distance from 'a'; anything else passes unchanged only
    // if it is a DTMF character or a key the shared filter always lets through.
    if (c >= 'a' && c <= 'd') return static_cast<char>(c - 'a' + 'A');
    if (EditKeyAlwaysPasses(c) || DtmfDigitCode(c) >= 0) return c;
    return std::nullopt;
}

std::string DtmfCodeText(std::span<const std::uint8_t> digits, std::uint8_t count)
{
    std::string text;
    // The count can exceed the span, so min keeps the loop inside the digits; bytes above 15 print
    // as value plus '0', so byte 16 shows as '@'.
    const std::size_t n = std::min<std::size_t>(count, digits.size());
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint8_t code = digits[i];
        text += code < 16 ? DtmfDigitChar(code) : static_cast<char>(code + '0');
    }
    return text;
}

DtmfCode DtmfFieldCode(const RadioConfig& cfg, const DtmfCodeField& field)
{
    // Copies the bytes, so the returned DtmfCode stays as read even after the record changes.
    DtmfCode code{};
    const auto bytes = RecordBytes(cfg).subspan(field.offset, sizeof(DtmfCode));
    std::copy(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(code.digits.size()), code.digits.begin());
    code.count = bytes[offsetof(DtmfCode, count)];
    return code;
}

std::string DtmfFieldText(const RadioConfig& cfg, const DtmfCodeField& field)
{
    const DtmfCode code = DtmfFieldCode(cfg, field);
    return DtmfCodeText(code.digits, code.count);
}

EditResult CommitDtmfCode(RadioConfig& cfg, const DtmfCodeField& field, std::string_view text)
{
    // Unlike the address book, an empty text here stores an empty code: all digits cleared and a
    // count of 0.
    return CommitCode(CodeBytesOf(cfg, field), text);
}

// ---- Address book --------------------------------------------------------------------------------

int AddrBookHeaderRow(AddrBookColumn column) { return kAddrBookHeaderRows[static_cast<std::size_t>(column)]; }

DisplayText AddrBookCellText(const RadioConfig& cfg, int entry, AddrBookColumn column)
{
    // An entry outside 1..16 gives an empty DisplayText with langRow -1.
    if (!IsEntry(entry)) return {};
    // The Number column shows the entry number even for a free entry; Name and Code stay empty
    // until it is in use.
    if (column == AddrBookColumn::Number) return DisplayText::Literal(std::to_string(entry));
    if (!IsAddrBookEntryUsed(cfg, entry)) return {};
    const AddrBookEntry& e = EntryOf(cfg, entry);
    if (column == AddrBookColumn::Name) return DisplayText::Literal(DisplayNameUtf8(e.name));
    return DisplayText::Literal(DtmfCodeText(e.digits, e.count));
}

bool CanOpenAddrBookEditor(const RadioConfig& cfg, int entry, AddrBookColumn column)
{
    if (!IsEntry(entry) || column == AddrBookColumn::Number) return false;
    // The code editor opens only when the Name cell shows text, so a used entry whose name renders
    // empty cannot have its code edited.
    return column == AddrBookColumn::Name || !AddrBookCellText(cfg, entry, AddrBookColumn::Name).literal.empty();
}

EditResult CommitAddrBookName(RadioConfig& cfg, int entry, std::string_view utf8)
{
    if (!IsEntry(entry)) return Result(EditOutcome::Rejected, {});
    const bool used = IsAddrBookEntryUsed(cfg, entry);
    // An empty name frees the entry by clearing its used flag only; the name and code bytes stay,
    // and an entry already free reports Unchanged.
    if (utf8.empty()) {
        if (!used) return Result(EditOutcome::Unchanged, {});
        SetAddrBookEntryUsed(cfg, entry, false);
        return Result(EditOutcome::Stored, {});
    }
    const GbkName gbk = NameToGbk(utf8, kNameBytes);
    // A name of nothing the radio can store would make an entry that shows no name.
    if (gbk.gbk.empty()) {
        // Rejecting keeps the cell showing the current name, which is empty for a free entry.
        return Result(EditOutcome::Rejected, AddrBookCellText(cfg, entry, AddrBookColumn::Name).literal);
    }

    AddrBookEntry& e = EntryOf(cfg, entry);
    // A copy taken before any write, used below to tell an unchanged name from a new one.
    const AddrBookEntry before = e;
    // A free entry coming into use gets the one-digit code 0, since a zeroed digit byte with count
    // 1 renders as "0".
    if (!used) {
        SetAddrBookEntryUsed(cfg, entry, true);
        e.digits.fill(0);  // the code "0"
        e.count = 1;
    }
    e.name.fill(0);
    std::copy(gbk.gbk.begin(), gbk.gbk.end(), e.name.begin());
    const std::string shown = DisplayNameUtf8(e.name);
    // Only a used entry can be Unchanged: bringing a free entry into use counts as a change even
    // when its hidden old name matches.
    if (used && std::equal(e.name.begin(), e.name.end(), before.name.begin())) {
        return Result(EditOutcome::Unchanged, shown);
    }
    // Adjusted when NameToGbk cut the name at kNameBytes or dropped characters it could not store.
    return Result(gbk.cut || gbk.dropped ? EditOutcome::Adjusted : EditOutcome::Stored, shown);
}

EditResult CommitAddrBookCode(RadioConfig& cfg, int entry, std::string_view text)
{
    // A free entry has no code to edit, and an empty code frees the entry instead of storing an
    // empty code.
    if (!IsEntry(entry) || !IsAddrBookEntryUsed(cfg, entry)) return Result(EditOutcome::Rejected, {});
    if (text.empty()) {
        SetAddrBookEntryUsed(cfg, entry, false);
        return Result(EditOutcome::Stored, {});
    }
    AddrBookEntry& e = EntryOf(cfg, entry);
    return CommitCode(CodeBytes{e.digits, e.count}, text);
}

}  // namespace rvnp4
