// rvnp4-sim: a virtual RVN-P4 radio on a pseudo-terminal. It prints the device to open, plays the
// radio until SIGINT or SIGTERM, then keeps its memory in the --memory file if one was given.
//
//   rvnp4-sim [--variant S|Y|old] [--memory FILE] [--password TEXT] [--link PATH] [--band MIN-MAX] [--fast]

#include "link/PasswordBlock.h"
#include "model/FreqCodec.h"
#include "model/GbkText.h"
#include "model/Messages.h"
#include "model/RecordFile.h"
#include "sim/PtyRadio.h"
#include "sim/VirtualRadio.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

using namespace rvnp4;
namespace fs = std::filesystem;

// Process exit statuses: success, general failure, bad arguments, an unusable memory file, and a
// memory path that cannot be written.
constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 64;
constexpr int kExitBadMemoryFile = 65;
constexpr int kExitCannotSave = 73;

// Printed to stdout for --help and to stderr after a usage error.
constexpr std::string_view kUsage =
    "Usage: rvnp4-sim [--variant S|Y|old] [--memory FILE] [--password TEXT] [--link PATH]\n"
    "                 [--band MIN-MAX] [--fast]\n"
    "  Plays an RVN-P4 radio on a pseudo-terminal and prints the device to open.\n"
    "  --variant   S (62.5 Hz unit, default), Y (125 Hz unit) or old (old memory layout)\n"
    "  --memory    the radio's 64 KiB memory: loaded at start when the file exists, saved at exit\n"
    "  --password  store this radio password (UTF-8, at most 12 bytes as GBK)\n"
    "  --link      also reach the device through this symbolic link (removed at exit)\n"
    "  --band      the band of a factory-fresh radio in MHz, default 400-480\n"
    "  --fast      answer at once instead of at the pace of a 9,600-baud line\n"
    "  Stop it with Ctrl-C or SIGTERM.\n";

struct Options {
    RadioVariant variant = RadioVariant::S;
    std::optional<fs::path> memory;
    std::optional<std::string> password;
    std::optional<fs::path> link;
    // kDefaultBand applies unless --band parses to a band the radio accepts.
    BandWindow band = kDefaultBand;
    bool fast = false;
};

// Self-pipe: the signal handler writes to [1], and the read end [0] is handed to pty.run so it
// wakes when a stop signal arrives.
int g_signalPipe[2] = {-1, -1};

// The handler only calls write(2), which may be used inside a signal handler, and restores errno
// so the interrupted code sees its own value.
extern "C" void OnStopSignal(int)
{
    const int saved = errno;
    const char byte = 1;
    // The result is ignored: the pipe is non-blocking, so if it is full the byte is dropped
    // instead of blocking the handler, and a byte already pending is enough to stop.
    static_cast<void>(::write(g_signalPipe[1], &byte, 1));
    errno = saved;
}

bool InstallStopSignals(std::string& error)
{
    if (::pipe(g_signalPipe) != 0) {
        error = "cannot create the signal pipe";
        return false;
    }
    // Close-on-exec keeps the pipe out of child processes; non-blocking keeps the handler from
    // ever waiting on a full pipe.
    for (const int fd : g_signalPipe) {
        ::fcntl(fd, F_SETFD, FD_CLOEXEC);
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    }
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    // SIGHUP, as when the controlling terminal goes away, stops the simulator the same way as the
    // two listed in the usage.
    for (const int sig : {SIGINT, SIGTERM, SIGHUP}) {
        if (::sigaction(sig, &action, nullptr) != 0) {
            error = "cannot install the signal handlers";
            return false;
        }
    }
    // With SIGPIPE ignored, writing to a peer that has gone returns an error instead of ending the
    // process.
    std::signal(SIGPIPE, SIG_IGN);
    return true;
}

std::optional<BandWindow> ParseBand(std::string_view text)
{
    // "400-480" splits at the first dash; each half goes through ParseFreqText, and the minimum
    // must be strictly below the maximum.
    const auto dash = text.find('-');
    if (dash == std::string_view::npos) return std::nullopt;
    const auto minHz = ParseFreqText(text.substr(0, dash));
    const auto maxHz = ParseFreqText(text.substr(dash + 1));
    if (!minHz || !maxHz || *minHz >= *maxHz) return std::nullopt;
    const BandWindow band{*minHz, *maxHz};
    // A band the radio would not take comes back as the default one.
    if (ValidateRadioBand(band.BandMin, band.BandMax) != band) return std::nullopt;
    return band;
}

