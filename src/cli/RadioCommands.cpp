// The radio commands. Each one prepares the records the way the desktop application's menu
// command does, runs one transfer on the chosen port, and only after a success writes its output
// file or prints what it read: a failed transfer creates or changes no file.

#include "cli/RadioCommands.h"

#include "cli/RadioSession.h"

#include "factory/AdjustmentBlock.h"
#include "factory/AdjustmentFields.h"
#include "link/PasswordBlock.h"
#include "model/FreqCodec.h"
#include "model/GbkText.h"
#include "model/Messages.h"
#include "model/RecordFile.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <string>


namespace rvnp4::cli {
namespace {

namespace fs = std::filesystem;

// The most GBK bytes --text may take. A character that GBK codes in two bytes counts two, so six
// such characters fill it.
constexpr std::size_t kCustomerTextBytes = 12;
// The most digits RunSerialWrite accepts for --sn.
constexpr std::size_t kSerialDigits = 8;
// RunCustomerRead decodes the kPasswordBlockSize bytes starting here with DecodePasswordBlock, so
// the customer block is read in the same form as the password block before it.
constexpr std::size_t kCustomerBlockOffset = kPasswordBlockSize;  // in the dealer data: after the password block

// ---- Arguments ---------------------------------------------------------------------------------

constexpr OptionSpec kPort{"--port"};
// Every command accepts --trace; ParseRadioArgs checks its file before any transfer.
constexpr OptionSpec kTrace{"--trace"};
// --password only overrides the password the records already hold; see ApplyPassword.
constexpr OptionSpec kPassword{"--password"};
// --force is only ever tested with has() and never read for a value.
constexpr OptionSpec kForce{"--force", false};

// The options that name a command's data, adjustment or configuration files.
constexpr std::string_view kFileOptions[] = {"--in", "--out", "--base", "--config"};

// One radio command's run: its options, the port and trace file they name, and the report of
// its transfer.
struct RadioRun {
    // The options as ParseArgs returned them. The commands look them up by name and dereference
    // the values of the options they listed as required.
    ParsedArgs parsed;
    PortChoice port;
    // Set only when --trace was given and passed the checks of ParseRadioArgs; nullopt means no
    // trace stream is opened.
    std::optional<fs::path> trace;
    // Filled by RunTransfer; the commands read it only after a success, for their closing notes.
    TransferReport report;

