// The file commands: new, show, export-csv, import-csv. They work on data files and CSV files
// only and never touch a serial port.

#include "cli/CliCommon.h"
#include "cli/JsonWriter.h"

#include "model/ChannelEdit.h"
#include "model/ChirpCsv.h"
#include "model/FreqCodec.h"
#include "model/GbkText.h"
#include "model/NameText.h"
#include "model/ToneCodec.h"

#include <array>
#include <iostream>
#include <string>
#include <system_error>

namespace rvnp4::cli {
namespace {

// A CHIRP file of 99 channels is about 10 kB; anything far larger is not a channel list.
constexpr std::size_t kMaxCsvBytes = 16U * 1024U * 1024U;

// ---- Words for stored values ------------------------------------------------------------------

std::string Unknown(unsigned v) { return "unknown (" + std::to_string(v) + ")"; }

std::string OnOff(unsigned v) { return v == 0 ? "off" : v == 1 ? "on" : Unknown(v); }

template <std::size_t N>
std::string FromList(unsigned index, const std::array<const char*, N>& items)
{
    return index < N ? items[index] : Unknown(index);
}

std::string Seconds(unsigned v) { return std::to_string(v) + " s"; }
std::string SecondsOrOff(unsigned v) { return v == 0 ? "off" : Seconds(v); }
std::string Millis(unsigned v) { return std::to_string(v) + " ms"; }

std::string KeyFunctionName(unsigned code)
{
    switch (code) {
    case 0: return "Unassigned";
    case 2: return "Monitor";
    case 3: return "Monitor Momentary";
    case 8: return "Scan";
    case 24: return "Radio";
    case 25: return "Alarm";
    case 26: return "Flashlight";
    default: return "code " + std::to_string(code);
    }
}

std::string DtmfText(std::span<const std::uint8_t> digits, unsigned count)
{
    std::string text;
    const std::size_t n = std::min<std::size_t>(count, digits.size());
    for (std::size_t i = 0; i < n; ++i) text += DtmfDigitChar(digits[i]);
    return text;
}

std::string DtmfText(const DtmfCode& code) { return DtmfText(code.digits, code.count); }

// An ASCII text field (serial number, firmware version) with anything unprintable shown as "?".
std::string AsciiField(std::span<const std::uint8_t> field)
{
    std::string text = FieldText(field);
    for (char& c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u >= 0x7F) c = '?';
    }
    return text;
}

// One radio-wide setting: its JSON key, its label, its stored value and that value in words.
struct SettingRow {
    std::string_view key;
    std::string_view label;
    unsigned (*get)(const SettingsBlock&);
    std::string (*words)(unsigned);
};

const std::array<const char*, 5> kSquelchModes = {"Carrier", "DTMF", "CTC/DCS", "DTMF and CTC/DCS",
                                                  "DTMF or CTC/DCS"};

const SettingRow kFunctionSettings[] = {
    {"voicePrompt", "Voice prompt", [](const SettingsBlock& s) -> unsigned { return s.voicePrompt; },
     [](unsigned v) { return FromList(v, std::array{"off", "Chinese", "English"}); }},
    {"squelchLevel", "Squelch level", [](const SettingsBlock& s) -> unsigned { return s.squelchLevel; },
     [](unsigned v) { return std::to_string(v); }},
    {"squelchMode", "Squelch mode", [](const SettingsBlock& s) -> unsigned { return s.squelchMode; },
     [](unsigned v) { return FromList(v, kSquelchModes); }},
    {"tailSuppression", "Tail suppression", [](const SettingsBlock& s) -> unsigned { return s.subaudioTail; },
     [](unsigned v) { return v == 0 ? Unknown(v) : FromList(v - 1, std::array{"180 degree", "120 degree", "55Hz"}); }},
    {"voxOn", "VOX", [](const SettingsBlock& s) -> unsigned { return s.voxOn; }, OnOff},
    {"voxGain", "VOX gain", [](const SettingsBlock& s) -> unsigned { return s.voxGain; },
     [](unsigned v) { return v == 0 ? std::string("off") : std::to_string(v); }},
    {"voxDelayMs", "VOX delay", [](const SettingsBlock& s) -> unsigned { return s.voxDelayMs.get(); },
     [](unsigned v) { return std::to_string(v / 1000) + "." + std::to_string(v % 1000 / 100) + " s"; }},
    {"totSeconds", "TOT", [](const SettingsBlock& s) -> unsigned { return s.totSeconds.get(); }, SecondsOrOff},
    {"toaSeconds", "TOA", [](const SettingsBlock& s) -> unsigned { return s.toa; }, SecondsOrOff},
    {"scanResume", "Scan resume", [](const SettingsBlock& s) -> unsigned { return s.scanMode; },
     [](unsigned v) { return FromList(v, std::array{"Time", "Carrier", "Seek"}); }},
    {"priorityChannel", "Priority scan", [](const SettingsBlock& s) -> unsigned { return s.priorityChannel.get(); },
     [](unsigned v) { return v == 0 ? std::string("off") : "channel " + std::to_string(v); }},
    {"keyBeep", "Key beep", [](const SettingsBlock& s) -> unsigned { return s.keyBeep; }, OnOff},
    {"batterySaver", "Battery save", [](const SettingsBlock& s) -> unsigned { return s.batterySaver; }, OnOff},
    {"batterySaveRatio", "Battery saving ratio", [](const SettingsBlock& s) -> unsigned { return s.batterySaveRatio; },
     [](unsigned v) { return "1:" + std::to_string(v); }},
    {"autoPowerOffMin", "APO", [](const SettingsBlock& s) -> unsigned { return s.autoPowerOffMin.get(); },
     [](unsigned v) { return v == 0 ? std::string("off") : std::to_string(v) + " min"; }},
    {"channelReport", "Channel report", [](const SettingsBlock& s) -> unsigned { return s.channelReport; }, OnOff},
    {"burst1750On", "1750 Hz burst", [](const SettingsBlock& s) -> unsigned { return s.burst1750On; }, OnOff},
    {"burst1750Seconds", "1750 Hz hold", [](const SettingsBlock& s) -> unsigned { return s.burst1750Seconds; },
     Seconds},
    {"whisper", "Whisper", [](const SettingsBlock& s) -> unsigned { return s.whisper; }, OnOff},
    {"alarmMode", "Alarm mode", [](const SettingsBlock& s) -> unsigned { return s.alarmMode; },
     [](unsigned v) {
         return v == 0 ? Unknown(v)
                       : FromList(v - 1, std::array{"Local Alarm", "Encoding Alarm", "Both Local and Encoding"});
     }},
    {"alarmCode", "Alarm code", [](const SettingsBlock& s) -> unsigned { return s.alarmCode.get(); },
     [](unsigned v) {
         std::string hz = std::to_string(v / 100);
         if (v % 100 != 0) hz += "." + std::to_string(v % 100 / 10) + std::to_string(v % 10);
         return hz + " Hz";
     }},
    {"refuseAlarm", "Refuse alarm", [](const SettingsBlock& s) -> unsigned { return s.refuseAlarm; }, OnOff},
    {"distanceAlarm", "Distance alarm", [](const SettingsBlock& s) -> unsigned { return s.distanceAlarm; }, OnOff},
    {"autoConnect", "Auto connect", [](const SettingsBlock& s) -> unsigned { return s.autoConnect; }, OnOff},
    {"autoConnectRole", "Auto connect role", [](const SettingsBlock& s) -> unsigned { return s.autoConnectRole; },
     [](unsigned v) { return FromList(v, std::array{"Master", "Slave"}); }},
    {"masterTxPeriodSeconds", "Master TX period",
     [](const SettingsBlock& s) -> unsigned { return s.masterTxPeriodS; }, Seconds},
    {"slaveTimeoutSeconds", "Slave timeout", [](const SettingsBlock& s) -> unsigned { return s.slaveTimeoutS; },
     Seconds},
    {"slaveAlarmPeriodSeconds", "Slave alarm period",
     [](const SettingsBlock& s) -> unsigned { return s.slaveAlarmPeriodS; }, Seconds},
    {"powerOnBeep", "Power-on beep", [](const SettingsBlock& s) -> unsigned { return s.powerOnBeep; }, OnOff},
    {"writeWithNewPassword", "Write the new password with every write",
     [](const SettingsBlock& s) -> unsigned { return s.WriteWithNewPassword; }, OnOff},
};

const SettingRow kDtmfSettings[] = {
    {"dtmfOn", "DTMF", [](const SettingsBlock& s) -> unsigned { return s.dtmfOn; }, OnOff},
    {"encodeMode", "PTT ID send mode", [](const SettingsBlock& s) -> unsigned { return s.dtmfEncodeMode; },
     [](unsigned v) { return v == 0 ? Unknown(v) : FromList(v - 1, std::array{"Begin", "End", "Both Begin and End"}); }},
    {"digitMs", "Digit duration", [](const SettingsBlock& s) -> unsigned { return s.dtmfDigitMs; }, Millis},
    {"pauseMs", "Pause duration", [](const SettingsBlock& s) -> unsigned { return s.dtmfPauseMs; }, Millis},
    {"firstDelayMs", "First digit delay", [](const SettingsBlock& s) -> unsigned { return s.dtmfFirstDelayMs.get(); },
     Millis},
    {"preCarrierMs", "Pre-carrier time", [](const SettingsBlock& s) -> unsigned { return s.dtmfPreCarrierMs.get(); },
     Millis},
    {"starHashDelayMs", "* and # delay",
     [](const SettingsBlock& s) -> unsigned { return s.dtmfStarHashDelayMs.get(); }, Millis},
    {"groupCode", "Group code", [](const SettingsBlock& s) -> unsigned { return s.dtmfGroupCode; },
     [](unsigned v) {
         if (v == 0) return std::string("off");
         if (v >= 10 && v <= 15) return std::string(1, DtmfDigitChar(static_cast<std::uint8_t>(v)));
         return Unknown(v);
     }},
    {"autoResetSeconds", "Auto reset", [](const SettingsBlock& s) -> unsigned { return s.dtmfAutoReset; },
     SecondsOrOff},
    {"id", "ID", [](const SettingsBlock& s) -> unsigned { return s.dtmfId.get(); },
     [](unsigned v) { return std::to_string(v); }},
    {"group", "Group", [](const SettingsBlock& s) -> unsigned { return s.dtmfGroup; },
     [](unsigned v) { return std::to_string(v); }},
    {"sideTone", "Side tone", [](const SettingsBlock& s) -> unsigned { return s.dtmfSideTone; }, OnOff},
    {"sendAni", "Send ANI", [](const SettingsBlock& s) -> unsigned { return s.dtmfSendAni; }, OnOff},
    {"limited", "Limited", [](const SettingsBlock& s) -> unsigned { return s.functionLimited; }, OnOff},
    {"remoteStatus", "Status", [](const SettingsBlock& s) -> unsigned { return s.killStunState; },
     [](unsigned v) { return FromList(v, std::array{"Revive", "Remote Kill", "Remote Stun"}); }},
};

struct CodeRow {
    std::string_view key;
    std::string_view label;
    const DtmfCode& (*get)(const SettingsBlock&);
};

const CodeRow kDtmfCodes[] = {
    {"ani", "ANI", [](const SettingsBlock& s) -> const DtmfCode& { return s.aniCode; }},
    {"pttId", "PTT ID", [](const SettingsBlock& s) -> const DtmfCode& { return s.pttIdCode; }},
    {"remoteKill", "Remote kill", [](const SettingsBlock& s) -> const DtmfCode& { return s.killCode; }},
    {"remoteStun", "Remote stun", [](const SettingsBlock& s) -> const DtmfCode& { return s.stunCode; }},
    {"revive", "Revive", [](const SettingsBlock& s) -> const DtmfCode& { return s.reviveCode; }},
};

struct KeyRow {
    std::string_view key;
    std::string_view label;
    std::uint8_t (*get)(const SettingsBlock&);
};

const KeyRow kKeys[] = {
    {"key1Short", "Side key (key 1), short press", [](const SettingsBlock& s) { return s.key1Short; }},
    {"key1Long", "Key 1, long press", [](const SettingsBlock& s) { return s.key1Long; }},
    {"key2Short", "Func key (key 2), short press", [](const SettingsBlock& s) { return s.key2Short; }},
    {"key2Long", "Key 2, long press", [](const SettingsBlock& s) { return s.key2Long; }},
};

// ---- Channels ---------------------------------------------------------------------------------

std::string ToneTypeName(std::uint8_t type, std::uint16_t code)
{
    if (IsToneOn(type, code)) {
        return type == kToneCtcss ? "ctcss" : type == kToneDcsNormal ? "dcs-normal" : "dcs-inverted";
    }
    return IsNonstandardTone(type, code) ? "unknown" : "off";
}

std::string ToneCell(std::uint8_t type, std::uint16_t code)
{
    std::string text = FormatToneText(code, type);
    if (text.empty()) return "?";
    if (IsNonstandardTone(type, code)) text += '*';
    return text;
}

std::string Pad(std::string text, std::size_t width)
{
    if (text.size() < width) text.append(width - text.size(), ' ');
    return text + ' ';
}

// ---- show: text -------------------------------------------------------------------------------

void ShowText(const std::string& path, const RadioConfig& cfg, const BandWindow& band, std::ostream& out)
{
    const SettingsBlock& s = cfg.settings;
    out << "Data file: " << path << "\n";
    out << "Band: " << FormatBandText(band) << " MHz\n";

    const auto used = ChannelsInUse(cfg);
    out << "\nChannels in use: " << used.size() << "\n";
    bool anyNonstandard = false;
    if (!used.empty()) {
        out << Pad("No.", 4) << Pad("RX Freq.", 10) << Pad("TX Freq.", 10) << Pad("RX tone", 7) << Pad("TX tone", 7)
            << Pad("Power", 5) << Pad("Bandwidth", 9) << Pad("Scan", 4) << Pad("Busy lock", 9) << "Name\n";
        for (const int n : used) {
            const ChannelRecord& ch = cfg.channels[static_cast<std::size_t>(n)];
            const std::string rxTone = ToneCell(ch.rxToneType, ch.rxToneCode.get());
            const std::string txTone = ToneCell(ch.txToneType, ch.txToneCode.get());
            anyNonstandard = anyNonstandard || rxTone.ends_with('*') || txTone.ends_with('*');
            out << Pad((n < 10 ? "0" : "") + std::to_string(n), 4) << Pad(FormatFreqText(ch.rxFreq.get()), 10)
                << Pad(FormatFreqText(ch.txFreq.get()), 10) << Pad(rxTone, 7) << Pad(txTone, 7)
                << Pad(ch.isHighPower() ? "High" : "Low", 5)
                << Pad(ch.isWide() ? "Wide" : "Narrow", 9)
                << Pad(ch.isScanAdd() ? "ADD" : "DEL", 4)
                << Pad(ch.busyLock() ? "CAT" : "OFF", 9) << DisplayNameUtf8(ch.name)
                << "\n";
        }
        if (anyNonstandard) out << "* Nonstandard value\n";
    }

    out << "\nFunction settings:\n";
    for (const auto& row : kFunctionSettings) out << "  " << row.label << ": " << row.words(row.get(s)) << "\n";

    out << "\nDTMF:\n";
    for (const auto& row : kDtmfSettings) out << "  " << row.label << ": " << row.words(row.get(s)) << "\n";
    for (const auto& row : kDtmfCodes) {
        const std::string code = DtmfText(row.get(s));
        out << "  " << row.label << " code: " << (code.empty() ? "(empty)" : code) << "\n";
    }

    int entries = 0;
    for (int n = 1; n <= kAddrBookEntryCount; ++n) entries += IsAddrBookEntryUsed(cfg, n) ? 1 : 0;
    out << "\nAddress book entries in use: " << entries << "\n";
    for (int n = 1; n <= kAddrBookEntryCount; ++n) {
        if (!IsAddrBookEntryUsed(cfg, n)) continue;
        const AddrBookEntry& e = cfg.addrBook[static_cast<std::size_t>(n - 1)];
        out << "  " << Pad(std::to_string(n), 2) << Pad(DtmfText(e.digits, e.count), 11) << DisplayNameUtf8(e.name)
            << "\n";
    }

    out << "\nKeys:\n";
    for (const auto& row : kKeys) out << "  " << row.label << ": " << KeyFunctionName(row.get(s)) << "\n";

    out << "\nRadio:\n";
    const std::string serial = AsciiField(cfg.SerialNumberText);
    const std::string firmware = AsciiField(s.firmwareVersion);
    out << "  Serial number: " << (serial.empty() ? "(none)" : serial) << "\n";
    out << "  Firmware version: " << (firmware.empty() ? "(none)" : firmware) << "\n";
    out << "  Radio password: " << (cfg.RadioPassword[0] != 0 ? "set" : "none") << "\n";
    out << "  New radio password: " << (cfg.NewRadioPassword[0] != 0 ? "set" : "none") << "\n";
}

// ---- show: JSON -------------------------------------------------------------------------------

void JsonTone(JsonWriter& json, std::string_view name, std::uint8_t type, std::uint16_t code)
{
    json.key(name);
    json.beginObject();
    json.member("type", ToneTypeName(type, code));
    json.member("code", code);
    json.member("text", FormatToneText(code, type));
    json.member("standard", !IsNonstandardTone(type, code));
    json.endObject();
}

std::string ShowJson(const std::string& path, const RadioConfig& cfg, const BandWindow& band)
{
    const SettingsBlock& s = cfg.settings;
    JsonWriter json;
    json.beginObject();
    json.member("schema", "rvnp4-show/1");
    json.member("file", path);

    json.key("band");
    json.beginObject();
    json.member("minHz", band.BandMin);
    json.member("maxHz", band.BandMax);
    json.member("text", FormatBandText(band));
    json.endObject();

    json.key("channels");
    json.beginArray();
    for (const int n : ChannelsInUse(cfg)) {
        const ChannelRecord& ch = cfg.channels[static_cast<std::size_t>(n)];
        json.beginObject();
        json.member("number", n);
        json.member("rxHz", ch.rxFreq.get());
        json.member("txHz", ch.txFreq.get());
        JsonTone(json, "rxTone", ch.rxToneType, ch.rxToneCode.get());
        JsonTone(json, "txTone", ch.txToneType, ch.txToneCode.get());
        json.member("power", ch.isHighPower() ? "high" : "low");
        json.member("bandwidth", ch.isWide() ? "wide" : "narrow");
        json.member("scanAdd", ch.isScanAdd());
        json.member("busyLock", ch.busyLock());
        json.member("squelchMode", static_cast<unsigned>(ch.squelchMode()));
        json.member("dtmf", ch.hasDtmf());
        json.member("name", DisplayNameUtf8(ch.name));
        json.endObject();
    }
    json.endArray();

    json.key("settings");
    json.beginObject();
    for (const auto& row : kFunctionSettings) json.member(row.key, row.get(s));
    json.endObject();

    json.key("dtmf");
    json.beginObject();
    for (const auto& row : kDtmfSettings) json.member(row.key, row.get(s));
    json.key("codes");
    json.beginObject();
    for (const auto& row : kDtmfCodes) json.member(row.key, DtmfText(row.get(s)));
    json.endObject();
    json.key("addressBook");
    json.beginArray();
    for (int n = 1; n <= kAddrBookEntryCount; ++n) {
        if (!IsAddrBookEntryUsed(cfg, n)) continue;
        const AddrBookEntry& e = cfg.addrBook[static_cast<std::size_t>(n - 1)];
        json.beginObject();
        json.member("entry", n);
        json.member("name", DisplayNameUtf8(e.name));
        json.member("code", DtmfText(e.digits, e.count));
        json.endObject();
    }
    json.endArray();
    json.endObject();

    json.key("keys");
    json.beginObject();
    for (const auto& row : kKeys) {
        json.key(row.key);
        json.beginObject();
        json.member("code", row.get(s));
        json.member("function", KeyFunctionName(row.get(s)));
        json.endObject();
    }
    json.endObject();

    json.key("radio");
    json.beginObject();
    json.member("serialNumber", AsciiField(cfg.SerialNumberText));
    json.member("firmwareVersion", AsciiField(s.firmwareVersion));
    json.member("passwordSet", cfg.RadioPassword[0] != 0);
    json.member("newPasswordSet", cfg.NewRadioPassword[0] != 0);
    json.endObject();

    json.endObject();
    return json.text();
}

// ---- The commands -----------------------------------------------------------------------------

// Whether two paths name one existing file, so that an output would overwrite an input.
bool SameFile(const std::string& a, const std::string& b)
{
    std::error_code ec;
    return std::filesystem::equivalent(a, b, ec) && !ec;
}

Outcome RunNew(std::span<const std::string> args)
{
    static constexpr OptionSpec kOptions[] = {{"--out"}, {"--band"}};
    std::string error;
    const auto parsed = ParseArgs(args, kOptions, 0, error);
    if (!parsed) return UsageError(error);
    const auto out = parsed->value("--out");
    if (!out || out->empty()) return UsageError("new: --out FILE.Tvd is required");
    const auto band = BandOption(*parsed, error);
    if (!band) return UsageError(error);

    RadioConfig cfg{};
    ProgrammingTime lastProgrammed;
    ResetConfigToDefaults(cfg, lastProgrammed);
    if (auto failure = SaveOutputDataFile(*out, cfg, *band)) return *failure;
    return Succeeded();
}

Outcome RunShow(std::span<const std::string> args)
{
    static constexpr OptionSpec kOptions[] = {{"--json", false}};
    std::string error;
    const auto parsed = ParseArgs(args, kOptions, 1, error);
    if (!parsed) return UsageError(error);
    const std::string& path = parsed->positional[0];

    RadioConfig cfg{};
    BandWindow band = kDefaultBand;
    if (auto failure = LoadInputDataFile(path, cfg, band)) return *failure;
    if (parsed->has("--json")) {
        std::cout << ShowJson(path, cfg, band);
    } else {
        ShowText(path, cfg, band, std::cout);
    }
    return Succeeded();
}

Outcome RunExportCsv(std::span<const std::string> args)
{
    static constexpr OptionSpec kOptions[] = {{"--out"}};
    std::string error;
    const auto parsed = ParseArgs(args, kOptions, 1, error);
    if (!parsed) return UsageError(error);
    const auto out = parsed->value("--out");
    if (!out || out->empty()) return UsageError("export-csv: --out OUT.csv is required");
    if (SameFile(*out, parsed->positional[0])) return UsageError("export-csv: --out would overwrite the data file");

    RadioConfig cfg{};
    BandWindow band = kDefaultBand;
    if (auto failure = LoadInputDataFile(parsed->positional[0], cfg, band)) return *failure;
    if (auto failure = WriteOutputText(*out, ExportChirpCsv(cfg))) return *failure;
    Note("Exported " + CountText(ChannelsInUse(cfg).size(), "channel") + " to " + *out);
    return Succeeded();
}

Outcome RunImportCsv(std::span<const std::string> args)
{
    static constexpr OptionSpec kOptions[] = {{"--out"}, {"--base"}};
    std::string error;
    const auto parsed = ParseArgs(args, kOptions, 1, error);
    if (!parsed) return UsageError(error);
    const auto out = parsed->value("--out");
    if (!out || out->empty()) return UsageError("import-csv: --out FILE.Tvd is required");
    const std::string& csvPath = parsed->positional[0];
    if (SameFile(*out, csvPath)) return UsageError("import-csv: --out would overwrite the CSV file");

    RadioConfig cfg{};
    ProgrammingTime lastProgrammed;
    ResetConfigToDefaults(cfg, lastProgrammed);
    BandWindow band = kDefaultBand;
    if (const auto base = parsed->value("--base")) {
        if (auto failure = LoadInputDataFile(*base, cfg, band)) return *failure;
        // Frequencies are clamped into this band, so it must be one a radio covers (as for write).
        if (!IsUsableBand(band)) {
            return DataError("Not a valid data file: " + PathText(*base) + " holds the band " + FormatBandText(band) +
                             " MHz, which no radio covers");
        }
    }

    std::string text;
    if (auto failure = ReadInputText(csvPath, kMaxCsvBytes, text)) return *failure;
    const CsvImportReport report = ImportChirpCsv(text, band, cfg);
    if (!report.ok) {
        const std::string where = report.errorLine > 0 ? ", line " + std::to_string(report.errorLine) : "";
        return DataError("Cannot import " + csvPath + where + ": " + report.error);
    }
    std::size_t skipped = 0;
    for (const auto& note : report.notes) {
        Note(csvPath + ": " + FormatCsvNote(note));
        if (note.kind == CsvNoteKind::Skipped) ++skipped;
    }
    if (auto failure = SaveOutputDataFile(*out, cfg, band)) return *failure;
    Note("Imported " + CountText(static_cast<std::size_t>(report.channelsImported), "channel") + " from " + csvPath +
         (skipped > 0 ? ", skipped " + CountText(skipped, "row") : std::string()));
    return Succeeded();
}

constexpr Command kFileCommands[] = {
    {"new", "new --out FILE.Tvd [--band MIN-MAX]",
     "create a data file with the File New defaults; --band in MHz, default 400-480", RunNew},
    {"show", "show FILE.Tvd [--json]", "print channels, settings, DTMF, keys and band of a data file", RunShow},
    {"export-csv", "export-csv FILE.Tvd --out OUT.csv", "write the channels as a CHIRP-compatible CSV file",
     RunExportCsv},
    {"import-csv", "import-csv IN.csv --out FILE.Tvd [--base FILE.Tvd]",
     "replace the channels of --base (or of a new file, band 400-480) with a CHIRP CSV file's", RunImportCsv},
};

}  // namespace

std::span<const Command> FileCommands() { return kFileCommands; }

}  // namespace rvnp4::cli
