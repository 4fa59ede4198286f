/*
 * Tests for saving and loading the radio's data file, and for checking a save target before a
 * save. Each test builds a RadioConfig and runs SaveDataFile, LoadDataFile or CheckSaveTarget on
 * paths inside a fresh TempDir. It then checks the record bytes through Snapshot, the FileResult
 * or Message returned, and the folder listing. A load is expected to fill the record from the
 * file's leading bytes and then read the band from the record. A save stamps the band into the
 * record and replaces the target whole. Any failure must leave both the record and the folder as
 * they were.
 */
#include "model/DataFile.h"
#include "model/RecordFile.h"

#include "support/MessagePrinter.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace rvnp4 {
namespace {

namespace fs = std::filesystem;
using test::ReadAll;
using test::TempDir;
using test::WriteAll;

// Copies the record's bytes out, so two records compare with EXPECT_EQ and differences print byte
// by byte. The copy also stays fixed if the record is changed later.
std::vector<std::uint8_t> Snapshot(const RadioConfig& cfg)
{
    const auto bytes = RecordBytes(cfg);
    return {bytes.begin(), bytes.end()};
}

// A record whose every byte differs from its neighbours, so that any moved byte shows.
RadioConfig PatternConfig()
{
    RadioConfig cfg;
    // RecordBytes gives a writable view of cfg's own bytes, so the loop fills the record itself.
    // Byte i becomes (i*7+3) mod 256, for example 3, 10 and 17 at offsets 0, 1 and 2.
    auto bytes = RecordBytes(cfg);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + 3);
    return cfg;
}

// Reads four bytes at off, lowest byte first, which is the order the band fields use. The caller
// must keep off+3 inside b.
std::uint32_t U32le(const std::vector<std::uint8_t>& b, std::size_t off)
{
    return static_cast<std::uint32_t>(b[off]) | static_cast<std::uint32_t>(b[off + 1]) << 8 |
           static_cast<std::uint32_t>(b[off + 2]) << 16 | static_cast<std::uint32_t>(b[off + 3]) << 24;
}

TEST(DataFile, SaveAfterFileNewThenOpenRestoresRecordAndBand)
{
    TempDir dir;
    RadioConfig cfg;
    ProgrammingTime lastProgrammed;
    // Starts from the defaults a new file gets, then marks channel 5 used, gives it a frequency
    // and sets a password byte, so the record differs from the defaults in several places.
    ResetConfigToDefaults(cfg, lastProgrammed);
    SetChannelUsed(cfg, 5, true);
    InitNewChannel(cfg.channels[5], 145'000'000);
    cfg.RadioPassword[0] = 'p';
    const BandWindow band{136'000'000, 174'000'000};

    const FileResult saved = SaveDataFile(dir / "radio.Tvd", cfg, band);
    ASSERT_TRUE(saved.ok) << EnglishText(saved.error);
    EXPECT_EQ(saved.bytes, kRadioConfigSize);
    EXPECT_EQ(cfg.bandMax.get(), band.BandMax);  // the record now carries the band it was saved with
    EXPECT_EQ(cfg.bandMin.get(), band.BandMin);
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"radio.Tvd"});  // no temporary file left

    RadioConfig loaded;
    // Filling the target with 0xA5 first means the Snapshot comparison below only holds if the
    // load overwrote every byte of the record.
    std::memset(&loaded, 0xA5, sizeof loaded);
    BandWindow loadedBand;
    const FileResult opened = LoadDataFile(dir / "radio.Tvd", loaded, loadedBand);
    ASSERT_TRUE(opened.ok) << EnglishText(opened.error);
    EXPECT_EQ(opened.bytes, kRadioConfigSize);
    EXPECT_EQ(Snapshot(loaded), Snapshot(cfg));
    EXPECT_EQ(loadedBand, band);
}

