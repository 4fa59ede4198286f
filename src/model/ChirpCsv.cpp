#include "model/ChirpCsv.h"

#include "model/AsciiText.h"
#include "model/ChannelEdit.h"
#include "model/FreqCodec.h"
#include "model/GbkText.h"
#include "model/NameText.h"
#include "model/ToneCodec.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <map>
#include <optional>

namespace rvnp4 {
namespace {

constexpr std::uint32_t kRepeaterOffsetLimit = 70'000'000;  // a larger TX-RX gap is a split channel

// The values CHIRP writes into the tone columns that the tone mode does not use.
constexpr std::string_view kUnusedCtcss = "88.5";
constexpr std::string_view kUnusedDcs = "023";

// ---------------------------------------------------------------------------------------------
// Small text helpers

// A file value as a note quotes it: control characters shown as "?", and cut after
// kCsvNoteValueChars characters with "…", so that a note stays one readable line whatever the
// file holds. The text is UTF-8 by the time a row is read.
std::string shown(std::string_view value)
{
    std::string out;
    std::size_t chars = 0;
    for (std::size_t i = 0; i < value.size(); ++i) {
        const auto c = static_cast<unsigned char>(value[i]);
        const bool startsCharacter = (c & 0xC0U) != 0x80U;
        if (startsCharacter && ++chars > kCsvNoteValueChars) {
            out += "\xE2\x80\xA6";  // …
            break;
        }
        out += c < 0x20 || c == 0x7F ? '?' : value[i];
    }
    return out;
}

// "9,890": a count with thousands separated, as the summary of many notes gives it.
std::string groupedCount(std::size_t n)
{
    std::string digits = std::to_string(n);
    for (std::size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, 1, ',');
    return digits;
}

// "146.520000": MHz with six decimals, exact in integer arithmetic.
std::string mhzText(std::uint32_t hz)
{
    char text[24];
    std::snprintf(text, sizeof text, "%u.%06u", static_cast<unsigned>(hz / kHzPerMHz),
                  static_cast<unsigned>(hz % kHzPerMHz));
    return text;
}

// The tone columns' texts of a tone that is on: "88.5" for CTCSS, the three octal digits ("023")
// for DCS, which is the editor's tone text without its "D" and polarity letter.
std::string ctcssText(std::uint16_t code) { return FormatToneText(code, kToneCtcss); }
std::string dcsText(std::uint16_t code) { return FormatToneText(code, kToneDcsNormal).substr(1, 3); }

// ---------------------------------------------------------------------------------------------
// RFC 4180 reading

struct CsvRecord {
    int line = 0;  // the line the record starts on
    std::vector<std::string> fields;
};

struct CsvSplit {
    std::vector<CsvRecord> records;
    std::optional<Message> error;
    int errorLine = 0;
};

// Splits the text into records. A record that starts with "#" is a comment line and an empty line
// is no record; a quoted field may hold commas, doubled quotes and line breaks.
CsvSplit splitCsv(std::string_view text)
{
    CsvSplit out;
    const std::size_t n = text.size();
    std::size_t i = 0;
    int line = 1;
    auto atLineEnd = [&](std::size_t k) { return text[k] == '\r' || text[k] == '\n'; };
    auto skipLineEnd = [&] {
        if (text[i] == '\r' && i + 1 < n && text[i + 1] == '\n') ++i;
        ++i;
        ++line;
    };

    while (i < n) {
        if (text[i] == '#') {
            while (i < n && !atLineEnd(i)) ++i;
            if (i < n) skipLineEnd();
            continue;
        }
        if (atLineEnd(i)) {
            skipLineEnd();
            continue;
        }
        CsvRecord record;
        record.line = line;
        while (true) {
            std::string field;
            if (i < n && text[i] == '"') {
                const int openedOn = line;
                ++i;
                while (true) {
                    if (i >= n) {
                        out.error = Message{MessageId::CsvQuoteNeverClosed, {std::to_string(openedOn)}};
                        out.errorLine = openedOn;
                        return out;
                    }
                    const char c = text[i];
                    if (c == '"') {
                        if (i + 1 < n && text[i + 1] == '"') {
                            field += '"';
                            i += 2;
                            continue;
                        }
                        ++i;
                        break;
                    }
                    if (c == '\n' || (c == '\r' && (i + 1 >= n || text[i + 1] != '\n'))) ++line;
                    field += c;
                    ++i;
                }
            }
            // Unquoted text, or anything a lenient writer left after the closing quote.
            while (i < n && text[i] != ',' && !atLineEnd(i)) field += text[i++];
            record.fields.push_back(std::move(field));
            if (i < n && text[i] == ',') {
                ++i;
                continue;
            }
            break;
        }
        if (i < n) skipLineEnd();
        out.records.push_back(std::move(record));
    }
    return out;
}

// RFC 4180 quoting, plus leading or trailing blanks, which some readers would trim away.
std::string csvField(std::string_view s)
{
    const bool needsQuotes = s.find_first_of(",\"\r\n") != std::string_view::npos ||
                             (!s.empty() && (s.front() == ' ' || s.back() == ' '));
    if (!needsQuotes) return std::string(s);
    std::string out = "\"";
    for (const char c : s) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
    return out;
}

// ---------------------------------------------------------------------------------------------
// Columns

enum Column : std::size_t {
    kColLocation,
    kColName,
    kColFrequency,
    kColDuplex,
    kColOffset,
    kColTone,
    kColRTone,
    kColCTone,
    kColDtcsCode,
    kColDtcsPolarity,
    kColRxDtcsCode,
    kColCrossMode,
    kColMode,
    kColSkip,
    kColPower,
    kColumnCount
};

constexpr std::array<std::string_view, kColumnCount> kColumnNames = {
    "Location", "Name",         "Frequency",  "Duplex",    "Offset", "Tone",  "rToneFreq", "cToneFreq",
    "DtcsCode", "DtcsPolarity", "RxDtcsCode", "CrossMode", "Mode",   "Skip",  "Power"};

constexpr int kMissing = -1;

class RowView {
public:
    RowView(const std::array<int, kColumnCount>& columns, const CsvRecord& record)
        : m_columns(columns), m_record(record)
    {
    }

