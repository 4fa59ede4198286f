// A user's slips on the command line: each ends in a clear refusal and leaves every file as it was.
// The radio commands name a device that does not exist, so a refusal that came only from the
// transfer would end with 1 (Communication False) instead.

#include "support/ProgramRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace rvnp4::test {
namespace {

namespace fs = std::filesystem;

// Runs the command-line program in a temporary folder with a table of mistaken calls, and checks
// three things for each one: the exit status, a phrase in the last error line, and that every file
// in the folder is unchanged. Snapshot records the folder once after setup, and every case is
// compared against that record, so a case that touched a file also breaks the comparison for every
// later case. RandomBytes gives an adjustment file with the same contents on every run. The second
// test repeats two of the refused calls with --force and checks that they go through: new replaces
// the file, and adjust-write fails only at the port.
constexpr const char* kHeader =
    "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,"
    "RxDtcsCode,CrossMode,Mode,TStep,Skip,Power,Comment,URCALL,RPT1CALL,RPT2CALL,DVCODE\r\n";

// Every file of the folder with its bytes (the runs' own output files left out).
std::map<std::string, std::string> Snapshot(const TempDir& dir)
{
    // A std::map keeps names sorted, so two snapshots compare equal exactly when they hold the
    // same names with the same contents, whatever order the directory iterator yields.
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(dir.path())) {
        const std::string name = entry.path().filename().string();
        // rfind with start position 0 only matches at the front, so this is a prefix test on the
        // name.
        if (name.rfind("rvnp4-cli-", 0) == 0) continue;
        // A link is recorded by its target text rather than read through, so retargeting link-to-w
        // counts as a change, while w.Tvd's bytes are still covered by its own entry.
        files[name] = entry.is_symlink() ? "-> " + fs::read_symlink(entry.path()).string() : ReadText(entry.path());
    }
    return files;
}

// 159 bytes of a fixed pseudo-random sequence: no adjustment dialog would have stored them.
std::string RandomBytes()
{
    std::string bytes(159, '\0');
    // The unsigned state wraps modulo 2^32, and each byte is the state's top 8 bits. Worked
    // example: 159*1664525 + 1013904223 = 1278563698, and 1278563698 >> 24 = 76, so the first byte
    // is 76.
    unsigned x = 159;
    for (char& b : bytes) {
        x = x * 1664525U + 1013904223U;
        b = static_cast<char>(x >> 24);
    }
    return bytes;
}

TEST(Slips, EachRefusalLeavesEveryFileAsItWas)
{
    TempDir dir;
    // Nothing is ever created at this path, so any command that reaches the port fails there.
    const std::string device = dir / "no-such-device";
    const auto path = [&dir](const char* name) { return (dir / name).string(); };
    ASSERT_EQ(RunCli(dir, {"new", "--out", path("w.Tvd")}).status, 0);
    ASSERT_EQ(RunCli(dir, {"new", "--out", path("keep.Tvd"), "--band", "136-174"}).status, 0);
    WriteText(path("r.Tvd"), "an earlier trace");
    // The link's target is relative, so it resolves against the link's own folder and leads to
    // w.Tvd, the file later given as --base.
    fs::create_symlink("w.Tvd", path("link-to-w"));
    // Two data rows under kHeader, both expected to be refused, so import ends with 65 even though
    // --out names the base file.
    WriteText(path("bad.csv"), std::string(kHeader) + "1,A,440.000000,,,,,,,,,,AM\r\n2,B,90.000000\r\n");
    WriteText(path("header-only.csv"), kHeader);
    WriteText(path("random.tvda"), RandomBytes());

    // Status 64 marks clashing or already-taken file names; 65 marks contents the program refuses.
    const struct {
        const char* label;
        std::vector<std::string> args;
        int status;
        const char* messageHas;
    } cases[] = {
        {"write: trace over the data file", {"write", "--port", device, "--in", path("w.Tvd"), "--trace", path("w.Tvd")},
         64, "is the file of --in"},
        {"read: trace over the output", {"read", "--port", device, "--out", path("r.Tvd"), "--trace", path("r.Tvd")},
         64, "is the file of --out"},
        {"read: trace through a link to the base",
         {"read", "--port", device, "--base", path("w.Tvd"), "--out", path("x.Tvd"), "--trace", path("link-to-w")},
         64, "is the file of --base"},
        {"write: trace named another way", {"write", "--port", device, "--in", path("w.Tvd"), "--trace",
                                            (dir / "." / "w.Tvd").string()},
         64, "is the file of --in"},
        {"all-write: trace over the adjustment file",
         {"all-write", "--port", device, "--in", path("random.tvda"), "--config", path("w.Tvd"), "--trace",
          path("random.tvda")},
         64, "is the file of --in"},
        {"import: every row fails", {"import-csv", path("bad.csv"), "--base", path("w.Tvd"), "--out", path("w.Tvd")},
         65, "every row was skipped"},
        {"import: header only", {"import-csv", path("header-only.csv"), "--base", path("w.Tvd"), "--out", path("w.Tvd")},
         65, "it holds no channel rows"},
        {"new over a data file", {"new", "--out", path("keep.Tvd")}, 64, "give --force"},
        {"new over a link", {"new", "--out", path("link-to-w")}, 64, "give --force"},
        {"adjust-write: random bytes", {"adjust-write", "--port", device, "--in", path("random.tvda")}, 65,
         "values outside the ranges of the adjustment dialog: "},
        {"all-write: random bytes",
         {"all-write", "--port", device, "--in", path("random.tvda"), "--config", path("w.Tvd")}, 65,
         "Nothing was sent to the radio; --force writes the file anyway"},
    };
    // Taken after all setup runs, so the files created above are part of the expected state.
    const auto before = Snapshot(dir);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const ProgramRun run = RunCli(dir, c.args);
        EXPECT_EQ(run.status, c.status) << run.err;
        // Only the last line of stderr is searched; the whole stderr is printed when the check
        // fails.
        EXPECT_NE(run.lastErrLine().find(c.messageHas), std::string::npos) << run.err;
        EXPECT_EQ(Snapshot(dir), before);
    }
}

TEST(Slips, TheForceOptionsGoAhead)
{
    TempDir dir;
    const std::string device = dir / "no-such-device";
    const std::string keep = dir / "keep.Tvd";
    ASSERT_EQ(RunCli(dir, {"new", "--out", keep, "--band", "136-174"}).status, 0);
    const ProgramRun replaced = RunCli(dir, {"new", "--out", keep, "--force"});
    EXPECT_EQ(replaced.status, 0) << replaced.err;
    EXPECT_NE(RunCli(dir, {"show", keep}).out.find("Band: 400.00000-480.00000 MHz"), std::string::npos);

    // Past the check, the write reaches for the port, names the fields it writes anyway and fails
    // only there.
    WriteText(dir / "random.tvda", RandomBytes());
    const ProgramRun forced = RunCli(dir, {"adjust-write", "--port", device, "--in", dir / "random.tvda", "--force"});
    // Status 1 rather than 65 shows the range check was passed and the run stopped at the missing
    // device.
    EXPECT_EQ(forced.status, 1) << forced.err;
    EXPECT_NE(forced.err.find("; written anyway (--force)"), std::string::npos) << forced.err;
}

}  // namespace
}  // namespace rvnp4::test
