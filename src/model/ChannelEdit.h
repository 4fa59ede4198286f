#pragma once
// The channel grid's editing rules without widgets: what each cell of a channel row shows, when an
// in-place editor may open on a cell, the key filters and text rules of the frequency and tone
// editors, and the commit of every editor into the channel records. The desktop's grid delegate
// and the document that wraps RadioConfig with undo call these, and so do the CSV importer and the
// command line. Every function is pure: it takes the records and the user's input, and a commit
// returns what it did (EditResult) and the text the cell shows next.

#include "model/EditResult.h"
#include "model/RadioConfig.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rvnp4 {

// The grid's columns; grid row n shows channel n (1..99).
enum class ChannelColumn : std::uint8_t {
    Number = 0,  // "01".."99", fixed
    RxFreq = 1,
    TxFreq = 2,
    RxTone = 3,
    TxTone = 4,
    Power = 5,
    Bandwidth = 6,
    Scan = 7,
    BusyLock = 8,
};
inline constexpr int kChannelColumnCount = 9;

// Rows of the language table the channel grid shows.
inline constexpr int kLangRowHigh = 26;
inline constexpr int kLangRowLow = 27;
inline constexpr int kLangRowWide = 28;
inline constexpr int kLangRowNarrow = 29;
inline constexpr int kLangRowAdd = 30;
inline constexpr int kLangRowDel = 31;
inline constexpr int kLangRowBusyOff = 32;
inline constexpr int kLangRowBusyCat = 33;
inline constexpr int kLangRowNonstandard = 251;  // the tone warning

// The header row (0) of a column: a row of the language table ("NO.", "RX Freq.", ...).
int ChannelHeaderRow(ChannelColumn column);

// What a cell shows. A channel not in use shows empty cells, except its number.
DisplayText ChannelCellText(const RadioConfig& cfg, int channel, ChannelColumn column);

// Whether an editor opens on a cell (mouse press, or a key in the grid): an empty row opens only
// from its RX column; the number column opens nothing.
bool CanOpenChannelEditor(const RadioConfig& cfg, int channel, ChannelColumn column);

// A tone that is on (not off, code not 0 or -1) and not among the standard CTCSS tones and DCS
// codes, or of a type no editor writes.
bool IsNonstandardTone(std::uint8_t type, std::uint16_t code);
// The tone warning of a cell: a tone column of a channel in use whose tone is nonstandard.
bool ChannelCellIsNonstandard(const RadioConfig& cfg, int channel, ChannelColumn column);

// The channel page's last programming time: year-month-day, two spaces, hour:minute, each number
// in decimal without leading zeros ("2024-3-7  9:05" shows as "2024-3-7  9:5").
std::string ProgrammingTimeText(const ProgrammingTime& time);

// ---- Typing ------------------------------------------------------------------------------------

// Key filters: the character an editor takes for a typed one, or nothing when the key is
// discarded. Control characters (below 32, and DEL) and bytes from 128 on always pass every
// editor's filter.
bool EditKeyAlwaysPasses(char c);
// Frequency editor: digits and ".".
std::optional<char> FreqEditKey(char c);
// Tone editor: digits, ".", "D", "N", "I"; "d", "n", "i" become upper case.
std::optional<char> ToneEditKey(char c);

inline constexpr std::size_t kFreqEditMaxChars = 9;
inline constexpr std::size_t kToneEditMaxChars = 5;

// The frequency editor's text after a change: at most 9 characters, "." alone cleared, and no
// second decimal point.
std::string FreqEditText(std::string_view text);
// An edit's text after a change: characters beyond `maxChars` are removed again.
std::string LimitEditText(std::string_view text, std::size_t maxChars);

// The tone editor's list: "Off", the 50 CTCSS tones, the 105 DCS codes with "N" and again with "I".
const std::vector<std::string>& ToneEditorItems();

// ---- Commits -----------------------------------------------------------------------------------

// RX frequency (MHz text). Empty deletes the channel; otherwise the value is clamped into the band
// and put on the channel raster; a first RX frequency brings the channel into use with the defaults
// of a typed channel (TX = RX, tones off, high power, wide, scan add, carrier squelch).
EditResult CommitRxFreq(RadioConfig& cfg, int channel, std::string_view text, const BandWindow& band);
// TX frequency (MHz text). Empty stores 0 (receive only); any other value is clamped and snapped.
EditResult CommitTxFreq(RadioConfig& cfg, int channel, std::string_view text, const BandWindow& band);
// RX or TX tone text, read by ParseToneText ("" and "Off" are no tone). An RX tone switched on
// moves a carrier squelch to CTC/DCS; switched off, the squelch falls back to DTMF or carrier.
EditResult CommitTone(RadioConfig& cfg, int channel, ChannelColumn column, std::string_view text);
// The text editors by column (RX, TX, RX tone, TX tone); other columns are rejected.
EditResult CommitChannelText(RadioConfig& cfg, int channel, ChannelColumn column, std::string_view text,
                             const BandWindow& band);

// The option lists of the power, bandwidth, scan and busy-lock columns: their items as rows of the
// language table; the item index is the stored value (busy lock: index 1 stores mode 2).
std::span<const int> ChannelOptionRows(ChannelColumn column);
// The item an option list opens on; nothing for a busy-lock mode other than 0 and 2 (the list keeps
// whatever it showed).
std::optional<int> ChannelOptionIndex(const RadioConfig& cfg, int channel, ChannelColumn column);
EditResult CommitChannelOption(RadioConfig& cfg, int channel, ChannelColumn column, int index);

// The name (UTF-8), stored as at most 6 GBK bytes, cut before a character that does not fit.
std::string ChannelNameText(const RadioConfig& cfg, int channel);
EditResult CommitChannelName(RadioConfig& cfg, int channel, std::string_view utf8);

// Takes a channel out of use; its record stays as it was, hidden.
EditOutcome ClearChannel(RadioConfig& cfg, int channel);

// The squelch mode's follow-up to an RX tone change: off to on moves carrier squelch to CTC/DCS;
// on to off gives DTMF when the channel's DTMF flag is set and the mode combined DTMF with
// CTC/DCS, otherwise carrier.
void FollowRxToneWithSquelch(ChannelRecord& ch, bool wasOn, bool isOn);

// A band the channel editor can fill: both limits inside the radio's bands, the lower below the
// upper. In any other band a clamped frequency could land on 0 Hz or outside every radio.
bool IsUsableBand(const BandWindow& band);

}  // namespace rvnp4