    bool has(Column c) const { return m_columns[c] != kMissing; }
    // The raw field; empty when the column or the field is missing.
    std::string_view raw(Column c) const
    {
        const int index = m_columns[c];
        if (index == kMissing || static_cast<std::size_t>(index) >= m_record.fields.size()) return {};
        return m_record.fields[static_cast<std::size_t>(index)];
    }
    std::string_view get(Column c) const { return TrimBlanks(raw(c)); }
    bool allEmpty() const
    {
        return std::all_of(m_record.fields.begin(), m_record.fields.end(),
                           [](const std::string& f) { return TrimBlanks(f).empty(); });
    }
    int line() const { return m_record.line; }

private:
    const std::array<int, kColumnCount>& m_columns;
    const CsvRecord& m_record;
};

// ---------------------------------------------------------------------------------------------
// Values

// A CTCSS frequency in Hz as 0.1 Hz; representable when it has no finer part than 0.1 Hz and lies
// in 30.0..260.0 Hz.
std::optional<std::uint16_t> parseCtcss(std::string_view s)
{
    unsigned whole = 0;
    unsigned tenths = 0;
    std::size_t i = 0;
    std::size_t digits = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
        whole = whole * 10 + static_cast<unsigned>(s[i] - '0');
        if (whole > 10000) return std::nullopt;
        ++i;
        ++digits;
    }
    if (i < s.size() && s[i] == '.') {
        ++i;
        bool first = true;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
            if (first) {
                tenths = static_cast<unsigned>(s[i] - '0');
                first = false;
            } else if (s[i] != '0') {
                return std::nullopt;  // finer than 0.1 Hz
            }
            ++i;
            ++digits;
        }
    }
    if (digits == 0 || i != s.size()) return std::nullopt;
    const unsigned value = whole * 10 + tenths;
    if (value < kCtcssMin || value > kCtcssMax) return std::nullopt;
    return static_cast<std::uint16_t>(value);
}

// A DCS code of up to three octal digits, as a tone code.
std::optional<std::uint16_t> parseDcs(std::string_view s)
{
    if (s.empty() || s.size() > 3 || !std::all_of(s.begin(), s.end(), IsOctalDigit)) return std::nullopt;
    unsigned octal = 0;
    for (const char c : s) octal = octal * 8 + static_cast<unsigned>(c - '0');
    return static_cast<std::uint16_t>(kDcsBase + octal);
}

// One imported row, or why it was skipped.
struct RowResult {
    std::optional<Message> skipReason;
    std::vector<Message> changes;
    int location = 0;  // as the file gives it; renumbering takes any location
    std::uint32_t rxHz = 0;
    std::uint32_t txHz = 0;
    Tone rxTone;
    Tone txTone;
    bool wide = true;
    bool highPower = true;
    bool scanAdd = true;
    std::string nameGbk;
};

RowResult skipRow(Message reason)
{
    RowResult r;
    r.skipReason = std::move(reason);
    return r;
}

