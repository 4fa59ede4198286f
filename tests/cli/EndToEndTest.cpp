// End-to-end tests of the radio commands: the built rvnp4-sim plays a radio on a real
// pseudo-terminal and the built rvnp4-cli talks to it through the real serial-port code. Every
// child process is bounded in time and killed by its guard on every path, so a failing test
// leaves nothing running.

#include "factory/AdjustmentBlock.h"
#include "factory/AdjustmentFile.h"
#include "model/DataFile.h"
#include "model/RadioConfig.h"

#include "support/ProgramRun.h"
#include "support/PseudoTerminal.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>


namespace rvnp4::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Bounds on waiting for the simulator; generous, since a loaded machine may be slow.
constexpr auto kStartBound = 20s;
constexpr auto kStopBound = 20s;

// The simulator as a child: started with --fast and --link into the test's folder, stopped with
// SIGTERM (so that it saves its memory), killed by the guard on any other path.
class SimRadio {
public:
    // `fast`: answer at once; otherwise at the pace of the serial line, so that a transfer lasts
    // long enough to be interrupted halfway.
    SimRadio(const TempDir& dir, const std::vector<std::string>& options, bool fast = true)
        : m_link(dir / "radio"), m_errPath(dir / "sim-stderr.txt")
    {
        int pipeFds[2] = {-1, -1};
        if (::pipe2(pipeFds, O_CLOEXEC) != 0) return;
        const int err = ::open(m_errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        std::vector<std::string> args{Program("rvnp4-sim"), "--link", m_link};
        if (fast) args.push_back("--fast");
        args.insert(args.end(), options.begin(), options.end());
        const bool started = err >= 0 && m_child.spawn(args, pipeFds[1], err);
        ::close(pipeFds[1]);
        if (err >= 0) ::close(err);
        if (started) m_device = readLine(pipeFds[0]);
        ::close(pipeFds[0]);
    }

    // The device the simulator printed, empty when it did not start.
    const std::string& device() const { return m_device; }
    const std::string& link() const { return m_link; }
    std::string errors() const { return ReadText(m_errPath); }

    // SIGTERM and a bounded wait; the exit status.
    std::optional<int> stop()
    {
        m_child.signal(SIGTERM);
        return m_child.wait(kStopBound);
    }

private:
    static std::string readLine(int fd)
    {
        std::string line;
        const auto deadline = std::chrono::steady_clock::now() + kStartBound;
        while (std::chrono::steady_clock::now() < deadline) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 100) <= 0) continue;
            char c = 0;
            if (::read(fd, &c, 1) != 1) break;
            if (c == '\n') return line;
            line += c;
        }
        return {};
    }

    std::string m_link;
    std::string m_errPath;
    std::string m_device;
    Child m_child;
};

#define ASSERT_SIM_STARTED(sim) ASSERT_FALSE((sim).device().empty()) << "rvnp4-sim did not start: " << (sim).errors()

void ExpectEnd(const ProgramRun& run, int status, const std::string& message)
{
    EXPECT_EQ(run.status, status) << run.err;
    EXPECT_EQ(run.lastErrLine(), message) << run.err;
}

// rvnp4-cli installed in a folder of its own with a _config.ini beside it, as on a dealer's
// machine: the program reads the port map from the folder it runs from.
class InstalledCli {
public:
    InstalledCli(const TempDir& dir, const std::string& ini) : m_dir(dir), m_exe(dir / "installed" / "rvnp4-cli")
    {
        fs::create_directories(m_exe.parent_path());
        fs::copy_file(Program("rvnp4-cli"), m_exe);
        WriteText(m_exe.parent_path() / "_config.ini", ini);
        // An unprivileged user must reach the program and its configuration, whatever the umask.
        for (const fs::path& p : {dir.path(), m_exe.parent_path()}) {
            fs::permissions(p, fs::perms::others_read | fs::perms::others_exec, fs::perm_options::add);
        }
        fs::permissions(m_exe.parent_path() / "_config.ini", fs::perms::others_read, fs::perm_options::add);
    }