// Parses the arguments; on a usage error prints why and returns nothing.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, bool& help)
{
    Options options;
    auto usage = [](const std::string& why) -> std::optional<Options> {
        std::cerr << "rvnp4-sim: " << why << "\n" << kUsage;
        return std::nullopt;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // --help returns at once, so later arguments are not checked; an error in an earlier
        // argument is still reported first.
        if (arg == "--help" || arg == "-h") {
            help = true;
            return options;
        }
        if (arg == "--fast") {
            options.fast = true;
            continue;
        }
        // Any other word, including a bare positional argument, is a usage error.
        if (arg != "--variant" && arg != "--memory" && arg != "--password" && arg != "--link" && arg != "--band") {
            return usage("unknown argument " + arg);
        }
        if (i + 1 >= args.size()) return usage(arg + " needs a value");
        // The next argument is always taken as the value, even if it starts with dashes; a
        // repeated option keeps its last value.
        const std::string& value = args[++i];
        if (arg == "--variant") {
            if (value == "S" || value == "s") {
                options.variant = RadioVariant::S;
            } else if (value == "Y" || value == "y") {
                options.variant = RadioVariant::Y;
            } else if (value == "old" || value == "OLD" || value == "Old") {
                options.variant = RadioVariant::Old;
            } else {
                return usage("--variant must be S, Y or old, not " + value);
            }
        } else if (arg == "--memory") {
            options.memory = fs::path(value);
        } else if (arg == "--password") {
            options.password = value;
        } else if (arg == "--link") {
            options.link = fs::path(value);
        } else {
            const auto band = ParseBand(value);
            if (!band) return usage("--band must be MIN-MAX in MHz within 136-174, 200-260 or 320-520, not " + value);
            options.band = *band;
        }
    }
    return options;
}

// Loads the memory file when it exists. False (with the message printed) for a file that is not
// a radio memory; a missing file is fine: the radio starts factory-fresh and is saved there.
bool LoadMemory(const fs::path& path, VirtualRadio& radio)
{
    // With an error code, a path whose status cannot be read gets a type of none and is treated
    // below like a missing file.
    std::error_code ec;
    const auto status = fs::status(path, ec);
    // fs::status follows symbolic links, so a link to a regular memory file is accepted.
    if (!fs::exists(status)) return true;
    if (!fs::is_regular_file(status)) {
        std::cerr << "rvnp4-sim: " << path.string() << " is not a regular file\n";
        return false;
    }
    const auto size = fs::file_size(path, ec);
    // The size is checked before reading, so only a file of exactly kRadioMemorySize bytes is
    // loaded.
    if (ec || size != kRadioMemorySize) {
        std::cerr << "rvnp4-sim: " << path.string() << " is not a radio memory file: it is "
                  << (ec ? std::string("unreadable") : std::to_string(size) + " bytes long") << ", a memory file is "
                  << kRadioMemorySize << " bytes\n";
        return false;
    }
    std::vector<std::uint8_t> memory(kRadioMemorySize);
    const FileResult result = LoadRecordFile(path, memory);
    // A read that succeeds but returns fewer bytes is refused too; its message then names the
    // path.
    if (!result.ok || result.bytes != kRadioMemorySize) {
        std::cerr << "rvnp4-sim: cannot read " << (result.ok ? path.string() : EnglishText(result.error)) << "\n";
        return false;
    }
    // The memory is loaded before Run applies --password, so a given password replaces the one in
    // the file.
    radio.loadMemory(memory);
    return true;
}

// The memory is saved only when the simulator stops: a place that cannot take the file is refused
// at the start, not after a session whose writes would then be lost.
bool CanSaveMemory(const fs::path& path)
{
    const auto reason = CheckSaveTarget(path);
    if (!reason) return true;
    std::cerr << "rvnp4-sim: the radio memory could not be saved in " << path.string() << ": " << EnglishText(*reason)
              << "\n";
    return false;
}