// The notes of a frequency outside the band (the row is skipped) or off the raster (snapped), for
// RX or TX.
struct FreqNotes {
    MessageId outsideBand;
    MessageId offRaster;
};
constexpr FreqNotes kRxNotes{MessageId::CsvRxFreqOutsideBand, MessageId::CsvRxFreqOffRaster};
constexpr FreqNotes kTxNotes{MessageId::CsvTxFreqOutsideBand, MessageId::CsvTxFreqOffRaster};

class RowReader {
public:
    RowReader(const RowView& row, const BandWindow& band, bool anyLocation)
        : m_row(row), m_band(band), m_anyLocation(anyLocation)
    {
    }

    RowResult read()
    {
        RowResult r;
        const auto location = readLocation();
        if (!location) return skipRow(m_reason);
        r.location = *location;

        const std::string_view mode = m_row.get(kColMode);
        if (mode.empty() || mode == "FM") {
            r.wide = true;
        } else if (mode == "NFM") {
            r.wide = false;
        } else {
            return skipRow({MessageId::CsvModeNotSupported, {shown(mode)}});
        }

        if (!readFrequencies(r)) return skipRow(m_reason);
        if (!readTones(r)) return skipRow(m_reason);
        readSkip(r);
        readPower(r);
        readName(r);
        return r;
    }

private:
    std::optional<int> readLocation()
    {
        const std::string_view text = m_row.get(kColLocation);
        if (text.empty()) {
            m_reason = {MessageId::CsvNoLocation, {}};
            return std::nullopt;
        }
        int value = 0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (ec != std::errc{} || end != text.data() + text.size()) {
            m_reason = {MessageId::CsvLocationNotNumber, {shown(text)}};
            return std::nullopt;
        }
        if (m_anyLocation ? value < 0 : value < 1 || value > kChannelCount) {
            m_reason = {MessageId::CsvLocationOutOfRange, {std::to_string(value)}};
            return std::nullopt;
        }
        return value;
    }

    bool fail(MessageId id, std::vector<std::string> args = {})
    {
        m_reason = {id, std::move(args)};
        return false;
    }

    // A frequency of the file as the channel editor stores it: one outside the band is no channel
    // of this radio (the row is skipped, never moved to a band limit); one between raster steps is
    // snapped, as the grid does with a typed value.
    std::optional<std::uint32_t> inBand(std::uint32_t hz, const FreqNotes& notes, RowResult& r)
    {
        if (hz < m_band.BandMin || hz > m_band.BandMax) {
            m_reason = {notes.outsideBand, {mhzText(hz), FormatBandText(m_band)}};
            return std::nullopt;
        }
        std::uint32_t snapped = ClampAndSnapFreq(hz, m_band);
        // Rounding down onto the 6.25 kHz raster can leave a band whose lower limit is on the 5 kHz
        // raster only; the nearest step inside the band is then that limit.
        if (snapped < m_band.BandMin) snapped = m_band.BandMin;
        if (snapped != hz) r.changes.push_back({notes.offRaster, {mhzText(hz), mhzText(snapped)}});
        return snapped;
    }

