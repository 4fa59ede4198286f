/*
 * Checks the table of adjustment controls against the numeric edit table and the record layout.
 * Together the two tables must give each used record byte to exactly one named widget.
 * ShowAdjustmentOrder sets the order in which both kinds are loaded. StoreControlValue and
 * ReadControlValue move a widget value into and out of the record, refusing values outside the
 * control's range.
 */
#include "factory/AdjustmentControls.h"

#include "factory/AdjustmentFields.h"
#include "model/ByteOrder.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace rvnp4 {
namespace {

// Every byte of the record is shown by exactly one control, numeric edits included, but the two
// unused runs and volume step 0 (always 0, shown as a fixed caption).
TEST(AdjustmentControls, TogetherWithTheEditsShowEveryUsedByteOnce)
{
    std::set<std::size_t> shown;
    std::set<std::string> names;
    // Registers one widget. Its name must be new across both tables, and no byte it spans may
    // already be claimed.
    auto cover = [&](std::string_view name, std::size_t offset, std::size_t width) {
        SCOPED_TRACE(std::string(name));
        EXPECT_TRUE(names.insert(std::string(name)).second) << "name given twice";
        for (std::size_t i = 0; i < width; ++i) EXPECT_TRUE(shown.insert(offset + i).second) << "byte shown twice";
    };
    for (const NumericEdit& e : NumericEdits()) cover(e.name, e.offset, e.width);
    for (const AdjustmentControl& c : AdjustmentControls()) {
        cover(c.name, c.offset, c.width);
        // The lookup must return the table entry itself, not a copy.
        EXPECT_EQ(FindAdjustmentControl(c.name), &c);
    }
    for (std::size_t offset = 0; offset < kAdjustmentDataSize; ++offset) {
        // 0x94 is volume step 0. The runs 0x76..0x7C and 0x8A..0x90 belong to no widget.
        const bool unused = (offset >= 0x76 && offset < 0x7D) || (offset >= 0x8A && offset < 0x91) || offset == 0x94;
        EXPECT_EQ(shown.count(offset) == 1, !unused) << "offset " << offset;
    }
    // The wide squelch offsets carry the ud prefix, so this similar name finds nothing.
    EXPECT_EQ(FindAdjustmentControl("eSQ_offset_0"), nullptr);
}

TEST(AdjustmentControls, LoadOrderNamesEveryControlOnceStartingWithTheCrystal)
{
    const auto& order = ShowAdjustmentOrder();
    const std::set<std::string> unique(order.begin(), order.end());
    // The names are unique and their count equals both tables combined, so the order names every
    // widget exactly once.
    EXPECT_EQ(unique.size(), order.size());
    EXPECT_EQ(order.size(), NumericEdits().size() + AdjustmentControls().size());
    for (const std::string& name : order) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(FindNumericEdit(name) != nullptr || FindAdjustmentControl(name) != nullptr);
    }
    EXPECT_EQ(order.front(), "cb1846Xtal");
    EXPECT_EQ(order[1], "eFreq_0");
    EXPECT_EQ(order.back(), "cbLcdContrast");
}

TEST(AdjustmentControls, StoreAndReadWithinTheirRanges)
{
    struct Case {
        const char* name;
        int value;
        bool stored;
        std::size_t offset;
        std::uint8_t byte;
    };
    // Squelch offsets take -50..50 as a signed byte, so -50 is stored as 0xCE and -1 as 0xFF.
    // Check boxes and the crystal take 0 or 1, volume steps and contrast take 0..255, and the
    // status field sCurBatt takes no store at all. A refused value leaves the byte at 0 and reads
    // back as 0.
    const Case cases[] = {
        {"udSQ_offset_0", -50, true, 0x69, 0xCE},
        {"udSQ_offset_12", 50, true, 0x75, 50},
        {"udSQ_offset_nar_3", -1, true, 0x80, 0xFF},
        {"udSQ_offset_nar_3", -51, false, 0x80, 0},
        {"udSQ_offset_5", 51, false, 0x6E, 0},
        {"cModu_dten", 1, true, 0x4E, 1},
        {"cPkdet_dten", 2, false, 0x4F, 0},
        {"cBattLowPowerOff", 1, true, 0x92, 1},
        {"cb1846Xtal", 1, true, 0x93, 1},
        {"cb1846Xtal", 2, false, 0x93, 0},
        {"cb1846Vol_1", 255, true, 0x95, 255},
        {"cb1846Vol_9", 7, true, 0x9D, 7},
        {"cbLcdContrast", 40, true, 0x9E, 40},
        {"cbLcdContrast", 256, false, 0x9E, 0},
        {"sCurBatt", 5, false, 0x51, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.value));
        AdjustmentData adj{};
        const AdjustmentControl* control = FindAdjustmentControl(c.name);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(StoreControlValue(adj, *control, c.value), c.stored);
        EXPECT_EQ(RecordBytes(adj)[c.offset], c.byte);
        EXPECT_EQ(ReadControlValue(adj, *control), c.stored ? c.value : 0);
    }
}

TEST(AdjustmentControls, StatusOffsetIsALittleEndianWord)
{
    AdjustmentData adj{};
    adj.offset.set(0x1234);
    const AdjustmentControl* offset = FindAdjustmentControl("sOffset");
    ASSERT_NE(offset, nullptr);
    EXPECT_EQ(ReadControlValue(adj, *offset), 0x1234);
    // The battery power-off box names the edit that it enables.
    EXPECT_EQ(FindAdjustmentControl("cBattLowPowerOff")->enables, "eBatt_PowerOn");
}

}  // namespace
}  // namespace rvnp4
