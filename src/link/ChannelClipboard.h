#pragma once
// The channel grid's clipboard: blocks of cell texts as spreadsheets exchange them (cells separated
// by tabs, rows by line ends), copied from the channel records as the grid shows them, and pasted
// into the records through the document, cell by cell, by the same commit rules as the in-place
// editors. A paste is one undo step and reports every cell it stored differently (a frequency
// clamped into the band) or did not take (a text that is no value, a cell of a channel not in use,
// cells beyond the grid). Delete and Cut empty the cells by the same rules: an empty RX frequency
// takes the channel out of use, an empty TX frequency is 0, an empty tone is off; option cells
// keep their value.

#include "link/ConfigDocument.h"
#include "model/AppLang.h"
#include "model/ChannelEdit.h"
#include "model/EditResult.h"
#include "model/Messages.h"
#include "model/RadioConfig.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rvnp4 {

// Rows of cell texts; rows may differ in length.
using CellBlock = std::vector<std::vector<std::string>>;

// Tab-separated text: one row per line (LF or CR LF), a last line end ignored. A cell quoted as
// spreadsheets quote one holding a tab or a line end ("a""b") is taken without its quotes.
CellBlock ParseCellBlock(std::string_view text);
// The block as tab-separated text, each row ended by a line end.
std::string FormatCellBlock(const CellBlock& block);

// A rectangle of channel cells: channels first..last (1..99), columns RX frequency..busy lock.
struct ChannelRange {
    int firstChannel = 1;
    int lastChannel = 1;
    ChannelColumn firstColumn = ChannelColumn::RxFreq;
    ChannelColumn lastColumn = ChannelColumn::BusyLock;
};

// The cells' texts as the grid shows them in the language; a channel not in use gives empty texts.
CellBlock CopyChannelCells(const RadioConfig& cfg, const TAppLang& lang, const ChannelRange& range);

// The item of an option column's list whose text, in any of the three languages, is `text`
// (blanks around it and the case of Latin letters aside).
std::optional<int> ChannelOptionIndexOfText(ChannelColumn column, std::string_view text);

// A cell that a paste stored differently from its text, or did not take.
struct PasteNote {
    int channel = 0;
    ChannelColumn column = ChannelColumn::RxFreq;
    std::string text;    // the pasted text
    EditResult result;   // Adjusted (with what the cell shows now) or Rejected
};

struct PasteReport {
    std::vector<PasteNote> notes;  // in paste order
    std::size_t leftOut = 0;       // non-empty cells beyond channel 99 or the last column
    bool changed = false;          // some record changed
};

// Pastes the block with its top-left cell at (firstChannel, firstColumn), row by row and each row
// from left to right, so that an RX frequency brings a channel into use before its other cells.
// An empty RX text takes the channel out of use, and the rest of that row is skipped. One undo
// step described by `step`.
PasteReport PasteChannelCells(ConfigDocument& document, int firstChannel, ChannelColumn firstColumn,
                              const CellBlock& block, StepDescription step);
// Empties the cells of the range (Delete, the second half of Cut). One undo step.
PasteReport ClearChannelCells(ConfigDocument& document, const ChannelRange& range, StepDescription step);

// The report as messages in the language: one per note, and one for the cells left out.
std::vector<Message> PasteReportMessages(const PasteReport& report, const TAppLang& lang);

}  // namespace rvnp4
