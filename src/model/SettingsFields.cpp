/*
 * A constant table describes each radio setting: where it sits in a RadioConfig record (offset and
 * width), which control shows it, the items of its list, and how an item maps to a stored value.
 * Reads go from the record bytes through FieldValue and FieldIndexOfValue to an item index, and
 * FieldItemText turns that index into a language row or a literal text. Edits go the other way:
 * CommitFieldIndex and CommitFieldChecked map a choice back to a value and write it with
 * StoreValue. The two side keys are tied together, so a short press that excludes the long press
 * forces the long-press list to its first item.
 */
#include "model/SettingsFields.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace rvnp4 {
namespace {

// Where a setting lives: its RadioConfig offset and its width.
struct Location {
    // Byte offset from the start of RadioConfig, not from the start of SettingsBlock.
    std::uint16_t offset;
    // Only widths 1 and 2 are read or written; any other width reads as 0 and stores nothing.
    std::uint8_t width;
};

// Adds the settings block's own offset to the member's offset, so that offsets index the whole
// record, and takes the width from the member's type.
#define RVNP4_AT(member)                                                                          \
    Location                                                                                      \
    {                                                                                             \
        static_cast<std::uint16_t>(offsetof(RadioConfig, settings) + offsetof(SettingsBlock, member)), \
            static_cast<std::uint8_t>(sizeof(SettingsBlock::member))                              \
    }

using P = SettingsPage;

// Item rows of the language table.
constexpr int kOffRow[] = {75};
// A row's position in each array is its position in the list; for an Indexed field the stored
// value is that position plus the field's base, so with base 0 the second row of kScanResumeRows
// stores 1.
constexpr int kSquelchModeRows[] = {76, 77, 78, 79, 80};
constexpr int kScanResumeRows[] = {113, 112, 114};
constexpr int kApoRows[] = {75, 120, 121, 122, 123};
constexpr int kTailRows[] = {209, 208, 210};
constexpr int kVoiceRows[] = {75, 214, 215};
constexpr int kAlarmModeRows[] = {218, 219, 220};
constexpr int kRoleRows[] = {223, 224};
constexpr int kBurstRows[] = {107, 108, 109, 110, 111};
constexpr int kEncodeModeRows[] = {203, 204, 205};
constexpr int kRemoteStatusRows[] = {158, 156, 157};

// The side-key function lists: (code, text row) by position.
constexpr int kShortPressRows[] = {254, kLangRowMonitorMomentary, 185, 249, 268};
// Matched to kShortPressRows by position: the item at index 1 shows kLangRowMonitorMomentary and
// stores code 3. A stored code that is not listed here selects no item.
constexpr std::uint16_t kShortPressCodes[] = {24, 3, 8, 25, 26};
constexpr int kLongPressRows[] = {182, 178, kLangRowMonitorMomentary, 249, 185};
// The first code is what a long press is forced to when its key's short press excludes it, because
// commits store values[0].
constexpr std::uint16_t kLongPressCodes[] = {0, 2, 3, 25, 8};

// Fixed texts and the values they stand for.
constexpr std::string_view kAlarmCodeTexts[] = {"45Hz", "47Hz", "58Hz", "60Hz", "63Hz"};
// Each text stores the value at the same position: choosing "47Hz", at index 1, stores 4700.
constexpr std::uint16_t kAlarmCodeValues[] = {4500, 4700, 5800, 6000, 6300};
constexpr std::string_view kVoxDelayTexts[] = {"0.5", "1.0", "1.5", "2.0", "2.5", "3.0"};
constexpr std::uint16_t kVoxDelayValues[] = {500, 1000, 1500, 2000, 2500, 3000};
// Paired by position with the rows of kApoRows, since this field has no texts, so its second item
// stores 10.
constexpr std::uint16_t kApoValues[] = {0, 10, 30, 60, 120};
constexpr std::string_view kGroupCodeTexts[] = {"A", "B", "C", "D", "*", "#"};
// Seven values for the group code's seven items: the off row comes first and stores 0, then the
// six texts follow, so "A" stores 10 and "#" stores 15.
constexpr std::uint16_t kGroupCodeValues[] = {0, 10, 11, 12, 13, 14, 15};

// The arguments every builder takes alike: the control name used for lookups, a key, the page,
// whether the control is shown, and the row of its label.
struct Header {
    std::string_view name;
    std::string_view key;
    SettingsPage page;
    bool shown;
    int labelRow;
};

// A list of rows followed by `count` numbers, each showing the value it stands for.
constexpr SettingField Linear(Header h, Location at, std::span<const int> rows, int count, int step, int base,
                              std::string_view prefix = {})
{
    // The items are the rows followed by the numbers; an item's value is its overall index times
    // step plus base, so any leading rows take the lowest values. For TOT, with one off row, 40
    // numbers and step 15, index 0 is the off row and stores 0, index 1 shows "15", and index 40
    // shows "600".
    return {h.name, h.key, h.page, ControlKind::List, h.shown, h.labelRow, at.offset, at.width, rows, count, prefix,
            {}, ValueRule::Linear, step, base, {}, false, CheckedWhen::One, {}};
}

// A list of rows that stores its index (plus `base`).
constexpr SettingField Indexed(Header h, Location at, std::span<const int> rows, int base = 0)
{
    // With no numbers and a step of 1, item i stores i plus base: the three tail-suppression rows,
    // with base 1, store 1, 2 and 3, and a stored 0 selects nothing.
    return Linear(h, at, rows, 0, 1, base);
}

constexpr SettingField Table(Header h, Location at, std::span<const int> rows, std::span<const std::string_view> texts,
                             std::span<const std::uint16_t> values, bool otherSelectsFirst = false)
{
    // `values` needs an entry for every item, rows first and then texts, because FieldValueOfIndex
    // indexes it after checking only against the item count.
    return {h.name, h.key, h.page, ControlKind::List, h.shown, h.labelRow, at.offset, at.width, rows, 0, {}, texts,
            ValueRule::Table, 1, 0, values, otherSelectsFirst, CheckedWhen::One, {}};
}

constexpr SettingField Check(Header h, Location at, CheckedWhen when)
{
    // A check box has no items; `when` decides whether only 1 or any non-zero value counts as
    // checked.
    return {h.name, h.key, h.page, ControlKind::CheckBox, h.shown, h.labelRow, at.offset, at.width, {}, 0, {}, {},
            ValueRule::Linear, 1, 0, {}, false, when, {}};
}

constexpr SettingField EnabledBy(SettingField field, std::string_view checkBox)
{
    // FieldEnabled requires the named check box to be in the table and checked; a name that is not
    // found leaves the field disabled.
    field.enabledBy = checkBox;
    return field;
}

constexpr SettingField Inert(Header h)
{
    // A width of 0 makes reads give 0 and writes do nothing, and the Inert kind makes both commit
    // functions reject the field.
    return {h.name, h.key, h.page, ControlKind::Inert, h.shown, h.labelRow, 0, 0, {}, 0, {}, {},
            ValueRule::Linear, 1, 0, {}, false, CheckedWhen::One, {}};
}

constexpr auto One = CheckedWhen::One;
constexpr auto NonZero = CheckedWhen::NonZero;

// SettingFields hands out the fields in this order; names must all differ, because
// FindSettingField returns the first match.
constexpr std::array kFields{
    // Function settings: the shown controls, top to bottom, then the hidden ones.
    Linear({"cbSQL", "squelchLevel", P::Options, true, 44}, RVNP4_AT(squelchLevel), {}, 10, 1, 0),
    Linear({"cbTOT", "totSeconds", P::Options, true, 48}, RVNP4_AT(totSeconds), kOffRow, 40, 15, 0),
    Linear({"cbTOA", "toaSeconds", P::Options, true, 49}, RVNP4_AT(toa), kOffRow, 10, 1, 0),
    EnabledBy(Linear({"cbSaving_Rate", "batterySaveRatio", P::Options, true, 250}, RVNP4_AT(batterySaveRatio), {}, 10,
                     1, 1, "1:"),
              "cSaving"),
    Table({"cbAlarmCode", "alarmCode", P::Options, true, 269}, RVNP4_AT(alarmCode), {}, kAlarmCodeTexts,
          kAlarmCodeValues),
    Check({"cBeep", "keyBeep", P::Options, true, 68}, RVNP4_AT(keyBeep), One),
    Check({"cSaving", "batterySaver", P::Options, true, 70}, RVNP4_AT(batterySaver), One),
    Check({"cAlarm", "distanceAlarm", P::Options, true, 270}, RVNP4_AT(distanceAlarm), NonZero),
    Indexed({"cbSquelchMode", "squelchMode", P::Options, false, 45}, RVNP4_AT(squelchMode), kSquelchModeRows),
    Linear({"cbVOX", "voxGain", P::Options, false, 46}, RVNP4_AT(voxGain), kOffRow, 9, 1, 0),
    Table({"cbVOX_DELAY", "voxDelayMs", P::Options, false, 47}, RVNP4_AT(voxDelayMs), {}, kVoxDelayTexts,
          kVoxDelayValues),
    Indexed({"cbSCAN", "scanResume", P::Options, false, 54}, RVNP4_AT(scanMode), kScanResumeRows),
    Linear({"cbPriScan", "priorityChannel", P::Options, false, 55}, RVNP4_AT(priorityChannel), kOffRow, 99, 1, 0),
    Table({"cbAPO", "autoPowerOffMin", P::Options, false, 63}, RVNP4_AT(autoPowerOffMin), kApoRows, {}, kApoValues),
    Indexed({"cbSubaudioTail", "tailSuppression", P::Options, false, 207}, RVNP4_AT(subaudioTail), kTailRows, 1),
    Indexed({"cbVoice", "voicePrompt", P::Options, false, 213}, RVNP4_AT(voicePrompt), kVoiceRows),
    Indexed({"cbAlarmMode", "alarmMode", P::Options, false, 217}, RVNP4_AT(alarmMode), kAlarmModeRows, 1),
    Indexed({"cbAutoConnect_Pos", "autoConnectRole", P::Options, false, 222}, RVNP4_AT(autoConnectRole), kRoleRows),
    Linear({"cbMasterTxPeriod", "masterTxPeriodSeconds", P::Options, false, 228}, RVNP4_AT(masterTxPeriodS), {}, 56, 1,
           5),
    Linear({"cbSlaveTimeout", "slaveTimeoutSeconds", P::Options, false, 229}, RVNP4_AT(slaveTimeoutS), {}, 56, 1, 5),
    Linear({"cbSlaveAlarmPeriod", "slaveAlarmPeriodSeconds", P::Options, false, 230}, RVNP4_AT(slaveAlarmPeriodS), {},
           29, 1, 2),
    Indexed({"cb1750Hz", "burst1750Seconds", P::Options, false, 53}, RVNP4_AT(burst1750Seconds), kBurstRows, 1),
    Check({"c1750Hz_Ctrl", "burst1750On", P::Options, false, 53}, RVNP4_AT(burst1750On), NonZero),
    Check({"cVoxCtrl", "voxOn", P::Options, false, 193}, RVNP4_AT(voxOn), NonZero),
    Check({"cRefuseAlarm", "refuseAlarm", P::Options, false, 216}, RVNP4_AT(refuseAlarm), NonZero),
    Check({"cChannelReport", "channelReport", P::Options, false, 195}, RVNP4_AT(channelReport), NonZero),
    Check({"cAutoConnect", "autoConnect", P::Options, false, 221}, RVNP4_AT(autoConnect), NonZero),
    Check({"cPowerOnBeep", "powerOnBeep", P::Options, false, 225}, RVNP4_AT(powerOnBeep), NonZero),
    Check({"cWhisper", "whisper", P::Options, false, 67}, RVNP4_AT(whisper), One),
    Inert({"cChannelLock", "", P::Options, false, 196}),

    // DTMF signalling.
    Indexed({"cbD_EncodeMode", "encodeMode", P::Dtmf, false, 133}, RVNP4_AT(dtmfEncodeMode), kEncodeModeRows, 1),
    Linear({"cbD_DigitSpeed", "digitMs", P::Dtmf, false, 135}, RVNP4_AT(dtmfDigitMs), {}, 16, 10, 50),
    Linear({"cbD_PauseDuration", "pauseMs", P::Dtmf, false, 136}, RVNP4_AT(dtmfPauseMs), {}, 16, 10, 50),
    Linear({"cbD_FirstDelay", "firstDelayMs", P::Dtmf, false, 137}, RVNP4_AT(dtmfFirstDelayMs), {}, 11, 50, 0),
    Linear({"cbD_Pretime", "preCarrierMs", P::Dtmf, false, 138}, RVNP4_AT(dtmfPreCarrierMs), {}, 10, 100, 100),
    Linear({"cbD_Mi_Jing_Delay", "starHashDelayMs", P::Dtmf, false, 140}, RVNP4_AT(dtmfStarHashDelayMs), {}, 9, 50, 0),
    Table({"cbGroupCode", "groupCode", P::Dtmf, false, 240}, RVNP4_AT(dtmfGroupCode), kOffRow, kGroupCodeTexts,
          kGroupCodeValues, true),
    Linear({"cbAutoReset", "autoResetSeconds", P::Dtmf, false, 241}, RVNP4_AT(dtmfAutoReset), kOffRow, 255, 1, 0),
    Linear({"cbD_ID", "id", P::Dtmf, false, 139}, RVNP4_AT(dtmfId), {}, 999, 1, 1),
    Linear({"cbD_Group", "group", P::Dtmf, false, 141}, RVNP4_AT(dtmfGroup), {}, 99, 1, 1),
    Indexed({"cbDizzyState", "remoteStatus", P::Dtmf, false, 160}, RVNP4_AT(killStunState), kRemoteStatusRows),
    Check({"cD_SideTone", "sideTone", P::Dtmf, false, 134}, RVNP4_AT(dtmfSideTone), One),
    Check({"cSendANI", "sendAni", P::Dtmf, false, 242}, RVNP4_AT(dtmfSendAni), NonZero),
    Check({"cD_Control", "dtmfOn", P::Dtmf, false, 132}, RVNP4_AT(dtmfOn), One),
    Check({"cLimited", "limited", P::Dtmf, false, 159}, RVNP4_AT(functionLimited), One),

    // Side keys: key 1 is the side key, key 2 the function key, whose short press takes the
    // long-press list.
    Table({"cbKey_1_Short", "key1Short", P::Keys, true, 252}, RVNP4_AT(key1Short), kShortPressRows, {},
          kShortPressCodes),
    Table({"cbKey_1_Long", "key1Long", P::Keys, false, 177}, RVNP4_AT(key1Long), kLongPressRows, {}, kLongPressCodes),
    Table({"cbKey_2_Short", "key2Short", P::Keys, false, 253}, RVNP4_AT(key2Short), kLongPressRows, {},
          kLongPressCodes),
    Table({"cbKey_2_Long", "key2Long", P::Keys, false, 177}, RVNP4_AT(key2Long), kLongPressRows, {}, kLongPressCodes),

    Check({"cbWriteWithNewPD", "writeWithNewPassword", P::PasswordDialog, true, 258}, RVNP4_AT(WriteWithNewPassword),
          One),
};

#undef RVNP4_AT

// The two lists of each key.
struct KeyPair {
    std::string_view shortPress;
    std::string_view longPress;
};
// The short-press and long-press list names of each key; KeyPairOf finds a pair from either name.
constexpr KeyPair kKeyPairs[] = {{"cbKey_1_Short", "cbKey_1_Long"}, {"cbKey_2_Short", "cbKey_2_Long"}};

// Returns null for any field that is not one of the four key lists.
const KeyPair* KeyPairOf(const SettingField& field)
{
    for (const KeyPair& pair : kKeyPairs) {
        if (field.name == pair.shortPress || field.name == pair.longPress) return &pair;
    }
    return nullptr;
}

// Width 2 is written little-endian; width 1 keeps only the low byte, so a value of 300 stores 44;
// other widths write nothing.
void StoreValue(RadioConfig& cfg, const SettingField& field, std::uint16_t value)
{
    ByteView bytes(RecordBytes(cfg));
    if (field.width == 2) {
        bytes.setU16le(field.offset, value);
    } else if (field.width == 1) {
        bytes.setU8(field.offset, static_cast<std::uint8_t>(value));
    }
}

// The language row the list of `field` shows for the stored value, or -1.
int SelectedRow(const RadioConfig& cfg, const SettingField& field)
{
    const auto index = FieldSelection(cfg, field);
    if (!index) return -1;
    const DisplayText text = FieldItemText(field, static_cast<std::size_t>(*index));
    return text.langRow;
}

// Whether the key of `field` has a short press that keeps its long press at the first item.
bool LongPressExcluded(const RadioConfig& cfg, const SettingField& field)
{
    // Works when given either list of a key, because it always consults the short press of the
    // pair.
    const SettingField* shortField = KeyShortPressField(field);
    return shortField != nullptr && ShortPressExcludesLongPress(SelectedRow(cfg, *shortField));
}

}  // namespace

