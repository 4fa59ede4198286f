#pragma once
// Shared pieces of the command line: exit codes and end messages, the command table entry,
// option parsing, the --band argument, UTF-8 text arguments stored as GBK, and input/output files.
//
// The program is a table of commands in groups, one source file per group (FileCommands.cpp:
// new, show, export-csv, import-csv). A group exposes a function returning its commands; main.cpp
// lists the groups. Every command returns an Outcome; main prints the outcome's end message as
// the last line of standard error and exits with its code.

#include "factory/AdjustmentData.h"
#include "model/RadioConfig.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rvnp4::cli {

// Exit status of the program. 0-3 are the transfer outcomes; 64 and 65 follow sysexits.h; an
// interrupted transfer ends with 128 + the signal's number.
enum class ExitCode : int {
    Success = 0,
    CommunicationFalse = 1,
    PasswordError = 2,
    DeviceOldVersion = 3,
    RowsSkipped = 4,  // import-csv wrote its output, but some rows of the file were not imported
    Usage = 64,       // the command line is wrong
    DataError = 65,   // an input file cannot be read or is not valid
    CantCreate = 73,  // an output file cannot be written
    Software = 70,    // an internal fault
};

// The end message of the transfer outcomes: "SUCCESS", "Communication False", "Password Error",
// "Device is old version". Other codes carry their own message.
std::string StandardEndMessage(ExitCode code);

struct Outcome {
    ExitCode code = ExitCode::Success;
    std::string message;  // the end message, one line, English
};

Outcome Succeeded();
// A success with no end message: what --help ends with.
Outcome SucceededQuietly();
Outcome UsageError(std::string message);
Outcome DataError(std::string message);
Outcome CantCreate(std::string message);
// One of the transfer outcomes, with its standard end message.
Outcome TransferEnd(ExitCode code);

// Flushes standard output, then writes the end message alone on the last line of standard error
// (nothing for an empty message).
// Returns the exit status; a success whose standard output could not be written ends as CantCreate.
int Finish(const Outcome& outcome);

// One subcommand. `run` gets the arguments after the command's name.
struct Command {
    std::string_view name;
    std::string_view synopsis;  // "new --out FILE.Tvd [--band MIN-MAX]"
    std::string_view summary;   // one line of what it does
    Outcome (*run)(std::span<const std::string> args);
    std::string_view help = {};  // more lines for the command's --help, each ending in a line break
};

// The command groups; each lives in its own source file.
std::span<const Command> FileCommands();

// ---- Options ----------------------------------------------------------------------------------

struct OptionSpec {
    std::string_view name;  // "--out"
    bool takesValue = true;
};

struct ParsedArgs {
    std::vector<std::string> positional;
    std::map<std::string, std::string, std::less<>> options;  // a flag without value maps to ""

    bool has(std::string_view option) const { return options.find(option) != options.end(); }
    std::optional<std::string> value(std::string_view option) const;
};

// Accepts "--name value" and "--name=value" for the given options and positionals anywhere;
// "--" ends the options. Unknown options, missing values, repeated options and a positional
// count other than `positionalCount` are usage errors (nullopt, with `error` set).
std::optional<ParsedArgs> ParseArgs(std::span<const std::string> args, std::span<const OptionSpec> known,
                                    std::size_t positionalCount, std::string& error);

// A path as UTF-8 text, for messages.
std::string PathText(const std::filesystem::path& path);

// Whether two paths lead to one file: the same file now (a hard or symbolic link included), or the
// same place once symbolic links and "." and ".." are resolved, so that writing one would replace
// the other even before either exists.
bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b);

// "MIN-MAX" in MHz, decimals allowed ("400-480", "136.5-174"). Both limits must be band limits
// the band dialog accepts (136-174, 200-260, 320-520 MHz on the 5 kHz / 6.25 kHz raster) and
// MIN below MAX; otherwise nullopt with a message naming the problem.
std::optional<BandWindow> ParseBandArg(std::string_view text, std::string& error);
// The --band option read by ParseBandArg; the default band 400-480 MHz when it is absent.
std::optional<BandWindow> BandOption(const ParsedArgs& parsed, std::string& error);

// A UTF-8 text argument as GBK of at most maxBytes (a Chinese character counts as 2). A text that
// does not fit or holds a character GBK cannot represent is refused, never cut; `what` names the
// argument in the message.
std::optional<std::string> Utf8ArgToGbk(std::string_view utf8, std::size_t maxBytes, std::string_view what,
                                        std::string& error);

// ---- Files ------------------------------------------------------------------------------------

// An output file must be creatable before anything else is done: a transfer of minutes should not
// end in "cannot write", and every command words a missing folder the same way. The file is saved
// through a new file beside it, so the folder must take one. A stream (a trace to /dev/stderr, a
// pipe) is written in place and passes when `streamOk`. On failure the CantCreate outcome.
std::optional<Outcome> CheckOutputPath(const std::filesystem::path& path, bool streamOk = false);

// A data file given as input: it must exist and be exactly one RadioConfig long. On failure the
// DataError outcome to end with.
std::optional<Outcome> LoadInputDataFile(const std::filesystem::path& path, RadioConfig& cfg, BandWindow& band);

// Saves a data file; on failure the CantCreate outcome.
std::optional<Outcome> SaveOutputDataFile(const std::filesystem::path& path, RadioConfig& cfg,
                                          const BandWindow& band);

// An adjustment file given as input: it must exist and be exactly one AdjustmentData long. On
// failure the DataError outcome to end with.
std::optional<Outcome> LoadInputAdjustmentFile(const std::filesystem::path& path, AdjustmentData& adj);

// Saves an adjustment file; on failure the CantCreate outcome.
std::optional<Outcome> SaveOutputAdjustmentFile(const std::filesystem::path& path, const AdjustmentData& adj);

// A text input file, at most maxBytes long; on failure the DataError outcome.
std::optional<Outcome> ReadInputText(const std::filesystem::path& path, std::size_t maxBytes, std::string& text);

// Writes a text output file in one piece (the old file stays intact if writing fails).
std::optional<Outcome> WriteOutputText(const std::filesystem::path& path, std::string_view text);

// Writes a line to standard error (notes and progress; the end message goes through Finish).
void Note(std::string_view line);

// The numbers of the channels in use, in order.
std::vector<int> ChannelsInUse(const RadioConfig& cfg);

// "1 channel", "3 channels": a count with its noun, for notes.
std::string CountText(std::size_t count, std::string_view noun);

}  // namespace rvnp4::cli