// Points the link at the device. An old link (from a simulator that was killed) is replaced;
// anything else at the path is left alone.
bool MakeLink(const fs::path& link, const std::string& device)
{
    std::error_code ec;
    // symlink_status does not follow the link, so a dangling link left by a killed simulator still
    // counts as existing and is replaced.
    const auto status = fs::symlink_status(link, ec);
    if (fs::exists(status)) {
        if (!fs::is_symlink(status)) {
            std::cerr << "rvnp4-sim: " << link.string() << " exists and is not a symbolic link; not replaced\n";
            return false;
        }
        // A failed remove is ignored here; create_symlink then fails and reports the error.
        fs::remove(link, ec);
    }
    fs::create_symlink(device, link, ec);
    if (ec) {
        std::cerr << "rvnp4-sim: cannot create the link " << link.string() << ": " << ec.message() << "\n";
        return false;
    }
    return true;
}

void RemoveLink(const fs::path& link, const std::string& device)
{
    std::error_code ec;
    // Only the simulator's own link: another simulator may have taken the path over meanwhile.
    if (fs::is_symlink(fs::symlink_status(link, ec)) && fs::read_symlink(link, ec) == fs::path(device)) {
        fs::remove(link, ec);
    }
}

int Run(const Options& options)
{
    VirtualRadio radio(options.variant, options.band);
    // Both memory checks run before the pseudo-terminal opens, so a bad --memory path exits before
    // any device appears.
    if (options.memory && !LoadMemory(*options.memory, radio)) return kExitBadMemoryFile;
    if (options.memory && !CanSaveMemory(*options.memory)) return kExitCannotSave;
    if (options.password) {
        const auto gbk = Utf8ToGbk(*options.password);
        // A conversion failure and a password containing a NUL byte, which the stored text could
        // not hold, are refused alike.
        if (!gbk || gbk->find('\0') != std::string::npos) {
            std::cerr << "rvnp4-sim: --password holds a character the radio cannot store (GBK)\n";
            return kExitUsage;
        }
        // The limit counts GBK bytes after conversion, so N Chinese characters take 2N bytes.
        if (gbk->size() > kMaxPasswordBytes) {
            std::cerr << "rvnp4-sim: --password takes " << gbk->size() << " bytes, at most " << kMaxPasswordBytes
                      << " are allowed (a Chinese character takes 2)\n";
            return kExitUsage;
        }
        radio.setPassword(*gbk);
    }

    std::string error;
    // The handlers are in place before the device is printed, so a stop sent at any time after
    // that leaves a byte in the pipe for run().
    if (!InstallStopSignals(error)) {
        std::cerr << "rvnp4-sim: " << error << "\n";
        return kExitFailure;
    }
    // 9,600 baud with 10 bits a byte, paced unless --fast.
    PtyRadio pty(radio, CableLine{9600, 10, !options.fast});
    if (!pty.open(error)) {
        std::cerr << "rvnp4-sim: " << error << "\n";
        return kExitFailure;
    }
    if (options.link && !MakeLink(*options.link, pty.devicePath())) return kExitFailure;

    // endl flushes, so a script reading stdout gets the device path before run() blocks.
    std::cout << pty.devicePath() << std::endl;

    int status = kExitOk;
    // run() returns once the signal pipe becomes readable, or with false on an error.
    if (!pty.run(g_signalPipe[0])) {
        std::cerr << "rvnp4-sim: " << pty.lastError() << "\n";
        status = kExitFailure;
    }

    // Cleanup and saving happen even after run() failed, and a save failure changes the exit
    // status to failure.
    if (options.link) RemoveLink(*options.link, pty.devicePath());
    if (options.memory) {
        const FileResult saved = SaveRecordFile(*options.memory, radio.memory());
        if (!saved.ok) {
            std::cerr << "rvnp4-sim: the radio memory was not saved: " << EnglishText(saved.error) << "\n";
            status = kExitFailure;
        }
    }
    return status;
}

}  // namespace

int main(int argc, char** argv)
{
    // Skips argv[0], the program name.
    const std::vector<std::string> args(argv + 1, argv + argc);
    bool help = false;
    const auto options = ParseOptions(args, help);
    // Help is checked before the options because ParseOptions returns a value whenever it sees
    // --help.
    if (help) {
        std::cout << kUsage;
        return kExitOk;
    }
    if (!options) return kExitUsage;
    return Run(*options);
}