    ProgramRun run(std::vector<std::string> args) const
    {
        args.insert(args.begin(), m_exe.string());
        return RunCollected(m_dir, "installed", args, kRunBound);
    }

    // Runs the program as the user nobody when the tests run as root (root is never refused a
    // device). Nothing when the switch is not possible here.
    std::optional<ProgramRun> runUnprivileged(std::vector<std::string> args) const
    {
        constexpr int kCannotSwitch = 125;
        args.insert(args.begin(), m_exe.string());
        const auto errPath = m_dir / "unprivileged-stderr.txt";
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (err < 0) return std::nullopt;
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::dup2(err, STDERR_FILENO);
            if (::geteuid() == 0) {
                constexpr uid_t kNobody = 65534;
                if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) {
                    ::_exit(kCannotSwitch);
                }
            }
            ::execv(argv[0], argv.data());
            ::_exit(kCannotSwitch);
        }
        ::close(err);
        if (pid < 0) return std::nullopt;
        int status = 0;
        const auto deadline = std::chrono::steady_clock::now() + kRunBound;
        while (::waitpid(pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() >= deadline) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, &status, 0);
                break;
            }
            std::this_thread::sleep_for(5ms);
        }
        if (WIFEXITED(status) && WEXITSTATUS(status) == kCannotSwitch) return std::nullopt;
        ProgramRun result;
        if (WIFEXITED(status)) result.status = WEXITSTATUS(status);
        result.err = ReadText(errPath);
        return result;
    }

private:
    static constexpr std::chrono::seconds kRunBound{120};

    const TempDir& m_dir;
    fs::path m_exe;
};

// A _config.ini that maps every port number to a device, so that no test ever reaches a real
// serial port of the machine: `devices` for the numbers given, a missing path for the others.
std::string PortMap(const TempDir& dir, const std::map<unsigned, std::string>& devices)
{
    std::string ini = "[ports]\n";
    for (unsigned n = 1; n <= 9; ++n) {
        const auto it = devices.find(n);
        ini += "COM" + std::to_string(n) + "=" +
               (it != devices.end() ? it->second : (dir / ("no-device-" + std::to_string(n))).string()) + "\n";
    }
    return ini;
}

// A data file with a few channels of the default band.
RadioConfig ConfigWithChannels()
{
    RadioConfig cfg{};
    ProgrammingTime time;
    ResetConfigToDefaults(cfg, time);
    const struct {
        int channel;
        std::uint32_t rxHz;
        std::uint32_t txHz;
        std::uint8_t rxToneType;
        std::uint16_t rxToneCode;
    } channels[] = {
        {1, 446'006'250, 446'006'250, kToneOff, 0},
        {2, 433'500'000, 438'500'000, kToneCtcss, 885},
        {17, 462'562'500, 467'562'500, kToneDcsNormal, 0x2800 + 023},
    };
    for (const auto& c : channels) {
        ChannelRecord& ch = cfg.channels[static_cast<std::size_t>(c.channel)];
        InitNewChannel(ch, c.rxHz);
        ch.txFreq.set(c.txHz);
        ch.rxToneType = c.rxToneType;
        ch.rxToneCode.set(c.rxToneCode);
        SetChannelUsed(cfg, c.channel, true);
    }
    return cfg;
}

void ExpectSameChannels(const RadioConfig& want, const RadioConfig& got)
{
    for (int n = 1; n <= kChannelCount; ++n) {
        SCOPED_TRACE("channel " + std::to_string(n));
        ASSERT_EQ(IsChannelUsed(got, n), IsChannelUsed(want, n));
        if (!IsChannelUsed(want, n)) continue;
        const ChannelRecord& a = want.channels[static_cast<std::size_t>(n)];
        const ChannelRecord& b = got.channels[static_cast<std::size_t>(n)];
        EXPECT_EQ(b.rxFreq.get(), a.rxFreq.get());
        EXPECT_EQ(b.txFreq.get(), a.txFreq.get());
        EXPECT_EQ(b.rxToneType, a.rxToneType);
        EXPECT_EQ(b.rxToneCode.get(), a.rxToneCode.get());
        EXPECT_EQ(b.txToneType, a.txToneType);
        EXPECT_EQ(b.optionB, a.optionB);
    }
}