    bool readFrequencies(RowResult& r)
    {
        const std::string_view freqText = m_row.get(kColFrequency);
        const auto rx = ParseFreqText(freqText);
        if (!rx) return fail(MessageId::CsvFreqNotMhz, {shown(freqText)});
        if (*rx == 0) return fail(MessageId::CsvNoFrequency);
        const auto rxHz = inBand(*rx, kRxNotes, r);
        if (!rxHz) return false;
        r.rxHz = *rxHz;

        const std::string_view duplex = m_row.get(kColDuplex);
        const std::string_view offsetText = m_row.get(kColOffset);
        auto offset = [&]() -> std::optional<std::uint32_t> {
            const auto value = ParseFreqText(offsetText);
            if (!value) m_reason = {MessageId::CsvOffsetNotMhz, {shown(offsetText)}};
            return value;
        };

        std::uint64_t tx = 0;
        if (duplex.empty()) {
            r.txHz = r.rxHz;
            return true;
        }
        if (duplex == "+" || duplex == "-") {
            const auto off = offset();
            if (!off) return false;
            // CHIRP's default offset is 0: the channel transmits on its receive frequency.
            if (offsetText.empty()) r.changes.push_back({MessageId::CsvOffsetEmpty, {std::string(duplex)}});
            if (duplex == "+") {
                tx = std::uint64_t{*rx} + *off;
            } else {
                if (*off > *rx) return fail(MessageId::CsvOffsetTooLarge, {shown(offsetText)});
                tx = std::uint64_t{*rx} - *off;
            }
            if (tx > 0xFFFF'FFFFU) return fail(MessageId::CsvTxOutOfRange);
        } else if (EqualsNoCase(duplex, "split")) {
            // A split without its TX frequency would silently become a receive-only channel.
            if (offsetText.empty()) return fail(MessageId::CsvSplitWithoutTx);
            const auto off = offset();
            if (!off) return false;
            tx = *off;
        } else if (EqualsNoCase(duplex, "off")) {
            tx = 0;
        } else {
            return fail(MessageId::CsvDuplexUnknown, {shown(duplex)});
        }
        // A TX of 0 is a receive-only channel; any other must lie in the band like the RX.
        r.txHz = static_cast<std::uint32_t>(tx);
        if (r.txHz == 0) return true;
        const auto txHz = inBand(r.txHz, kTxNotes, r);
        if (!txHz) return false;
        r.txHz = *txHz;
        return true;
    }

    // `invalid` says for which direction the tone is refused.
    std::optional<Tone> ctcss(Column c, MessageId invalid)
    {
        // A missing column or an empty field takes CHIRP's default tone.
        std::string_view text = m_row.get(c);
        if (text.empty()) text = kUnusedCtcss;
        const auto code = parseCtcss(text);
        if (!code) {
            m_reason = {invalid, {shown(text)}};
            return std::nullopt;
        }
        return Tone{kToneCtcss, *code};
    }

    // Polarity character `which` (0 TX, 1 RX) of DtcsPolarity.
    std::optional<bool> inverted(std::size_t which)
    {
        std::string_view pol = m_row.get(kColDtcsPolarity);
        if (pol.empty()) pol = "NN";
        if (pol.size() != 2 || (pol[0] != 'N' && pol[0] != 'R') || (pol[1] != 'N' && pol[1] != 'R')) {
            m_reason = {MessageId::CsvDcsPolarityInvalid, {shown(pol)}};
            return std::nullopt;
        }
        return pol[which] == 'R';
    }

    std::optional<Tone> dcs(Column c, std::size_t which, MessageId invalid)
    {
        // Files without an RX DCS column use one code for both directions.
        if (c == kColRxDtcsCode && !m_row.has(c)) c = kColDtcsCode;
        // A missing column or an empty field takes CHIRP's default code.
        std::string_view text = m_row.get(c);
        if (text.empty()) text = kUnusedDcs;
        const auto code = parseDcs(text);
        if (!code) {
            m_reason = {invalid, {shown(text)}};
            return std::nullopt;
        }
        const auto inv = inverted(which);
        if (!inv) return std::nullopt;
        return Tone{*inv ? kToneDcsInverted : kToneDcsNormal, *code};
    }

    bool readTones(RowResult& r)
    {
        const std::string_view mode = m_row.get(kColTone);
        std::optional<Tone> tx = Tone{};
        std::optional<Tone> rx = Tone{};
        if (mode.empty()) {
            // no tones
        } else if (mode == "Tone") {
            tx = ctcss(kColRTone, MessageId::CsvTxCtcssInvalid);
        } else if (mode == "TSQL") {
            tx = rx = ctcss(kColCTone, MessageId::CsvTxRxCtcssInvalid);
        } else if (mode == "DTCS") {
            tx = dcs(kColDtcsCode, 0, MessageId::CsvTxDcsInvalid);
            if (tx) rx = dcs(kColDtcsCode, 1, MessageId::CsvRxDcsInvalid);
        } else if (mode == "Cross") {
            std::string_view cross = m_row.get(kColCrossMode);
            if (cross.empty()) cross = "Tone->Tone";
            const std::size_t arrow = cross.find("->");
            const std::string_view txKind = arrow == std::string_view::npos ? "?" : cross.substr(0, arrow);
            const std::string_view rxKind = arrow == std::string_view::npos ? "?" : cross.substr(arrow + 2);
            auto known = [](std::string_view k) { return k.empty() || k == "Tone" || k == "DTCS"; };
            if (!known(txKind) || !known(rxKind) || (txKind.empty() && rxKind.empty())) {
                return fail(MessageId::CsvCrossModeNotSupported, {shown(cross)});
            }
            if (txKind == "Tone") tx = ctcss(kColRTone, MessageId::CsvTxCtcssInvalid);
            if (txKind == "DTCS") tx = dcs(kColDtcsCode, 0, MessageId::CsvTxDcsInvalid);
            if (!tx) return false;
            if (rxKind == "Tone") rx = ctcss(kColCTone, MessageId::CsvRxCtcssInvalid);
            if (rxKind == "DTCS") rx = dcs(kColRxDtcsCode, 1, MessageId::CsvRxDcsInvalid);
        } else {
            return fail(MessageId::CsvToneModeNotSupported, {shown(mode)});
        }
        if (!tx || !rx) return false;
        r.txTone = *tx;
        r.rxTone = *rx;
        return true;
    }

    void readSkip(RowResult& r)
    {
        const std::string_view skip = m_row.get(kColSkip);
        if (skip.empty() || skip == "P") {
            r.scanAdd = true;
        } else if (skip == "S") {
            r.scanAdd = false;
        } else {
            r.scanAdd = true;
            r.changes.push_back({MessageId::CsvSkipUnknown, {shown(skip)}});
        }
    }

    void readPower(RowResult& r)
    {
        const std::string_view power = m_row.get(kColPower);
        if (power.empty() || EqualsNoCase(power, "High") || EqualsNoCase(power, "H")) {
            r.highPower = true;
            return;
        }
        if (StartsWithNoCase(power, "Low") || EqualsNoCase(power, "L")) {
            r.highPower = false;
            return;
        }
        // Watts: "5.0W", "0.5W", "4 W", "50".
        std::string_view number = power;
        if (!number.empty() && LowerAscii(number.back()) == 'w') number.remove_suffix(1);
        number = TrimBlanks(number);
        double watts = 0;
        const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), watts);
        if (!number.empty() && ec == std::errc{} && end == number.data() + number.size() && watts >= 0) {
            r.highPower = watts >= kChirpHighPowerWatts;
            return;
        }
        r.highPower = true;
        r.changes.push_back({MessageId::CsvPowerUnknown, {shown(power)}});
    }

    void readName(RowResult& r)
    {
        const std::string_view name = m_row.raw(kColName);
        GbkName gbk = NameToGbk(name, kNameBytes);
        r.nameGbk = std::move(gbk.gbk);
        if (gbk.dropped) r.changes.push_back({MessageId::CsvNameCharactersDropped, {shown(name)}});
        if (gbk.cut) {
            const std::string kept = DisplayNameUtf8(std::span<const std::uint8_t>(
                reinterpret_cast<const std::uint8_t*>(r.nameGbk.data()), r.nameGbk.size()));
            r.changes.push_back({MessageId::CsvNameCut, {shown(name), kept}});
        }
    }

    const RowView& m_row;
    const BandWindow& m_band;
    bool m_anyLocation;
    Message m_reason{};
};

