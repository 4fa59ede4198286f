/*
 * Moves blocks of channel cells between tab-separated clipboard text and the channel grid. Copying
 * reads each cell's shown text from the configuration and joins rows and cells with line ends and
 * tabs. Pasting parses such text into rows and feeds each cell, left to right and row by row, to
 * ConfigDocument's commit methods inside one EditGroup. It collects the adjusted and refused cells
 * into a PasteReport that is later turned into language messages. Option cells are matched against
 * their list texts in all three languages, so a block copied in one language pastes in another.
 */
#include "link/ChannelClipboard.h"

#include "model/AsciiText.h"

#include <array>

namespace rvnp4 {
namespace {

// Bounds for the paste: cells past channel kChannelCount or past the busy lock column fall outside
// the grid and are only counted.
constexpr int kLastChannel = kChannelCount;
constexpr int kLastColumn = static_cast<int>(ChannelColumn::BusyLock);

// Relies on the enum order: Power and every column after it are option lists, the columns before
// it take typed text.
bool isOptionColumn(ChannelColumn column) { return column >= ChannelColumn::Power; }

std::string shownText(const TAppLang& lang, const DisplayText& text)
{
    // A language row is looked up in the given language, so the same cell copies differently per
    // language; a literal is used as it is.
    return text.isLangRow() ? GetLangTextUtf8(lang, text.langRow) : text.literal;
}

// A cell's text without the quotes a spreadsheet puts around a text holding a tab or a line end.
std::string unquote(std::string_view cell)
{
    // Example: the cell "a""b", outer quotes included, becomes a"b, each doubled quote inside kept
    // once; text shorter than two characters or not wrapped in quotes comes back unchanged.
    if (cell.size() < 2 || cell.front() != '"' || cell.back() != '"') return std::string(cell);
    std::string out;
    for (std::size_t i = 1; i + 1 < cell.size(); ++i) {
        out += cell[i];
        if (cell[i] == '"' && cell[i + 1] == '"') ++i;
    }
    return out;
}

}  // namespace

CellBlock ParseCellBlock(std::string_view text)
{
    CellBlock block;
    std::vector<std::string> row;
    std::string cell;       // as written, quotes included
    bool quoted = false;    // inside a quoted cell, tabs and line ends belong to the cell
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            cell += c;
            // A doubled quote inside a quoted cell is content, so both characters are kept for
            // unquote; a single quote ends the quoted part, and later characters join the cell
            // until a tab or line end.
            if (c == '"') {
                if (i + 1 < text.size() && text[i + 1] == '"') {
                    cell += text[++i];
                } else {
                    quoted = false;
                }
            }
        } else if (c == '"' && cell.empty()) {
            // A quote opens a quoted cell only as the cell's first character; a quote later in a
            // cell is plain text.
            quoted = true;
            cell += c;
        } else if (c == '\t') {
            row.push_back(unquote(cell));
            cell.clear();
        } else if (c == '\n' || c == '\r') {
            // CR LF counts as one line end, so it yields no empty row between lines; a lone CR
            // also ends a row.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            row.push_back(unquote(cell));
            cell.clear();
            block.push_back(std::move(row));
            row.clear();
        } else {
            cell += c;
        }
    }
    // Text without a final line end still yields its last row, while a trailing line end adds
    // nothing; empty text gives an empty block.
    if (!cell.empty() || !row.empty()) {
        row.push_back(unquote(cell));
        block.push_back(std::move(row));
    }
    return block;
}

std::string FormatCellBlock(const CellBlock& block)
{
    // Every row, the last included, gets a line end, which ParseCellBlock ignores at the end of
    // text.
    std::string out;
    for (const auto& row : block) {
        for (std::size_t i = 0; i < row.size(); ++i) {
            if (i > 0) out += '\t';
            out += row[i];
        }
        out += '\n';
    }
    return out;
}

CellBlock CopyChannelCells(const RadioConfig& cfg, const TAppLang& lang, const ChannelRange& range)
{
    CellBlock block;
    // Both ends of the range are inclusive; a first channel beyond the last gives an empty block,
    // a first column beyond the last gives empty rows.
    for (int channel = range.firstChannel; channel <= range.lastChannel; ++channel) {
        std::vector<std::string> row;
        for (int c = static_cast<int>(range.firstColumn); c <= static_cast<int>(range.lastColumn); ++c) {
            row.push_back(shownText(lang, ChannelCellText(cfg, channel, static_cast<ChannelColumn>(c))));
        }
        block.push_back(std::move(row));
    }
    return block;
}

std::optional<int> ChannelOptionIndexOfText(ChannelColumn column, std::string_view text)
{
    // The option words of the four lists in the three languages, made once: a paste looks up many.
    static const auto kWords = [] {
        // Indexed by language row directly, so rows below kLangRowHigh stay empty; the inner index
        // follows the order of types.
        std::array<std::array<std::string, 3>, kLangRowBusyCat + 1> words;
        const TLangType types[] = {TLangType::English, TLangType::Simplified, TLangType::Traditional};
        for (std::size_t t = 0; t < 3; ++t) {
            TAppLang lang("C");
            lang.fSetLangType(types[t]);
            for (int row = kLangRowHigh; row <= kLangRowBusyCat; ++row) {
                words[static_cast<std::size_t>(row)][t] = GetLangTextUtf8(lang, row);
            }
        }
        return words;
    }();
    const std::string_view wanted = TrimBlanks(text);
    // Blank-only text matches no option.
    if (wanted.empty()) return std::nullopt;
    const auto rows = ChannelOptionRows(column);
    // Languages are tried in turn, English first, and within one language the list order decides,
    // so the first match wins; the result is the item's position in the column's row list, not its
    // language row.
    for (std::size_t t = 0; t < 3; ++t) {
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (EqualsNoCase(kWords[static_cast<std::size_t>(rows[i])][t], wanted)) return static_cast<int>(i);
        }
    }
    return std::nullopt;
}

