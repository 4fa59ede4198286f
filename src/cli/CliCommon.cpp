/*
 * Carries out the shared command-line work: options and positionals become a ParsedArgs, the
 * --band argument becomes a BandWindow, UTF-8 arguments become GBK, and commands load and save
 * their record and text files. Every failure becomes an Outcome. Its ExitCode is the exit status,
 * and Finish prints its message as the single last line of standard error. Input files are loaded
 * into copies and moved into the caller's objects only once both the size check and the load
 * succeed, so a failed load leaves the caller's data as it was. Output paths pass CheckOutputPath
 * before anything is saved.
 */
#include "cli/CliCommon.h"

#include "factory/AdjustmentFile.h"
#include "link/TransferKind.h"
#include "model/DataFile.h"
#include "model/FreqCodec.h"
#include "model/GbkText.h"
#include "model/Messages.h"
#include "model/RecordFile.h"

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <system_error>

namespace rvnp4::cli {
namespace {

namespace fs = std::filesystem;

// Parses one side of the --band argument; `which` is used only in the messages. The empty test
// stands beside the parse, so an empty side such as the upper limit of "400-" is refused whatever
// ParseFreqText returns for it. SnapBandLimit gives the nearest allowed limit. Any difference from
// the parsed value means the text was not a limit, and the message offers the snapped value in its
// place.
std::optional<std::uint32_t> ParseBandLimit(std::string_view text, std::string_view which, std::string& error)
{
    const auto hz = ParseFreqText(text);
    if (!hz || text.empty()) {
        error = "--band: the " + std::string(which) + " limit '" + std::string(text) + "' is not a number of MHz";
        return std::nullopt;
    }
    const std::uint32_t allowed = SnapBandLimit(*hz);
    if (allowed != *hz) {
        error = "--band: the " + std::string(which) + " limit " + std::string(text) +
                " MHz is not a band limit of the radio (136-174, 200-260 or 320-520 MHz on a 5 kHz or "
                "6.25 kHz step); the nearest is " + FormatFreqText(allowed);
        return std::nullopt;
    }
    return *hz;
}

// How an input record file is named in messages, and its one valid length.
struct RecordFileKind {
    std::string_view name;     // "data file"
    std::string_view article;  // "a"
    // The exact byte count the file must have. It is compared with both the size on disk and the
    // byte count the loader reports.
    std::size_t size;
};

// Loads an input record file that must be exactly kind.size bytes long. `load` reads it (into the
// caller's copies) and returns the FileResult. On failure the DataError outcome to end with.
template <typename Load>
std::optional<Outcome> LoadExactRecordFile(const fs::path& path, const RecordFileKind& kind, Load load)
{
    // The checks run from cheapest to costliest: existence, regular file, size on disk, and only
    // then the load itself. A folder or a file of the wrong length is therefore refused without
    // being read.
    const std::string name(kind.name);
    const std::string article(kind.article);
    std::error_code ec;
    const auto status = fs::status(path, ec);
    // An error from status is reported as "no such file", the same as a path that does not exist.
    if (ec || !fs::exists(status)) return DataError("Cannot read " + name + " " + PathText(path) + ": no such file");
    if (!fs::is_regular_file(status)) {
        return DataError("Cannot read " + name + " " + PathText(path) + ": not a regular file");
    }
    const auto size = fs::file_size(path, ec);
    if (ec) return DataError("Cannot read " + name + " " + PathText(path) + ": " + ec.message());
    if (size != kind.size) {
        // The article and name fill both halves of the message, e.g. "Not an adjustment file: x is
        // 1 byte long, an adjustment file is " followed by the expected size.
        return DataError("Not " + article + " " + name + ": " + PathText(path) + " is " +
                         CountText(static_cast<std::size_t>(size), "byte") + " long, " + article + " " + name + " is " +
                         std::to_string(kind.size));
    }
    const FileResult result = load();
    if (!result.ok) return DataError("Cannot read " + name + " " + EnglishText(result.error));
    // The size was checked before the load, but the file can change between that check and the
    // read, so a short read is reported apart from a load error.
    if (result.bytes != kind.size) {
        return DataError("Cannot read " + name + " " + PathText(path) + ": it was cut short while reading");
    }
    return std::nullopt;
}

}  // namespace

std::string PathText(const std::filesystem::path& path)
{
    // In C++20 u8string returns a string of char8_t. Its bytes are copied into a plain std::string
    // so they can be joined into messages.
    const auto utf8 = path.u8string();
    return std::string(utf8.begin(), utf8.end());
}

bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b)
{
    std::error_code ec;
    // equivalent reports an error when either path does not exist; that case falls through to
    // comparing the resolved paths.
    if (fs::equivalent(a, b, ec) && !ec) return true;
    // Follows a link at the end of the path even when it leads nowhere yet, then resolves the
    // folders: "out.Tvd", "./out.Tvd" and a dangling link to it all name one place.
    const auto resolved = [](fs::path p) {
        std::error_code error;
        // The 40-hop bound stops a cycle of links from looping forever, and a read error ends the
        // chain where it stands. A relative link target is taken from the link's own folder.
        for (int hops = 0; hops < 40 && fs::is_symlink(fs::symlink_status(p, error)); ++hops) {
            const fs::path target = fs::read_symlink(p, error);
            if (error) break;
            p = target.is_absolute() ? target : p.parent_path() / target;
        }
        const fs::path absolute = fs::absolute(p, error);
        // weakly_canonical resolves the part of the path that exists and keeps the rest as
        // written. If it fails, the absolute path is used instead, and lexically_normal removes
        // "." and ".." in either case.
        const fs::path canonical = fs::weakly_canonical(absolute, error);
        return (error ? absolute : canonical).lexically_normal();
    };
    return resolved(a) == resolved(b);
}

