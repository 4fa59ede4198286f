// rvnp4-cli: the command line of the RVN-P4 programming application. It looks the first argument
// up in the command groups, runs the command and ends with its end message as the last line of
// standard error and its exit status.

#include "cli/CliCommon.h"
#include "cli/RadioCommands.h"

#include <array>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

namespace rvnp4::cli {
namespace {

// The command groups, one source file each: the file commands (FileCommands.cpp) and the radio
// commands, each with --port PORT (RadioCommands.cpp).
using CommandGroup = std::span<const Command> (*)();
// The order of the groups decides both the search order in FindCommand and the order of the usage
// list; a name found in both groups resolves to the file command.
constexpr std::array<CommandGroup, 2> kGroups = {&FileCommands, &RadioCommands};

// Searches group by group, calling each group function again on every lookup, and compares names
// exactly. It returns nullptr when nothing matches, which Dispatch turns into a usage error.
const Command* FindCommand(std::string_view name)
{
    for (const CommandGroup group : kGroups) {
        for (const Command& command : group()) {
            if (command.name == name) return &command;
        }
    }
    return nullptr;
}

void PrintUsage(std::ostream& out)
{
    out << "Usage: rvnp4-cli COMMAND [ARGUMENTS]\n\nCommands:\n";
    for (const CommandGroup group : kGroups) {
        for (const Command& command : group()) {
            out << "  " << command.synopsis << "\n      " << command.summary << "\n";
        }
    }
    out << "\nFrequencies are in MHz. Text arguments are UTF-8 and are stored as GBK.\n"
           "PORT is a number 1..9 (section [ports] of _config.ini beside the program, else /dev/ttyUSB<n-1>),\n"
           "a device path such as /dev/ttyUSB0, or auto (search ports 1..9 for the radio).\n"
           "--trace FILE writes every byte of the serial link with millisecond timestamps.\n"
           "Channel names, the DTMF settings and the address book live only in the data file: the radio stores\n"
           "none of them, so read keeps those of --base.\n"
           "Exit status: 0 SUCCESS, 1 Communication False, 2 Password Error, 3 Device is old version,\n"
           "4 import-csv wrote its output but skipped rows of the file, 64 usage error, 65 an input file that\n"
           "cannot be read or is not valid, 73 an output file that cannot be written, 130 interrupted (Ctrl-C),\n"
           "143 terminated (SIGTERM). The end message is the last line of standard error.\n";
}

// "help" counts only as the first argument; after a command name, Dispatch accepts only --help and
// -h.
bool IsHelp(std::string_view arg) { return arg == "--help" || arg == "-h" || arg == "help"; }

Outcome Dispatch(const std::vector<std::string>& args)
{
    if (args.empty()) {
        PrintUsage(std::cerr);
        return UsageError("Usage error: no command given");
    }
    if (IsHelp(args[0])) {
        PrintUsage(std::cout);
        return SucceededQuietly();
    }
    const Command* command = FindCommand(args[0]);
    if (command == nullptr) {
        PrintUsage(std::cerr);
        return UsageError("Usage error: unknown command " + args[0]);
    }
    // The command sees only the arguments after its own name.
    const std::span<const std::string> rest(args.begin() + 1, args.end());
    // A --help or -h anywhere after the command name prints that command's help instead of running
    // it, even where it follows an option that expects a value.
    for (const auto& arg : rest) {
        if (arg == "--help" || arg == "-h") {
            std::cout << "Usage: rvnp4-cli " << command->synopsis << "\n  " << command->summary << "\n";
            if (!command->help.empty()) std::cout << command->help;
            return SucceededQuietly();
        }
    }
    Outcome outcome = command->run(rest);
    // Only usage errors get the synopsis and the "Usage error: " prefix here, so commands return
    // the bare reason with ExitCode::Usage.
    if (outcome.code == ExitCode::Usage) {
        std::cerr << "Usage: rvnp4-cli " << command->synopsis << "\n";
        outcome.message = "Usage error: " + outcome.message;
    }
    return outcome;
}

}  // namespace
}  // namespace rvnp4::cli

int main(int argc, char** argv)
{
    using namespace rvnp4::cli;
    // Any std::exception escaping a command becomes ExitCode::Software, so Finish still writes an
    // end message. Other thrown types are not caught here.
    try {
        // argv[0], the program's own name, is left out.
        const std::vector<std::string> args(argv + 1, argv + argc);
        return Finish(Dispatch(args));
    } catch (const std::exception& e) {
        return Finish({ExitCode::Software, std::string("Internal error: ") + e.what()});
    }
}