// A view of the static table that stays valid for the whole program run.
std::span<const SettingField> SettingFields() { return kFields; }

const SettingField* FindSettingField(std::string_view name)
{
    // A linear search by control name, in which the first match wins.
    const auto it = std::find_if(kFields.begin(), kFields.end(), [&](const SettingField& f) { return f.name == name; });
    return it == kFields.end() ? nullptr : &*it;
}

std::uint16_t FieldValue(const RadioConfig& cfg, const SettingField& field)
{
    const ConstByteView bytes(RecordBytes(cfg));
    // A width of 2 is read little-endian.
    if (field.width == 2) return bytes.u16le(field.offset);
    if (field.width == 1) return bytes.u8(field.offset);
    return 0;
}

std::size_t FieldItemCount(const SettingField& field)
{
    // The list shows rows first, then numbers, then texts; FieldItemText and both value rules
    // count indices in the same order.
    return field.itemRows.size() + static_cast<std::size_t>(field.numberCount) + field.itemTexts.size();
}

DisplayText FieldItemText(const SettingField& field, std::size_t index)
{
    const std::size_t rows = field.itemRows.size();
    const auto numbers = static_cast<std::size_t>(field.numberCount);
    if (index < rows) return DisplayText::Row(field.itemRows[index]);
    if (index < rows + numbers) {
        // The number shown comes from the index across all items, rows included. batterySaveRatio
        // has no rows, step 1, base 1 and prefix "1:", so index 0 shows "1:1" and index 9 shows
        // "1:10".
        const auto value = static_cast<int>(index) * field.step + field.base;
        return DisplayText::Literal(std::string(field.numberPrefix) + std::to_string(value));
    }
    if (index < FieldItemCount(field)) {
        // Texts come after the rows and numbers, so a text's own index is the overall index minus
        // both counts.
        return DisplayText::Literal(std::string(field.itemTexts[index - rows - numbers]));
    }
    // An index past the end gives an empty DisplayText.
    return {};
}

