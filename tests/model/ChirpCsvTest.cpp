/*
 * Pins down how ImportChirpCsv reads channel CSV text into a RadioConfig and how ExportChirpCsv
 * writes it back. Each test starts from FreshConfig, imports text against a BandWindow with
 * optional encoding and renumbering options, then checks the CsvImportReport (ok, error,
 * errorLine, counters, notes) and the channel records. Problems in a row only skip or change that
 * row and add a note with its line; whole-file problems refuse the import and must leave the
 * target byte-for-byte unchanged. Export tests compare exact text from VariedConfig and require
 * that import of an export reproduces both the file and the channels. A seeded random-damage test
 * and a foreign repeater list check that only in-band, on-raster channels are ever made.
 */
#include "model/ChirpCsv.h"

#include "model/FreqCodec.h"
#include "model/GbkText.h"
#include "model/NameText.h"
#include "model/ToneCodec.h"

#include "support/MessagePrinter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace rvnp4 {
namespace {

constexpr std::string_view kHeader21 =
    "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,"
    "RxDtcsCode,CrossMode,Mode,TStep,Skip,Power,Comment,URCALL,RPT1CALL,RPT2CALL,DVCODE\r\n";

// The argument is written as a C++ octal literal such as 023 (19 decimal), so the stored code is
// 0x2800 plus that value, and import of the text "023" must give the same number.
constexpr std::uint16_t Dcs(unsigned octal) { return static_cast<std::uint16_t>(0x2800 + octal); }

// Zero-initialised and then reset to defaults, so each case starts with no channel in use and
// default settings, and nothing leaks between loop iterations.
RadioConfig FreshConfig()
{
    RadioConfig cfg{};
    ProgrammingTime t;
    ResetConfigToDefaults(cfg, t);
    return cfg;
}

// Joins the formatted notes one per line; used as the failure message and as the text searched for
// a case's noteHas fragment.
std::string NotesText(const CsvImportReport& report)
{
    std::string text;
    for (const auto& note : report.notes) text += FormatCsvNote(note) + "\n";
    return text;
}

// One data row of a 21-column file and what it must become in channel `location`.
struct RowCase {
    // Passed to SCOPED_TRACE so a failure names the case.
    const char* label;
    // One data row without a line ending; RowShapes adds CRLF and the header.
    const char* row;
    bool imported;
    // Channel number that must be in use afterwards; 0 for rows that must be skipped.
    int location;
    // Frequencies in Hz; tx 0 means receive only, as the "duplex off" case shows.
    std::uint32_t rx, tx;
    Tone rxTone, txTone;
    // Compared with the kOptBWide, kOptBHighPower and kOptBScanAdd bits of optionB.
    bool wide, high, scan;
    const char* name;      // UTF-8
    // Matched as a substring of all notes, so a short fragment such as "raster" or "octal" is
    // enough.
    const char* noteHas;   // "" when the row must import without a note
};

// The off tone carries code 0; both fields take part in Tone equality.
const Tone kOff{kToneOff, 0};
// CTCSS codes are tenths of a hertz: the text 88.5 becomes 885 and 123.0 becomes 1230.
constexpr Tone Ctcss(std::uint16_t c) { return Tone{kToneCtcss, c}; }
constexpr Tone DcsN(unsigned o) { return Tone{kToneDcsNormal, Dcs(o)}; }
constexpr Tone DcsI(unsigned o) { return Tone{kToneDcsInverted, Dcs(o)}; }

// The cases fix the tone rules: Tone puts rToneFreq on TX only; TSQL puts cToneFreq on both; DTCS
// puts DtcsCode on both, with the first polarity letter for TX and the second for RX. Under Cross,
// the left side of CrossMode is TX (rToneFreq or DtcsCode with the first letter) and the right
// side is RX (cToneFreq or RxDtcsCode with the second letter). An empty side leaves that direction
// off. Case 20 is reused freely because each case imports into its own fresh config.
const RowCase kRowCases[] = {
    {"simplex narrow", "1,PMR1,446.006250,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,NFM,6.25,,High,,,,,",
     true, 1, 446006250, 446006250, kOff, kOff, false, true, true, "PMR1", ""},
    {"repeater plus with tone", "2,RPT+,442.500000,+,5.000000,Tone,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,,High,,,,,",
     true, 2, 442500000, 447500000, kOff, Ctcss(885), true, true, true, "RPT+", ""},
    {"repeater minus TSQL uses cToneFreq both ways",
     "3,RPT-,439.025000,-,7.600000,TSQL,88.5,123.0,023,NN,023,Tone->Tone,FM,5.00,,High,,,,,",
     true, 3, 439025000, 431425000, Ctcss(1230), Ctcss(1230), true, true, true, "RPT-", ""},
    {"split", "4,SPLIT,410.000000,split,470.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,,High,,,,,",
     true, 4, 410000000, 470000000, kOff, kOff, true, true, true, "SPLIT", ""},
    {"duplex off is receive only", "5,RXONLY,462.562500,off,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,12.50,,High,,,,,",
     true, 5, 462562500, 0, kOff, kOff, true, true, true, "RXONLY", ""},
    {"DTCS uses DtcsCode both ways, polarity TX then RX",
     "6,DCS,440.000000,,0.000000,DTCS,88.5,88.5,023,NR,754,Tone->Tone,FM,5.00,,High,,,,,",
     true, 6, 440000000, 440000000, DcsI(023), DcsN(023), true, true, true, "DCS", ""},
    {"cross Tone->Tone", "7,,440.000000,,0.000000,Cross,100.0,67.0,023,NN,023,Tone->Tone,FM,5.00,,High,,,,,",
     true, 7, 440000000, 440000000, Ctcss(670), Ctcss(1000), true, true, true, "", ""},
    {"cross Tone->DTCS", "8,,440.000000,,0.000000,Cross,88.5,88.5,023,NR,754,Tone->DTCS,FM,5.00,,High,,,,,",
     true, 8, 440000000, 440000000, DcsI(0754), Ctcss(885), true, true, true, "", ""},
    {"cross DTCS->Tone", "9,,440.000000,,0.000000,Cross,88.5,71.9,131,RN,023,DTCS->Tone,FM,5.00,,High,,,,,",
     true, 9, 440000000, 440000000, Ctcss(719), DcsI(0131), true, true, true, "", ""},
    {"cross DTCS->DTCS", "10,,440.000000,,0.000000,Cross,88.5,88.5,023,NN,754,DTCS->DTCS,FM,5.00,,High,,,,,",
     true, 10, 440000000, 440000000, DcsN(0754), DcsN(023), true, true, true, "", ""},
    {"cross ->Tone", "11,,440.000000,,0.000000,Cross,88.5,67.0,023,NN,023,->Tone,FM,5.00,,High,,,,,",
     true, 11, 440000000, 440000000, Ctcss(670), kOff, true, true, true, "", ""},
    {"cross ->DTCS", "12,,440.000000,,0.000000,Cross,88.5,88.5,023,NR,065,->DTCS,FM,5.00,,High,,,,,",
     true, 12, 440000000, 440000000, DcsI(065), kOff, true, true, true, "", ""},
    {"cross Tone->", "13,,440.000000,,0.000000,Cross,151.4,88.5,023,NN,023,Tone->,FM,5.00,,High,,,,,",
     true, 13, 440000000, 440000000, kOff, Ctcss(1514), true, true, true, "", ""},
    {"cross DTCS->", "14,,440.000000,,0.000000,Cross,88.5,88.5,411,RN,023,DTCS->,FM,5.00,,High,,,,,",
     true, 14, 440000000, 440000000, kOff, DcsI(0411), true, true, true, "", ""},
    {"skip S and low power in watts", "15,LOW,440.100000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,S,0.5W,,,,,",
     true, 15, 440100000, 440100000, kOff, kOff, true, false, false, "LOW", ""},
    {"high power in watts", "16,HIGH,440.200000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,,5.0W,,,,,",
     true, 16, 440200000, 440200000, kOff, kOff, true, true, true, "HIGH", ""},
    {"quoted name with a comma and a quote", "17,\"A,\"\"B\",440.300000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,,High,,,,,",
     true, 17, 440300000, 440300000, kOff, kOff, true, true, true, "A,\"B", ""},
    {"Chinese name cut at a character boundary",
     "18,\xE4\xB8\xAD\xE6\x96\x87\xE5\x90\x8D\xE5\xAD\x97,440.400000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,,High,,,,,",
     true, 18, 440400000, 440400000, kOff, kOff, true, true, true, "\xE4\xB8\xAD\xE6\x96\x87\xE5\x90\x8D",
     "cut to"},
    {"non-standard CTCSS is kept", "19,,440.500000,,0.000000,Tone,69.0,88.5,023,NN,023,Tone->Tone,FM,5.00,,High,,,,,",
     true, 19, 440500000, 440500000, kOff, Ctcss(690), true, true, true, "", ""},
    {"RX outside the band is no channel of this radio", "20,LOW,390.000000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,,High,,,,,",
     false, 0, 0, 0, kOff, kOff, true, true, true, "", "RX frequency 390.000000 MHz is outside the band 400.00000-480.00000 MHz"},
    {"offset reaching out of the band", "20,RPT,478.000000,+,5.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,,High,,,,,",
     false, 0, 0, 0, kOff, kOff, true, true, true, "", "TX frequency 483.000000 MHz is outside the band"},
    {"split TX out of the band", "20,SPL,440.000000,split,146.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,,High,,,,,",
     false, 0, 0, 0, kOff, kOff, true, true, true, "", "TX frequency 146.000000 MHz is outside the band"},
    {"split without its TX", "20,SPL,440.000000,split,,,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,,High,,,,,",
     false, 0, 0, 0, kOff, kOff, true, true, true, "", "split with an empty offset"},
    {"plus with an empty offset transmits on RX", "20,RPT,440.000000,+,,,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,,High,,,,,",
     true, 20, 440000000, 440000000, kOff, kOff, true, true, true, "RPT", "duplex + with an empty offset"},
    {"Tone with an empty rToneFreq is 88.5", "20,,440.000000,,0.000000,Tone,,88.5,023,NN,023,Tone->Tone,FM,5.00,,High,,,,,",
     true, 20, 440000000, 440000000, kOff, Ctcss(885), true, true, true, "", ""},
    {"TSQL with an empty cToneFreq is 88.5", "20,,440.000000,,0.000000,TSQL,,,023,NN,023,Tone->Tone,FM,5.00,,High,,,,,",
     true, 20, 440000000, 440000000, Ctcss(885), Ctcss(885), true, true, true, "", ""},
    {"DTCS with an empty code is 023", "20,,440.000000,,0.000000,DTCS,88.5,88.5,,,,Tone->Tone,FM,5.00,,High,,,,,",
     true, 20, 440000000, 440000000, DcsN(023), DcsN(023), true, true, true, "", ""},
    {"more fields than the header", "20,A,B,440.000000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,,High,,,,,",
     false, 0, 0, 0, kOff, kOff, true, true, true, "", "the row has 22 fields, the header has 21"},
    {"a long value is cut in the note",
     "20,,440.000000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcdefghij,5.00,,High,,,,,",
     false, 0, 0, 0, kOff, kOff, true, true, true, "",
     "mode ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcd\xE2\x80\xA6 is not supported"},
    {"frequency snapped to the raster", "21,,433.002500,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,2.50,,High,,,,,",
     true, 21, 433000000, 433000000, kOff, kOff, true, true, true, "", "raster"},
    {"CTCSS above 260 Hz", "22,,440.000000,,0.000000,Tone,300.0,88.5,023,NN,023,Tone->Tone,FM,5.00,,High,,,,,",
     false, 0, 0, 0, kOff, kOff, true, true, true, "", "cannot be stored"},
    {"DCS code that is not octal", "23,,440.000000,,0.000000,DTCS,88.5,88.5,028,NN,023,Tone->Tone,FM,5.00,,High,,,,,",
     false, 0, 0, 0, kOff, kOff, true, true, true, "", "octal"},
    {"AM mode", "24,AIR,440.000000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,AM,5.00,,High,,,,,",
     false, 0, 0, 0, kOff, kOff, true, true, true, "", "mode AM is not supported"},
    {"location 0", "0,,440.000000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,,High,,,,,",
     false, 0, 0, 0, kOff, kOff, true, true, true, "", "location 0 is outside 1..99"},
    {"location 100", "100,,440.000000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,,High,,,,,",
     false, 0, 0, 0, kOff, kOff, true, true, true, "", "location 100 is outside 1..99"},
    {"unknown tone mode", "25,,440.000000,,0.000000,DTCS-R,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,,High,,,,,",
     false, 0, 0, 0, kOff, kOff, true, true, true, "", "tone mode 'DTCS-R' is not supported"},
    {"minus offset below zero", "26,,440.000000,-,500.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,,High,,,,,",
     false, 0, 0, 0, kOff, kOff, true, true, true, "", "larger than the frequency"},
};

// Imports each case on its own and checks the report, then every channel field the row governs.
TEST(ChirpCsvImport, RowShapes)
{
    for (const auto& c : kRowCases) {
        SCOPED_TRACE(c.label);
        RadioConfig cfg = FreshConfig();
        const std::string text = std::string(kHeader21) + c.row + "\r\n";
        const CsvImportReport report = ImportChirpCsv(text, kDefaultBand, cfg);
        // A bad row never refuses the file: every case, including skipped ones, must give ok with
        // the problem as a note.
        ASSERT_TRUE(report.ok) << EnglishText(report.error);

        if (*c.noteHas == '\0') {
            EXPECT_TRUE(report.notes.empty()) << NotesText(report);
        } else {
            ASSERT_FALSE(report.notes.empty());
            EXPECT_EQ(report.notes.front().line, 2);
            EXPECT_NE(NotesText(report).find(c.noteHas), std::string::npos) << NotesText(report);
        }
        // A skipped row must be reported as Skipped and leave all kChannelCount channels unused,
        // including the one its location named.
        if (!c.imported) {
            EXPECT_EQ(report.channelsImported, 0);
            EXPECT_EQ(report.notes.front().kind, CsvNoteKind::Skipped);
            for (int n = 1; n <= kChannelCount; ++n) EXPECT_FALSE(IsChannelUsed(cfg, n));
            continue;
        }
        EXPECT_EQ(report.channelsImported, 1);
        ASSERT_TRUE(IsChannelUsed(cfg, c.location));
        // channels is indexed by channel number; the loops run 1..kChannelCount and never touch
        // index 0.
        const ChannelRecord& ch = cfg.channels[static_cast<std::size_t>(c.location)];
        EXPECT_EQ(ch.rxFreq.get(), c.rx);
        EXPECT_EQ(ch.txFreq.get(), c.tx);
        EXPECT_EQ((Tone{ch.rxToneType, ch.rxToneCode.get()}), c.rxTone);
        EXPECT_EQ((Tone{ch.txToneType, ch.txToneCode.get()}), c.txTone);
        // Case 1 (NFM) expects wide off, case 15 ("0.5W", skip "S") expects high power and
        // scan-add off, and "5.0W" counts as high.
        EXPECT_EQ((ch.optionB & kOptBWide) != 0, c.wide);
        EXPECT_EQ((ch.optionB & kOptBHighPower) != 0, c.high);
        EXPECT_EQ((ch.optionB & kOptBScanAdd) != 0, c.scan);
        EXPECT_EQ(DisplayNameUtf8(ch.name), c.name);
        // A new channel's squelch follows its RX tone, as when the tone is typed in the grid.
        EXPECT_EQ(ch.optionA & kOptASquelchModeMask, c.rxTone.type == kToneOff ? 0 : 2);
    }
}

// Checks that an older header without RxDtcsCode, CrossMode, Power or DVCODE is read by column
// name, with LF endings, a leading BOM and comment lines.
TEST(ChirpCsvImport, OlderSeventeenColumnFileWithBomAndComments)
{
    // No RxDtcsCode, CrossMode, Power or DVCODE column; a BOM; comments before and among the rows.
    const std::string text =
        "\xEF\xBB\xBF# exported by an older tool\n"
        "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,Mode,TStep,Skip,"
        "Comment,URCALL,RPT1CALL,RPT2CALL\n"
        "1,Home,438.500000,-,7.600000,DTCS,88.5,88.5,023,NN,FM,12.50,,,,,\n"
        "# a comment between rows\n"
        "2,Cross,439.000000,,0.000000,Cross,100.0,67.0,155,NR,NFM,12.50,,,,,\n"
        "3,Wide,145.500000,,0.000000,,88.5,88.5,023,NN,WFM,12.50,,,,,\n";
    RadioConfig cfg = FreshConfig();
    const CsvImportReport report = ImportChirpCsv(text, kDefaultBand, cfg);
    ASSERT_TRUE(report.ok) << EnglishText(report.error);
    // Three data rows but two channels: the WFM row is skipped.
    EXPECT_EQ(report.channelsImported, 2);

    const ChannelRecord& home = cfg.channels[1];
    // 438.500000 MHz with duplex "-" and offset 7.6 MHz gives 438.5 - 7.6 = 430.9 MHz.
    EXPECT_EQ(home.txFreq.get(), 430900000U);
    EXPECT_EQ((Tone{home.txToneType, home.txToneCode.get()}), DcsN(023));
    EXPECT_EQ((Tone{home.rxToneType, home.rxToneCode.get()}), DcsN(023));
    EXPECT_NE(home.optionB & kOptBHighPower, 0);  // no Power column: high
    // Without a CrossMode column "Cross" means Tone->Tone.
    const ChannelRecord& cross = cfg.channels[2];
    EXPECT_EQ((Tone{cross.txToneType, cross.txToneCode.get()}), Ctcss(1000));
    EXPECT_EQ((Tone{cross.rxToneType, cross.rxToneCode.get()}), Ctcss(670));
    // NFM leaves the wide bit clear.
    EXPECT_EQ(cross.optionB & kOptBWide, 0);

    // The WFM row is also outside the 400-480 MHz band (145.5 MHz), yet its single note is the
    // mode note, so the mode is checked before the band.
    ASSERT_EQ(report.notes.size(), 1U);
    EXPECT_EQ(report.notes[0].line, 6);  // comment lines count
    EXPECT_EQ(report.notes[0].kind, CsvNoteKind::Skipped);
    EXPECT_EQ(report.notes[0].message, (Message{MessageId::CsvModeNotSupported, {"WFM"}}));
}

TEST(ChirpCsvImport, UnreadableFilesAreRefusedAndLeaveTheTargetAlone)
{
    const struct {
        const char* label;
        std::string text;
        Message error;
        int line;
    } cases[] = {
        {"semicolons", "Location;Name;Frequency;Duplex\n1;A;440.000000;\n", {MessageId::CsvSemicolons, {}}, 1},
        {"tabs", "Location\tName\tFrequency\tDuplex\n1\tA\t440.000000\t\n", {MessageId::CsvTabs, {}}, 1},
        {"no header", "# only a comment\n\n", {MessageId::CsvNoHeader, {}}, 0},
        {"not a channel list", "hello,world\n1,2\n", {MessageId::CsvNoLocationOrFrequency, {}}, 1},
        {"binary data", std::string("\x01\x00\x02", 3), {MessageId::CsvNotText, {}}, 0},
        {"UTF-16", "\xFF\xFEL\0o\0", {MessageId::CsvUtf16, {}}, 0},
        {"quote never closed", std::string(kHeader21) + "1,\"open,440.000000\n2,x,440.000000\n",
         {MessageId::CsvQuoteNeverClosed, {"2"}}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        RadioConfig cfg = FreshConfig();
        // Channel 7 is put in use with a frequency so that any partial write or table reset before
        // the refusal would show up in the byte comparison.
        SetChannelUsed(cfg, 7, true);
        cfg.channels[7].rxFreq.set(440000000);
        const RadioConfig before = cfg;
        const CsvImportReport report = ImportChirpCsv(c.text, kDefaultBand, cfg);
        EXPECT_FALSE(report.ok);
        EXPECT_EQ(report.error, c.error);
        EXPECT_EQ(report.errorLine, c.line);
        // Compares every byte of the config with the copy taken before the import, so a refused
        // file may change nothing at all.
        EXPECT_EQ(std::memcmp(&cfg, &before, sizeof cfg), 0);
    }
}

// A band that no channel can sit in must refuse the whole file before any row is clamped into it.
TEST(ChirpCsvImport, ABandNoRadioCoversIsRefusedBeforeAnyChannelIsClamped)
{
    // A band minimum below one raster step would clamp and snap this row to a channel at 0 Hz.
    const std::string text =
        std::string(kHeader21) + "1,,0.001000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,,High,,,,,\r\n";
    // A minimum of 1 kHz lies below one raster step, 0..0 is empty, and the last window has its
    // minimum above its maximum.
    for (const BandWindow band : {BandWindow{1'000, 480'000'000}, BandWindow{0, 0}, BandWindow{480'000'000, 400'000'000}}) {
        SCOPED_TRACE(band.BandMin);
        RadioConfig cfg = FreshConfig();
        const RadioConfig before = cfg;
        const CsvImportReport report = ImportChirpCsv(text, band, cfg);
        EXPECT_FALSE(report.ok);
        // The error carries the band text made by FormatBandText, so the message shows the window
        // that was given.
        EXPECT_EQ(report.error, (Message{MessageId::CsvBandUnusable, {FormatBandText(band)}}));
        EXPECT_EQ(std::memcmp(&cfg, &before, sizeof cfg), 0);
    }
}

// Without renumbering, the import replaces the channel table: channels missing from the file are
// freed, while settings and channel options the CSV has no column for are kept.
TEST(ChirpCsvImport, ReplacesTheChannelTableAndKeepsWhatTheCsvDoesNotCarry)
{
    RadioConfig cfg = FreshConfig();
    // A non-default setting that must survive the import.
    cfg.settings.squelchLevel = 9;
    // Channel 5 in use with busy lock, DTMF and DTMF-and-CTC/DCS squelch; channel 6 will vanish.
    InitNewChannel(cfg.channels[5], 440000000);
    cfg.channels[5].optionA = 0x10 | 3;
    cfg.channels[5].optionB |= kOptBDtmf;
    cfg.channels[5].rxToneType = kToneCtcss;
    cfg.channels[5].rxToneCode.set(885);
    SetChannelUsed(cfg, 5, true);
    // Channel 6 is in use but has no row in the file, so it must end up unused.
    InitNewChannel(cfg.channels[6], 441000000);
    SetChannelUsed(cfg, 6, true);

    const std::string text = std::string(kHeader21) +
                             "5,,440.000000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,,High,,,,,\r\n"
                             "9,,442.000000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,,High,,,,,\r\n";
    const CsvImportReport report = ImportChirpCsv(text, kDefaultBand, cfg);
    ASSERT_TRUE(report.ok);
    // Settings are outside the channel table and keep the value set above.
    EXPECT_EQ(cfg.settings.squelchLevel, 9);
    EXPECT_TRUE(IsChannelUsed(cfg, 5));
    EXPECT_FALSE(IsChannelUsed(cfg, 6));
    EXPECT_TRUE(IsChannelUsed(cfg, 9));
    // Busy lock and DTMF stay; the RX tone went off, so DTMF-and-CTC/DCS squelch falls back to DTMF.
    EXPECT_EQ(cfg.channels[5].optionA, 0x10 | 1);
    EXPECT_NE(cfg.channels[5].optionB & kOptBDtmf, 0);
}

TEST(ChirpCsvImport, LaterRowForTheSameLocationWinsAndTheEarlierIsReported)
{
    const std::string text = std::string(kHeader21) +
                             "3,FIRST,440.000000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,,High,,,,,\r\n"
                             "3,SECOND,441.000000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,,High,,,,,\r\n";
    RadioConfig cfg = FreshConfig();
    const CsvImportReport report = ImportChirpCsv(text, kDefaultBand, cfg);
    ASSERT_TRUE(report.ok);
    // Two rows for location 3 make a single channel.
    EXPECT_EQ(report.channelsImported, 1);
    EXPECT_EQ(DisplayNameUtf8(cfg.channels[3].name), "SECOND");
    ASSERT_EQ(report.notes.size(), 1U);
    EXPECT_EQ(report.notes[0].line, 2);
    EXPECT_EQ(report.notes[0].kind, CsvNoteKind::Skipped);
}

TEST(ChirpCsvImport, LineNumbersCountTheLinesInsideQuotedFields)
{
    const std::string text = std::string(kHeader21) +
                             "1,\"two\nlines\",440.000000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,,High,,,,,\r\n"
                             "0,,440.000000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,,High,,,,,\r\n";
    RadioConfig cfg = FreshConfig();
    const CsvImportReport report = ImportChirpCsv(text, kDefaultBand, cfg);
    ASSERT_TRUE(report.ok);
    // Line 2: the name loses its line break and is cut; line 4: location 0.
    ASSERT_EQ(report.notes.size(), 3U);
    EXPECT_EQ(report.notes[0].line, 2);
    EXPECT_EQ(report.notes[1].line, 2);
    // "two\nlines" loses its line break to become the 8-byte "twolines", then is cut to the 6-byte
    // field: "twolin".
    EXPECT_EQ(DisplayNameUtf8(cfg.channels[1].name), "twolin");
    EXPECT_EQ(report.notes[2].line, 4);
    EXPECT_EQ(report.notes[2].kind, CsvNoteKind::Skipped);
}

TEST(ChirpCsvImport, GbkFileFromASpreadsheetIsRead)
{
    const std::string utf8 = std::string(kHeader21) +
                             "1,\xE4\xB8\xAD\xE7\xBB\xA7,440.000000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,,"
                             "High,,,,,\r\n";
    // Converts the whole text, so the header and the digits are unchanged and only the name bytes
    // differ from UTF-8.
    const auto gbk = Utf8ToGbk(utf8);
    ASSERT_TRUE(gbk);
    RadioConfig cfg = FreshConfig();
    // Default options: encoding found automatically, no renumbering.
    const CsvImportReport report = ImportChirpCsv(*gbk, kDefaultBand, cfg);
    ASSERT_TRUE(report.ok);
    EXPECT_EQ(DisplayNameUtf8(cfg.channels[1].name), "\xE4\xB8\xAD\xE7\xBB\xA7");
    ASSERT_EQ(report.notes.size(), 1U);
    EXPECT_EQ(report.notes[0].line, 0);
    EXPECT_EQ(report.notes[0].message, (Message{MessageId::CsvReadAsGbk, {}}));
}

// The notes as the command line prints them after the file's name, and as the desktop shows them
// in its languages.
TEST(ChirpCsvImport, NotesReadAsTheCommandLinePrintsThemAndInEachLanguage)
{
    // Starts with a comma, so "0.000000," + tail leaves the Tone column empty, while "...,Bogus" +
    // tail puts Bogus into it.
    const std::string tail = ",88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,,High,,,,,\r\n";
    const std::string text = std::string(kHeader21) +
                             "3,A,440.002500,,0.000000," + tail +                   // line 2: off the raster
                             "4,A,440.000000,+,0.001000,,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,Q,High,,,,,\r\n" +
                             "5,ABCDEFGH,440.000000,,0.000000," + tail +            // line 4: name cut
                             "6,A,440.000000,,0.000000,Bogus" + tail +              // line 5: tone mode
                             "3,B,440.000000,,0.000000," + tail +                   // line 6: replaces line 2
                             "7,A,145.000000,,0.000000," + tail;                    // line 7: outside the band
    RadioConfig cfg = FreshConfig();
    const CsvImportReport report = ImportChirpCsv(text, kDefaultBand, cfg);
    ASSERT_TRUE(report.ok) << EnglishText(report.error);
    const std::vector<std::string> expected = {
        "line 2: changed: RX frequency 440.002500 MHz changed to 440.000000 MHz (not on the 5 kHz or 6.25 kHz "
        "channel raster)",
        "line 2: skipped: location 3 appears again on line 6, which replaces this row",
        "line 3: changed: TX frequency 440.001000 MHz changed to 440.000000 MHz (not on the 5 kHz or 6.25 kHz "
        "channel raster)",
        "line 3: changed: skip 'Q' is not understood; the channel stays in the scan list",
        "line 4: changed: name 'ABCDEFGH' cut to 'ABCDEF' (6 bytes; a Chinese character takes 2)",
        "line 5: skipped: tone mode 'Bogus' is not supported",
        "line 7: skipped: RX frequency 145.000000 MHz is outside the band 400.00000-480.00000 MHz",
    };
    std::vector<std::string> english;
    for (const CsvNote& note : report.notes) english.push_back(FormatCsvNote(note));
    EXPECT_EQ(english, expected);

    ASSERT_EQ(report.notes.size(), expected.size());
    TAppLang lang("C");
    SyncAppLangType(lang, 0);
    // Language index 0 must give the same text as FormatCsvNote without a language.
    EXPECT_EQ(FormatCsvNote(report.notes[5], lang), expected[5]);
    SyncAppLangType(lang, 1);
    EXPECT_EQ(FormatCsvNote(report.notes[5], lang), "第 5 行：已跳过：不支持亚音模式“Bogus”");
    SyncAppLangType(lang, 2);
    EXPECT_EQ(FormatCsvNote(report.notes[5], lang), "第 5 行：已跳過：不支持亞音模式“Bogus”");
    // A note about the whole file has no line.
    const CsvNote fileNote{0, CsvNoteKind::Changed, {MessageId::CsvReadAsGbk, {}}};
    EXPECT_EQ(FormatCsvNote(fileNote), "changed: the file is not UTF-8; it was read as GBK text");
}

// A configuration with every shape the export writes.
RadioConfig VariedConfig()
{
    // Every case writes the channel from scratch, and the name must fit the 6-byte field as GBK.
    RadioConfig cfg = FreshConfig();
    struct Ch {
        int n;
        std::uint32_t rx, tx;
        Tone rxTone, txTone;
        std::uint8_t optionB;
        const char* name;  // UTF-8
    };
    // Read against the expected export: 0xB0 gives FM, High and no skip; 0xA0 gives NFM; 0x30
    // gives skip S; 0x80 gives NFM and Low. Channel 99 sits on both band edges, 480 and 400 MHz.
    const Ch channels[] = {
        {1, 446006250, 446006250, kOff, kOff, 0xB0, "PMR1"},
        {2, 438500000, 430900000, DcsN(023), DcsI(023), 0xB0, "RPT"},
        {3, 439000000, 444000000, Ctcss(885), Ctcss(885), 0xA0, "A,\"B\""},
        {4, 405000000, 478000000, Ctcss(670), Ctcss(1000), 0xB0, "\xE4\xB8\xAD\xE6\x96\x87"},
        {5, 462562500, 0, kOff, kOff, 0x30, ""},
        {6, 440000000, 440000000, DcsI(0754), Ctcss(885), 0xB0, "x"},
        {7, 440000000, 440000000, Ctcss(719), DcsN(0131), 0xA0, " lead"},
        {8, 440000000, 440000000, DcsN(0754), DcsN(023), 0xB0, ""},
        {9, 440000000, 440000000, Ctcss(670), kOff, 0xB0, ""},
        {10, 440000000, 440000000, DcsI(065), kOff, 0xB0, ""},
        {11, 440000000, 440000000, kOff, Ctcss(1514), 0xB0, ""},
        {12, 440000000, 440000000, kOff, DcsI(0411), 0xB0, ""},
        {99, 480000000, 400000000, kOff, Ctcss(695), 0x80, "LAST"},
    };
    for (const auto& c : channels) {
        ChannelRecord& ch = cfg.channels[static_cast<std::size_t>(c.n)];
        // InitNewChannel sets RX and the defaults; TX, tones, options and name are then
        // overwritten from the table.
        InitNewChannel(ch, c.rx);
        ch.txFreq.set(c.tx);
        ch.rxToneType = c.rxTone.type;
        ch.rxToneCode.set(c.rxTone.code);
        ch.txToneType = c.txTone.type;
        ch.txToneCode.set(c.txTone.code);
        ch.optionB = c.optionB;
        // Names are stored as GBK; EXPECT_TRUE fails the test if a name cannot be converted or
        // does not fit.
        const auto gbk = Utf8ToGbk(c.name);
        EXPECT_TRUE(gbk && SetFieldText(ch.name, *gbk, 6)) << c.name;
        SetChannelUsed(cfg, c.n, true);
    }
    return cfg;
}

// Compares the whole export text, header and CRLF endings included.
TEST(ChirpCsvExport, WritesTheChirpColumns)
{
    const std::string csv = ExportChirpCsv(VariedConfig());
    // TStep comes from the raster: 446006250 % 5000 = 1250 but % 6250 = 0, so 6.25. Channel 2
    // (438.5 to 430.9 MHz) becomes "-" 7.6 with polarity "RN", TX inverted and RX normal. A
    // TX-only CTCSS (channel 11) is written as plain Tone rather than Cross. Names with a comma, a
    // quote or a leading space are quoted, with inner quotes doubled.
    const std::string expected =
        std::string(kHeader21) +
        "1,PMR1,446.006250,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,6.25,,High,,,,,\r\n"
        "2,RPT,438.500000,-,7.600000,DTCS,88.5,88.5,023,RN,023,Tone->Tone,FM,5.00,,High,,,,,\r\n"
        "3,\"A,\"\"B\"\"\",439.000000,+,5.000000,TSQL,88.5,88.5,023,NN,023,Tone->Tone,NFM,5.00,,High,,,,,\r\n"
        "4,\xE4\xB8\xAD\xE6\x96\x87,405.000000,split,478.000000,Cross,100.0,67.0,023,NN,023,Tone->Tone,FM,5.00,,High,,,,,\r\n"
        "5,,462.562500,off,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,6.25,S,High,,,,,\r\n"
        "6,x,440.000000,,0.000000,Cross,88.5,88.5,023,NR,754,Tone->DTCS,FM,5.00,,High,,,,,\r\n"
        "7,\" lead\",440.000000,,0.000000,Cross,88.5,71.9,131,NN,023,DTCS->Tone,NFM,5.00,,High,,,,,\r\n"
        "8,,440.000000,,0.000000,Cross,88.5,88.5,023,NN,754,DTCS->DTCS,FM,5.00,,High,,,,,\r\n"
        "9,,440.000000,,0.000000,Cross,88.5,67.0,023,NN,023,->Tone,FM,5.00,,High,,,,,\r\n"
        "10,,440.000000,,0.000000,Cross,88.5,88.5,023,NR,065,->DTCS,FM,5.00,,High,,,,,\r\n"
        "11,,440.000000,,0.000000,Tone,151.4,88.5,023,NN,023,Tone->Tone,FM,5.00,,High,,,,,\r\n"
        "12,,440.000000,,0.000000,Cross,88.5,88.5,411,RN,023,DTCS->,FM,5.00,,High,,,,,\r\n"
        "99,LAST,480.000000,split,400.000000,Tone,69.5,88.5,023,NN,023,Tone->Tone,NFM,5.00,,Low,,,,,\r\n";
    EXPECT_EQ(csv, expected);
}

TEST(ChirpCsvExport, ImportOfAnExportGivesTheSameFileAndChannels)
{
    const RadioConfig original = VariedConfig();
    // This export is the reference text that the second export must match.
    const std::string first = ExportChirpCsv(original);
    RadioConfig imported = FreshConfig();
    const CsvImportReport report = ImportChirpCsv(first, kDefaultBand, imported);
    ASSERT_TRUE(report.ok) << EnglishText(report.error);
    // Everything the export writes must import with no change and no skip, so no note at all.
    EXPECT_TRUE(report.notes.empty()) << NotesText(report);
    // VariedConfig fills 13 channels: 1 to 12 and 99.
    EXPECT_EQ(report.channelsImported, 13);
    // A second export of the imported config must equal the first byte for byte.
    EXPECT_EQ(ExportChirpCsv(imported), first);
    for (int n = 1; n <= kChannelCount; ++n) {
        SCOPED_TRACE(n);
        ASSERT_EQ(IsChannelUsed(imported, n), IsChannelUsed(original, n));
        if (!IsChannelUsed(original, n)) continue;
        const auto& a = original.channels[static_cast<std::size_t>(n)];
        const auto& b = imported.channels[static_cast<std::size_t>(n)];
        EXPECT_EQ(a.rxFreq.get(), b.rxFreq.get());
        EXPECT_EQ(a.txFreq.get(), b.txFreq.get());
        EXPECT_EQ((Tone{a.rxToneType, a.rxToneCode.get()}), (Tone{b.rxToneType, b.rxToneCode.get()}));
        EXPECT_EQ((Tone{a.txToneType, a.txToneCode.get()}), (Tone{b.txToneType, b.txToneCode.get()}));
        EXPECT_EQ(a.optionB, b.optionB);
        EXPECT_EQ(a.name, b.name);
    }
}

TEST(ChirpCsvExport, NamesThatAreNotValidGbkStillGiveText)
{
    // The two bytes 0xFF and 0x01 come out as two '?', and the 0 byte ends the name, so the 'C'
    // after it never appears.
    const std::uint8_t field[6] = {'A', 0xFF, 0x01, 'B', 0, 'C'};
    EXPECT_EQ(DisplayNameUtf8(field), "A??B");
}

// The errors that refuse a whole file.
constexpr MessageId kWholeFileErrors[] = {
    MessageId::CsvUtf16, MessageId::CsvNotText, MessageId::CsvNoHeader, MessageId::CsvSemicolons, MessageId::CsvTabs,
    MessageId::CsvNoLocationOrFrequency, MessageId::CsvBandUnusable, MessageId::CsvQuoteNeverClosed,
    MessageId::CsvNotUtf8OrGbk,
};

// With a fixed seed the 2000 damaged files are the same on every run, so a failure can be
// reproduced from the text printed by the assertion.
TEST(ChirpCsvImport, DamagedFilesNeverGiveChannelsOutsideTheBand)
{
    // Byte changes, cuts and inserted separators in a valid file: the import either refuses the
    // file or imports only channels that the channel editor could have made.
    const std::string good = ExportChirpCsv(VariedConfig());
    // Narrower than the default band, so some VariedConfig rows (405, 478 and 480 MHz) are outside
    // it and must be skipped rather than clamped.
    const BandWindow band{420'000'000, 450'000'000};
    std::mt19937 random(12345);
    // Brace-initialised, so no terminator is added: sizeof is 11 and '\0' is one of the
    // candidates.
    const char specials[] = {',', '"', '\r', '\n', '#', ';', '\0', '\xE4', '\xFF', '-', '.'};
    for (int round = 0; round < 2000; ++round) {
        std::string text = good;
        // Each round makes 1 to 8 edits.
        const int edits = 1 + static_cast<int>(random() % 8);
        for (int e = 0; e < edits; ++e) {
            // The text is never empty (a cut keeps at+1 bytes and inserts only grow it), so the
            // modulo never divides by zero.
            const std::size_t at = random() % text.size();
            switch (random() % 4) {
            case 0: text[at] = static_cast<char>(random() % 256); break;
            case 1: text[at] = specials[random() % sizeof specials]; break;
            case 2: text.insert(at, 1, specials[random() % sizeof specials]); break;
            // Cuts the text just after the chosen byte; later edits work on the shorter text.
            default: text.resize(at + 1); break;
            }
        }
        RadioConfig cfg = FreshConfig();
        const CsvImportReport report = ImportChirpCsv(text, band, cfg);
        if (!report.ok) {
            // A refusal is allowed only with one of the whole-file errors; any other error id
            // fails the test.
            EXPECT_TRUE(std::find(std::begin(kWholeFileErrors), std::end(kWholeFileErrors), report.error.id) !=
                        std::end(kWholeFileErrors))
                << EnglishText(report.error);
            continue;
        }
        for (int n = 1; n <= kChannelCount; ++n) {
            if (!IsChannelUsed(cfg, n)) continue;
            const auto& ch = cfg.channels[static_cast<std::size_t>(n)];
            const std::uint32_t rx = ch.rxFreq.get();
            const std::uint32_t tx = ch.txFreq.get();
            // An imported RX must lie in the band and on the 5 kHz or 6.25 kHz raster.
            ASSERT_TRUE(rx >= band.BandMin && rx <= band.BandMax && (rx % 5000 == 0 || rx % 6250 == 0)) << text;
            // TX may be 0 (receive only) or must lie in the band.
            ASSERT_TRUE(tx == 0 || (tx >= band.BandMin && tx <= band.BandMax)) << text;
            // kToneDcsInverted is treated as the highest valid tone type.
            ASSERT_LE(ch.rxToneType, kToneDcsInverted);
            ASSERT_LE(ch.txToneType, kToneDcsInverted);
        }
    }
}

// A repeater list as another radio exports it, imported into a 136-174 MHz file: VHF rows, UHF,
// 800 MHz and airband rows that lie outside the band, locations above 99, rows with empty fields
// and one with a field too many.
const std::string kRepeaterList = std::string(kHeader21) +
    "25,W1ABC,146.940000,-,0.600000,Tone,100.0,88.5,023,NN,023,Tone->Tone,FM,5.00,,High,,,,,\r\n"      // 2
    "26,UHF1,444.100000,+,5.000000,Tone,100.0,88.5,023,NN,023,Tone->Tone,FM,5.00,,High,,,,,\r\n"       // 3
    "27,800,851.012500,-,45.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,12.50,,High,,,,,\r\n"           // 4
    "28,TOWER,118.300000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,AM,25.00,,High,,,,,\r\n"           // 5
    "29,NOAA,162.550000,off,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,25.00,,High,,,,,\r\n"         // 6
    "30,EDGE,173.995000,+,0.600000,,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,,High,,,,,\r\n"            // 7
    "31,EMPTY,147.000000,+,,Tone,,,,,,,FM,5.00,,High,,,,,\r\n"                                         // 8
    "32,NOTX,145.500000,split,,,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,,High,,,,,\r\n"                // 9
    "33,DCS,145.230000,,0.000000,DTCS,88.5,88.5,,,,Tone->Tone,NFM,5.00,,High,,,,,\r\n"                 // 10
    "34,Smith, Jr,145.110000,-,0.600000,,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,,High,,,,,\r\n"       // 11
    "171,HIGH,147.330000,+,0.600000,Tone,131.8,88.5,023,NN,023,Tone->Tone,FM,5.00,,High,,,,,\r\n";     // 12

// The target band for kRepeaterList: UHF, 800 MHz and the TX of the EDGE row (173.995 + 0.6 =
// 174.595 MHz) fall outside it.
const BandWindow kVhfBand{136'000'000, 174'000'000};

// name is nullptr in what ChannelsOf returns; only the expected side's name is read, and the real
// one comes from the config.
struct MadeChannel {
    int channel;
    std::uint32_t rx, tx;
    Tone rxTone, txTone;
    const char* name;
};

// Lists the used channels in ascending channel number.
std::vector<MadeChannel> ChannelsOf(const RadioConfig& cfg)
{
    std::vector<MadeChannel> made;
    for (int n = 1; n <= kChannelCount; ++n) {
        if (!IsChannelUsed(cfg, n)) continue;
        const ChannelRecord& ch = cfg.channels[static_cast<std::size_t>(n)];
        made.push_back({n, ch.rxFreq.get(), ch.txFreq.get(), {ch.rxToneType, ch.rxToneCode.get()},
                        {ch.txToneType, ch.txToneCode.get()}, nullptr});
    }
    return made;
}

// want must be given in ascending channel order, because it is matched index by index with
// ChannelsOf.
void ExpectChannels(const RadioConfig& cfg, const std::vector<MadeChannel>& want)
{
    const auto got = ChannelsOf(cfg);
    // ASSERT stops the test before indexing if the counts differ.
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(want[i].name);
        EXPECT_EQ(got[i].channel, want[i].channel);
        EXPECT_EQ(got[i].rx, want[i].rx);
        EXPECT_EQ(got[i].tx, want[i].tx);
        EXPECT_EQ(got[i].rxTone, want[i].rxTone);
        EXPECT_EQ(got[i].txTone, want[i].txTone);
        EXPECT_EQ(DisplayNameUtf8(cfg.channels[static_cast<std::size_t>(want[i].channel)].name), want[i].name);
    }
}

// What the list's skipped rows must say, by line, whether renumbered or not.
const std::vector<std::string> kSkippedRows = {
    "line 3: skipped: RX frequency 444.100000 MHz is outside the band 136.00000-174.00000 MHz",
    "line 4: skipped: RX frequency 851.012500 MHz is outside the band 136.00000-174.00000 MHz",
    "line 5: skipped: mode AM is not supported (FM or NFM only)",
    "line 7: skipped: TX frequency 174.595000 MHz is outside the band 136.00000-174.00000 MHz",
    "line 9: skipped: split with an empty offset: the TX frequency is missing",
    "line 11: skipped: the row has 22 fields, the header has 21",
};

// Keeps the notes of one kind, in report order, as formatted English lines.
std::vector<std::string> NoteLines(const CsvImportReport& report, CsvNoteKind kind)
{
    std::vector<std::string> lines;
    for (const CsvNote& note : report.notes) {
        if (note.kind == kind) lines.push_back(FormatCsvNote(note));
    }
    return lines;
}

TEST(ChirpCsvImport, AListFromAnotherRadioGivesOnlyItsChannelsInTheBand)
{
    RadioConfig cfg = FreshConfig();
    // Locations are kept as channel numbers here, so the location 171 row has no channel to go to.
    const CsvImportReport report = ImportChirpCsv(kRepeaterList, kVhfBand, cfg);
    ASSERT_TRUE(report.ok) << EnglishText(report.error);
    // Locations 25..34 keep their numbers; 171 is no channel of this radio.
    ExpectChannels(cfg, {
        {25, 146'940'000, 146'340'000, kOff, Ctcss(1000), "W1ABC"},
        {29, 162'550'000, 0, kOff, kOff, "NOAA"},
        {31, 147'000'000, 147'000'000, kOff, Ctcss(885), "EMPTY"},
        {33, 145'230'000, 145'230'000, DcsN(023), DcsN(023), "DCS"},
    });
    // kSkippedRows lists the skips that renumbering cannot avoid; without renumbering, location
    // 171 is skipped too.
    std::vector<std::string> skipped = kSkippedRows;
    skipped.push_back("line 12: skipped: location 171 is outside 1..99");
    EXPECT_EQ(NoteLines(report, CsvNoteKind::Skipped), skipped);
    // 7 = the six rows in kSkippedRows plus the location 171 row.
    EXPECT_EQ(report.rowsSkipped, 7);
    EXPECT_EQ(report.channelsImported, 4);
    // The EMPTY row gets only one Changed note: its empty rToneFreq silently becomes 88.5 for TX,
    // while its empty offset with duplex + is reported. W1ABC shows the minus case: 146.94 - 0.6 =
    // 146.34 MHz.
    EXPECT_EQ(NoteLines(report, CsvNoteKind::Changed),
              std::vector<std::string>{"line 8: changed: duplex + with an empty offset: TX = RX (CHIRP's default offset of 0)"});
}

TEST(ChirpCsvImport, ASnapNeverLeavesTheBand)
{
    // 136.006 MHz lies in the band; the raster step below it (136.000) does not, so the channel goes
    // to the band's lower limit, and its export imports again unchanged.
    const BandWindow band{136'005'000, 174'000'000};
    RadioConfig cfg = FreshConfig();
    const std::string text =
        std::string(kHeader21) + "1,,136.006000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,,High,,,,,\r\n";
    ASSERT_TRUE(ImportChirpCsv(text, band, cfg).ok);
    // The expected RX equals band.BandMin.
    EXPECT_EQ(cfg.channels[1].rxFreq.get(), 136'005'000U);
    RadioConfig again = FreshConfig();
    // Export and re-import of the clamped channel must give no note and the same frequency.
    const CsvImportReport second = ImportChirpCsv(ExportChirpCsv(cfg), band, again);
    EXPECT_TRUE(second.notes.empty()) << NotesText(second);
    EXPECT_EQ(again.channels[1].rxFreq.get(), 136'005'000U);
}

TEST(ChirpCsvImport, RenumberingPlacesTheRowsInTheFreeChannelsInFileOrder)
{
    // Channels 1 and 3 of the target are in use and stay; the rows fill 2, 4, 5, ... from --first.
    RadioConfig cfg = FreshConfig();
    // Channels 1 and 3 are taken before the import and must come through untouched.
    for (const int n : {1, 3}) {
        InitNewChannel(cfg.channels[static_cast<std::size_t>(n)], 150'000'000);
        SetChannelUsed(cfg, n, true);
    }
    // Options: encoding found automatically, renumbering on, first channel 1.
    const CsvImportReport report = ImportChirpCsv(kRepeaterList, kVhfBand, cfg, {CsvEncoding::Auto, true, 1});
    ASSERT_TRUE(report.ok) << EnglishText(report.error);
    ExpectChannels(cfg, {
        {1, 150'000'000, 150'000'000, kOff, kOff, ""},
        {2, 146'940'000, 146'340'000, kOff, Ctcss(1000), "W1ABC"},
        {3, 150'000'000, 150'000'000, kOff, kOff, ""},
        {4, 162'550'000, 0, kOff, kOff, "NOAA"},
        {5, 147'000'000, 147'000'000, kOff, Ctcss(885), "EMPTY"},
        {6, 145'230'000, 145'230'000, DcsN(023), DcsN(023), "DCS"},
        {7, 147'330'000, 147'930'000, kOff, Ctcss(1318), "HIGH"},
    });
    // With renumbering the location 171 row gets channel 7, so only the shared skips remain.
    EXPECT_EQ(NoteLines(report, CsvNoteKind::Skipped), kSkippedRows);
    // Each placed row gets a Placed note naming its line, its location and the channel it went to.
    EXPECT_EQ(NoteLines(report, CsvNoteKind::Placed),
              (std::vector<std::string>{"line 2: location 25 placed in channel 2", "line 6: location 29 placed in channel 4",
                                        "line 8: location 31 placed in channel 5", "line 10: location 33 placed in channel 6",
                                        "line 12: location 171 placed in channel 7"}));
    // Five rows fit: the four in-band ones plus the location 171 row.
    EXPECT_EQ(report.channelsImported, 5);

    // From channel 98 only two rows fit; the others are skipped, the target's channels kept.
    RadioConfig late = FreshConfig();
    const CsvImportReport full = ImportChirpCsv(kRepeaterList, kVhfBand, late, {CsvEncoding::Auto, true, 98});
    ASSERT_TRUE(full.ok);
    EXPECT_EQ(ChannelsOf(late).size(), 2U);
    EXPECT_TRUE(IsChannelUsed(late, 98) && IsChannelUsed(late, 99));
    EXPECT_EQ(FormatCsvNote(full.notes.back()), "line 12: skipped: no free channel left from channel 98 on");
}

TEST(ChirpCsvImport, EncodingIsUtf8GbkOrRefusedNamingTheLine)
{
    const std::string utf8 = std::string(kHeader21) +
                             "1,A,440.000000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,,High,,,,,\r\n"
                             "2,\xE4\xB8\xAD\xE7\xBB\xA7,440.000000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,,"
                             "High,,,,,\r\n";
    const auto gbk = Utf8ToGbk(utf8);
    ASSERT_TRUE(gbk);
    const struct {
        const char* label;
        std::string text;
        CsvEncoding encoding;
        std::optional<Message> error;
    } cases[] = {
        {"GBK read as GBK", *gbk, CsvEncoding::Gbk, std::nullopt},
        {"GBK read as UTF-8", *gbk, CsvEncoding::Utf8, Message{MessageId::CsvNotUtf8, {"3"}}},
        {"UTF-8 read as UTF-8", utf8, CsvEncoding::Utf8, std::nullopt},
        {"Latin-1 read as GBK", std::string(kHeader21) + "1,Caf\xE9,440.000000\r\n", CsvEncoding::Gbk,
         Message{MessageId::CsvNotGbk, {"2"}}},
        {"neither, found on its own", std::string(kHeader21) + "1,A,440.000000\r\n2,\xFF\xFF,440.000000\r\n",
         CsvEncoding::Auto, Message{MessageId::CsvNotUtf8OrGbk, {"3"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        RadioConfig cfg = FreshConfig();
        const RadioConfig before = cfg;
        // Options: the given encoding, no renumbering, first channel 1.
        const CsvImportReport report = ImportChirpCsv(c.text, kDefaultBand, cfg, {c.encoding, false, 1});
        // An encoding error refuses the whole file and leaves the config unchanged.
        if (c.error) {
            EXPECT_FALSE(report.ok);
            EXPECT_EQ(report.error, *c.error);
            EXPECT_EQ(std::memcmp(&cfg, &before, sizeof cfg), 0);
            continue;
        }
        ASSERT_TRUE(report.ok) << EnglishText(report.error);
        EXPECT_TRUE(report.notes.empty()) << NotesText(report);
        // The same name must come out whichever way the text was encoded, as long as it is read
        // with the right encoding.
        EXPECT_EQ(DisplayNameUtf8(cfg.channels[2].name), "\xE4\xB8\xAD\xE7\xBB\xA7");
    }
    // The English text for CsvNotUtf8 puts the line number into the message.
    EXPECT_EQ(EnglishText({MessageId::CsvNotUtf8, {"3"}}), "line 3 is not UTF-8 \xE2\x80\x94 is the file GBK?");
}

TEST(ChirpCsvImport, RepeatedNotesAreSummarisedAfterTheFirstFew)
{
    // 9,896 rows for location 1: the first 9,895 are each replaced by the next.
    std::string text(kHeader21);
    for (int i = 0; i < 9'896; ++i) text += "1,,440.000000\r\n";
    text += "2,,440.000000,,,,,,,,,,AM\r\n";
    RadioConfig cfg = FreshConfig();
    const CsvImportReport report = ImportChirpCsv(text, kDefaultBand, cfg);
    ASSERT_TRUE(report.ok);
    // 9,896 = the 9,895 replaced rows plus the AM row.
    EXPECT_EQ(report.rowsSkipped, 9'896);

    // Keeps the first 5 notes of each kind of message and folds the rest into one summary note.
    const auto shown = SummariseCsvNotes(report.notes, 5);
    // 7 = five repeat notes, one summary and the single AM note.
    ASSERT_EQ(shown.size(), 7U);
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(shown[i].message.id, MessageId::CsvLocationRepeated);
    // 9,895 repeat notes minus the 5 shown leaves 9,890, printed with a thousands separator.
    EXPECT_EQ(FormatCsvNote(shown[5]), "\xE2\x80\xA6 and 9,890 more rows with duplicate locations");
    EXPECT_EQ(FormatCsvNote(shown[6]), "line 9898: skipped: mode AM is not supported (FM or NFM only)");
}

}  // namespace
}  // namespace rvnp4