// The 144 bytes an adjustment record becomes in the radio: exactly the fields the radio carries.
std::array<std::uint8_t, kAdjBlockSize> CarriedBytes(AdjustmentData adj)
{
    std::array<std::uint8_t, kAdjBlockSize> block{};
    CalibrationLookup lookup;
    GetAdjustmentData(adj, false, block, lookup);
    return block;
}

TEST(EndToEnd, ReadSavesADataFileWithTheRadiosBand)
{
    TempDir dir;
    SimRadio sim(dir, {"--band", "136-174"});
    ASSERT_SIM_STARTED(sim);

    // By the device the simulator printed and by its link: both reach the radio.
    for (const std::string& port : {sim.device(), sim.link()}) {
        SCOPED_TRACE(port);
        const std::string out = dir / "radio.Tvd";
        fs::remove(out);
        const ProgramRun run = RunCli(dir, {"read", "--port", port, "--out", out});
        ExpectEnd(run, 0, "SUCCESS");

        RadioConfig cfg{};
        BandWindow band{};
        ASSERT_TRUE(LoadDataFile(out, cfg, band).ok);
        EXPECT_EQ(fs::file_size(out), kRadioConfigSize);
        EXPECT_EQ(band, (BandWindow{136'000'000, 174'000'000}));
    }
    EXPECT_EQ(sim.stop(), 0);
}

TEST(EndToEnd, WrittenChannelsReadBackTheSameAfterTheRadioRestarts)
{
    TempDir dir;
    const std::string memory = dir / "memory.bin";
    RadioConfig written = ConfigWithChannels();
    ASSERT_TRUE(SaveDataFile(dir / "in.Tvd", written, kDefaultBand).ok);

    {
        SimRadio sim(dir, {"--memory", memory});
        ASSERT_SIM_STARTED(sim);
        const ProgramRun write = RunCli(dir, {"write", "--port", sim.link(), "--in", dir / "in.Tvd"});
        ExpectEnd(write, 0, "SUCCESS");
        EXPECT_NE(write.err.find("Wrote 3 channels to the radio (current layout, 62.5 Hz unit) on " + sim.link() +
                                 "; its band is now 400.00000-480.00000 MHz, the band of the data file.\n"),
                  std::string::npos)
            << write.err;
        ASSERT_EQ(sim.stop(), 0) << sim.errors();
    }
    ASSERT_EQ(fs::file_size(memory), 0x10000U);

    // A new simulator from the saved memory holds what was written.
    SimRadio sim(dir, {"--memory", memory});
    ASSERT_SIM_STARTED(sim);
    ExpectEnd(RunCli(dir, {"read", "--port", sim.link(), "--out", dir / "back.Tvd"}), 0, "SUCCESS");
    RadioConfig back{};
    BandWindow band{};
    ASSERT_TRUE(LoadDataFile(dir / "back.Tvd", back, band).ok);
    ExpectSameChannels(written, back);
    EXPECT_EQ(sim.stop(), 0);
}

