#pragma once
// The settings pages' controls as data: every drop-down list and check box of the function
// settings page (visible and hidden), of its DTMF signalling part and of the side-key page, with
// the RadioConfig bytes each edits, the texts of its items and the rule between item index and
// stored value. A page binds each control to its entry in one loop: it fills a list from
// FieldItems, selects FieldSelection, checks FieldChecked, and on exit stores with
// CommitFieldIndex or CommitFieldChecked. The command line's `show` iterates the same table.
//
// Item texts are rows of the language table where the items are words, so a list can be shown in
// any language; numbers and fixed texts are data here.

#include "model/EditResult.h"
#include "model/RadioConfig.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rvnp4 {

enum class SettingsPage : std::uint8_t {
    Options,         // function settings
    Dtmf,            // DTMF signalling, on the function settings page
    Keys,            // side keys
    PasswordDialog,  // the new-password dialog's "write with every write" check box
};

enum class ControlKind : std::uint8_t {
    List,      // a drop-down list: the stored value follows the selected item
    CheckBox,  // stores 1 when checked, 0 otherwise
    Inert,     // a control that is neither loaded nor stored
};

enum class ValueRule : std::uint8_t {
    Linear,  // value = index * step + base; the inverse divides, so a value between steps selects the item below
    Table,   // value = values[index]; a value not in the table selects nothing (or item 0, see otherSelectsFirst)
};

enum class CheckedWhen : std::uint8_t {
    One,      // checked when the stored value is 1
    NonZero,  // checked when it is not 0
};

struct SettingField {
    std::string_view name;  // control name, e.g. "cbTOT"
    std::string_view key;   // the setting's stable identifier, e.g. "totSeconds"; empty for an inert control
    SettingsPage page;
    ControlKind kind;
    bool shown;             // visible on its page; hidden controls are loaded and stored all the same
    int labelRow;           // language row of the label or caption
    std::uint16_t offset;   // in RadioConfig
    std::uint8_t width;     // 1, or 2 little-endian; 0 for an inert control

    // Items, in this order: language rows; numbers, each showing the value its index stands for
    // after a prefix ("15", "30", ...; "1:1", "1:2", ...); fixed texts.
    std::span<const int> itemRows;
    int numberCount;
    std::string_view numberPrefix;
    std::span<const std::string_view> itemTexts;

    ValueRule rule;
    int step;
    int base;
    std::span<const std::uint16_t> values;  // Table: one value per item
    bool otherSelectsFirst;                 // Table: a value not in the table selects item 0
    CheckedWhen checked;
    std::string_view enabledBy;             // a check box that enables this control, or empty
};

// Every control, page by page in page order.
std::span<const SettingField> SettingFields();
// nullptr when no control has that name.
const SettingField* FindSettingField(std::string_view name);

// The stored value (0 for an inert control).
std::uint16_t FieldValue(const RadioConfig& cfg, const SettingField& field);

std::size_t FieldItemCount(const SettingField& field);
DisplayText FieldItemText(const SettingField& field, std::size_t index);
std::vector<DisplayText> FieldItems(const SettingField& field);

// index -> value; nothing for an index outside the list.
std::optional<std::uint16_t> FieldValueOfIndex(const SettingField& field, int index);
// value -> index; nothing when the value selects no item.
std::optional<int> FieldIndexOfValue(const SettingField& field, std::uint16_t value);
// The item a list shows for the stored value; nothing means no selection.
std::optional<int> FieldSelection(const RadioConfig& cfg, const SettingField& field);
// The first item whose text, as `rowText` gives a language row's text, equals `text`.
std::optional<int> FieldIndexOfText(const SettingField& field, std::string_view text,
                                    const std::function<std::string(int row)>& rowText);

bool FieldChecked(const RadioConfig& cfg, const SettingField& field);
// Whether the control is enabled: its enabling check box, if it has one, is checked.
bool FieldEnabled(const RadioConfig& cfg, const SettingField& field);

// Stores the value of the selected item. No selection (nothing) keeps the stored value: a value
// outside the list stays as it was until the user picks an item. For a side key, a short press of
// "Monitor Momentary" or "Squelch Off Momentary" also sets the key's long press to its first item
// ("Unassigned"), and a long press chosen under such a short press becomes "Unassigned".
EditResult CommitFieldIndex(RadioConfig& cfg, const SettingField& field, std::optional<int> index);
// Stores 1 or 0. `shown` is empty: a check box shows its state.
EditResult CommitFieldChecked(RadioConfig& cfg, const SettingField& field, bool checked);

// ---- Side keys ----------------------------------------------------------------------------------

inline constexpr int kLangRowMonitorMomentary = 179;
inline constexpr int kLangRowSquelchOffMomentary = 181;

// The two lists of a key, short press and long press; nullptr for a field that is not a key's.
const SettingField* KeyShortPressField(const SettingField& keyField);
const SettingField* KeyLongPressField(const SettingField& keyField);
// The exclusion rule: while a key's short-press list shows one of these rows, its long-press list
// shows its first item.
bool ShortPressExcludesLongPress(int shortItemRow);

}  // namespace rvnp4