    // Runs the transfer on the port with the records in `state`: nothing after a success,
    // otherwise the outcome to end the command with.
    std::optional<Outcome> transfer(AppState& state, TransferKind kind, bool read,
                                    std::span<const std::uint8_t> customerText = {})
    {
        // passwordGiven lets RunTransfer tell, on a password error, whether the rejected password
        // came from --password or from the records.
        const TransferRequest request{kind, read, customerText, parsed.has("--password")};
        // customerText is only a view, so its bytes must outlive this call, as RunCustomerWrite's
        // local string does.
        return RunTransfer(state, port, trace, request, report);
    }
};

// Parses the command's options (--port and --trace among those the caller lists), checks that
// each of `required` is given and resolves the port. nullopt with the usage error in `failure`.
std::optional<RadioRun> ParseRadioArgs(std::span<const std::string> args, std::span<const OptionSpec> known,
                                        std::initializer_list<std::string_view> required, Outcome& failure)
{
    std::string error;
    // On a parse failure the reason comes back in `error` and becomes the usage error.
    auto parsed = ParseArgs(args, known, 0, error);
    if (!parsed) {
        failure = UsageError(error);
        return std::nullopt;
    }
    // Checked here, before the port is resolved, so that a missing option is reported as missing.
    for (const std::string_view option : required) {
        if (!parsed->has(option)) {
            failure = UsageError("option " + std::string(option) + " is required");
            return std::nullopt;
        }
    }
    // Dereferenced without a check because every command of this file lists --port as required,
    // and the loop above has confirmed it. LoadCliConfig supplies the mapping from port numbers to
    // devices.
    const auto port = ParsePortArg(*parsed->value("--port"), LoadCliConfig(), error);
    if (!port) {
        failure = UsageError(error);
        return std::nullopt;
    }
    // An empty value, as in --out "", is refused here, before any path check would meet an empty
    // path.
    for (const std::string_view option : {"--out", "--trace"}) {
        const auto value = parsed->value(option);
        if (value && value->empty()) {
            failure = UsageError("option " + std::string(option) + " needs a file name");
            return std::nullopt;
        }
    }
    // The trace stays nullopt until it passes the checks below.
    RadioRun out{std::move(*parsed), *port, std::nullopt, {}};
    if (const auto trace = out.parsed.value("--trace")) {
        // The trace is written from the start of the transfer: naming a file of the command would
        // replace that file's data with the trace.
        for (const std::string_view option : kFileOptions) {
            const auto file = out.parsed.value(option);
            // For example, --in data.Tvd --trace data.Tvd is refused, whichever of the command's
            // file options the trace matches.
            if (file && SameFile(*trace, *file)) {
                failure = UsageError("--trace " + *trace + " is the file of " + std::string(option) +
                                     "; the trace would replace it. Give the trace a file of its own");
                return std::nullopt;
            }
        }
        // The trace file must be writable now, so that a bad path ends the command before the
        // radio is touched.
        if (auto bad = CheckOutputPath(*trace, true)) {
            failure = *bad;
            return std::nullopt;
        }
        out.trace = fs::path(*trace);
    }
    return out;
}

// The records a radio command starts from: the File New defaults, with the adjustment defaults
// of `band`.
AppState NewState(const BandWindow& band = kDefaultBand)
{
    AppState state;
    // Set before ResetAllToDefaults, whose adjustment defaults follow this band; a band set after
    // the reset would not be seen by it.
    state.band = band;
    ResetAllToDefaults(state);
    return state;
}

// A text option as GBK of at most maxBytes into `gbk`; nothing when the option is absent. On a
// text that does not fit, the usage error.
std::optional<Outcome> TextOption(const ParsedArgs& parsed, std::string_view option, std::size_t maxBytes,
                                  std::optional<std::string>& gbk)
{
    // For an absent option the result is nullopt with `gbk` untouched, so callers test `gbk` to
    // learn whether the option was given.
    const auto value = parsed.value(option);
    if (!value) return std::nullopt;
    std::string error;
    // An empty value converts to an empty text, which is how --new "" removes a password.
    gbk = Utf8ArgToGbk(*value, maxBytes, option, error);
    if (!gbk) return UsageError(error);
    return std::nullopt;
}

// Writes the text with one byte less than the field's size as its limit, so a field of N bytes
// holds at most N-1 text bytes.
void StoreText(std::span<std::uint8_t> field, const std::string& gbk)
{
    // The length was checked against the field when the argument was converted.
    static_cast<void>(SetFieldText(field, gbk, field.size() - 1));
}

// --password, when given, becomes RadioPassword, the password the engine checks.
std::optional<Outcome> ApplyPassword(const ParsedArgs& parsed, RadioConfig& cfg)
{
    std::optional<std::string> password;
    if (auto bad = TextOption(parsed, "--password", kMaxPasswordBytes, password)) return bad;
    // Without --password the field keeps what the records already hold: the loaded data file's
    // password, or the default. Callers therefore load their files first, so that --password wins
    // over the file.
    if (password) StoreText(cfg.RadioPassword, *password);
    return std::nullopt;
}

// ---- Files -------------------------------------------------------------------------------------

// A data file to be written to a radio: its band window must be one the radio takes, or every
// channel would be fitted into a band that does not exist.
std::optional<Outcome> LoadDataFileForWrite(const fs::path& path, AppState& state)
{
    // Fills config and band from the file; on a failure the command ends with the loader's
    // outcome.
    if (auto failure = LoadInputDataFile(path, state.config, state.band)) return failure;
    const BandWindow& band = state.band;
    // A window passes only if it is ordered and ValidateRadioBand hands it back unchanged. A
    // window it would alter is refused, and so is one with equal bounds such as 400-400.
    if (band.BandMin >= band.BandMax || ValidateRadioBand(band.BandMin, band.BandMax) != band) {
        return DataError("Not a valid data file: " + PathText(path) + " holds the band " + FormatBandText(band) +
                         " MHz, which no radio covers");
    }
    return std::nullopt;
}

// An adjustment file is written into the radio's factory calibration as it stands: values no
// control of the adjustment dialog stores (a damaged or foreign file) are refused unless --force.
std::optional<Outcome> CheckAdjustmentForWrite(const ParsedArgs& parsed, const AdjustmentData& adj)
{
    // At most this many of the out-of-range values are spelled out in the message.
    constexpr std::size_t kShownIssues = 3;
    const auto issues = CheckAdjustmentRanges(adj);
    if (issues.empty()) return std::nullopt;
    const std::string what = FormatAdjustmentRanges(issues, kShownIssues);
    if (parsed.has("--force")) {
        // --in is dereferenced without a check: both callers, adjust-write and all-write, list it
        // as required.
        Note("Warning: " + *parsed.value("--in") + " holds " + what + "; written anyway (--force).");
        return std::nullopt;
    }
    return DataError("Not written: " + *parsed.value("--in") + " holds " + what +
                     ". Nothing was sent to the radio; --force writes the file anyway");
}

// What the radio said of itself in the handshake.
std::string VariantText(const TransferReport& report)
{
    // oldDevice is tested first, so the frequency unit is named only for a radio of the current
    // layout.
    return report.oldDevice ? "old-layout radio" : report.unit125Hz ? "current layout, 125 Hz unit" : "current layout, 62.5 Hz unit";
}

// ---- Commands ----------------------------------------------------------------------------------

Outcome RunRead(std::span<const std::string> args)
{
    static constexpr OptionSpec kSpec[] = {kPort, kTrace, kPassword, {"--out"}, {"--base"}};
    Outcome failure;
    auto radio = ParseRadioArgs(args, kSpec, {"--port", "--out"}, failure);
    if (!radio) return failure;
    // --out is required, so the value is there.
    const fs::path out = *radio->parsed.value("--out");

    AppState state = NewState();
    // --base fills the records before the read. The radio then replaces only what it stores, so
    // channel names, the DTMF settings and the address book stay those of --base.
    if (const auto base = radio->parsed.value("--base")) {
        if (auto bad = LoadInputDataFile(*base, state.config, state.band)) return *bad;
    }
    if (auto bad = ApplyPassword(radio->parsed, state.config)) return *bad;
    // Checked before the transfer, so an unwritable output ends the command without contacting the
    // radio.
    if (auto bad = CheckOutputPath(out)) return *bad;

    if (auto end = radio->transfer(state, TransferKind::Config, true)) return *end;
    // Saved only after a successful read.
    if (auto bad = SaveOutputDataFile(out, state.config, state.band)) return *bad;
    // Example: if channels 3 and 17 came back damaged, the note counts two channels, uses "were",
    // and ends with the list "3, 17".
    if (const auto& bad = radio->report.channelsUnreadable; !bad.empty()) {
        std::string list;
        for (int n : bad) list += (list.empty() ? "" : ", ") + std::to_string(n);
        Note(CountText(bad.size(), "channel") + " of the radio could not be read (frequency digits damaged) and " +
             (bad.size() == 1 ? "was" : "were") + " left out: " + list + ".");
    }
    // ChannelsInUse counts the channels of the records as they stand after the read.
    Note("Read " + CountText(ChannelsInUse(state.config).size(), "channel") + ", band " + FormatBandText(state.band) +
         " MHz" + (radio->report.oldDevice ? " (old-layout radio: channels 1..16 only)" : "") + ", into " +
         PathText(out) + ".");
    return Succeeded();
}

Outcome RunWrite(std::span<const std::string> args)
{
    static constexpr OptionSpec kSpec[] = {kPort, kTrace, kPassword, {"--in"}};
    Outcome failure;
    auto radio = ParseRadioArgs(args, kSpec, {"--port", "--in"}, failure);
    if (!radio) return failure;

    AppState state = NewState();
    // Loaded before ApplyPassword, so that --password replaces the password the file brought.
    if (auto bad = LoadDataFileForWrite(*radio->parsed.value("--in"), state)) return *bad;
    if (auto bad = ApplyPassword(radio->parsed, state.config)) return *bad;

    if (auto end = radio->transfer(state, TransferKind::Config, false)) return *end;
    const TransferReport& report = radio->report;
    // Only an old-layout radio leaves channels out, because it holds channels 1..16 only.
    if (report.oldDevice && report.channelsLeftOut > 0) {
        Note(CountText(static_cast<std::size_t>(report.channelsLeftOut), "channel") + " above 16 " +
             (report.channelsLeftOut == 1 ? "was" : "were") +
             " not written: this old-layout radio holds channels 1..16 only.");
    }
    const std::size_t used = ChannelsInUse(state.config).size();
    // The left-out channels are subtracted only for an old-layout radio. Example: with 20 channels
    // in use and 4 of them above 16, the note says 16 were written.
    const std::size_t written = used - static_cast<std::size_t>(report.oldDevice ? report.channelsLeftOut : 0);
    Note("Wrote " + CountText(written, "channel") + " to the radio (" + VariantText(report) + ") on " +
         report.portLabel + "; its band is now " + FormatBandText(state.band) + " MHz, the band of the data file.");
    return Succeeded();
}

Outcome RunPasswordWrite(std::span<const std::string> args)
{
    static constexpr OptionSpec kSpec[] = {kPort, kTrace, kPassword, {"--new"}};
    Outcome failure;
    auto radio = ParseRadioArgs(args, kSpec, {"--port", "--new"}, failure);
    if (!radio) return failure;

    AppState state = NewState();
    std::optional<std::string> newPassword;
    // --new is required, so newPassword is always set after this call; an empty --new gives an
    // empty text.
    if (auto bad = TextOption(radio->parsed, "--new", kMaxPasswordBytes, newPassword)) return *bad;
    // NewRadioPassword carries the password to store; RadioPassword, from --password, is the one
    // the engine checks.
    StoreText(state.config.NewRadioPassword, *newPassword);
    if (auto bad = ApplyPassword(radio->parsed, state.config)) return *bad;

    if (auto end = radio->transfer(state, TransferKind::Password, false)) return *end;
    // An empty new password is reported as a removal.
    Note(newPassword->empty() ? "The radio's password was removed."
                              : "The radio's new password is set: give it with --password from now on.");
    return Succeeded();
}

Outcome RunCustomerRead(std::span<const std::string> args)
{
    // Takes no --password, so the request is built with passwordGiven false.
    static constexpr OptionSpec kSpec[] = {kPort, kTrace};
    Outcome failure;
    auto radio = ParseRadioArgs(args, kSpec, {"--port"}, failure);
    if (!radio) return failure;

    AppState state = NewState();
    if (auto end = radio->transfer(state, TransferKind::CustomerRead, true)) return *end;

    // The customer block sits right after the password block in the dealer data the read filled.
    const auto block = std::span<const std::uint8_t, kPasswordBlockSize>(
        state.dealerData.data() + kCustomerBlockOffset, kPasswordBlockSize);
    const DecodedPasswordBlock decoded = DecodePasswordBlock(block);
    std::string text;
    // Every branch still ends with one printed line, empty when there is no usable text, so a
    // script reading standard output always gets a line.
    if (decoded.status == PasswordBlockStatus::Empty) {
        Note("The radio holds no customer text.");
    } else if (decoded.status == PasswordBlockStatus::Invalid) {
        Note("The radio's customer block is not valid; it reads as an empty text.");
    } else if (const auto utf8 = GbkToUtf8(decoded.text)) {
        text = *utf8;
    } else {
        Note("The radio's customer text is not valid GBK; it reads as an empty text.");
    }
    std::cout << text << '\n';
    return Succeeded();
}

Outcome RunCustomerWrite(std::span<const std::string> args)
{
    static constexpr OptionSpec kSpec[] = {kPort, kTrace, {"--text"}};
    Outcome failure;
    auto radio = ParseRadioArgs(args, kSpec, {"--port", "--text"}, failure);
    if (!radio) return failure;

    std::optional<std::string> text;
    // --text is required, so `text` is set. Its GBK bytes are at most kCustomerTextBytes: for
    // example, twelve ASCII letters or six two-byte characters.
    if (auto bad = TextOption(radio->parsed, "--text", kCustomerTextBytes, text)) return *bad;

    AppState state = NewState();
    // A byte view of the GBK string. `text` lives until the end of this function, past the
    // transfer that reads it.
    const auto bytes = std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text->data()), text->size());
    if (auto end = radio->transfer(state, TransferKind::CustomerWrite, false, bytes)) return *end;
    return Succeeded();
}

