/*
 * Presents ConfigDocument's channel records as a Qt table and holds no cell data of its own. Each
 * cell's text comes from ChannelCellText, resolved in the current language, and whether a cell is
 * editable comes from CanOpenChannelEditor. Row 0 is channel 1 and model column 0 is ChannelColumn
 * value 1; channelOf, columnOf and cellIndex convert between the two. Language changes and the
 * document's change slots become headerDataChanged and dataChanged, so the view repaints.
 */
#include "ui/ChannelGridModel.h"

#include "ui/LangUi.h"

#include <QBrush>
#include <QColor>

namespace rvnp4::ui {
namespace {

// Model column c is ChannelColumn(c + 1); the Number column is left out of the cells.
constexpr int kCellColumns = kChannelColumnCount - 1;  // the number column is the vertical header
const QColor kOddRowColour(0xC0, 0xDC, 0xC0);

const TAppLang& EnglishLang()
{
    // Built once, on first use. It serves until setLanguage supplies a language, so language()
    // always has something to return.
    static const TAppLang lang = [] {
        TAppLang english("C");
        english.fSetLangType(TLangType::English);
        return english;
    }();
    return lang;
}

}  // namespace

ChannelGridModel::ChannelGridModel(ConfigDocument& document, QObject* parent)
    : QAbstractTableModel(parent), m_document(document)
{
}

void ChannelGridModel::setLanguage(const TAppLang* lang)
{
    m_lang = lang;
    // Every header and cell text depends on the language, so everything is refreshed.
    refreshAll();
}

const TAppLang& ChannelGridModel::language() const { return m_lang != nullptr ? *m_lang : EnglishLang(); }

int ChannelGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kChannelCount; }

int ChannelGridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kCellColumns; }

QString ChannelGridModel::langText(const DisplayText& text) const
{
    // A DisplayText is either a row of the language table or a literal that is shown unchanged in
    // every language.
    return text.isLangRow() ? LangText(language(), text.langRow) : QString::fromStdString(text.literal);
}

QString ChannelGridModel::cellText(int channel, ChannelColumn column) const
{
    return langText(ChannelCellText(m_document.config(), channel, column));
}

QModelIndex ChannelGridModel::cellIndex(int channel, ChannelColumn column) const
{
    // The inverse of channelOf and columnOf: channel 1 is row 0, and ChannelColumn value k is
    // model column k - 1.
    return index(channel - 1, static_cast<int>(column) - 1);
}

QVariant ChannelGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid()) return {};
    const int channel = channelOf(index);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: return cellText(channel, columnOf(index));
    case Qt::TextAlignmentRole: return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    // Odd channels 1, 3, 5 (rows 0, 2, 4) are shaded; an empty variant leaves even rows at the
    // view's default background.
    case Qt::BackgroundRole: return channel % 2 == 1 ? QVariant(QBrush(kOddRowColour)) : QVariant();
    case Qt::ToolTipRole:
        // The hint comes only from cells the core marks nonstandard; the view shows it as the
        // pointer moves.
        if (ChannelCellIsNonstandard(m_document.config(), channel, columnOf(index))) {
            return LangText(language(), kLangRowNonstandard);
        }
        return {};
    default: return {};
    }
}

QVariant ChannelGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal) {
        if (role != Qt::DisplayRole || section < 0 || section >= kCellColumns) return {};
        // Section s heads ChannelColumn(s + 1), the same mapping as columnOf.
        return LangText(language(), ChannelHeaderRow(static_cast<ChannelColumn>(section + 1)));
    }
    const int channel = section + 1;
    switch (role) {
    // The vertical header shows the Number column's cell text, so the channel numbers also come
    // from the core.
    case Qt::DisplayRole: return cellText(channel, ChannelColumn::Number);
    case Qt::BackgroundRole: return channel % 2 == 1 ? QVariant(QBrush(kOddRowColour)) : QVariant();
    case Qt::TextAlignmentRole: return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    default: return {};
    }
}

Qt::ItemFlags ChannelGridModel::flags(const QModelIndex& index) const
{
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // The record is checked on every query, so a channel that becomes used has editable cells from
    // the next query on.
    if (CanOpenChannelEditor(m_document.config(), channelOf(index), columnOf(index))) flags |= Qt::ItemIsEditable;
    return flags;
}

void ChannelGridModel::channelsChanged(int first, int last)
{
    // An empty range emits nothing.
    if (first > last) return;
    // channelsChanged(3, 5) marks rows 2..4 across every cell column.
    emit dataChanged(index(first - 1, 0), index(last - 1, kCellColumns - 1));
}

void ChannelGridModel::refreshAll()
{
    emit headerDataChanged(Qt::Horizontal, 0, kCellColumns - 1);
    emit headerDataChanged(Qt::Vertical, 0, kChannelCount - 1);
    channelsChanged(1, kChannelCount);
}

}  // namespace rvnp4::ui