// Stores an imported row over a channel. The fields a CSV does not carry come from `base` when it
// was in use; a new channel starts as a typed one.
ChannelRecord buildChannel(const ChannelRecord& base, bool baseUsed, const RowResult& r)
{
    ChannelRecord ch = base;
    if (!baseUsed) InitNewChannel(ch, r.rxHz);
    const bool rxToneWasOn = baseUsed && base.rxToneOn();

    ch.rxFreq.set(r.rxHz);
    ch.txFreq.set(r.txHz);
    const bool rxToneOn = r.rxTone.type != kToneOff;
    ch.rxToneType = r.rxTone.type;
    ch.rxToneCode.set(rxToneOn ? r.rxTone.code : 0);
    ch.txToneType = r.txTone.type;
    ch.txToneCode.set(r.txTone.type != kToneOff ? r.txTone.code : 0);
    ch.setWide(r.wide);
    ch.setHighPower(r.highPower);
    ch.setScanAdd(r.scanAdd);

    FollowRxToneWithSquelch(ch, rxToneWasOn, rxToneOn);
    ch.name.fill(0);
    std::copy(r.nameGbk.begin(), r.nameGbk.end(), ch.name.begin());
    return ch;
}

// ---------------------------------------------------------------------------------------------
// Export

// The CHIRP tone columns of a channel: Tone, rToneFreq, cToneFreq, DtcsCode, DtcsPolarity,
// RxDtcsCode, CrossMode.
std::array<std::string, 7> toneColumns(const ChannelRecord& ch)
{
    const std::uint8_t txType = ch.txToneType;
    const std::uint8_t rxType = ch.rxToneType;
    const std::uint16_t txCode = ch.txToneCode.get();
    const std::uint16_t rxCode = ch.rxToneCode.get();
    const bool txOn = ch.txToneOn();
    const bool rxOn = ch.rxToneOn();
    const bool txCtcss = txOn && txType == kToneCtcss;
    const bool rxCtcss = rxOn && rxType == kToneCtcss;
    const bool txDcs = txOn && !txCtcss;
    const bool rxDcs = rxOn && !rxCtcss;

    std::string mode;
    std::string rTone(kUnusedCtcss);
    std::string cTone(kUnusedCtcss);
    std::string dtcs(kUnusedDcs);
    std::string rxDtcs(kUnusedDcs);
    std::string cross = "Tone->Tone";
    std::string polarity = "NN";
    if (txDcs && txType == kToneDcsInverted) polarity[0] = 'R';
    if (rxDcs && rxType == kToneDcsInverted) polarity[1] = 'R';

    if (!txOn && !rxOn) {
        // no tones
    } else if (txCtcss && !rxOn) {
        mode = "Tone";
        rTone = ctcssText(txCode);
    } else if (txCtcss && rxCtcss && txCode == rxCode) {
        mode = "TSQL";
        rTone = cTone = ctcssText(txCode);
    } else if (txDcs && rxDcs && (txCode & 0x1FFU) == (rxCode & 0x1FFU)) {
        mode = "DTCS";
        dtcs = rxDtcs = dcsText(txCode);
    } else {
        mode = "Cross";
        cross = std::string(txCtcss ? "Tone" : txDcs ? "DTCS" : "") + "->" + (rxCtcss ? "Tone" : rxDcs ? "DTCS" : "");
        if (txCtcss) rTone = ctcssText(txCode);
        if (txDcs) dtcs = dcsText(txCode);
        if (rxCtcss) cTone = ctcssText(rxCode);
        if (rxDcs) rxDtcs = dcsText(rxCode);
    }
    return {mode, rTone, cTone, dtcs, polarity, rxDtcs, cross};
}