std::optional<Outcome> CheckOutputPath(const std::filesystem::path& path, bool streamOk)
{
    // CheckSaveTarget returns a reason only on failure; that reason is a Message, rendered here in
    // English.
    if (const auto reason = CheckSaveTarget(path, streamOk)) {
        return CantCreate("Cannot write " + PathText(path) + ": " + EnglishText(*reason));
    }
    return std::nullopt;
}

std::string StandardEndMessage(ExitCode code)
{
    std::optional<Message> message;
    // Only the four transfer codes map to a standard message. Any other code, such as Usage or
    // RowsSkipped, yields an empty string.
    switch (code) {
    case ExitCode::Success: message = OutcomeMessage(TransferOutcome::Success); break;
    case ExitCode::CommunicationFalse: message = OutcomeMessage(TransferOutcome::CommunicationFalse); break;
    case ExitCode::PasswordError: message = OutcomeMessage(TransferOutcome::PasswordError); break;
    case ExitCode::DeviceOldVersion: message = OutcomeMessage(TransferOutcome::OldVersion); break;
    default: break;
    }
    return message ? EnglishText(*message) : std::string();
}

Outcome Succeeded() { return {ExitCode::Success, StandardEndMessage(ExitCode::Success)}; }
// The empty message makes Finish print no end line at all.
Outcome SucceededQuietly() { return {ExitCode::Success, {}}; }
Outcome UsageError(std::string message) { return {ExitCode::Usage, std::move(message)}; }
Outcome DataError(std::string message) { return {ExitCode::DataError, std::move(message)}; }
Outcome CantCreate(std::string message) { return {ExitCode::CantCreate, std::move(message)}; }
Outcome TransferEnd(ExitCode code) { return {code, StandardEndMessage(code)}; }

int Finish(const Outcome& outcome)
{
    // Flushing first makes a failed write show in the stream state before it is tested, and puts
    // all regular output ahead of the end message.
    std::cout.flush();
    // What a command printed is its result: output lost (a full disk, a closed pipe) is no success.
    if (outcome.code == ExitCode::Success && std::cout.fail()) {
        // The recursion runs once at most: the CantCreate outcome is no success, so the check
        // cannot fire again.
        return Finish(CantCreate("Cannot write the output: standard output failed (disk full or closed)"));
    }
    std::string line = outcome.message;
    // The end message is one line, whatever a file name or system message brought into it.
    for (char& c : line) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    if (!line.empty()) std::cerr << line << '\n';
    std::cerr.flush();
    // The enum's values are the process exit statuses, e.g. Usage gives 64.
    return static_cast<int>(outcome.code);
}

void Note(std::string_view line) { std::cerr << line << '\n'; }

std::vector<int> ChannelsInUse(const RadioConfig& cfg)
{
    std::vector<int> used;
    // Channels are numbered from 1 to kChannelCount, so the result is in ascending order.
    for (int n = 1; n <= kChannelCount; ++n) {
        if (IsChannelUsed(cfg, n)) used.push_back(n);
    }
    return used;
}

