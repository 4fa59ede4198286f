// The file commands: new, show, export-csv, import-csv. They work on data files and CSV files
// only and never touch a serial port.

#include "cli/CliCommon.h"
#include "cli/JsonWriter.h"

#include "model/ChannelEdit.h"
#include "model/ChirpCsv.h"
#include "model/DtmfFields.h"
#include "model/FreqCodec.h"
#include "model/GbkText.h"
#include "model/AsciiText.h"
#include "model/LangTexts.h"
#include "model/Messages.h"
#include "model/SettingsFields.h"
#include "model/ToneCodec.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace rvnp4::cli {
namespace {

// A CHIRP file of 99 channels is about 10 kB; anything far larger is not a channel list.
constexpr std::size_t kMaxCsvBytes = 16U * 1024U * 1024U;

// ---- Words for stored values ------------------------------------------------------------------
// The settings, their bytes and their items come from the core's field tables; the command line
// adds only how it names a setting in English and words its value.

std::string Unknown(unsigned v) { return "unknown (" + std::to_string(v) + ")"; }
// Only 0 and 1 have words. Any other stored byte shows as "unknown (N)", so an unexpected value
// stays visible.
std::string OnOff(unsigned v) { return v == 0 ? "off" : v == 1 ? "on" : Unknown(v); }
std::string Seconds(unsigned v) { return std::to_string(v) + " s"; }
// 0 reads as "off", so "0 s" never appears; 30 gives "30 s".
std::string SecondsOrOff(unsigned v) { return v == 0 ? "off" : Seconds(v); }

// A language row's English text.
std::string English(int row)
{
    // A row outside LangTexts gives an empty string rather than failing. A negative row is caught
    // by the first test, before the cast to an unsigned size.
    return row >= 0 && static_cast<std::size_t>(row) < LangTexts.size()
               ? std::string(LangTexts[static_cast<std::size_t>(row)].english)
               : std::string();
}

constexpr int kOffRow = 75;  // "OFF", which the command line writes as "off"

// The item a list shows for `value`, in English; nothing unless the item stands for exactly that
// value.
std::optional<std::string> ItemWords(const SettingField& field, std::uint16_t value)
{
    const auto index = FieldIndexOfValue(field, value);
    // The round trip back to a value confirms that the item found stands for this exact value. If
    // the lookup lands on an item for some other value, no words are returned and the caller
    // prints "unknown (N)".
    if (!index || FieldValueOfIndex(field, *index) != value) return std::nullopt;
    const DisplayText item = FieldItemText(field, static_cast<std::size_t>(*index));
    // An item is either literal text or a language row. The OFF row is replaced by "off" so that
    // it matches OnOff's wording.
    if (!item.isLangRow()) return item.literal;
    return item.langRow == kOffRow ? std::string("off") : English(item.langRow);
}

enum class Words : std::uint8_t {
    Item,           // the list's item, "unknown (N)" for a value no item stands for
    Number,
    Seconds,
    SecondsOrOff,
    Millis,
    SecondsFromMs,  // 2000 -> "2.0 s"
    MinutesOrOff,
    ChannelOrOff,
    Ratio,          // 3 -> "1:3"
    Hz,             // 0.01 Hz: 6000 -> "60 Hz"
    OnOff,
};

// How the text output names a setting and words its value, by the setting's key.
struct Presentation {
    // Matched against SettingField::key from the core's field table.
    std::string_view key;
    std::string_view label;
    Words words;
};

// Output order comes from SettingFields, not from this table. The table is searched linearly by
// key, and the first entry with a given key wins.
constexpr Presentation kPresentations[] = {
    {"squelchLevel", "Squelch level", Words::Number},
    {"totSeconds", "TOT", Words::SecondsOrOff},
    {"toaSeconds", "TOA", Words::SecondsOrOff},
    {"batterySaveRatio", "Battery saving ratio", Words::Ratio},
    {"alarmCode", "Alarm code", Words::Hz},
    {"keyBeep", "Key beep", Words::OnOff},
    {"batterySaver", "Battery save", Words::OnOff},
    {"distanceAlarm", "Distance alarm", Words::OnOff},
    {"squelchMode", "Squelch mode", Words::Item},
    {"voxGain", "VOX gain", Words::Item},
    {"voxDelayMs", "VOX delay", Words::SecondsFromMs},
    {"scanResume", "Scan resume", Words::Item},
    {"priorityChannel", "Priority scan", Words::ChannelOrOff},
    {"autoPowerOffMin", "APO", Words::MinutesOrOff},
    {"tailSuppression", "Tail suppression", Words::Item},
    {"voicePrompt", "Voice prompt", Words::Item},
    {"alarmMode", "Alarm mode", Words::Item},
    {"autoConnectRole", "Auto connect role", Words::Item},
    {"masterTxPeriodSeconds", "Master TX period", Words::Seconds},
    {"slaveTimeoutSeconds", "Slave timeout", Words::Seconds},
    {"slaveAlarmPeriodSeconds", "Slave alarm period", Words::Seconds},
    {"burst1750Seconds", "1750 Hz hold", Words::Seconds},
    {"burst1750On", "1750 Hz burst", Words::OnOff},
    {"voxOn", "VOX", Words::OnOff},
    {"refuseAlarm", "Refuse alarm", Words::OnOff},
    {"channelReport", "Channel report", Words::OnOff},
    {"autoConnect", "Auto connect", Words::OnOff},
    {"powerOnBeep", "Power-on beep", Words::OnOff},
    {"whisper", "Whisper", Words::OnOff},
    {"encodeMode", "PTT ID send mode", Words::Item},
    {"digitMs", "Digit duration", Words::Millis},
    {"pauseMs", "Pause duration", Words::Millis},
    {"firstDelayMs", "First digit delay", Words::Millis},
    {"preCarrierMs", "Pre-carrier time", Words::Millis},
    {"starHashDelayMs", "* and # delay", Words::Millis},
    {"groupCode", "Group code", Words::Item},
    {"autoResetSeconds", "Auto reset", Words::SecondsOrOff},
    {"id", "ID", Words::Number},
    {"group", "Group", Words::Number},
    {"remoteStatus", "Status", Words::Item},
    {"sideTone", "Side tone", Words::OnOff},
    {"sendAni", "Send ANI", Words::OnOff},
    {"dtmfOn", "DTMF", Words::OnOff},
    {"limited", "Limited", Words::OnOff},
    {"key1Short", "Side key (key 1), short press", Words::Item},
    {"key1Long", "Key 1, long press", Words::Item},
    {"key2Short", "Func key (key 2), short press", Words::Item},
    {"key2Long", "Key 2, long press", Words::Item},
    {"writeWithNewPassword", "Write the new password with every write", Words::OnOff},
    {"ani", "ANI", Words::Item},
    {"pttId", "PTT ID", Words::Item},
    {"remoteKill", "Remote kill", Words::Item},
    {"remoteStun", "Remote stun", Words::Item},
    {"revive", "Revive", Words::Item},
};

const Presentation& PresentationOf(std::string_view key)
{
    // A key missing from the table gets this empty presentation. Its empty label makes LabelOf
    // show the key itself, and its value-initialised words is the first enumerator, Words::Item.
    static const Presentation kPlain{};
    for (const Presentation& p : kPresentations) {
        if (p.key == key) return p;
    }
    return kPlain;
}

std::string_view LabelOf(std::string_view key)
{
    const std::string_view label = PresentationOf(key).label;
    return label.empty() ? key : label;
}

std::string ValueWords(const SettingField& field, unsigned v)
{
    switch (PresentationOf(field.key).words) {
    // ItemWords takes a 16-bit value, so v is narrowed for the lookup. The "unknown (N)" fallback
    // still shows the full v.
    case Words::Item: return ItemWords(field, static_cast<std::uint16_t>(v)).value_or(Unknown(v));
    case Words::Number: return std::to_string(v);
    case Words::Seconds: return Seconds(v);
    case Words::SecondsOrOff: return SecondsOrOff(v);
    case Words::Millis: return std::to_string(v) + " ms";
    // Whole seconds plus one truncated decimal: 2000 gives "2.0 s", 2350 gives "2.3 s", 500 gives
    // "0.5 s".
    case Words::SecondsFromMs: return std::to_string(v / 1000) + "." + std::to_string(v % 1000 / 100) + " s";
    case Words::MinutesOrOff: return v == 0 ? std::string("off") : std::to_string(v) + " min";
    case Words::ChannelOrOff: return v == 0 ? std::string("off") : "channel " + std::to_string(v);
    case Words::Ratio: return "1:" + std::to_string(v);
    case Words::Hz: {
        // The value is in hundredths of a hertz. 6000 gives "60 Hz" and 6735 gives "67.35 Hz". 705
        // gives "7.05 Hz" because the tenths and hundredths digits are printed one by one.
        std::string hz = std::to_string(v / 100);
        if (v % 100 != 0) hz += "." + std::to_string(v % 100 / 10) + std::to_string(v % 10);
        return hz + " Hz";
    }
    case Words::OnOff: return OnOff(v);
    }
    // Reached only for a Words value outside the enumerators, which the switch does not cover.
    return std::to_string(v);
}

// The settings of the function settings page (with the password dialog's switch, which the data
// file keeps beside them) or of the DTMF part.
bool OnFunctionPage(const SettingField& f)
{
    return f.page == SettingsPage::Options || f.page == SettingsPage::PasswordDialog;
}
bool OnDtmfPage(const SettingField& f) { return f.page == SettingsPage::Dtmf; }
bool OnKeysPage(const SettingField& f) { return f.page == SettingsPage::Keys; }

// The settings the output shows, in table order: every control that stores something.
template <typename Predicate>
std::vector<const SettingField*> ShownFields(Predicate onPage)
{
    // A new list is built on every call, and KeyFunctionName builds one for each key code it
    // names.
    std::vector<const SettingField*> fields;
    for (const SettingField& f : SettingFields()) {
        if (f.kind != ControlKind::Inert && onPage(f)) fields.push_back(&f);
    }
    return fields;
}

// A key function by its code, named by whichever key list holds it (the short-press list has no
// "Unassigned"), or "code N".
std::string KeyFunctionName(unsigned code)
{
    // The key lists are tried in table order, and the first whose item stands for this code names
    // it.
    for (const SettingField* f : ShownFields(OnKeysPage)) {
        if (auto words = ItemWords(*f, static_cast<std::uint16_t>(code))) return *words;
    }
    return "code " + std::to_string(code);
}

// Printable text only: anything else shows as "?".
std::string Printable(std::string text)
{
    for (char& c : text) {
        const auto u = static_cast<unsigned char>(c);
        // Bytes below space, and bytes from DEL upward, become "?". That covers every byte of a
        // multibyte character, so the output stays single-byte ASCII.
        if (u < 0x20 || u >= 0x7F) c = '?';
    }
    return text;
}

// DTMF digits as "0-9 A-D * #"; a byte that is no digit code shows as "?".
std::string DtmfText(std::span<const std::uint8_t> digits, unsigned count)
{
    std::string text;
    // count can exceed the stored digits, so n is clamped to the span's size and the loop never
    // reads past it.
    const std::size_t n = std::min<std::size_t>(count, digits.size());
    for (std::size_t i = 0; i < n; ++i) text += DtmfDigitChar(digits[i]);
    return text;
}

std::string DtmfText(const RadioConfig& cfg, const DtmfCodeField& field)
{
    const DtmfCode code = DtmfFieldCode(cfg, field);
    return DtmfText(code.digits, code.count);
}

std::string AddrBookCode(const RadioConfig& cfg, int n)
{
    // Address book entries are numbered from 1 but stored from index 0, whereas channels are
    // indexed by their number directly.
    const AddrBookEntry& e = cfg.addrBook[static_cast<std::size_t>(n - 1)];
    return DtmfText(e.digits, e.count);
}

// An ASCII text field (serial number, firmware version) with anything unprintable shown as "?".
std::string AsciiField(std::span<const std::uint8_t> field) { return Printable(FieldText(field)); }

// ---- Channels ---------------------------------------------------------------------------------

std::string ToneTypeName(std::uint8_t type, std::uint16_t code)
{
    // An active tone is named by its type; any type other than CTCSS or DCS normal is named
    // "dcs-inverted". An inactive pair is "unknown" when it counts as nonstandard, and "off"
    // otherwise.
    if (IsToneOn(type, code)) {
        return type == kToneCtcss ? "ctcss" : type == kToneDcsNormal ? "dcs-normal" : "dcs-inverted";
    }
    return IsNonstandardTone(type, code) ? "unknown" : "off";
}

// A channel cell as the grid shows it, in English; a tone cell marks a nonstandard tone with "*".
std::string CellWords(const RadioConfig& cfg, int n, ChannelColumn column)
{
    const DisplayText text = ChannelCellText(cfg, n, column);
    // A language-row cell is rendered in English and returned before any other case.
    if (text.isLangRow()) return English(text.langRow);
    // A receive-only channel: its TX is off.
    if (column == ChannelColumn::TxFreq && cfg.channels[static_cast<std::size_t>(n)].txFreq.get() == 0) return "Off";
    if (column != ChannelColumn::RxTone && column != ChannelColumn::TxTone) return text.literal;
    // An empty tone text shows as "?", so the tone column is never blank.
    if (text.literal.empty()) return "?";
    return ChannelCellIsNonstandard(cfg, n, column) ? text.literal + '*' : text.literal;
}

std::string Pad(std::string text, std::size_t width)
{
    // Every cell gets one trailing space as a separator. Longer text is not cut, so an overlong
    // cell shifts the rest of its row.
    if (text.size() < width) text.append(width - text.size(), ' ');
    return text + ' ';
}

// ---- show: text -------------------------------------------------------------------------------

template <typename Predicate>
void ShowSettings(const RadioConfig& cfg, Predicate onPage, std::ostream& out)
{
    for (const SettingField* f : ShownFields(onPage)) {
        // FieldValue reads the stored value, and ValueWords words it by the setting's
        // presentation.
        out << "  " << LabelOf(f->key) << ": " << ValueWords(*f, FieldValue(cfg, *f)) << "\n";
    }
}

void ShowText(const std::string& path, const RadioConfig& cfg, const BandWindow& band, std::ostream& out)
{
    using Col = ChannelColumn;
    out << "Data file: " << path << "\n";
    out << "Band: " << FormatBandText(band) << " MHz\n";

    const auto used = ChannelsInUse(cfg);
    out << "\nChannels in use: " << used.size() << "\n";
    bool anyNonstandard = false;
    if (!used.empty()) {
        // The header widths match kWidths below, so the headings line up with the cells.
        out << Pad("No.", 4) << Pad("RX Freq.", 10) << Pad("TX Freq.", 10) << Pad("RX tone", 7) << Pad("TX tone", 7)
            << Pad("Power", 5) << Pad("Bandwidth", 9) << Pad("Scan", 4) << Pad("Busy lock", 9) << "Name\n";
        // One width per channel column, in ChannelColumn order. The name is printed after these
        // columns without padding.
        constexpr std::size_t kWidths[kChannelColumnCount] = {4, 10, 10, 7, 7, 5, 9, 4, 9};
        for (const int n : used) {
            for (int c = 0; c < kChannelColumnCount; ++c) {
                const auto column = static_cast<Col>(c);
                // Every cell is checked, so the footnote that explains "*" is printed once, and
                // only when some cell needs it.
                anyNonstandard = anyNonstandard || ChannelCellIsNonstandard(cfg, n, column);
                out << Pad(CellWords(cfg, n, column), kWidths[c]);
            }
            out << ChannelNameText(cfg, n) << "\n";
        }
        if (anyNonstandard) out << "* " << English(kLangRowNonstandard) << "\n";
    }

    out << "\nFunction settings:\n";
    ShowSettings(cfg, OnFunctionPage, out);

    out << "\nDTMF:\n";
    ShowSettings(cfg, OnDtmfPage, out);
    for (const DtmfCodeField& f : DtmfCodeFields()) {
        const std::string code = DtmfText(cfg, f);
        out << "  " << LabelOf(f.key) << " code: " << (code.empty() ? "(empty)" : code) << "\n";
    }

    int entries = 0;
    // The entries are counted first, because the count line comes before the list.
    for (int n = 1; n <= kAddrBookEntryCount; ++n) entries += IsAddrBookEntryUsed(cfg, n) ? 1 : 0;
    out << "\nAddress book entries in use: " << entries << "\n";
    for (int n = 1; n <= kAddrBookEntryCount; ++n) {
        if (!IsAddrBookEntryUsed(cfg, n)) continue;
        // Entry numbers are padded to 2 characters and codes to 11. The name is the cell's literal
        // text and is printed as it is.
        out << "  " << Pad(std::to_string(n), 2)
            << Pad(AddrBookCode(cfg, n), 11)
            << AddrBookCellText(cfg, n, AddrBookColumn::Name).literal << "\n";
    }

    out << "\nKeys:\n";
    for (const SettingField* f : ShownFields(OnKeysPage)) {
        // Keys are worded through KeyFunctionName rather than ValueWords, so a code from either
        // key list gets its name.
        out << "  " << LabelOf(f->key) << ": " << KeyFunctionName(FieldValue(cfg, *f)) << "\n";
    }

    out << "\nRadio:\n";
    const std::string serial = AsciiField(cfg.SerialNumberText);
    const std::string firmware = AsciiField(cfg.settings.firmwareVersion);
    out << "  Serial number: " << (serial.empty() ? "(none)" : serial) << "\n";
    out << "  Firmware version: " << (firmware.empty() ? "(none)" : firmware) << "\n";
    // Passwords are reported only as set or none and never printed; the test is whether the first
    // byte is nonzero.
    out << "  Radio password: " << (cfg.RadioPassword[0] != 0 ? "set" : "none") << "\n";
    out << "  New radio password: " << (cfg.NewRadioPassword[0] != 0 ? "set" : "none") << "\n";
}

// ---- show: JSON -------------------------------------------------------------------------------

void JsonTone(JsonWriter& json, std::string_view name, std::uint8_t type, std::uint16_t code)
{
    // The type name, raw code, display text and standard flag are written together, so a reader
    // can use either the words or the numbers.
    json.key(name);
    json.beginObject();
    json.member("type", ToneTypeName(type, code));
    json.member("code", code);
    json.member("text", FormatToneText(code, type));
    json.member("standard", !IsNonstandardTone(type, code));
    json.endObject();
}

template <typename Predicate>
void JsonSettings(JsonWriter& json, const RadioConfig& cfg, Predicate onPage)
{
    // The JSON keeps raw stored values under the core's keys, unlike the text output's labels and
    // worded values.
    for (const SettingField* f : ShownFields(onPage)) json.member(f->key, FieldValue(cfg, *f));
}

std::string ShowJson(const std::string& path, const RadioConfig& cfg, const BandWindow& band)
{
    JsonWriter json;
    json.beginObject();
    // The schema tag names the shape of this object, so a reader can check it before reading the
    // rest.
    json.member("schema", "rvnp4-show/1");
    json.member("file", path);

    json.key("band");
    json.beginObject();
    // The limits are in Hz as stored, with the text form beside them.
    json.member("minHz", band.BandMin);
    json.member("maxHz", band.BandMax);
    json.member("text", FormatBandText(band));
    json.endObject();

    json.key("channels");
    json.beginArray();
    for (const int n : ChannelsInUse(cfg)) {
        // Only channels in use are listed. The number is the channel's index in cfg.channels.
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
        // Written as its stored number, not as words.
        json.member("squelchMode", static_cast<unsigned>(ch.squelchMode()));
        json.member("dtmf", ch.hasDtmf());
        json.member("name", ChannelNameText(cfg, n));
        json.endObject();
    }
    json.endArray();

    json.key("settings");
    json.beginObject();
    JsonSettings(json, cfg, OnFunctionPage);
    json.endObject();

    json.key("dtmf");
    json.beginObject();
    JsonSettings(json, cfg, OnDtmfPage);
    json.key("codes");
    json.beginObject();
    // An unset code is an empty string here, where the text output shows "(empty)".
    for (const DtmfCodeField& f : DtmfCodeFields()) json.member(f.key, DtmfText(cfg, f));
    json.endObject();
    json.key("addressBook");
    json.beginArray();
    for (int n = 1; n <= kAddrBookEntryCount; ++n) {
        if (!IsAddrBookEntryUsed(cfg, n)) continue;
        json.beginObject();
        json.member("entry", n);
        json.member("name", AddrBookCellText(cfg, n, AddrBookColumn::Name).literal);
        json.member("code", AddrBookCode(cfg, n));
        json.endObject();
    }
    json.endArray();
    json.endObject();

    json.key("keys");
    json.beginObject();
    for (const SettingField* f : ShownFields(OnKeysPage)) {
        json.key(f->key);
        json.beginObject();
        // Both the raw code and the function name are written, as in the text output's wording.
        json.member("code", FieldValue(cfg, *f));
        json.member("function", KeyFunctionName(FieldValue(cfg, *f)));
        json.endObject();
    }
    json.endObject();

    json.key("radio");
    json.beginObject();
    json.member("serialNumber", AsciiField(cfg.SerialNumberText));
    json.member("firmwareVersion", AsciiField(cfg.settings.firmwareVersion));
    json.member("passwordSet", cfg.RadioPassword[0] != 0);
    json.member("newPasswordSet", cfg.NewRadioPassword[0] != 0);
    json.endObject();

    json.endObject();
    // The writer collects the whole object, and the caller prints it in one piece.
    return json.text();
}

// ---- The commands -----------------------------------------------------------------------------

Outcome RunNew(std::span<const std::string> args)
{
    // --force is a flag; --out and --band take values.
    static constexpr OptionSpec kOptions[] = {{"--out"}, {"--band"}, {"--force", false}};
    std::string error;
    // No positional arguments are accepted: the file comes only from --out.
    const auto parsed = ParseArgs(args, kOptions, 0, error);
    if (!parsed) return UsageError(error);
    const auto out = parsed->value("--out");
    if (!out || out->empty()) return UsageError("new: --out FILE.Tvd is required");
    const auto band = BandOption(*parsed, error);
    if (!band) return UsageError(error);
    // A new file over a data file clears all its data: only on request, as the desktop's File New
    // asks "Clear all data ?" first. A folder is left to the save's own refusal.
    std::error_code ec;
    // symlink_status does not follow a final link, so a dangling link at --out also counts as
    // existing. The folder test does follow links.
    const auto status = std::filesystem::symlink_status(*out, ec);
    if (!ec && std::filesystem::exists(status) && !std::filesystem::is_directory(*out, ec) && !parsed->has("--force")) {
        return UsageError("new: " + *out + " exists; give --force to replace it with a new file (its data is lost)");
    }

    // The config starts zeroed, and ResetConfigToDefaults then fills in the new-file defaults.
    // lastProgrammed is filled but not used further here.
    RadioConfig cfg{};
    ProgrammingTime lastProgrammed;
    ResetConfigToDefaults(cfg, lastProgrammed);
    // SaveOutputDataFile checks the path before it writes.
    if (auto failure = SaveOutputDataFile(*out, cfg, *band)) return *failure;
    return Succeeded();
}

Outcome RunShow(std::span<const std::string> args)
{
    static constexpr OptionSpec kOptions[] = {{"--json", false}};
    std::string error;
    // Exactly one positional argument is accepted: the data file.
    const auto parsed = ParseArgs(args, kOptions, 1, error);
    if (!parsed) return UsageError(error);
    const std::string& path = parsed->positional[0];

    RadioConfig cfg{};
    // The band starts as the default before the file is loaded into it.
    BandWindow band = kDefaultBand;
    if (auto failure = LoadInputDataFile(path, cfg, band)) return *failure;
    if (parsed->has("--json")) {
        // Only the JSON goes to standard output, so the end message on standard error never mixes
        // into it.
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
    // This is checked before loading. --out naming the input, even through a link or a relative
    // path, is refused before anything is read or written.
    if (SameFile(*out, parsed->positional[0])) return UsageError("export-csv: --out would overwrite the data file");

    RadioConfig cfg{};
    BandWindow band = kDefaultBand;
    if (auto failure = LoadInputDataFile(parsed->positional[0], cfg, band)) return *failure;
    if (auto failure = WriteOutputText(*out, ExportChirpCsv(cfg))) return *failure;
    // The note goes to standard error and counts the channels in use.
    Note("Exported " + CountText(ChannelsInUse(cfg).size(), "channel") + " to " + *out);
    return Succeeded();
}

// --renumber, --first N and --encoding as the importer's options; nullopt with `error` set.
std::optional<CsvImportOptions> ImportOptions(const ParsedArgs& parsed, std::string& error)
{
    CsvImportOptions options;
    // UTF-8 is the default. Encoding names are compared without regard to case, and both "utf-8"
    // and "utf8" are accepted.
    options.encoding = CsvEncoding::Utf8;
    if (const auto encoding = parsed.value("--encoding")) {
        if (EqualsNoCase(*encoding, "gbk")) {
            options.encoding = CsvEncoding::Gbk;
        } else if (!EqualsNoCase(*encoding, "utf-8") && !EqualsNoCase(*encoding, "utf8")) {
            error = "--encoding: '" + *encoding + "' is not utf-8 or gbk";
            return std::nullopt;
        }
    }
    options.renumber = parsed.has("--renumber");
    if (const auto first = parsed.value("--first")) {
        // --first is refused without --renumber, before its number is checked.
        if (!options.renumber) {
            error = "--first is given without --renumber";
            return std::nullopt;
        }
        int n = 0;
        // from_chars must consume the whole text: "12x" stops early and is refused, as are "0",
        // "100" and an empty text, while "7" gives channel 7.
        const auto [end, ec] = std::from_chars(first->data(), first->data() + first->size(), n);
        if (first->empty() || ec != std::errc{} || end != first->data() + first->size() || n < 1 || n > kChannelCount) {
            error = "--first: '" + *first + "' is not a channel number 1..99";
            return std::nullopt;
        }
        options.firstChannel = n;
    }
    return options;
}

// The messages of a file refusal that name their line themselves.
bool NamesItsLine(MessageId id)
{
    // These messages already carry their line, so RunImportCsv does not add ", line N" a second
    // time.
    return id == MessageId::CsvQuoteNeverClosed || id == MessageId::CsvNotUtf8 || id == MessageId::CsvNotGbk ||
           id == MessageId::CsvNotUtf8OrGbk;
}

// How many notes of one kind the import prints before it summarises the rest.
constexpr std::size_t kNotesPerKind = 5;

Outcome RunImportCsv(std::span<const std::string> args)
{
    static constexpr OptionSpec kOptions[] = {
        {"--out"}, {"--base"}, {"--renumber", false}, {"--first"}, {"--encoding"}};
    std::string error;
    const auto parsed = ParseArgs(args, kOptions, 1, error);
    if (!parsed) return UsageError(error);
    const auto out = parsed->value("--out");
    if (!out || out->empty()) return UsageError("import-csv: --out FILE.Tvd is required");
    const std::string& csvPath = parsed->positional[0];
    // The CSV path is compared with --out before anything is read.
    if (SameFile(*out, csvPath)) return UsageError("import-csv: --out would overwrite the CSV file");
    const auto options = ImportOptions(*parsed, error);
    if (!options) return UsageError(error);

    RadioConfig cfg{};
    ProgrammingTime lastProgrammed;
    // Without --base, the import starts from the defaults of a new file and the default band.
    ResetConfigToDefaults(cfg, lastProgrammed);
    BandWindow band = kDefaultBand;
    if (const auto base = parsed->value("--base")) {
        // A base file replaces both the config and the band.
        if (auto failure = LoadInputDataFile(*base, cfg, band)) return *failure;
        // Frequencies are clamped into this band, so it must be one a radio covers (as for write).
        if (!IsUsableBand(band)) {
            return DataError("Not a valid data file: " + PathText(*base) + " holds the band " + FormatBandText(band) +
                             " MHz, which no radio covers");
        }
    }

    std::string text;
    // The 16 MiB limit is enforced while reading, so an oversized or endless input is refused.
    if (auto failure = ReadInputText(csvPath, kMaxCsvBytes, text)) return *failure;
    const CsvImportReport report = ImportChirpCsv(text, band, cfg, *options);
    if (!report.ok) {
        // errorLine 0 means no line is known. The line is also left out when the message names it
        // itself.
        const bool showLine = report.errorLine > 0 && !NamesItsLine(report.error.id);
        const std::string where = showLine ? ", line " + std::to_string(report.errorLine) : "";
        // Only a file that fails as UTF-8 gets the hint, since GBK is the one other encoding
        // offered.
        const std::string hint =
            report.error.id == MessageId::CsvNotUtf8 ? " Give --encoding gbk to read a GBK file." : "";
        return DataError("Cannot import " + csvPath + where + ": " + EnglishText(report.error) + hint);
    }
    // Notes are grouped by kind. At most kNotesPerKind of each kind are printed, and the rest are
    // summarised.
    for (const auto& note : SummariseCsvNotes(report.notes, kNotesPerKind)) Note(csvPath + ": " + FormatCsvNote(note));
    const bool locationsAbove99 = std::any_of(report.notes.begin(), report.notes.end(), [](const CsvNote& note) {
        // The first argument of a location note is parsed as a number. atoi gives 0 for text that
        // is not numeric, which is never above 99, so only real locations such as 120 trigger the
        // --renumber hint.
        return note.message.id == MessageId::CsvLocationOutOfRange && !note.message.args.empty() &&
               std::atoi(note.message.args[0].c_str()) > kChannelCount;
    });
    if (locationsAbove99) {
        Note("Rows with locations above 99 were skipped: --renumber places the rows in the free channels from 1 "
             "(or from --first N).");
    }
    const auto imported = static_cast<std::size_t>(report.channelsImported);
    const auto skipped = static_cast<std::size_t>(report.rowsSkipped);
    // An import that imports nothing would leave a file without channels: nothing is written.
    if (imported == 0) {
        // The message tells a file whose every row was skipped from one with no channel rows, and
        // says that the output was not written.
        return DataError("Nothing imported from " + csvPath + (skipped > 0 ? ": every row was skipped" : ": it holds no channel rows") +
                         "; " + *out + " was not written");
    }
    if (auto failure = SaveOutputDataFile(*out, cfg, band)) return *failure;
    const std::string summary = "Imported " + CountText(imported, "channel") + " from " + csvPath + " into " + *out;
    // Skipped rows end with exit status 4 and put the summary into the end message. A clean import
    // prints the summary as a note and ends with SUCCESS.
    if (skipped > 0) return Outcome{ExitCode::RowsSkipped, summary + ", skipped " + CountText(skipped, "row")};
    Note(summary);
    return Succeeded();
}

// Each entry gives the name, synopsis, one-line summary and run function. import-csv adds help
// lines, each ending in a line break as Command::help requires.
constexpr Command kFileCommands[] = {
    {"new", "new --out FILE.Tvd [--band MIN-MAX] [--force]",
     "create a data file starting from the defaults of a new file; --band in MHz, default 400-480; an existing "
     "file is replaced only with --force",
     RunNew},
    {"show", "show FILE.Tvd [--json]", "print channels, settings, DTMF, keys and band of a data file", RunShow},
    {"export-csv", "export-csv FILE.Tvd --out OUT.csv", "write the channels as a CHIRP-compatible CSV file",
     RunExportCsv},
    {"import-csv",
     "import-csv IN.csv --out FILE.Tvd [--base FILE.Tvd] [--renumber [--first N]] [--encoding utf-8|gbk]",
     "replace the channels of --base (or of a new file, band 400-480) with a CHIRP CSV file's", RunImportCsv,
     "  Each row goes to the channel its Location names (1..99); --renumber instead keeps the channels of\n"
     "  --base and places the rows in order into the free channels from 1 (or from --first N).\n"
     "  A row whose RX or TX frequency lies outside the band is skipped; a frequency between two steps\n"
     "  is moved onto the nearest lower step. The file is read as UTF-8; --encoding gbk reads a GBK file.\n"
     "  Nothing is written when no row can be imported (exit 65); when some rows were skipped the output\n"
     "  is written and the exit status is 4.\n"},
};

}  // namespace

// The span views the static table, so it stays valid for the whole run of the program.
std::span<const Command> FileCommands() { return kFileCommands; }

}  // namespace rvnp4::cli