TEST(DataFile, SavedFileIsTheRecordWithTheBandLittleEndianAtItsOffsets)
{
    TempDir dir;
    RadioConfig cfg;
    ProgrammingTime lastProgrammed;
    ResetConfigToDefaults(cfg, lastProgrammed);
    const BandWindow band{136'000'000, 174'000'000};  // 0x081B3200, 0x0A5F0780

    ASSERT_TRUE(SaveDataFile(dir / "new.Tvd", cfg, band).ok);
    const auto file = ReadAll(dir / "new.Tvd");
    ASSERT_EQ(file.size(), kRadioConfigSize);
    // Bytes 8890 to 8893 hold BandMax and 8894 to 8897 hold BandMin, each lowest byte first, so
    // 174'000'000 is written before 136'000'000.
    EXPECT_EQ((std::vector<std::uint8_t>(file.begin() + 8890, file.begin() + 8898)),
              (std::vector<std::uint8_t>{0x80, 0x07, 0x5F, 0x0A, 0x00, 0x32, 0x1B, 0x08}));
    // File New leaves nonzero bytes only in the settings block and the two band fields.
    for (std::size_t i = 0; i < file.size(); ++i) {
        // Skips offsets 8718 through 8897, which are the settings block plus the eight band bytes
        // checked just above.
        if (i >= 8718 && i < 8898) continue;
        ASSERT_EQ(file[i], 0) << "offset " << i;
    }
}

TEST(DataFile, OpenReplacesAsManyLeadingBytesAsTheFileHoldsThenTakesTheBand)
{
    const RadioConfig pattern = PatternConfig();
    // The sizes are an empty file, one shorter than the record, an exact one, and one 70 bytes
    // longer whose tail is ignored. So bytes never exceeds kRadioConfigSize.
    for (std::size_t size : {std::size_t{0}, std::size_t{100}, kRadioConfigSize, kRadioConfigSize + 70}) {
        SCOPED_TRACE("file of " + std::to_string(size) + " bytes");
        TempDir dir;
        std::vector<std::uint8_t> file(size);
        // This pattern differs from PatternConfig's, so most copied bytes change the byte they
        // replace.
        for (std::size_t i = 0; i < size; ++i) file[i] = static_cast<std::uint8_t>(i * 13 + 1);
        WriteAll(dir / "short.Tvd", file);

        RadioConfig cfg = pattern;
        // Starts from {1, 2} so that a band the load left untouched would show.
        BandWindow band{1, 2};
        const FileResult r = LoadDataFile(dir / "short.Tvd", cfg, band);
        ASSERT_TRUE(r.ok) << EnglishText(r.error);
        EXPECT_EQ(r.bytes, std::min(size, kRadioConfigSize));

        std::vector<std::uint8_t> expected = Snapshot(pattern);
        // The expected record is the pattern with its first min(size, kRadioConfigSize) bytes
        // taken from the file. For the 100-byte file only offsets 0 to 99 change, so the band
        // still comes from pattern bytes.
        std::copy_n(file.begin(), std::min(size, kRadioConfigSize), expected.begin());
        EXPECT_EQ(Snapshot(cfg), expected);
        // The band comes from the record's band bytes as they now stand, whoever wrote them.
        EXPECT_EQ(band.BandMax, U32le(expected, 8890));
        EXPECT_EQ(band.BandMin, U32le(expected, 8894));
    }
}