std::string CountText(std::size_t count, std::string_view noun)
{
    // Only a count of exactly one drops the "s": 0 gives "0 bytes", 1 gives "1 byte", 3 gives "3
    // bytes".
    return std::to_string(count) + " " + std::string(noun) + (count == 1 ? "" : "s");
}

std::optional<std::string> ParsedArgs::value(std::string_view option) const
{
    const auto it = options.find(option);
    if (it == options.end()) return std::nullopt;
    return it->second;
}

std::optional<ParsedArgs> ParseArgs(std::span<const std::string> args, std::span<const OptionSpec> known,
                                    std::size_t positionalCount, std::string& error)
{
    ParsedArgs parsed;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A lone "-", any argument not starting with "-", and everything after "--" are
        // positional. Any other argument beginning with "-" is looked up as an option name, so
        // "-5" ends as an unknown option.
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            parsed.positional.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        const std::size_t eq = arg.find('=');
        // With no "=", eq is npos and substr takes the whole argument as the name.
        const std::string name = arg.substr(0, eq);
        const OptionSpec* option = nullptr;
        for (const auto& s : known) {
            if (s.name == name) option = &s;
        }
        if (option == nullptr) {
            error = "unknown option " + name;
            return std::nullopt;
        }
        // A repeat is refused even for a flag, whichever form each use took: "--out=a --out b" is
        // an error.
        if (parsed.has(name)) {
            error = "option " + name + " is given twice";
            return std::nullopt;
        }
        std::string value;
        if (option->takesValue) {
            if (eq != std::string::npos) {
                value = arg.substr(eq + 1);
            } else if (i + 1 < args.size()) {
                // The next argument is taken as the value even when it begins with "-", so "--out
                // --band" sets --out to "--band".
                value = args[++i];
            } else {
                error = "option " + name + " needs a value";
                return std::nullopt;
            }
        } else if (eq != std::string::npos) {
            error = "option " + name + " takes no value";
            return std::nullopt;
        }
        // A flag stores an empty string, which has() still finds.
        parsed.options.emplace(name, std::move(value));
    }
    if (parsed.positional.size() != positionalCount) {
        // With no positionals expected, the first one is named. With too few, a general message is
        // given; with too many, the first surplus one is named, e.g. positionalCount 1 and "a b"
        // names "b".
        error = positionalCount == 0 ? "unexpected argument " + parsed.positional.front()
                : parsed.positional.size() < positionalCount
                    ? std::string("a file argument is missing")
                    : "unexpected argument " + parsed.positional[positionalCount];
        return std::nullopt;
    }
    return parsed;
}

std::optional<BandWindow> ParseBandArg(std::string_view text, std::string& error)
{
    const std::size_t dash = text.find('-');
    // Exactly one dash is required. "400-480" splits at it, while "400" and "400-450-480" are
    // refused before any number is parsed.
    if (dash == std::string_view::npos || text.find('-', dash + 1) != std::string_view::npos) {
        error = "--band: '" + std::string(text) + "' is not MIN-MAX in MHz, for example 400-480";
        return std::nullopt;
    }
    const auto minHz = ParseBandLimit(text.substr(0, dash), "lower", error);
    if (!minHz) return std::nullopt;
    const auto maxHz = ParseBandLimit(text.substr(dash + 1), "upper", error);
    if (!maxHz) return std::nullopt;
    // Equal limits are refused too, so the window always has a width.
    if (*minHz >= *maxHz) {
        error = "--band: the lower limit must be below the upper limit";
        return std::nullopt;
    }
    return BandWindow{*minHz, *maxHz};
}

std::optional<BandWindow> BandOption(const ParsedArgs& parsed, std::string& error)
{
    const auto text = parsed.value("--band");
    // An absent option is no error; only a given one can fail.
    if (!text) return kDefaultBand;
    return ParseBandArg(*text, error);
}

std::optional<std::string> Utf8ArgToGbk(std::string_view utf8, std::size_t maxBytes, std::string_view what,
                                        std::string& error)
{
    // The checks run in this order: conversion, embedded zero byte, length. Length counts GBK
    // bytes, so two Chinese characters take 4 of maxBytes.
    auto gbk = Utf8ToGbk(utf8);
    if (!gbk) {
        error = std::string(what) + ": the text holds a character the radio cannot store (GBK), or is not UTF-8";
        return std::nullopt;
    }
    if (gbk->find('\0') != std::string::npos) {
        error = std::string(what) + ": the text holds a zero character";
        return std::nullopt;
    }
    if (gbk->size() > maxBytes) {
        error = std::string(what) + ": the text takes " + CountText(gbk->size(), "byte") + ", at most " +
                std::to_string(maxBytes) + " are allowed (a Chinese character takes 2)";
        return std::nullopt;
    }
    return gbk;
}

