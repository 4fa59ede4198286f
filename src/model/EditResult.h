#pragma once
// What an editor's commit did, for the channel grid's in-place editors and the settings pages'
// controls alike. A commit never explains itself in words: it says whether the record changed,
// and what the cell or control shows next, as a literal or as a row of the language table so that
// the caller shows it in the current language.

#include <cstdint>
#include <string>

namespace rvnp4 {

// A text a cell or list item shows: a literal (a frequency, a tone, a number, a name) or a row of
// the main window's language table.
struct DisplayText {
    std::string literal;
    int langRow = -1;  // >= 0: the text is this row of the language table, `literal` is empty

    static DisplayText Literal(std::string text) { return DisplayText{std::move(text), -1}; }
    static DisplayText Row(int row) { return DisplayText{{}, row}; }
    bool isLangRow() const { return langRow >= 0; }
    friend bool operator==(const DisplayText&, const DisplayText&) = default;
};

enum class EditOutcome : std::uint8_t {
    Stored,     // the record now holds the value as given
    Adjusted,   // the record now holds the value fitted to what the radio takes (clamped, snapped, cut)
    Rejected,   // the input is no value for this cell or the cell cannot be edited; the record is unchanged
    Unchanged,  // the input gives what the record already holds; nothing was written
};

struct EditResult {
    EditOutcome outcome = EditOutcome::Unchanged;
    DisplayText shown;             // what the cell or control shows next
    bool nonstandardTone = false;  // the edited tone is valid but not among the standard tones

    bool changed() const { return outcome == EditOutcome::Stored || outcome == EditOutcome::Adjusted; }
};

}  // namespace rvnp4