Outcome RunAdjustRead(std::span<const std::string> args)
{
    // --band chooses the defaults the read starts from; the help text names 400-480 MHz as its
    // default.
    static constexpr OptionSpec kSpec[] = {kPort, kTrace, kPassword, {"--out"}, {"--band"}};
    Outcome failure;
    auto radio = ParseRadioArgs(args, kSpec, {"--port", "--out"}, failure);
    if (!radio) return failure;
    std::string error;
    const auto band = BandOption(radio->parsed, error);
    // BandOption fills `error` for a --band it cannot take, and the command ends with a usage
    // error.
    if (!band) return UsageError(error);
    const fs::path out = *radio->parsed.value("--out");

    AppState state = NewState(*band);  // the adjustment defaults of the band
    if (auto bad = ApplyPassword(radio->parsed, state.config)) return *bad;
    if (auto bad = CheckOutputPath(out)) return *bad;

    if (auto end = radio->transfer(state, TransferKind::Adjustment, true)) return *end;
    // The adjustment file is written only after a successful read.
    if (auto bad = SaveOutputAdjustmentFile(out, state.adjustment)) return *bad;
    return Succeeded();
}

Outcome RunAdjustWrite(std::span<const std::string> args)
{
    static constexpr OptionSpec kSpec[] = {kPort, kTrace, kPassword, kForce, {"--in"}, {"--band"}};
    Outcome failure;
    auto radio = ParseRadioArgs(args, kSpec, {"--port", "--in"}, failure);
    if (!radio) return failure;
    std::string error;
    const auto band = BandOption(radio->parsed, error);
    if (!band) return UsageError(error);

    AppState state = NewState(*band);
    // Loading, the range check and the password option all come before the transfer, so a bad file
    // or an over-long --password leaves the radio untouched.
    if (auto bad = LoadInputAdjustmentFile(*radio->parsed.value("--in"), state.adjustment)) return *bad;
    if (auto bad = CheckAdjustmentForWrite(radio->parsed, state.adjustment)) return *bad;
    if (auto bad = ApplyPassword(radio->parsed, state.config)) return *bad;

    if (auto end = radio->transfer(state, TransferKind::Adjustment, false)) return *end;
    return Succeeded();
}

