/*
 * Checks that an adjustment record is saved as exactly its raw bytes and read back unchanged, that
 * a load overwrites only as many leading bytes as the file holds, and that a failed load leaves
 * the record untouched. PatternData fills the record through RecordBytes, a writable byte view,
 * and Snapshot copies that view into a vector so records compare byte for byte.
 */
#include "factory/AdjustmentFile.h"

#include "support/MessagePrinter.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace rvnp4 {
namespace {

using test::ReadAll;
using test::TempDir;
using test::WriteAll;

std::vector<std::uint8_t> Snapshot(const AdjustmentData& adj)
{
    const auto bytes = RecordBytes(adj);
    return {bytes.begin(), bytes.end()};
}

// Every byte set, hidden, status and unused ones included.
AdjustmentData PatternData()
{
    AdjustmentData adj;
    auto bytes = RecordBytes(adj);
    // Byte i gets (i * 13 + 7) mod 256, so byte 0 is 7, byte 1 is 20 and byte 20 is 11;
    // neighbouring bytes always differ by 13, which exposes shifted or skipped bytes.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 13 + 7);
    return adj;
}

TEST(AdjustmentFile, SaveAndOpenRestoreEveryByte)
{
    TempDir dir;
    const AdjustmentData adj = PatternData();
    const FileResult saved = SaveAdjustmentFile(dir / "cal.tvda", adj);
    ASSERT_TRUE(saved.ok) << EnglishText(saved.error);
    EXPECT_EQ(saved.bytes, kAdjustmentDataSize);
    EXPECT_EQ(ReadAll(dir / "cal.tvda"), Snapshot(adj));  // exactly the 159 bytes, nothing else

    AdjustmentData loaded{};
    const FileResult opened = LoadAdjustmentFile(dir / "cal.tvda", loaded);
    ASSERT_TRUE(opened.ok) << EnglishText(opened.error);
    EXPECT_EQ(opened.bytes, kAdjustmentDataSize);
    EXPECT_EQ(Snapshot(loaded), Snapshot(adj));
}

TEST(AdjustmentFile, OpenReplacesOnlyTheBytesTheFileHolds)
{
    // A 100-byte file fills only bytes 0..99 and leaves the rest of the pattern; a file 41 bytes
    // longer than the record fills all of it and its tail is ignored, so each reports min(size,
    // record size) bytes.
    for (std::size_t size : {std::size_t{100}, kAdjustmentDataSize + 41}) {
        SCOPED_TRACE("file of " + std::to_string(size) + " bytes");
        TempDir dir;
        const std::vector<std::uint8_t> file(size, 0xC3);
        WriteAll(dir / "short.tvda", file);

        AdjustmentData adj = PatternData();
        const FileResult r = LoadAdjustmentFile(dir / "short.tvda", adj);
        ASSERT_TRUE(r.ok) << EnglishText(r.error);
        const std::size_t taken = std::min(size, kAdjustmentDataSize);
        EXPECT_EQ(r.bytes, taken);

        std::vector<std::uint8_t> expected = Snapshot(PatternData());
        std::fill_n(expected.begin(), taken, std::uint8_t{0xC3});
        EXPECT_EQ(Snapshot(adj), expected);
    }
}

TEST(AdjustmentFile, MissingFileChangesNothing)
{
    TempDir dir;
    AdjustmentData adj = PatternData();
    const FileResult r = LoadAdjustmentFile(dir / "missing.tvda", adj);
    EXPECT_FALSE(r.ok);
    const Message expected{MessageId::FileCannotOpen, {(dir / "missing.tvda").string(), "No such file or directory"}};
    EXPECT_EQ(r.error, expected);
    EXPECT_EQ(Snapshot(adj), Snapshot(PatternData()));
}

}  // namespace
}  // namespace rvnp4