namespace {

// Stores one pasted cell; Unchanged for a cell that is left alone without a note.
EditResult pasteCell(ConfigDocument& document, int channel, ChannelColumn column, std::string_view text)
{
    const bool empty = TrimBlanks(text).empty();
    // The RX frequency is committed even on a channel not in use, since storing it is what brings
    // the channel into use, or, empty, takes it out.
    if (column == ChannelColumn::RxFreq) return document.commitChannelText(channel, column, text);
    if (!IsChannelUsed(document.config(), channel)) {
        // Other cells of an unused channel hold nothing: an empty text is a silent Unchanged,
        // anything else is Rejected with no shown text.
        return empty ? EditResult{} : EditResult{EditOutcome::Rejected, {}, false};
    }
    // Text columns hand empty text to the commit rules; option columns keep their value when the
    // cell is empty.
    if (!isOptionColumn(column)) return document.commitChannelText(channel, column, text);
    if (empty) return {};
    const auto index = ChannelOptionIndexOfText(column, text);
    // An unknown option word is Rejected, the note carrying what the cell still holds.
    if (!index) return EditResult{EditOutcome::Rejected, ChannelCellText(document.config(), channel, column), false};
    return document.commitChannelOption(channel, column, *index);
}

PasteReport paste(ConfigDocument& document, int firstChannel, int firstColumn, const CellBlock& block,
                  StepDescription step)
{
    PasteReport report;
    // The group gathers every commit below into one undo step described by step.
    EditGroup group(document, std::move(step));
    for (std::size_t r = 0; r < block.size(); ++r) {
        const int channel = firstChannel + static_cast<int>(r);
        for (std::size_t c = 0; c < block[r].size(); ++c) {
            const std::string& text = block[r][c];
            const int column = firstColumn + static_cast<int>(c);
            // Cells outside the grid are skipped; only non-empty ones count as left out, so the
            // empty cells of a cleared range add nothing. Example: a three-row block pasted at
            // channel 98 leaves its third row out.
            if (channel > kLastChannel || column > kLastColumn) {
                if (!TrimBlanks(text).empty()) ++report.leftOut;
                continue;
            }
            const auto col = static_cast<ChannelColumn>(column);
            const EditResult result = pasteCell(document, channel, col, text);
            // Unchanged and Stored results leave no note; only Adjusted and Rejected cells are
            // reported.
            report.changed = report.changed || result.changed();
            if (result.outcome == EditOutcome::Adjusted || result.outcome == EditOutcome::Rejected) {
                report.notes.push_back(PasteNote{channel, col, text, result});
            }
            // An emptied RX frequency took the channel out of use: its other cells have nothing to hold.
            if (col == ChannelColumn::RxFreq && TrimBlanks(text).empty()) break;
        }
    }
    return report;
}

}  // namespace

PasteReport PasteChannelCells(ConfigDocument& document, int firstChannel, ChannelColumn firstColumn,
                              const CellBlock& block, StepDescription step)
{
    // A start before channel 1 or before the RX frequency column does nothing and reports nothing,
    // without opening a group.
    if (firstChannel < 1 || firstColumn < ChannelColumn::RxFreq) return {};
    return paste(document, firstChannel, static_cast<int>(firstColumn), block, std::move(step));
}

PasteReport ClearChannelCells(ConfigDocument& document, const ChannelRange& range, StepDescription step)
{
    // Example: channels 3..5 and columns RX frequency..busy lock give three rows of empty texts;
    // as each row starts at RX frequency, each channel is taken out of use and the rest of its row
    // skipped.
    const int width = static_cast<int>(range.lastColumn) - static_cast<int>(range.firstColumn) + 1;
    const int height = range.lastChannel - range.firstChannel + 1;
    // A reversed range clears nothing.
    if (width <= 0 || height <= 0) return {};
    const CellBlock empty(static_cast<std::size_t>(height), std::vector<std::string>(static_cast<std::size_t>(width)));
    return PasteChannelCells(document, range.firstChannel, range.firstColumn, empty, std::move(step));
}

std::vector<Message> PasteReportMessages(const PasteReport& report, const TAppLang& lang)
{
    std::vector<Message> messages;
    for (const PasteNote& note : report.notes) {
        // Arguments are the channel number, the column's header in the language and the pasted
        // text, plus, for an adjusted cell, what it shows now.
        std::vector<std::string> args{std::to_string(note.channel),
                                      GetLangTextUtf8(lang, ChannelHeaderRow(note.column)), note.text};
        if (note.result.outcome == EditOutcome::Adjusted) {
            args.push_back(shownText(lang, note.result.shown));
            messages.push_back(Message{MessageId::PasteAdjusted, std::move(args)});
        } else {
            messages.push_back(Message{MessageId::PasteRefused, std::move(args)});
        }
    }
    // Left-out cells are reported once, as a count.
    if (report.leftOut > 0) messages.push_back(Message{MessageId::PasteLeftOut, {std::to_string(report.leftOut)}});
    return messages;
}

}  // namespace rvnp4