std::optional<Outcome> LoadInputDataFile(const std::filesystem::path& path, RadioConfig& cfg, BandWindow& band)
{
    // Working on copies leaves cfg and band untouched when any check or the load fails; they are
    // replaced only after success.
    RadioConfig loaded = cfg;
    BandWindow loadedBand = band;
    const RecordFileKind kind{"data file", "a", kRadioConfigSize};
    // The lambda runs inside LoadExactRecordFile, and only after the existence, type and size
    // checks have passed.
    if (auto failure = LoadExactRecordFile(path, kind, [&] { return LoadDataFile(path, loaded, loadedBand); })) {
        return failure;
    }
    cfg = loaded;
    band = loadedBand;
    return std::nullopt;
}

std::optional<Outcome> LoadInputAdjustmentFile(const std::filesystem::path& path, AdjustmentData& adj)
{
    AdjustmentData loaded = adj;
    const RecordFileKind kind{"adjustment file", "an", kAdjustmentDataSize};
    if (auto failure = LoadExactRecordFile(path, kind, [&] { return LoadAdjustmentFile(path, loaded); })) {
        return failure;
    }
    adj = loaded;
    return std::nullopt;
}

std::optional<Outcome> SaveOutputDataFile(const std::filesystem::path& path, RadioConfig& cfg, const BandWindow& band)
{
    if (auto failure = CheckOutputPath(path)) return failure;
    const FileResult result = SaveDataFile(path, cfg, band);
    if (!result.ok) return CantCreate("Cannot write data file " + EnglishText(result.error));
    return std::nullopt;
}

std::optional<Outcome> SaveOutputAdjustmentFile(const std::filesystem::path& path, const AdjustmentData& adj)
{
    if (auto failure = CheckOutputPath(path)) return failure;
    const FileResult result = SaveAdjustmentFile(path, adj);
    if (!result.ok) return CantCreate("Cannot write adjustment file " + EnglishText(result.error));
    return std::nullopt;
}

std::optional<Outcome> ReadInputText(const std::filesystem::path& path, std::size_t maxBytes, std::string& text)
{
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::exists(status)) return DataError("Cannot read " + PathText(path) + ": no such file");
    if (std::filesystem::is_directory(status)) return DataError("Cannot read " + PathText(path) + ": it is a folder");
    // errno is cleared so that a value left by an earlier call is not reported as this open's
    // reason.
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        // The system's reason (permission denied, ...), when the library left one.
        const int reason = errno;
        return DataError("Cannot read " + PathText(path) + ": " +
                         (reason != 0 ? std::generic_category().message(reason) : std::string("it cannot be opened")));
    }
    // Read at most one byte beyond the limit, so that an endless device is refused too.
    std::string buffer(maxBytes + 1, '\0');
    in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    if (in.bad()) return DataError("Cannot read " + PathText(path) + ": read error");
    // gcount is the number of bytes actually read, so a short file leaves the buffer at its real
    // length. Reaching the end of the file is no error here; only bad() is.
    buffer.resize(static_cast<std::size_t>(in.gcount()));
    // Only a read that filled all maxBytes + 1 bytes is over the limit: with maxBytes 10, an
    // 11-byte file is refused and a 10-byte one is kept.
    if (buffer.size() > maxBytes) {
        return DataError("Cannot read " + PathText(path) + ": larger than " + std::to_string(maxBytes) +
                         " bytes, too large for a channel list");
    }
    text = std::move(buffer);
    return std::nullopt;
}

std::optional<Outcome> WriteOutputText(const std::filesystem::path& path, std::string_view text)
{
    if (auto failure = CheckOutputPath(path)) return failure;
    // The text's chars are viewed as bytes without copying, so the file holds exactly those bytes,
    // with no newline conversion.
    const FileResult result = SaveRecordFile(
        path, std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    if (!result.ok) return CantCreate("Cannot write " + EnglishText(result.error));
    return std::nullopt;
}

}  // namespace rvnp4::cli