TEST(EndToEnd, AWrongPasswordEndsWithPasswordErrorAndCreatesNoFile)
{
    TempDir dir;
    SimRadio sim(dir, {"--password", "密码12"});
    ASSERT_SIM_STARTED(sim);

    const std::string out = dir / "radio.Tvd";
    const ProgramRun wrong = RunCli(dir, {"read", "--port", sim.link(), "--password", "wrong", "--out", out});
    ExpectEnd(wrong, 2, "Password Error");
    EXPECT_NE(wrong.err.find("the password given with --password does not match"), std::string::npos) << wrong.err;
    EXPECT_FALSE(fs::exists(out));
    // Without --password the message says what to do.
    const ProgramRun none = RunCli(dir, {"read", "--port", sim.link(), "--out", out});
    ExpectEnd(none, 2, "Password Error");
    EXPECT_NE(none.err.find("Give it with --password"), std::string::npos) << none.err;
    EXPECT_FALSE(fs::exists(out));

    ExpectEnd(RunCli(dir, {"read", "--port", sim.link(), "--password", "密码12", "--out", out}), 0, "SUCCESS");
    EXPECT_TRUE(fs::exists(out));
    EXPECT_EQ(sim.stop(), 0);
}

TEST(EndToEnd, ACustomerTextWithChineseCharactersComesBackAsWritten)
{
    TempDir dir;
    SimRadio sim(dir, {"--password", "secret"});  // the customer text needs no password
    ASSERT_SIM_STARTED(sim);

    ExpectEnd(RunCli(dir, {"customer-write", "--port", sim.link(), "--text", "中文ab"}), 0, "SUCCESS");
    const ProgramRun read = RunCli(dir, {"customer-read", "--port", sim.link()});
    ExpectEnd(read, 0, "SUCCESS");
    EXPECT_EQ(read.out, "中文ab\n");
    EXPECT_EQ(sim.stop(), 0);
}

TEST(EndToEnd, AdjustmentDataWrittenReadsBackWithTheSameCarriedFields)
{
    TempDir dir;
    SimRadio sim(dir, {});
    ASSERT_SIM_STARTED(sim);

    ExpectEnd(RunCli(dir, {"adjust-read", "--port", sim.link(), "--out", dir / "factory.tvda"}), 0, "SUCCESS");
    AdjustmentData adj{};
    ASSERT_TRUE(LoadAdjustmentFile(dir / "factory.tvda", adj).ok);
    adj.points[2].tune = 77;
    adj.sqOffsetWide[3] = -5;
    adj.squelchLevel5 = 110;
    adj.voxLevel9 = 50;
    adj.lcdContrast = 3;
    ASSERT_TRUE(SaveAdjustmentFile(dir / "new.tvda", adj).ok);

    ExpectEnd(RunCli(dir, {"adjust-write", "--port", sim.link(), "--in", dir / "new.tvda"}), 0, "SUCCESS");
    ExpectEnd(RunCli(dir, {"adjust-read", "--port", sim.link(), "--out", dir / "back.tvda"}), 0, "SUCCESS");
    AdjustmentData back{};
    ASSERT_TRUE(LoadAdjustmentFile(dir / "back.tvda", back).ok);
    EXPECT_EQ(back.points[2].tune, 77);
    EXPECT_EQ(back.sqOffsetWide[3], -5);
    EXPECT_EQ(back.squelchLevel5, 110);
    EXPECT_EQ(CarriedBytes(back), CarriedBytes(adj));
    EXPECT_EQ(sim.stop(), 0);
}

TEST(EndToEnd, AnOldLayoutRadioRefusesTheAdjustmentReadAndTakesChannels1To16Only)
{
    TempDir dir;
    SimRadio sim(dir, {"--variant", "old"});
    ASSERT_SIM_STARTED(sim);

    const std::string out = dir / "adj.tvda";
    ExpectEnd(RunCli(dir, {"adjust-read", "--port", sim.link(), "--out", out}), 3, "Device is old version");
    EXPECT_FALSE(fs::exists(out));

    RadioConfig cfg = ConfigWithChannels();  // channels 1, 2 and 17
    ASSERT_TRUE(SaveDataFile(dir / "in.Tvd", cfg, kDefaultBand).ok);
    const ProgramRun write = RunCli(dir, {"write", "--port", sim.link(), "--in", dir / "in.Tvd"});
    ExpectEnd(write, 0, "SUCCESS");
    EXPECT_NE(write.err.find("1 channel above 16 was not written"), std::string::npos) << write.err;
    EXPECT_EQ(sim.stop(), 0);
}

