#pragma once
// The channel table as a CHIRP-compatible CSV file, the common exchange format of radio
// programming tools. Export writes the 21 CHIRP columns for every channel in use; import reads a
// file by its header names (older files with fewer columns included) and reports each row it
// changed, placed or skipped with its line number. A row whose frequencies lie outside the band is
// skipped, never moved to a band limit: the import only makes channels that are in the file, moved
// at most onto the channel raster by the channel editor's snap. Import builds into a copy and
// touches the target only on success.

#include "model/AppLang.h"
#include "model/Messages.h"
#include "model/RadioConfig.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rvnp4 {

// The columns of an exported file, in this order.
inline constexpr std::string_view kChirpCsvHeader =
    "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,"
    "RxDtcsCode,CrossMode,Mode,TStep,Skip,Power,Comment,URCALL,RPT1CALL,RPT2CALL,DVCODE";

// Power given in watts counts as high from this value up.
inline constexpr double kChirpHighPowerWatts = 2.0;

enum class CsvNoteKind : std::uint8_t {
    Changed,  // the row was imported with a value adjusted to what the radio can hold
    Skipped,  // the row was not imported
    Placed,   // renumbering: the channel the row went to
    Summary,  // "... and 9,890 more rows with duplicate locations" (SummariseCsvNotes)
};

// What happened to one row; line 0 is a note about the whole file. The message says what was
// changed, where the row went or why it was skipped (one of the Csv* row messages).
struct CsvNote {
    int line = 0;
    CsvNoteKind kind = CsvNoteKind::Changed;
    Message message{};
};

// How the file's bytes are read. Auto takes UTF-8 and falls back on GBK for a file that is not
// UTF-8 (with a note); Utf8 and Gbk refuse a file that is not in that encoding, naming its first
// bad line.
enum class CsvEncoding : std::uint8_t { Auto, Utf8, Gbk };

struct CsvImportOptions {
    CsvEncoding encoding = CsvEncoding::Auto;
    // Renumbering keeps the target's channels and places the accepted rows, in file order, into
    // the channels not in use from `firstChannel` on, whatever their locations; otherwise a row
    // goes to the channel its location names (1..99) and the file replaces the channel table.
    bool renumber = false;
    int firstChannel = 1;
};

struct CsvImportReport {
    bool ok = false;
    Message error{};          // why the file is not a channel list (a Csv* file message); only when not ok
    int errorLine = 0;        // the line the error was found on, 0 when it concerns the whole file
    int channelsImported = 0;
    int rowsSkipped = 0;         // rows not imported, each with a Skipped note
    std::vector<CsvNote> notes;  // in line order
};

// Longest text of a file value that a note quotes; a longer one is cut and ends in "…".
inline constexpr std::size_t kCsvNoteValueChars = 40;

// The notes with at most `perKind` notes of each message kept; the rest of a kind become one
// Summary note after the last one kept ("... and 9,890 more rows with duplicate locations").
// Placements are all kept: they say where each row went.
std::vector<CsvNote> SummariseCsvNotes(const std::vector<CsvNote>& notes, std::size_t perKind);

// "line 12: skipped: ..." (or without the line part for line 0; a summary alone), in the
// language's type.
std::string FormatCsvNote(const CsvNote& note, const TAppLang& lang);
// The same in English, as the command line prints it.
std::string FormatCsvNote(const CsvNote& note);

// The CSV text of every channel in use, with CRLF line ends.
std::string ExportChirpCsv(const RadioConfig& cfg);

// Replaces the channel table of `target` with the channels of the CSV text: channels not in the
// file are no longer in use (unless renumbering, which fills free channels); everything outside
// the channel table is kept. Fields the CSV does not carry (busy lock, DTMF flag, the carried
// option bytes) are kept from the target's channel when it was in use and otherwise set as for a
// newly typed channel; the channel squelch mode follows the RX tone as in the channel editor.
// Empty tone and polarity fields take CHIRP's defaults (88.5 Hz, code 023, NN). A band that is
// not IsUsableBand is a fatal error. On a fatal error `target` is unchanged.
CsvImportReport ImportChirpCsv(std::string_view text, const BandWindow& band, RadioConfig& target,
                               const CsvImportOptions& options = {});

}  // namespace rvnp4
