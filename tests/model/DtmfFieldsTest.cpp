/*
 * Tests for the DTMF code fields and the address book. Typed keys pass through DtmfEditKey, codes
 * are committed into the record's digit arrays by CommitDtmfCode and CommitAddrBookCode, and names
 * by CommitAddrBookName. Each commit returns an EditResult whose outcome says whether the text was
 * stored, unchanged, adjusted or rejected, and whose shown text is what the field displays
 * afterwards. One address book entry is followed through naming, coding and clearing, where
 * clearing either its name or its code frees it.
 */
#include "model/DtmfFields.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace rvnp4 {
namespace {

// Types keys one by one as an editor would. It keeps what DtmfEditKey passes, possibly changed (a
// lower-case letter comes back upper case), and drops keys it refuses.
std::string Typed(std::string_view keys)
{
    std::string text;
    for (const char c : keys) {
        if (const auto kept = DtmfEditKey(c)) text += *kept;
    }
    return text;
}

TEST(DtmfFields, TypedAniIsUpperCasedAndStoredAsDigitCodes)
{
    RadioConfig cfg{};
    const DtmfCodeField* ani = FindDtmfCodeField("eANI");
    ASSERT_NE(ani, nullptr);
    const std::string text = Typed("12ab*#");
    EXPECT_EQ(text, "12AB*#");

    const EditResult r = CommitDtmfCode(cfg, *ani, text);
    EXPECT_EQ(r.outcome, EditOutcome::Stored);
    EXPECT_EQ(r.shown.literal, "12AB*#");
    // Digits are stored as codes 0 to 15. 1 and 2 stay themselves, A and B become 10 and 11, *
    // becomes 14 and # becomes 15. The unused tail stays 0.
    const std::array<std::uint8_t, 10> digits = {1, 2, 10, 11, 14, 15, 0, 0, 0, 0};
    EXPECT_EQ(cfg.settings.aniCode.digits, digits);
    EXPECT_EQ(cfg.settings.aniCode.count, 6);
    EXPECT_EQ(DtmfFieldText(cfg, *ani), "12AB*#");
    EXPECT_EQ(cfg.settings.pttIdCode.count, 0);  // only its own field
}

TEST(DtmfFields, CodeEditsFilterKeysAndStoreOnlyDtmfDigits)
{
    EXPECT_EQ(Typed("0123456789ABCDabcd*#"), "0123456789ABCDABCD*#");
    EXPECT_EQ(Typed("eE+-x ."), "");
    // Backspace and byte 0xB0 pass the key filter unchanged, so a commit must still handle text
    // that is not all DTMF digits.
    EXPECT_EQ(DtmfEditKey('\b'), '\b');
    EXPECT_EQ(DtmfEditKey('\xB0'), '\xB0');

    const DtmfCodeField& stun = *FindDtmfCodeField("eStun");
    const struct {
        const char* text;
        EditOutcome outcome;
        const char* shown;
        std::uint8_t count;
    } cases[] = {
        {"159D", EditOutcome::Stored, "159D", 4},
        {"159D", EditOutcome::Unchanged, "159D", 4},
        {"12345678901", EditOutcome::Adjusted, "1234567890", 10},  // an 11th character is not kept
        {"12\xB0", EditOutcome::Rejected, "1234567890", 10},       // no DTMF digit
        {"", EditOutcome::Stored, "", 0},
    };
    // The cases run in order on one record, so each builds on the last. That is why the second
    // commit of "159D" is Unchanged and the rejected text leaves the ten digits in place.
    RadioConfig cfg{};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const EditResult r = CommitDtmfCode(cfg, stun, c.text);
        EXPECT_EQ(r.outcome, c.outcome);
        EXPECT_EQ(r.shown.literal, c.shown);
        EXPECT_EQ(cfg.settings.stunCode.count, c.count);
    }
    EXPECT_EQ(cfg.settings.stunCode.digits[0], 0);  // cleared with the empty text

    // A byte no editor writes shows as its value plus 48 and survives an unchanged commit.
    cfg.settings.stunCode.digits = {1, 16, 0, 0, 0, 0, 0, 0, 0, 0};
    cfg.settings.stunCode.count = 2;
    EXPECT_EQ(DtmfFieldText(cfg, stun), "1@");
    // The text matches what the field shows, so the commit is Unchanged and byte 16 is not
    // rewritten as a code.
    EXPECT_EQ(CommitDtmfCode(cfg, stun, "1@").outcome, EditOutcome::Unchanged);
    EXPECT_EQ(cfg.settings.stunCode.digits[1], 16);
}