TEST(EndToEnd, AMissingDeviceSaysSoAndEndsWithCommunicationFalse)
{
    TempDir dir;
    const std::string out = dir / "radio.Tvd";
    const ProgramRun run = RunCli(dir, {"read", "--port", dir / "no-such-device", "--out", out});
    ExpectEnd(run, 1, "Communication False");
    EXPECT_NE(run.err.find("does not exist"), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(out));
}

TEST(EndToEnd, TraceRecordsEveryByteInHexWithTimestamps)
{
    TempDir dir;
    SimRadio sim(dir, {});
    ASSERT_SIM_STARTED(sim);

    const std::string trace = dir / "trace.txt";
    ExpectEnd(RunCli(dir, {"serial-read", "--port", sim.link(), "--trace", trace}), 0, "SUCCESS");
    const std::string text = ReadText(trace);
    // The handshake "PROGRAM", its echo with the answer "S", then a link state change.
    EXPECT_TRUE(std::regex_search(text, std::regex(R"(\d+\.\d{3} ms  TX  50 52 4F 47 52 41 4D\n)"))) << text;
    EXPECT_TRUE(std::regex_search(text, std::regex(R"(\d+\.\d{3} ms  RX  50 52 4F 47 52 41 4D 53\n)"))) << text;
    EXPECT_NE(text.find("state handshake -> password area"), std::string::npos) << text;
    EXPECT_TRUE(std::regex_search(text, std::regex(R"(\d+\.\d{3} ms  end: SUCCESS\n)"))) << text;
    std::istringstream lines(text);
    std::string line;
    const std::regex byteLine(R"( *\d+\.\d{3} ms  (TX|RX)  [0-9A-F]{2}( [0-9A-F]{2})*)");
    int byteLines = 0;
    while (std::getline(lines, line)) byteLines += std::regex_match(line, byteLine) ? 1 : 0;
    EXPECT_GE(byteLines, 4);
    EXPECT_EQ(sim.stop(), 0);
}

TEST(EndToEnd, ASilentRadioTimesOutAndTheTraceMarksIt)
{
    TempDir dir;
    // A pseudo-terminal with nobody behind it: the port opens, but no radio answers.
    const PseudoTerminal pty;
    ASSERT_FALSE(pty.device().empty());
    const std::string trace = dir / "trace.txt";
    const ProgramRun run = RunCli(dir, {"customer-read", "--port", pty.device(), "--trace", trace});
    ExpectEnd(run, 1, "Communication False");
    EXPECT_NE(run.err.find("No answer from the radio"), std::string::npos) << run.err;
    EXPECT_NE(ReadText(trace).find("TIME-OUT in state handshake"), std::string::npos);
}

