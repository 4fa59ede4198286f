#pragma once
// The channel table as a CHIRP-compatible CSV file, the common exchange format of radio
// programming tools. Export writes the 21 CHIRP columns for every channel in use; import reads a
// file by its header names (older files with fewer columns included), puts every frequency
// through the channel editor's band clamp and snap, and reports each row it changed or skipped
// with its line number. Import builds into a copy and touches the target only on success.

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
};

// What happened to one row; line 0 is a note about the whole file. The message says what was
// changed or why the row was skipped (one of the Csv* row messages).
struct CsvNote {
    int line = 0;
    CsvNoteKind kind = CsvNoteKind::Changed;
    Message message{};
};

struct CsvImportReport {
    bool ok = false;
    Message error{};          // why the file is not a channel list (a Csv* file message); only when not ok
    int errorLine = 0;        // the line the error was found on, 0 when it concerns the whole file
    int channelsImported = 0;
    std::vector<CsvNote> notes;  // in line order
};

// "line 12: skipped: ..." (or without the line part for line 0), in the language's type.
std::string FormatCsvNote(const CsvNote& note, const TAppLang& lang);
// The same in English, as the command line prints it.
std::string FormatCsvNote(const CsvNote& note);

// The CSV text of every channel in use, with CRLF line ends.
std::string ExportChirpCsv(const RadioConfig& cfg);

// Replaces the channel table of `target` with the channels of the CSV text: channels not in the
// file are no longer in use; everything outside the channel table is kept. Fields the CSV does
// not carry (busy lock, DTMF flag, the carried option bytes) are kept from the target's channel
// when it was in use and otherwise set as for a newly typed channel; the channel squelch mode
// follows the RX tone as in the channel editor. A band that is not IsUsableBand is a fatal error.
// On a fatal error `target` is unchanged.
CsvImportReport ImportChirpCsv(std::string_view text, const BandWindow& band, RadioConfig& target);

}  // namespace rvnp4