// A note as one text: its message rendered first, then put in the frame of its kind and line,
// both by `render` (the current language, or English).
template <typename Render>
std::string NoteText(const CsvNote& note, Render render)
{
    const std::string what = render(note.message);
    switch (note.kind) {
    case CsvNoteKind::Summary: return what;
    case CsvNoteKind::Placed: return render(Message{MessageId::CsvNoteLine, {std::to_string(note.line), what}});
    case CsvNoteKind::Changed:
    case CsvNoteKind::Skipped: break;
    }
    const bool skipped = note.kind == CsvNoteKind::Skipped;
    if (note.line <= 0) return render(Message{skipped ? MessageId::CsvNoteSkipped : MessageId::CsvNoteChanged, {what}});
    return render(Message{skipped ? MessageId::CsvNoteLineSkipped : MessageId::CsvNoteLineChanged,
                          {std::to_string(note.line), what}});
}

// The summary of the notes of one kind beyond those shown: a phrase for the kinds a large file
// repeats, a general one for the rest.
MessageId SummaryOf(MessageId id)
{
    switch (id) {
    case MessageId::CsvLocationRepeated: return MessageId::CsvMoreDuplicateLocations;
    case MessageId::CsvLocationOutOfRange: return MessageId::CsvMoreLocationsOutOfRange;
    case MessageId::CsvRxFreqOutsideBand:
    case MessageId::CsvTxFreqOutsideBand: return MessageId::CsvMoreOutsideBand;
    case MessageId::CsvNoFreeChannel: return MessageId::CsvMoreWithoutFreeChannel;
    default: return MessageId::CsvMoreSameNote;
    }
}

// The 1-based line number of the first line (lines end at "\n") that `valid` refuses; 0 if none.
template <typename Valid>
int firstBadLine(std::string_view text, Valid valid)
{
    int line = 1;
    for (std::size_t start = 0; start <= text.size(); ++line) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        if (!valid(text.substr(start, end - start))) return line;
        start = end + 1;
    }
    return 0;
}

// The file's text as UTF-8 in the chosen encoding. No multi-byte character of UTF-8 or GBK holds
// a line-feed byte, so a refusal can name the line it found.
struct DecodedText {
    std::string text;
    bool readAsGbk = false;
    std::optional<Message> error;
    int errorLine = 0;
};

DecodedText decodeText(std::string_view raw, CsvEncoding encoding)
{
    DecodedText out;
    const auto gbkOk = [](std::string_view line) { return GbkToUtf8(line).has_value(); };
    if (encoding == CsvEncoding::Gbk) {
        if (auto utf8 = GbkToUtf8(raw)) {
            out.text = std::move(*utf8);
        } else {
            out.errorLine = firstBadLine(raw, gbkOk);
            out.error = Message{MessageId::CsvNotGbk, {std::to_string(out.errorLine)}};
        }
        return out;
    }
    if (IsValidUtf8(raw)) {
        out.text = std::string(raw);
        return out;
    }
    // A file saved by a Chinese-language spreadsheet is often GBK rather than UTF-8.
    if (encoding == CsvEncoding::Auto) {
        if (auto utf8 = GbkToUtf8(raw)) {
            out.text = std::move(*utf8);
            out.readAsGbk = true;
            return out;
        }
    }
    out.errorLine = firstBadLine(raw, [](std::string_view line) { return IsValidUtf8(line); });
    out.error = Message{encoding == CsvEncoding::Auto ? MessageId::CsvNotUtf8OrGbk : MessageId::CsvNotUtf8,
                        {std::to_string(out.errorLine)}};
    return out;
}

}  // namespace