TEST(EndToEnd, UsageErrorsExitWith64BeforeTouchingThePort)
{
    TempDir dir;
    const struct {
        const char* label;
        std::vector<std::string> args;
    } cases[] = {
        {"port 0", {"read", "--port", "0", "--out", dir / "x.Tvd"}},
        {"port name without a path", {"read", "--port", "COM1", "--out", dir / "x.Tvd"}},
        {"no --out", {"read", "--port", "/dev/null"}},
        {"customer text of 13 bytes", {"customer-write", "--port", "/dev/null", "--text", "中文中文中文a"}},
        {"password of 13 bytes", {"read", "--port", "/dev/null", "--password", "1234567890123", "--out", dir / "x.Tvd"}},
        {"serial number with a letter", {"serial-write", "--port", "/dev/null", "--sn", "12a4"}},
        {"serial write without a number", {"serial-write", "--port", "/dev/null"}},
        {"band outside the radio's", {"adjust-read", "--port", "/dev/null", "--out", dir / "x.tvda", "--band", "600-700"}},
        {"empty --out", {"read", "--port", "/dev/null", "--out", ""}},
        {"empty --trace", {"status", "--port", "/dev/null", "--trace", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const ProgramRun run = RunCli(dir, c.args);
        EXPECT_EQ(run.status, 64) << run.err;
        EXPECT_EQ(run.lastErrLine().rfind("Usage error: ", 0), 0U) << run.err;
    }
    EXPECT_FALSE(fs::exists(dir / "x.Tvd"));
}

TEST(EndToEnd, AnOutputThatCannotBeWrittenEndsWith73BeforeThePortIsOpened)
{
    TempDir dir;
    const std::string device = dir / "no-such-device";  // a transfer would end with 1 instead
    const std::string readOnly = dir / "read-only.Tvd";
    WriteText(readOnly, "keep");
    fs::permissions(readOnly, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const struct {
        const char* label;
        std::vector<std::string> args;
    } cases[] = {
        {"folder that takes no file", {"read", "--port", device, "--out", "/proc/rvnp4.Tvd"}},
        {"missing folder", {"read", "--port", device, "--out", dir / "no-folder/x.Tvd"}},
        {"a folder", {"read", "--port", device, "--out", dir.path()}},
        {"read-only file", {"read", "--port", device, "--out", readOnly}},
        {"adjustment file", {"adjust-read", "--port", device, "--out", "/proc/rvnp4.tvda"}},
        {"status file", {"status", "--port", device, "--out", "/proc/rvnp4.tvda"}},
        {"trace", {"serial-read", "--port", device, "--trace", "/proc/rvnp4-trace.txt"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const ProgramRun run = RunCli(dir, c.args);
        EXPECT_EQ(run.status, 73) << run.err;
        EXPECT_EQ(run.lastErrLine().rfind("Cannot write ", 0), 0U) << run.err;
    }
    EXPECT_EQ(ReadText(readOnly), "keep");
    // Why, word for word.
    const struct {
        std::string out;
        std::string lastLine;
    } reasons[] = {
        {"/proc/rvnp4.Tvd",
         "Cannot write /proc/rvnp4.Tvd: no file can be created in the folder /proc (No such file or directory)"},
        {dir / "no-folder/x.Tvd", "Cannot write " + (dir / "no-folder/x.Tvd").string() + ": the folder " +
                                      (dir / "no-folder").string() + " does not exist"},
        {readOnly, "Cannot write " + readOnly + ": the file is read-only"},
    };
    for (const auto& r : reasons) {
        EXPECT_EQ(RunCli(dir, {"read", "--port", device, "--out", r.out}).lastErrLine(), r.lastLine);
    }
}

TEST(EndToEnd, PortNumbersAndTheAutomaticSearchFollowTheConfigurationBesideTheProgram)
{
    TempDir dir;
    SimRadio sim(dir, {});
    ASSERT_SIM_STARTED(sim);
    const InstalledCli cli(dir, PortMap(dir, {{3, sim.link()}}));
    for (const char* port : {"3", "auto"}) {
        SCOPED_TRACE(port);
        ExpectEnd(cli.run({"serial-read", "--port", port}), 0, "SUCCESS");
    }
    // The search names the port it found.
    EXPECT_NE(cli.run({"serial-read", "--port", "auto"}).err.find("Automatic search: the radio answered on port 3 (" +
                                                                   sim.link() + ")."),
              std::string::npos);
    const ProgramRun elsewhere = cli.run({"serial-read", "--port", "2"});
    ExpectEnd(elsewhere, 1, "Communication False");
    EXPECT_NE(elsewhere.err.find("no-device-2): the device does not exist"), std::string::npos) << elsewhere.err;
    EXPECT_EQ(sim.stop(), 0);
}

TEST(EndToEnd, AConfigurationFileThatCannotBeReadIsNamedAndIgnored)
{
    TempDir dir;
    const InstalledCli cli(dir, "");
    const fs::path config = dir / "installed" / "_config.ini";
    fs::remove(config);
    fs::create_directory(config);
    const std::string device = dir / "no-such-device";
    const ProgramRun run = cli.run({"serial-read", "--port", device});
    ExpectEnd(run, 1, "Communication False");
    EXPECT_EQ(run.err.substr(0, run.err.find('\n')),
              "Warning: the configuration file is ignored: " + config.string() + ": not a regular file");
}

TEST(EndToEnd, APortRefusedForLackOfRightsSaysHowToFixIt)
{
    TempDir dir;
    const PseudoTerminal pty;
    ASSERT_FALSE(pty.device().empty());
    const std::string& device = pty.device();
    // Run as root, the program runs as nobody and only root may open the device; run by a user,
    // the device belongs to that user and takes its rights away from everyone.
    ASSERT_EQ(::chmod(device.c_str(), ::geteuid() == 0 ? 0600 : 0), 0);
    const InstalledCli cli(dir, PortMap(dir, {{2, device}}));

    // The automatic search, the port number and the device path all name the cause.
    for (const char* port : {"auto", "2", device.c_str()}) {
        SCOPED_TRACE(port);
        const auto run = cli.runUnprivileged({"serial-read", "--port", port});
        if (!run) GTEST_SKIP() << "cannot switch to an unprivileged user here";
        ExpectEnd(*run, 1, "Communication False");
        EXPECT_NE(run->err.find("permission denied"), std::string::npos) << run->err;
        EXPECT_NE(run->err.find("dialout"), std::string::npos) << run->err;
    }
}

TEST(EndToEnd, TheSimulatorRefusesAMemoryFileItCannotUse)
{
    TempDir dir;
    const std::string wrongSize = dir / "memory.bin";
    std::ofstream(wrongSize, std::ios::binary) << std::string(100, '\0');
    const std::string readOnly = dir / "read-only.bin";
    std::ofstream(readOnly, std::ios::binary) << std::string(0x10000, '\0');
    fs::permissions(readOnly, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // The memory is saved when the simulator stops: one it cannot save is refused at the start,
    // before a session whose writes would be lost.
    const struct {
        const char* label;
        std::string memory;
        int status;
        const char* messageHas;
    } cases[] = {
        {"wrong size", wrongSize, 65, "65536"},
        {"read-only", readOnly, 73, "read-only"},
        {"folder that takes no file", "/proc/rvnp4-memory.bin", 73, "could not be saved"},
        {"missing folder", dir / "no-folder/memory.bin", 73, "could not be saved"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        SimRadio sim(dir, {"--memory", c.memory});
        EXPECT_TRUE(sim.device().empty());
        EXPECT_EQ(sim.stop(), c.status);
        EXPECT_NE(sim.errors().find(c.messageHas), std::string::npos) << sim.errors();
    }
    EXPECT_EQ(fs::file_size(wrongSize), 100U);  // left as they were
    EXPECT_EQ(fs::file_size(readOnly), 0x10000U);
}

// Runs rvnp4-cli in the background with its output in files of `dir`, for a test that signals it.
struct BackgroundCli {
    BackgroundCli(const TempDir& dir, std::vector<std::string> args)
        : outPath(dir / "bg-stdout.txt"), errPath(dir / "bg-stderr.txt")
    {
        args.insert(args.begin(), Program("rvnp4-cli"));
        const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        started = out >= 0 && err >= 0 && child.spawn(args, out, err);
        if (out >= 0) ::close(out);
        if (err >= 0) ::close(err);
    }

    ProgramRun end(std::chrono::milliseconds bound)
    {
        ProgramRun run;
        run.status = child.wait(bound);
        run.out = ReadText(outPath);
        run.err = ReadText(errPath);
        return run;
    }

    std::string outPath;
    std::string errPath;
    Child child;
    bool started = false;
};

// Waits until the file holds `text`; false when it does not within the bound.
bool WaitForText(const std::string& path, const std::string& text, std::chrono::milliseconds bound)
{
    const auto deadline = std::chrono::steady_clock::now() + bound;
    while (std::chrono::steady_clock::now() < deadline) {
        if (ReadText(path).find(text) != std::string::npos) return true;
        std::this_thread::sleep_for(5ms);
    }
    return false;
}

TEST(EndToEnd, AWriteStoppedHalfwaySaysTheRadioMayHoldPartOfItAndExits143)
{
    TempDir dir;
    SimRadio sim(dir, {}, false);  // at the line's pace: the write lasts seconds
    ASSERT_SIM_STARTED(sim);
    RadioConfig cfg = ConfigWithChannels();
    ASSERT_TRUE(SaveDataFile(dir / "in.Tvd", cfg, kDefaultBand).ok);
    const std::string trace = dir / "trace.txt";

    BackgroundCli cli(dir, {"write", "--port", sim.link(), "--in", dir / "in.Tvd", "--trace", trace});
    ASSERT_TRUE(cli.started);
    ASSERT_TRUE(WaitForText(trace, "-> data", 60s)) << ReadText(trace);
    cli.child.signal(SIGTERM);
    const ProgramRun run = cli.end(60s);
    ExpectEnd(run, 143,
              "Terminated: the write failed halfway, the radio may now hold part of the new configuration; writing "
              "again completes it");
    // The trace names the device as it was given.
    EXPECT_NE(ReadText(trace).find("opened " + sim.link() + "\n"), std::string::npos);
    EXPECT_EQ(sim.stop(), 0);
}

TEST(EndToEnd, ReadsThatFailSaySoAndCtrlCExits130)
{
    TempDir dir;
    const PseudoTerminal pty;  // nobody behind it: the radio never answers
    ASSERT_FALSE(pty.device().empty());
    const std::string trace = dir / "trace.txt";
    BackgroundCli cli(dir, {"read", "--port", pty.device(), "--out", dir / "r.Tvd", "--trace", trace});
    ASSERT_TRUE(cli.started);
    ASSERT_TRUE(WaitForText(trace, "TX  50 52 4F", 60s));
    cli.child.signal(SIGINT);
    const ProgramRun interrupted = cli.end(60s);
    ExpectEnd(interrupted, 130, "Interrupted");
    EXPECT_NE(interrupted.err.find("The read was interrupted (Ctrl-C)."), std::string::npos) << interrupted.err;

    const ProgramRun silent = RunCli(dir, {"read", "--port", pty.device(), "--out", dir / "r.Tvd"});
    ExpectEnd(silent, 1, "Communication False");
    EXPECT_NE(silent.err.find("Read failed: No answer from the radio"), std::string::npos) << silent.err;
    EXPECT_EQ(silent.err.find("rite"), std::string::npos) << silent.err;
    EXPECT_FALSE(fs::exists(dir / "r.Tvd"));

    // A write that fails before any data moved leaves the radio as it was, and says so.
    RadioConfig cfg = ConfigWithChannels();
    ASSERT_TRUE(SaveDataFile(dir / "in.Tvd", cfg, kDefaultBand).ok);
    ExpectEnd(RunCli(dir, {"write", "--port", pty.device(), "--in", dir / "in.Tvd"}), 1,
              "Communication False: the write failed before any data was sent, the radio is unchanged");
}

TEST(EndToEnd, HelpOfACommandEndsWithoutAnEndMessage)
{
    TempDir dir;
    for (const char* command : {"read", "write"}) {
        SCOPED_TRACE(command);
        const ProgramRun help = RunCli(dir, {command, "--help"});
        EXPECT_EQ(help.status, 0);
        EXPECT_EQ(help.err, "");
        EXPECT_NE(help.out.find("live only in the data file"), std::string::npos) << help.out;
    }
    EXPECT_NE(RunCli(dir, {"write", "--help"}).out.find("The data file's band replaces the radio's."), std::string::npos);
}

}  // namespace
}  // namespace rvnp4::test