TEST(DataFile, OpenOfWhatCannotBeReadChangesNothingAndSaysWhy)
{
    TempDir dir;
    // A directory named like a data file, so that opening it must be reported apart from a missing
    // file.
    fs::create_directory(dir / "folder.Tvd");
    const std::string missing = (dir / "missing.Tvd").string();
    const std::string folder = (dir / "folder.Tvd").string();
    const std::string inMissingFolder = (dir / "no-such-folder" / "radio.Tvd").string();
    // Each case pairs a path with the exact Message expected. Its arguments are the path and, for
    // a failed open, the system's error text.
    const struct {
        std::string path;
        Message error;
    } cases[] = {
        {missing, {MessageId::FileCannotOpen, {missing, "No such file or directory"}}},
        {folder, {MessageId::FileIsDirectory, {folder}}},
        {inMissingFolder, {MessageId::FileCannotOpen, {inMissingFolder, "No such file or directory"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        RadioConfig cfg = PatternConfig();
        BandWindow band{123, 456};
        // A failed load must leave both the record and the band as they were, which is checked
        // against a fresh pattern and the starting band.
        const FileResult r = LoadDataFile(c.path, cfg, band);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.error, c.error) << EnglishText(r.error);
        EXPECT_EQ(Snapshot(cfg), Snapshot(PatternConfig()));
        EXPECT_EQ(band, (BandWindow{123, 456}));
    }
    // As the command line words it after "Cannot read data file ".
    EXPECT_EQ(EnglishText(cases[0].error), missing + ": cannot open: No such file or directory");
    EXPECT_EQ(EnglishText(cases[1].error), folder + ": is a directory");
}

// Runs a save that must fail for the reason `expected` (whose path is the target) and checks that
// it touched neither the record nor the folder.
void ExpectCleanFailure(const TempDir& dir, const fs::path& target, MessageId expected)
{
    RadioConfig cfg = PatternConfig();
    // The listing taken before the save. Equality afterwards shows that no temporary or partial
    // file stayed behind.
    const auto before = dir.entries();
    const FileResult r = SaveDataFile(target, cfg, BandWindow{136'000'000, 174'000'000});
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error.id, expected) << EnglishText(r.error);
    // Asserted first so that front() below is never called on an empty list.
    ASSERT_FALSE(r.error.args.empty());
    EXPECT_EQ(r.error.args.front(), target.string());
    EXPECT_EQ(Snapshot(cfg), Snapshot(PatternConfig()));
    EXPECT_EQ(dir.entries(), before);
}

TEST(DataFile, FailedSaveLeavesRecordAndExistingFileIntact)
{
    const std::vector<std::uint8_t> old = {'o', 'l', 'd'};
    {
        SCOPED_TRACE("the path is a directory");
        TempDir dir;
        fs::create_directory(dir / "folder.Tvd");
        ExpectCleanFailure(dir, dir / "folder.Tvd", MessageId::FileIsDirectory);
        EXPECT_TRUE(fs::is_directory(dir / "folder.Tvd"));
        EXPECT_TRUE(fs::is_empty(dir / "folder.Tvd"));
    }
    {
        SCOPED_TRACE("the folder does not exist");
        TempDir dir;
        // With no folder to hold the temporary file, the save reports FileCannotCreateTemporary,
        // naming the target path.
        ExpectCleanFailure(dir, dir / "no-such-folder" / "radio.Tvd", MessageId::FileCannotCreateTemporary);
    }
    {
        SCOPED_TRACE("the existing file is read-only");
        TempDir dir;
        WriteAll(dir / "locked.Tvd", old);
        // Read permission only, for everyone. The save must report FileReadOnly and leave the
        // three old bytes in place.
        fs::permissions(dir / "locked.Tvd", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        ExpectCleanFailure(dir, dir / "locked.Tvd", MessageId::FileReadOnly);
        EXPECT_EQ(ReadAll(dir / "locked.Tvd"), old);
    }
}

TEST(DataFile, FailedSaveInReadOnlyFolderLeavesExistingFileIntact)
{
    if (::geteuid() == 0) GTEST_SKIP() << "permission bits do not stop root from writing";
    TempDir dir;
    const fs::path folder = dir / "locked";
    fs::create_directory(folder);
    WriteAll(folder / "radio.Tvd", {'o', 'l', 'd'});
    // Read and search only. The old file can still be read, but nothing can be created, renamed or
    // removed in the folder.
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);

    RadioConfig cfg = PatternConfig();
    const FileResult r = SaveDataFile(folder / "radio.Tvd", cfg, BandWindow{});
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(ReadAll(folder / "radio.Tvd"), (std::vector<std::uint8_t>{'o', 'l', 'd'}));
    EXPECT_EQ(Snapshot(cfg), Snapshot(PatternConfig()));
    // Gives write permission back so the folder's file can be removed again. A count of 1 means no
    // temporary file stayed next to radio.Tvd.
    fs::permissions(folder, fs::perms::owner_all);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

TEST(DataFile, SaveReplacesAnExistingFileWholeAndKeepsItsPermissions)
{
    TempDir dir;
    const fs::path target = dir / "radio.Tvd";
    // The old file is 500 bytes longer than a record. Matching contents afterwards show it was
    // replaced whole, not overwritten in place.
    WriteAll(target, std::vector<std::uint8_t>(kRadioConfigSize + 500, 0xEE));
    const auto ownerOnly = fs::perms::owner_read | fs::perms::owner_write;
    // Owner read and write only, a mode unlike the usual default, so that keeping it is visible.
    fs::permissions(target, ownerOnly);

    RadioConfig cfg = PatternConfig();
    ASSERT_TRUE(SaveDataFile(target, cfg, BandWindow{}).ok);
    EXPECT_EQ(ReadAll(target), Snapshot(cfg));
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all, ownerOnly);
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"radio.Tvd"});

    // A new file gets the usual permissions, as any program's new file would.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    // umask can only be read by setting it, so it was set to 0 and put straight back. A new file
    // then gets 0666 less the mask, for example 0644 under a mask of 022.
    ASSERT_TRUE(SaveDataFile(dir / "fresh.Tvd", cfg, BandWindow{}).ok);
    EXPECT_EQ(static_cast<unsigned>(fs::status(dir / "fresh.Tvd").permissions() & fs::perms::all),
              0666U & ~static_cast<unsigned>(mask));
}