std::string FormatCsvNote(const CsvNote& note, const TAppLang& lang)
{
    return NoteText(note, [&lang](const Message& m) { return MessageText(lang, m); });
}

std::string FormatCsvNote(const CsvNote& note) { return NoteText(note, EnglishText); }

std::vector<CsvNote> SummariseCsvNotes(const std::vector<CsvNote>& notes, std::size_t perKind)
{
    std::map<MessageId, std::size_t> total;
    for (const CsvNote& note : notes) {
        if (note.kind != CsvNoteKind::Placed && note.kind != CsvNoteKind::Summary) ++total[note.message.id];
    }
    std::map<MessageId, std::size_t> kept;
    std::vector<CsvNote> out;
    for (const CsvNote& note : notes) {
        if (note.kind == CsvNoteKind::Placed || note.kind == CsvNoteKind::Summary) {
            out.push_back(note);
            continue;
        }
        const MessageId id = note.message.id;
        const std::size_t n = ++kept[id];
        if (n <= perKind) out.push_back(note);
        if (n == perKind && total[id] > perKind) {
            out.push_back({0, CsvNoteKind::Summary, {SummaryOf(id), {groupedCount(total[id] - perKind)}}});
        }
    }
    return out;
}

std::string ExportChirpCsv(const RadioConfig& cfg)
{
    std::string out(kChirpCsvHeader);
    out += "\r\n";
    for (int n = 1; n <= kChannelCount; ++n) {
        if (!IsChannelUsed(cfg, n)) continue;
        const ChannelRecord& ch = cfg.channels[static_cast<std::size_t>(n)];
        const std::uint32_t rx = ch.rxFreq.get();
        const std::uint32_t tx = ch.txFreq.get();

        std::string duplex;
        std::uint32_t offset = 0;
        if (tx == 0) {
            duplex = "off";
        } else if (tx == rx) {
            // simplex
        } else if (tx > rx && tx - rx < kRepeaterOffsetLimit) {
            duplex = "+";
            offset = tx - rx;
        } else if (tx < rx && rx - tx < kRepeaterOffsetLimit) {
            duplex = "-";
            offset = rx - tx;
        } else {
            duplex = "split";
            offset = tx;
        }
        const bool needs6k25 = (rx % 5000 != 0 && rx % 6250 == 0) || (tx % 5000 != 0 && tx % 6250 == 0);
        const auto tones = toneColumns(ch);

        std::array<std::string, 21> fields = {
            std::to_string(n),
            csvField(DisplayNameUtf8(ch.name)),
            mhzText(rx),
            duplex,
            mhzText(offset),
            tones[0], tones[1], tones[2], tones[3], tones[4], tones[5], tones[6],
            ch.isWide() ? "FM" : "NFM",
            needs6k25 ? "6.25" : "5.00",
            ch.isScanAdd() ? "" : "S",
            ch.isHighPower() ? "High" : "Low",
            "", "", "", "", ""};
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (i > 0) out += ',';
            out += fields[i];
        }
        out += "\r\n";
    }
    return out;
}