std::vector<DisplayText> FieldItems(const SettingField& field)
{
    std::vector<DisplayText> items;
    items.reserve(FieldItemCount(field));
    for (std::size_t i = 0; i < FieldItemCount(field); ++i) items.push_back(FieldItemText(field, i));
    return items;
}

std::optional<std::uint16_t> FieldValueOfIndex(const SettingField& field, int index)
{
    // Only lists have values, and a negative or too-large index gives no value.
    if (field.kind != ControlKind::List || index < 0 || static_cast<std::size_t>(index) >= FieldItemCount(field)) {
        return std::nullopt;
    }
    if (field.rule == ValueRule::Table) return field.values[static_cast<std::size_t>(index)];
    // Uses the same index times step plus base that FieldItemText shows, so the stored value
    // equals the number shown.
    return static_cast<std::uint16_t>(index * field.step + field.base);
}

std::optional<int> FieldIndexOfValue(const SettingField& field, std::uint16_t value)
{
    if (field.kind != ControlKind::List) return std::nullopt;
    if (field.rule == ValueRule::Table) {
        const auto it = std::find(field.values.begin(), field.values.end(), value);
        if (it != field.values.end()) return static_cast<int>(it - field.values.begin());
        // A value missing from the table shows the first item only where otherSelectsFirst is set,
        // as it is for the group code; in every other field it selects nothing.
        return field.otherSelectsFirst ? std::optional<int>(0) : std::nullopt;
    }
    if (value < field.base) return std::nullopt;
    // Integer division rounds down to the item below: a DTMF digit time of 75 ms, with base 50 and
    // step 10, gives index 2, which shows "70".
    const int index = (value - field.base) / field.step;
    // Values above the last item select nothing: a TOT of 615 gives index 41, one past the field's
    // 41 items.
    if (static_cast<std::size_t>(index) >= FieldItemCount(field)) return std::nullopt;
    return index;
}