Outcome RunAllWrite(std::span<const std::string> args)
{
    // There is no --band option: the band comes from the --config data file.
    static constexpr OptionSpec kSpec[] = {kPort, kTrace, kPassword, kForce, {"--in"}, {"--config"}};
    Outcome failure;
    auto radio = ParseRadioArgs(args, kSpec, {"--port", "--in", "--config"}, failure);
    if (!radio) return failure;

    AppState state = NewState();
    // Loaded first. LoadDataFileForWrite sets state.band from the data file, replacing the default
    // band that NewState used.
    if (auto bad = LoadDataFileForWrite(*radio->parsed.value("--config"), state)) return *bad;
    if (auto bad = LoadInputAdjustmentFile(*radio->parsed.value("--in"), state.adjustment)) return *bad;
    if (auto bad = CheckAdjustmentForWrite(radio->parsed, state.adjustment)) return *bad;
    if (auto bad = ApplyPassword(radio->parsed, state.config)) return *bad;

    if (auto end = radio->transfer(state, TransferKind::AllWrite, false)) return *end;
    return Succeeded();
}

// Any nonzero flag prints as "yes".
std::string YesNo(std::uint8_t flag) { return flag != 0 ? "yes" : "no"; }

// Prints one aligned row per reading; the values come from the adjustment record that the status
// transfer filled.
void PrintStatus(const AdjustmentData& adj)
{
    const struct {
        const char* label;
        std::string value;
    } rows[] = {
        {"Current voltage", std::to_string(adj.curBatt) + " (raw reading)"},
        {"Signal strength", std::to_string(adj.rssiDb) + " dB"},
        {"Noise strength", std::to_string(adj.noiseDb) + " dB"},
        {"Modu signal comparison", YesNo(adj.moduCmp)},
        {"Signal-strength comparison", YesNo(adj.rssiCmp1)},
        {"Noise comparison", YesNo(adj.noiseCmp1)},
        {"Weak-signal noise comparison", YesNo(adj.noiseCmp2)},
        {"Weak-signal strength comparison", YesNo(adj.rssiCmp3)},
        {"Weak-signal adjacent-channel comparison", YesNo(adj.pkdetCmp)},
        {"Received modulation", std::to_string(adj.pkdetRx)},
        {"Modulation value", std::to_string(adj.moduDb) + " dB"},
        {"Offset", std::to_string(adj.offset.get())},
    };
    // This is the width of the longest label, "Weak-signal adjacent-channel comparison", at 39
    // characters.
    std::size_t width = 0;
    for (const auto& row : rows) width = std::max(width, std::string_view(row.label).size());
    for (const auto& row : rows) {
        std::string label = std::string(row.label) + ":";
        // Padded to width + 2 (the colon plus at least one space), so every value starts in column
        // 42. For example, "Offset:" gets 34 spaces.
        label.resize(width + 2, ' ');
        std::cout << label << row.value << '\n';
    }
}