CsvImportReport ImportChirpCsv(std::string_view text, const BandWindow& band, RadioConfig& target,
                               const CsvImportOptions& options)
{
    CsvImportReport report;
    auto fatal = [&](Message error, int line) {
        report.error = std::move(error);
        report.errorLine = line;
        report.notes.clear();
        return report;
    };

    // A clamp into a band no radio covers would store channels no radio takes, down to 0 Hz.
    if (!IsUsableBand(band)) return fatal({MessageId::CsvBandUnusable, {FormatBandText(band)}}, 0);
    if (text.size() >= 2 && ((text[0] == '\xFF' && text[1] == '\xFE') || (text[0] == '\xFE' && text[1] == '\xFF'))) {
        return fatal({MessageId::CsvUtf16, {}}, 0);
    }
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    if (text.find('\0') != std::string_view::npos) return fatal({MessageId::CsvNotText, {}}, 0);

    DecodedText decoded = decodeText(text, options.encoding);
    if (decoded.error) return fatal(*decoded.error, decoded.errorLine);
    if (decoded.readAsGbk) report.notes.push_back({0, CsvNoteKind::Changed, {MessageId::CsvReadAsGbk, {}}});

    CsvSplit split = splitCsv(decoded.text);
    if (split.error) return fatal(*split.error, split.errorLine);
    if (split.records.empty()) return fatal({MessageId::CsvNoHeader, {}}, 0);

    const CsvRecord& header = split.records.front();
    std::array<int, kColumnCount> columns;
    columns.fill(kMissing);
    for (std::size_t i = 0; i < header.fields.size(); ++i) {
        const std::string_view name = TrimBlanks(header.fields[i]);
        for (std::size_t c = 0; c < kColumnCount; ++c) {
            if (columns[c] == kMissing && EqualsNoCase(name, kColumnNames[c])) columns[c] = static_cast<int>(i);
        }
    }
    if (columns[kColLocation] == kMissing || columns[kColFrequency] == kMissing) {
        const bool semicolons = std::any_of(header.fields.begin(), header.fields.end(),
                                            [](const std::string& f) { return f.find(';') != std::string::npos; });
        if (semicolons) {
            return fatal({MessageId::CsvSemicolons, {}}, header.line);
        }
        const bool tabs = std::any_of(header.fields.begin(), header.fields.end(),
                                      [](const std::string& f) { return f.find('\t') != std::string::npos; });
        if (tabs) {
            return fatal({MessageId::CsvTabs, {}}, header.line);
        }
        return fatal({MessageId::CsvNoLocationOrFrequency, {}}, header.line);
    }

    RadioConfig work = target;
    if (!options.renumber) work.channelUseMap.fill(0);
    std::map<int, int> lineOfLocation;
    std::vector<CsvNote> notes;
    int nextFree = std::max(options.firstChannel, 1);
    for (std::size_t i = 1; i < split.records.size(); ++i) {
        const CsvRecord& record = split.records[i];
        const RowView row(columns, record);
        if (row.allEmpty()) continue;  // a spreadsheet's blank row
        // More fields than columns: an unquoted comma shifted the row, so no field can be trusted.
        if (record.fields.size() > header.fields.size()) {
            notes.push_back({row.line(), CsvNoteKind::Skipped,
                             {MessageId::CsvTooManyFields,
                              {std::to_string(record.fields.size()), std::to_string(header.fields.size())}}});
            continue;
        }
        RowReader reader(row, band, options.renumber);
        RowResult r = reader.read();
        if (r.skipReason) {
            notes.push_back({row.line(), CsvNoteKind::Skipped, *r.skipReason});
            continue;
        }
        if (options.renumber) {
            while (nextFree <= kChannelCount && IsChannelUsed(work, nextFree)) ++nextFree;
            if (nextFree > kChannelCount) {
                notes.push_back({row.line(), CsvNoteKind::Skipped,
                                 {MessageId::CsvNoFreeChannel, {std::to_string(std::max(options.firstChannel, 1))}}});
                continue;
            }
            notes.push_back({row.line(), CsvNoteKind::Placed,
                             {MessageId::CsvPlaced, {std::to_string(r.location), std::to_string(nextFree)}}});
            for (const auto& change : r.changes) notes.push_back({row.line(), CsvNoteKind::Changed, change});
            const auto n = static_cast<std::size_t>(nextFree);
            work.channels[n] = buildChannel(target.channels[n], false, r);
            SetChannelUsed(work, nextFree, true);
            ++report.channelsImported;
            continue;
        }
        for (const auto& change : r.changes) notes.push_back({row.line(), CsvNoteKind::Changed, change});

        const auto earlier = lineOfLocation.find(r.location);
        if (earlier != lineOfLocation.end()) {
            const Message replaced{MessageId::CsvLocationRepeated,
                                   {std::to_string(r.location), std::to_string(row.line())}};
            notes.push_back({earlier->second, CsvNoteKind::Skipped, replaced});
        } else {
            ++report.channelsImported;
        }
        lineOfLocation[r.location] = row.line();

        const auto n = static_cast<std::size_t>(r.location);
        work.channels[n] = buildChannel(target.channels[n], IsChannelUsed(target, r.location), r);
        SetChannelUsed(work, r.location, true);
    }

    std::stable_sort(notes.begin(), notes.end(), [](const CsvNote& a, const CsvNote& b) { return a.line < b.line; });
    report.notes.insert(report.notes.end(), notes.begin(), notes.end());
    report.rowsSkipped = static_cast<int>(
        std::count_if(notes.begin(), notes.end(), [](const CsvNote& n) { return n.kind == CsvNoteKind::Skipped; }));
    target = work;
    report.ok = true;
    return report;
}

}  // namespace rvnp4