std::optional<int> FieldSelection(const RadioConfig& cfg, const SettingField& field)
{
    // Gives the item the record currently selects, or nothing when its value maps to no item.
    return FieldIndexOfValue(field, FieldValue(cfg, field));
}

std::optional<int> FieldIndexOfText(const SettingField& field, std::string_view text,
                                    const std::function<std::string(int row)>& rowText)
{
    // rowText turns a language row into its text, and the first item whose text equals `text`
    // exactly is returned.
    for (std::size_t i = 0; i < FieldItemCount(field); ++i) {
        const DisplayText item = FieldItemText(field, i);
        if ((item.isLangRow() ? rowText(item.langRow) : item.literal) == text) return static_cast<int>(i);
    }
    return std::nullopt;
}

bool FieldChecked(const RadioConfig& cfg, const SettingField& field)
{
    if (field.kind != ControlKind::CheckBox) return false;
    const std::uint16_t value = FieldValue(cfg, field);
    // A stored 2 reads as unchecked under One but as checked under NonZero.
    return field.checked == CheckedWhen::One ? value == 1 : value != 0;
}

bool FieldEnabled(const RadioConfig& cfg, const SettingField& field)
{
    if (field.enabledBy.empty()) return true;
    const SettingField* enabler = FindSettingField(field.enabledBy);
    // An enabler that is not in the table leaves the field disabled.
    return enabler != nullptr && FieldChecked(cfg, *enabler);
}