Outcome RunStatus(std::span<const std::string> args)
{
    // Status takes no --password, and --out is optional.
    static constexpr OptionSpec kSpec[] = {kPort, kTrace, {"--out"}};
    Outcome failure;
    auto radio = ParseRadioArgs(args, kSpec, {"--port"}, failure);
    if (!radio) return failure;
    const auto out = radio->parsed.value("--out");
    // Only a given --out is checked, and it is checked before the transfer.
    if (out) {
        if (auto bad = CheckOutputPath(*out)) return *bad;
    }

    AppState state = NewState();
    if (auto end = radio->transfer(state, TransferKind::Status, true)) return *end;
    // The status is printed before the save, so a failing save still leaves it on standard output.
    PrintStatus(state.adjustment);
    if (out) {
        if (auto bad = SaveOutputAdjustmentFile(*out, state.adjustment)) return *bad;
    }
    return Succeeded();
}

Outcome RunSerialRead(std::span<const std::string> args)
{
    static constexpr OptionSpec kSpec[] = {kPort, kTrace, kPassword};
    Outcome failure;
    auto radio = ParseRadioArgs(args, kSpec, {"--port"}, failure);
    if (!radio) return failure;

    AppState state = NewState();
    if (auto bad = ApplyPassword(radio->parsed, state.config)) return *bad;
    if (auto end = radio->transfer(state, TransferKind::SerialNumber, true)) return *end;
    // FieldText reads the serial field that the read filled.
    const std::string sn = FieldText(state.config.SerialNumberText);
    // After the note, an empty line is still printed, so standard output always has one line.
    if (sn.empty()) Note("The radio holds no serial number.");
    std::cout << sn << '\n';
    return Succeeded();
}

