/*
 * Checks the settings-page field table: each entry's name, offset, width, control kind and value
 * rule drive the conversions between list index, stored value and shown text, and the commits into
 * a RadioConfig. Each test starts from a File New config, looks a field up by name and compares
 * what the field functions report with the raw record bytes. The tests cover index and value round
 * trips, the table's own consistency, stored values that no list item matches, check boxes and the
 * controls they enable, the coupling of a key's short and long press, and matching list items by
 * their text.
 */
#include "model/SettingsFields.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <stdexcept>
#include <string>

namespace rvnp4 {
namespace {

// ResetConfigToDefaults also clears the programming time it is given, so a throwaway
// ProgrammingTime is passed and dropped.
RadioConfig FreshConfig()
{
    RadioConfig cfg{};
    ProgrammingTime t;
    ResetConfigToDefaults(cfg, t);
    return cfg;
}

// Throwing with the name makes a misspelt field name fail the test with that name, instead of
// dereferencing a null pointer.
const SettingField& Field(std::string_view name)
{
    const SettingField* field = FindSettingField(name);
    if (field == nullptr) throw std::invalid_argument(std::string(name));
    return *field;
}

// Reads the field straight from the record bytes, not through the field functions, so the tests
// check the byte layout itself; two-byte fields are little-endian. For example, cbTOT at 600 holds
// 0x58, 0x02, and 0x58 | 0x02 << 8 = 600.
std::uint16_t StoredBytes(const RadioConfig& cfg, const SettingField& field)
{
    const auto bytes = RecordBytes(cfg);
    return static_cast<std::uint16_t>(bytes[field.offset] | (field.width == 2 ? bytes[field.offset + 1U] << 8 : 0));
}

// Index and value differ in many lists: cbSaving_Rate item 2 stores 3 and shows "1:3", and cbD_ID
// item 998 stores 999.
TEST(SettingsFields, EveryListMapsIndexToValueAndBack)
{
    const struct {
        const char* name;
        int index;
        std::uint16_t value;
        DisplayText item;
        std::size_t itemCount;
    } cases[] = {
        {"cbSQL", 9, 9, DisplayText::Literal("9"), 10},
        {"cbTOT", 40, 600, DisplayText::Literal("600"), 41},
        {"cbTOT", 0, 0, DisplayText::Row(75), 41},
        {"cbTOT", 12, 180, DisplayText::Literal("180"), 41},
        {"cbTOA", 10, 10, DisplayText::Literal("10"), 11},
        {"cbSaving_Rate", 2, 3, DisplayText::Literal("1:3"), 10},
        {"cbAlarmCode", 4, 6300, DisplayText::Literal("63Hz"), 5},
        {"cbAlarmCode", 0, 4500, DisplayText::Literal("45Hz"), 5},
        {"cbSquelchMode", 4, 4, DisplayText::Row(80), 5},
        {"cbVOX", 0, 0, DisplayText::Row(75), 10},
        {"cbVOX_DELAY", 3, 2000, DisplayText::Literal("2.0"), 6},
        {"cbSCAN", 0, 0, DisplayText::Row(113), 3},
        {"cbPriScan", 99, 99, DisplayText::Literal("99"), 100},
        {"cbAPO", 3, 60, DisplayText::Row(122), 5},
        {"cbSubaudioTail", 0, 1, DisplayText::Row(209), 3},
        {"cbVoice", 2, 2, DisplayText::Row(215), 3},
        {"cbAlarmMode", 2, 3, DisplayText::Row(220), 3},
        {"cbAutoConnect_Pos", 1, 1, DisplayText::Row(224), 2},
        {"cbMasterTxPeriod", 55, 60, DisplayText::Literal("60"), 56},
        {"cbSlaveTimeout", 0, 5, DisplayText::Literal("5"), 56},
        {"cbSlaveAlarmPeriod", 28, 30, DisplayText::Literal("30"), 29},
        {"cb1750Hz", 4, 5, DisplayText::Row(111), 5},
        {"cbD_EncodeMode", 2, 3, DisplayText::Row(205), 3},
        {"cbD_DigitSpeed", 15, 200, DisplayText::Literal("200"), 16},
        {"cbD_PauseDuration", 5, 100, DisplayText::Literal("100"), 16},
        {"cbD_FirstDelay", 10, 500, DisplayText::Literal("500"), 11},
        {"cbD_Pretime", 4, 500, DisplayText::Literal("500"), 10},
        {"cbD_Mi_Jing_Delay", 8, 400, DisplayText::Literal("400"), 9},
        {"cbGroupCode", 0, 0, DisplayText::Row(75), 7},
        {"cbGroupCode", 6, 15, DisplayText::Literal("#"), 7},
        {"cbAutoReset", 255, 255, DisplayText::Literal("255"), 256},
        {"cbD_ID", 998, 999, DisplayText::Literal("999"), 999},
        {"cbD_Group", 0, 1, DisplayText::Literal("1"), 99},
        {"cbDizzyState", 1, 1, DisplayText::Row(156), 3},
        {"cbKey_1_Short", 0, 24, DisplayText::Row(254), 5},
        {"cbKey_1_Long", 0, 0, DisplayText::Row(182), 5},
        {"cbKey_2_Short", 4, 8, DisplayText::Row(185), 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " item " << c.index);
        const SettingField& field = Field(c.name);
        EXPECT_EQ(FieldItemCount(field), c.itemCount);
        EXPECT_EQ(FieldItemText(field, static_cast<std::size_t>(c.index)), c.item);
        EXPECT_EQ(FieldValueOfIndex(field, c.index), c.value);
        EXPECT_EQ(FieldIndexOfValue(field, c.value), c.index);

        // A fresh config per case keeps earlier commits from leaking in. A commit may be Unchanged
        // when the value is already the default (cbTOT item 12 stores 180, the File New value), so
        // only Rejected is ruled out.
        RadioConfig cfg = FreshConfig();
        const EditResult r = CommitFieldIndex(cfg, field, c.index);
        EXPECT_NE(r.outcome, EditOutcome::Rejected);
        EXPECT_EQ(r.shown, c.item);
        EXPECT_EQ(StoredBytes(cfg, field), c.value);
        EXPECT_EQ(FieldSelection(cfg, field), c.index);
    }
}

// Inert fields store nothing and have width 0, so they are exempt from the key, offset and width
// checks. For list fields, every item's value must fit the field's width and map back to the same
// index, and indexes -1 and the item count must give no value.
TEST(SettingsFields, TheTableDescribesTheSettingsBlockConsistently)
{
    std::set<std::string_view> names;
    std::set<std::string_view> keys;
    // One past the settings block's last byte, so offset + width may equal it for a field that
    // ends on that last byte.
    constexpr std::size_t kSettingsEnd = offsetof(RadioConfig, settings) + sizeof(SettingsBlock);
    for (const SettingField& field : SettingFields()) {
        SCOPED_TRACE(field.name);
        // insert reports false for a name already seen, so a duplicate name fails here.
        EXPECT_TRUE(names.insert(field.name).second);
        // FindSettingField must return the table's own entry, not a copy, so that entry addresses
        // can be compared, as the key-pair test does.
        EXPECT_EQ(FindSettingField(field.name), &field);
        if (field.kind == ControlKind::Inert) {
            EXPECT_EQ(field.width, 0);
            continue;
        }
        EXPECT_TRUE(keys.insert(field.key).second);
        EXPECT_GE(field.offset, offsetof(RadioConfig, settings));
        EXPECT_LE(field.offset + field.width, kSettingsEnd);
        EXPECT_TRUE(field.width == 1 || field.width == 2);
        if (field.kind != ControlKind::List) continue;
        if (field.rule == ValueRule::Table) {
            EXPECT_EQ(field.values.size(), FieldItemCount(field));
        }
        const std::uint32_t limit = field.width == 1 ? 0xFFU : 0xFFFFU;
        for (int i = 0; i < static_cast<int>(FieldItemCount(field)); ++i) {
            const auto value = FieldValueOfIndex(field, i);
            ASSERT_TRUE(value);
            EXPECT_LE(*value, limit) << i;
            EXPECT_EQ(FieldIndexOfValue(field, *value), i);
        }
        EXPECT_EQ(FieldValueOfIndex(field, static_cast<int>(FieldItemCount(field))), std::nullopt);
        EXPECT_EQ(FieldValueOfIndex(field, -1), std::nullopt);
    }
    // Every list shows its File New default.
    const RadioConfig cfg = FreshConfig();
    // A list whose File New value matched no item would show no selection.
    for (const SettingField& field : SettingFields()) {
        if (field.kind == ControlKind::List) {
            EXPECT_TRUE(FieldSelection(cfg, field)) << field.name;
        }
    }
}

// The field keeps a stored value that matches no item. FieldSelection shows what the inverse
// gives: either nothing, or for cbTOT 181 item 12, which stores 180.
TEST(SettingsFields, AStoredValueOutsideAListShowsWhatTheInverseGivesAndIsKept)
{
    const struct {
        const char* name;
        std::uint16_t stored;
        std::optional<int> selection;
    } cases[] = {
        {"cbTOT", 181, 12},  // between two steps: the item below
        {"cbTOT", 615, std::nullopt},
        {"cbAPO", 45, std::nullopt},
        {"cbVOX_DELAY", 1800, std::nullopt},
        {"cbAlarmCode", 6100, std::nullopt},
        {"cbGroupCode", 7, 0},  // any value that is no digit code shows "OFF"
        {"cbD_ID", 0, std::nullopt},
        {"cbD_ID", 1000, std::nullopt},
        {"cbSaving_Rate", 11, std::nullopt},
        {"cbD_DigitSpeed", 40, std::nullopt},
        {"cbKey_1_Short", 0, std::nullopt},  // "Unassigned" is no short-press function
        {"cbVoice", 3, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " = " << c.stored);
        const SettingField& field = Field(c.name);
        RadioConfig cfg = FreshConfig();
        // The view writes into cfg's own bytes; the FieldSelection check below relies on this.
        auto bytes = ByteView(RecordBytes(cfg));
        // Every one-byte case here is below 256, so the narrowing cast loses nothing.
        if (field.width == 2) {
            bytes.setU16le(field.offset, c.stored);
        } else {
            bytes.setU8(field.offset, static_cast<std::uint8_t>(c.stored));
        }
        EXPECT_EQ(FieldSelection(cfg, field), c.selection);

        // Leaving the list as it shows (no selection, or the item the inverse gave) keeps the value.
        const EditResult kept = CommitFieldIndex(cfg, field, c.selection);
        EXPECT_EQ(kept.outcome, EditOutcome::Unchanged);
        EXPECT_EQ(FieldValue(cfg, field), c.stored);

        // Item 1 is never the shown selection in these cases, so its value differs from the stored
        // one and the commit must be Stored.
        const EditResult picked = CommitFieldIndex(cfg, field, 1);
        EXPECT_EQ(picked.outcome, EditOutcome::Stored);
        EXPECT_EQ(FieldValue(cfg, field), FieldValueOfIndex(field, 1));
    }
}

// The two boxes read a stored 2 differently. A commit that matches what the box already shows is
// Unchanged and keeps the 2. A commit of the wrong kind (checked on a list, an index on a box) is
// Rejected.
TEST(SettingsFields, CheckBoxesAndTheControlsTheyEnable)
{
    RadioConfig cfg = FreshConfig();
    const SettingField& beep = Field("cBeep");    // checked only by 1
    const SettingField& alarm = Field("cAlarm");  // checked by any non-zero value
    cfg.settings.keyBeep = 2;
    cfg.settings.distanceAlarm = 2;
    EXPECT_FALSE(FieldChecked(cfg, beep));
    EXPECT_TRUE(FieldChecked(cfg, alarm));
    EXPECT_EQ(CommitFieldChecked(cfg, alarm, true).outcome, EditOutcome::Unchanged);
    EXPECT_EQ(cfg.settings.distanceAlarm, 2);
    EXPECT_EQ(CommitFieldChecked(cfg, alarm, false).outcome, EditOutcome::Stored);
    EXPECT_EQ(cfg.settings.distanceAlarm, 0);
    EXPECT_EQ(CommitFieldChecked(cfg, beep, true).outcome, EditOutcome::Stored);
    EXPECT_EQ(cfg.settings.keyBeep, 1);
    EXPECT_EQ(CommitFieldChecked(cfg, Field("cbTOT"), true).outcome, EditOutcome::Rejected);
    EXPECT_EQ(CommitFieldIndex(cfg, beep, 0).outcome, EditOutcome::Rejected);

    // The ratio list follows battery saving and keeps its value while greyed out.
    const SettingField& ratio = Field("cbSaving_Rate");
    // The ratio list's enabled state follows the cSaving box. The greyed-out list still reports
    // item 2 (value 3), and the value is still there after the box is checked again.
    EXPECT_TRUE(FieldEnabled(cfg, ratio));
    CommitFieldChecked(cfg, Field("cSaving"), false);
    EXPECT_FALSE(FieldEnabled(cfg, ratio));
    EXPECT_EQ(FieldSelection(cfg, ratio), 2);
    CommitFieldChecked(cfg, Field("cSaving"), true);
    EXPECT_TRUE(FieldEnabled(cfg, ratio));
    EXPECT_EQ(FieldValue(cfg, ratio), 3);

    // The channel-lock box is on the page but stores nothing.
    const RadioConfig before = cfg;
    EXPECT_EQ(CommitFieldChecked(cfg, Field("cChannelLock"), true).outcome, EditOutcome::Rejected);
    // Comparing every byte shows the rejected commit changed nothing anywhere in the record.
    EXPECT_EQ(std::memcmp(&cfg, &before, sizeof cfg), 0);
}

// The short and long press fields of a key are paired both ways, and a field that is no key has no
// partner. Short-press item 1 stores 3, and storing it forces that key's long press to 0, which
// shows as Row(182).
TEST(SettingsFields, MomentaryShortPressResetsTheKeysLongPressToUnassigned)
{
    RadioConfig cfg = FreshConfig();
    const SettingField& short1 = Field("cbKey_1_Short");
    const SettingField& long1 = Field("cbKey_1_Long");
    EXPECT_EQ(KeyLongPressField(short1), &long1);
    EXPECT_EQ(KeyShortPressField(long1), &short1);
    EXPECT_EQ(KeyShortPressField(Field("cbTOT")), nullptr);

    // Scan on the short press leaves the long press free.
    ASSERT_EQ(CommitFieldIndex(cfg, short1, 2).outcome, EditOutcome::Stored);
    ASSERT_EQ(CommitFieldIndex(cfg, long1, 1).outcome, EditOutcome::Stored);  // "Monitor"
    // Long-press item 1 stores 2: index and value differ in this list too.
    EXPECT_EQ(cfg.settings.key1Long, 2);

    const EditResult momentary = CommitFieldIndex(cfg, short1, 1);
    EXPECT_EQ(momentary.outcome, EditOutcome::Stored);
    EXPECT_EQ(momentary.shown, DisplayText::Row(kLangRowMonitorMomentary));
    EXPECT_EQ(cfg.settings.key1Short, 3);
    EXPECT_EQ(cfg.settings.key1Long, 0);
    // After the short-press commit, the long-press list shows the item whose value is 0.
    EXPECT_EQ(FieldItemText(long1, static_cast<std::size_t>(*FieldSelection(cfg, long1))), DisplayText::Row(182));

    // Under a momentary short press the long press stays "Unassigned".
    const EditResult refused = CommitFieldIndex(cfg, long1, 3);
    // The attempt is Unchanged rather than Rejected, and the shown text gives the item to put back
    // in the list.
    EXPECT_EQ(refused.outcome, EditOutcome::Unchanged);
    EXPECT_EQ(refused.shown, DisplayText::Row(182));
    EXPECT_EQ(cfg.settings.key1Long, 0);

    // Key 2's short press takes the long-press list; the rule is the same, and key 1 is not touched.
    cfg.settings.key2Long = 25;
    // Key 2's short press reaches value 3 at item 2, where key 1's short press has it at item 1.
    ASSERT_EQ(CommitFieldIndex(cfg, Field("cbKey_2_Short"), 2).outcome, EditOutcome::Stored);
    EXPECT_EQ(cfg.settings.key2Short, 3);
    EXPECT_EQ(cfg.settings.key2Long, 0);
    EXPECT_EQ(cfg.settings.key1Short, 3);

    // Re-choosing the shown momentary item still clears a long press a file brought in.
    cfg.settings.key1Long = 8;
    // This is Stored even though key1Short is already 3, because clearing key1Long from 8 changes
    // a byte.
    EXPECT_EQ(CommitFieldIndex(cfg, short1, 1).outcome, EditOutcome::Stored);
    EXPECT_EQ(cfg.settings.key1Long, 0);
}

// Row items are compared through rowText and literal items as they stand. So an English string
// finds nothing when the rows come from this map, and "*" matches cbGroupCode's literal item 5.
// map::at throws for a row missing from the map, so every row a search asks for must be listed.
TEST(SettingsFields, ListItemsAreMatchedByTheirTextInTheCurrentLanguage)
{
    const std::map<int, std::string> simplified = {{254, "收音机"}, {179, "暂态监听"}, {185, "扫描"},
                                                   {249, "报警"},   {268, "手电筒"},   {75, "关闭"}};
    const auto rowText = [&](int row) { return simplified.at(row); };
    EXPECT_EQ(FieldIndexOfText(Field("cbKey_1_Short"), "扫描", rowText), 2);
    EXPECT_EQ(FieldIndexOfText(Field("cbKey_1_Short"), "Scan", rowText), std::nullopt);
    EXPECT_EQ(FieldIndexOfText(Field("cbGroupCode"), "关闭", rowText), 0);
    EXPECT_EQ(FieldIndexOfText(Field("cbGroupCode"), "*", rowText), 5);
}

}  // namespace
}  // namespace rvnp4