EditResult CommitFieldIndex(RadioConfig& cfg, const SettingField& field, std::optional<int> index)
{
    // Taken before any change: it is compared with the chosen index to skip a needless store, and
    // its text is shown again when the choice is rejected.
    const auto current = FieldSelection(cfg, field);
    auto shownAt = [&](std::optional<int> i) {
        return i ? FieldItemText(field, static_cast<std::size_t>(*i)) : DisplayText{};
    };
    // Commits to non-list controls are always rejected; no index means nothing was chosen, so
    // nothing changes.
    if (field.kind != ControlKind::List) return {EditOutcome::Rejected, {}, false};
    if (!index) return {EditOutcome::Unchanged, {}, false};
    auto value = FieldValueOfIndex(field, *index);
    // The rejection carries the current item's text so that the control can show that item again.
    if (!value) return {EditOutcome::Rejected, shownAt(current), false};

    // A full copy of the record, so the outcome can be judged by whether any byte changed,
    // including the bytes of the key's other list.
    const RadioConfig before = cfg;
    EditOutcome outcome = EditOutcome::Stored;
    const SettingField* longField = KeyLongPressField(field);
    // A long-press list whose short press excludes it can hold only its first item, so any other
    // choice is moved to index 0 and reported as Adjusted.
    if (longField == &field && LongPressExcluded(cfg, field) && *index != 0) {
        index = 0;
        // Long-press lists are Table fields, so values[0] is the first item's code, which is 0 in
        // kLongPressCodes.
        value = field.values[0];
        outcome = EditOutcome::Adjusted;
    }
    // The item already shown keeps the stored value, which may lie between two items (a TOT of
    // 181 s shows "180").
    if (index != current) StoreValue(cfg, field, *value);
    // After a short press changes, the long press of the same key is reset to its first code when
    // the new short press excludes it. For example, setting key 1's short press to the item
    // showing kLangRowMonitorMomentary stores 0 in key1Long.
    if (longField != nullptr && longField != &field && LongPressExcluded(cfg, field)) {
        StoreValue(cfg, *longField, longField->values[0]);
    }
    // Judged on the whole record: picking any item on a long press already forced to its first
    // item stores nothing and reports Unchanged, but still returns the first item's text for the
    // control to show.
    if (std::equal(RecordBytes(before).begin(), RecordBytes(before).end(), RecordBytes(cfg).begin())) {
        outcome = EditOutcome::Unchanged;
    }
    return {outcome, shownAt(index), false};
}