TEST(DataFile, SaveThroughASymbolicLinkReplacesTheFileItNames)
{
    TempDir dir;
    WriteAll(dir / "real.Tvd", {'o', 'l', 'd'});
    // link.Tvd names real.Tvd. The save must write through to real.Tvd and leave the link itself
    // in place.
    fs::create_symlink(dir / "real.Tvd", dir / "link.Tvd");

    RadioConfig cfg = PatternConfig();
    ASSERT_TRUE(SaveDataFile(dir / "link.Tvd", cfg, BandWindow{}).ok);
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dir / "link.Tvd")));
    EXPECT_EQ(ReadAll(dir / "real.Tvd"), Snapshot(cfg));
}

// The check made before work that a failed save would waste: it finds the same faults as the save
// itself, leaves nothing behind, and lets a stream such as /dev/null through only when asked to.
TEST(DataFile, SaveTargetIsCheckedBeforeTheWorkThatWouldBeLost)
{
    TempDir dir;
    WriteAll(dir / "existing.Tvd", {1, 2, 3});
    WriteAll(dir / "locked.Tvd", {1, 2, 3});
    fs::permissions(dir / "locked.Tvd", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const std::string missingFolder = (dir / "missing").string();
    // Each case gives a path, whether streams are accepted, and the reason expected, if any.
    const struct {
        const char* name;
        std::filesystem::path path;
        bool acceptStreams;
        std::optional<Message> reason;  // none: a save can be tried
    } cases[] = {
        {"new file", dir / "new.Tvd", false, std::nullopt},
        {"existing file", dir / "existing.Tvd", false, std::nullopt},
        {"a folder", dir.path(), false, Message{MessageId::SaveTargetIsFolder, {}}},
        {"read-only file", dir / "locked.Tvd", false, Message{MessageId::SaveTargetReadOnly, {}}},
        {"missing folder", dir / "missing" / "x.Tvd", false, Message{MessageId::SaveTargetNoFolder, {missingFolder}}},
        {"folder that takes no file", "/proc/rvnp4.Tvd", false,
         Message{MessageId::SaveTargetCannotCreate, {"/proc", "No such file or directory"}}},
        {"a device", "/dev/null", false, Message{MessageId::SaveTargetNotRegular, {}}},
        {"a device as a stream", "/dev/null", true, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // CheckSaveTarget returns no Message when a save can be tried. Otherwise it returns the
        // reason, whose arguments, when present, name the folder and the system's error text.
        const auto reason = CheckSaveTarget(c.path, c.acceptStreams);
        EXPECT_EQ(reason, c.reason) << (reason ? EnglishText(*reason) : std::string("none"));
    }
    // As the command line words them after "Cannot write PATH: ".
    EXPECT_EQ(EnglishText(*cases[4].reason), "the folder " + missingFolder + " does not exist");
    EXPECT_EQ(EnglishText(*cases[5].reason), "no file can be created in the folder /proc (No such file or directory)");
    // Sorted so the listing order does not matter. Only the two files written above may remain, so
    // neither new.Tvd nor a probe file was left behind.
    auto entries = dir.entries();
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(entries, (std::vector<std::string>{"existing.Tvd", "locked.Tvd"})) << "the probe file must not stay";
}

}  // namespace
}  // namespace rvnp4