Outcome RunSerialWrite(std::span<const std::string> args)
{
    static constexpr OptionSpec kSpec[] = {kPort, kTrace, kPassword, {"--sn"}};
    Outcome failure;
    // Without --sn the write would clear the radio's serial number.
    auto radio = ParseRadioArgs(args, kSpec, {"--port", "--sn"}, failure);
    if (!radio) return failure;
    const std::string sn = *radio->parsed.value("--sn");
    // Accepted: "1" up to "12345678". Refused: "", "123456789", "12a" or "-5".
    if (sn.empty() || sn.size() > kSerialDigits ||
        !std::all_of(sn.begin(), sn.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return UsageError("--sn: a serial number is 1 to 8 decimal digits, not '" + sn + "'");
    }

    AppState state = NewState();
    if (auto bad = ApplyPassword(radio->parsed, state.config)) return *bad;
    // Zeroed first so that no byte of the default number remains after a shorter one.
    state.config.SerialNumberText.fill(0);
    std::copy(sn.begin(), sn.end(), state.config.SerialNumberText.begin());

    if (auto end = radio->transfer(state, TransferKind::SerialNumber, false)) return *end;
    // As the serial-number dialog does after a write: the next unit's number.
    std::string next = sn;
    // StepSerialNumber advances the copy, so `sn` keeps the written number for the note.
    StepSerialNumber(next, true);
    Note("Serial number " + sn + " written; the next one is:");
    // The next number goes to standard output on a line of its own; the note goes through Note.
    std::cout << next << '\n';
    return Succeeded();
}

// Each entry holds a name, a usage line, a one-line summary and a handler; some add an extra help
// paragraph.
constexpr Command kRadioCommands[] = {
    {"read", "read --port PORT [--password TEXT] --out FILE.Tvd [--base FILE.Tvd] [--trace FILE]",
     "read the configuration from the radio into a data file (starting from the defaults of a new file, or "
     "from --base)",
     RunRead,
     "  Channel names, the DTMF settings and the address book live only in the data file: the radio stores\n"
     "  none of them. A read keeps those of --base; without --base they are those of a new file.\n"},
    {"write", "write --port PORT --in FILE.Tvd [--password TEXT] [--trace FILE]",
     "write a data file to the radio; the password comes from the file unless --password is given", RunWrite,
     "  The data file's band replaces the radio's. Channel names, the DTMF settings and the address book\n"
     "  live only in the data file: the radio stores none of them, so keep the file.\n"
     "  When a write fails after data started to move, the radio may hold part of the new configuration;\n"
     "  writing again completes it.\n"},
    {"password-write", "password-write --port PORT --new TEXT [--password TEXT] [--trace FILE]",
     "store a new password in the radio (an empty --new removes it)", RunPasswordWrite},
    {"customer-read", "customer-read --port PORT [--trace FILE]", "print the customer text stored in the radio",
     RunCustomerRead},
    {"customer-write", "customer-write --port PORT --text TEXT [--trace FILE]",
     "store a customer text of at most 12 bytes (a Chinese character takes 2) in the radio", RunCustomerWrite},
    {"adjust-read", "adjust-read --port PORT [--password TEXT] --out FILE.tvda [--band MIN-MAX] [--trace FILE]",
     "read the factory adjustment data into an adjustment file (defaults of --band, 400-480 MHz)", RunAdjustRead},
    {"adjust-write",
     "adjust-write --port PORT [--password TEXT] --in FILE.tvda [--band MIN-MAX] [--force] [--trace FILE]",
     "write an adjustment file to the radio and refit every channel's calibration bytes", RunAdjustWrite,
     "  A file with values outside the ranges of the adjustment dialog is refused before the radio is\n"
     "  touched; --force writes it anyway.\n"},
    {"all-write",
     "all-write --port PORT [--password TEXT] --in FILE.tvda --config FILE.Tvd [--force] [--trace FILE]",
     "write the adjustment data and the settings of a data file (band from the data file)", RunAllWrite,
     "  A file with values outside the ranges of the adjustment dialog is refused before the radio is\n"
     "  touched; --force writes it anyway.\n"},
    {"status", "status --port PORT [--out FILE.tvda] [--trace FILE]",
     "read and print the transceiver status; --out saves it in an adjustment file", RunStatus},
    {"serial-read", "serial-read --port PORT [--password TEXT] [--trace FILE]",
     "print the radio's serial number", RunSerialRead},
    {"serial-write", "serial-write --port PORT [--password TEXT] --sn DIGITS [--trace FILE]",
     "store a serial number of 1 to 8 digits and print the next one", RunSerialWrite},
};

}  // namespace

// A view of the static table, valid for the life of the program.
std::span<const Command> RadioCommands() { return kRadioCommands; }

}  // namespace rvnp4::cli