EditResult CommitFieldChecked(RadioConfig& cfg, const SettingField& field, bool checked)
{
    if (field.kind != ControlKind::CheckBox) return {EditOutcome::Rejected, {}, false};
    // A state already shown keeps the stored value (a non-zero value other than 1 stays).
    if (FieldChecked(cfg, field) == checked) return {EditOutcome::Unchanged, {}, false};
    // Unchecking writes 0 and checking writes 1, whatever the field's CheckedWhen rule is.
    StoreValue(cfg, field, checked ? 1 : 0);
    return {EditOutcome::Stored, {}, false};
}

const SettingField* KeyShortPressField(const SettingField& keyField)
{
    const KeyPair* pair = KeyPairOf(keyField);
    // Returns null for a field that is not a key list, or when the pair's short-press name is not
    // in the table.
    return pair != nullptr ? FindSettingField(pair->shortPress) : nullptr;
}

const SettingField* KeyLongPressField(const SettingField& keyField)
{
    const KeyPair* pair = KeyPairOf(keyField);
    return pair != nullptr ? FindSettingField(pair->longPress) : nullptr;
}

bool ShortPressExcludesLongPress(int shortItemRow)
{
    // Only these two short-press rows exclude the long press; any other short-press row leaves it
    // free.
    return shortItemRow == kLangRowMonitorMomentary || shortItemRow == kLangRowSquelchOffMomentary;
}

}  // namespace rvnp4