TEST(DtmfFields, AddressBookEntriesComeAndGoWithTheirNames)
{
    RadioConfig cfg{};
    // Entry numbers start at 1, so entry 3 is addrBook[2]. A free entry shows only its number and
    // takes no code.
    EXPECT_EQ(AddrBookCellText(cfg, 3, AddrBookColumn::Number), DisplayText::Literal("3"));
    EXPECT_EQ(AddrBookHeaderRow(AddrBookColumn::Code), 227);
    EXPECT_TRUE(CanOpenAddrBookEditor(cfg, 3, AddrBookColumn::Name));
    EXPECT_FALSE(CanOpenAddrBookEditor(cfg, 3, AddrBookColumn::Code));
    EXPECT_FALSE(CanOpenAddrBookEditor(cfg, 3, AddrBookColumn::Number));
    EXPECT_EQ(CommitAddrBookCode(cfg, 3, "123").outcome, EditOutcome::Rejected);

    // A name makes the free entry usable with the code "0".
    EXPECT_EQ(CommitAddrBookName(cfg, 3, "Base").outcome, EditOutcome::Stored);
    EXPECT_TRUE(IsAddrBookEntryUsed(cfg, 3));
    EXPECT_EQ(AddrBookCellText(cfg, 3, AddrBookColumn::Code), DisplayText::Literal("0"));
    EXPECT_TRUE(CanOpenAddrBookEditor(cfg, 3, AddrBookColumn::Code));

    EXPECT_EQ(CommitAddrBookCode(cfg, 3, "12*").outcome, EditOutcome::Stored);
    EXPECT_EQ(cfg.addrBook[2].count, 3);
    // The * is stored as 14, as in the ANI field.
    EXPECT_EQ(cfg.addrBook[2].digits[2], 14);
    const EditResult cut = CommitAddrBookName(cfg, 3, "\xE4\xB8\xAD\xE6\x96\x87\xE5\x90\x8D\xE5\xAD\x97");
    // A 12-byte name is cut to its first 9 bytes and reported as Adjusted.
    EXPECT_EQ(cut.outcome, EditOutcome::Adjusted);
    EXPECT_EQ(cut.shown.literal, "\xE4\xB8\xAD\xE6\x96\x87\xE5\x90\x8D");
    EXPECT_EQ(AddrBookCellText(cfg, 3, AddrBookColumn::Code), DisplayText::Literal("12*"));  // renaming keeps the code

    // Clearing the code (or the name) frees the entry; what it held stays hidden in the record.
    EXPECT_EQ(CommitAddrBookCode(cfg, 3, "").outcome, EditOutcome::Stored);
    EXPECT_FALSE(IsAddrBookEntryUsed(cfg, 3));
    EXPECT_EQ(AddrBookCellText(cfg, 3, AddrBookColumn::Name), DisplayText{});
    EXPECT_EQ(cfg.addrBook[2].count, 3);
    // The entry is already free, so clearing its name changes nothing.
    EXPECT_EQ(CommitAddrBookName(cfg, 3, "").outcome, EditOutcome::Unchanged);

    EXPECT_EQ(CommitAddrBookName(cfg, 3, "B").outcome, EditOutcome::Stored);
    // A new name brings back the code "0", not the hidden "12*".
    EXPECT_EQ(AddrBookCellText(cfg, 3, AddrBookColumn::Code), DisplayText::Literal("0"));
    EXPECT_EQ(CommitAddrBookName(cfg, 3, "").outcome, EditOutcome::Stored);
    EXPECT_FALSE(IsAddrBookEntryUsed(cfg, 3));

    // Entry 17 is outside the address book and is rejected.
    EXPECT_EQ(CommitAddrBookName(cfg, 17, "X").outcome, EditOutcome::Rejected);
    EXPECT_EQ(CommitAddrBookName(cfg, 4, "\x01").outcome, EditOutcome::Rejected);  // nothing storable
    EXPECT_FALSE(IsAddrBookEntryUsed(cfg, 4));
}

}  // namespace
}  // namespace rvnp4
