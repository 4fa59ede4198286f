/*
 * Table model and item delegate for the 16 address-book entries of a ConfigDocument. The model
 * reads each cell's text and editability from the document's config and maps Qt column c to
 * AddrBookColumn c + 1. The delegate builds a line edit filtered for the cell's column and commits
 * the typed text through the document's commit methods, not through the model. entriesChanged and
 * refreshAll tell the view which rows to fetch again.
 */
#include "ui/AddrBookModel.h"

#include "model/DtmfFields.h"
#include "model/NameText.h"
#include "ui/FilteredLineEdit.h"
#include "ui/LangUi.h"

#include <span>

namespace rvnp4::ui {
namespace {

constexpr int kEntries = 16;
// One column fewer than kAddrBookColumnCount, because Qt column 0 shows AddrBookColumn value 1.
constexpr int kCellColumns = kAddrBookColumnCount - 1;

AddrBookColumn ColumnOf(const QModelIndex& index) { return static_cast<AddrBookColumn>(index.column() + 1); }

// The name editor keeps what a name can hold: 6 GBK bytes, a Chinese character taking 2.
std::string FitName(std::string_view utf8)
{
    // A name that fits comes back unchanged; otherwise the cut GBK bytes are turned back into
    // UTF-8, so the editor shows only what the radio would keep.
    const GbkName gbk = NameToGbk(utf8, kNameBytes);
    if (!gbk.cut && !gbk.dropped) return std::string(utf8);
    return DisplayNameUtf8(std::span(reinterpret_cast<const std::uint8_t*>(gbk.gbk.data()), gbk.gbk.size()));
}

}  // namespace

AddrBookModel::AddrBookModel(ConfigDocument& document, QObject* parent) : QAbstractTableModel(parent), m_document(document)
{
}

void AddrBookModel::setLanguage(const TAppLang* lang)
{
    m_lang = lang;
    refreshAll();
}

// A flat table: no cell has child rows.
int AddrBookModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kEntries; }

int AddrBookModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kCellColumns; }

QVariant AddrBookModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid()) return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole) {
        // The edit role returns the displayed text, so an editor starts with what the cell shows.
        return QString::fromStdString(AddrBookCellText(m_document.config(), entryOf(index), ColumnOf(index)).literal);
    }
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    return {};
}

QVariant AddrBookModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Vertical) return QString::number(section + 1);
    // Without a language there is no column header text; row headers still number 1 to 16.
    if (m_lang == nullptr) return {};
    return LangText(*m_lang, AddrBookHeaderRow(static_cast<AddrBookColumn>(section + 1)));
}

Qt::ItemFlags AddrBookModel::flags(const QModelIndex& index) const
{
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Editability is decided per cell from the current config, so a cell can be locked depending
    // on other settings.
    if (CanOpenAddrBookEditor(m_document.config(), entryOf(index), ColumnOf(index))) flags |= Qt::ItemIsEditable;
    return flags;
}

void AddrBookModel::entriesChanged(int first, int last)
{
    // Entries are numbered from 1, so entries first..last are rows first - 1..last - 1 across
    // every column; first > last is ignored.
    if (first <= last) emit dataChanged(index(first - 1, 0), index(last - 1, kCellColumns - 1));
}

void AddrBookModel::refreshAll()
{
    // A language change refreshes the column headers and all 16 rows.
    emit headerDataChanged(Qt::Horizontal, 0, kCellColumns - 1);
    entriesChanged(1, kEntries);
}

AddrBookDelegate::AddrBookDelegate(AddrBookModel& model, QObject* parent) : QStyledItemDelegate(parent), m_model(model) {}

QWidget* AddrBookDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& /*option*/,
                                        const QModelIndex& index) const
{
    FilteredLineEdit* edit = nullptr;
    if (ColumnOf(index) == AddrBookColumn::Name) {
        // Any key is accepted for a name and FitName trims the result; the code column takes only
        // keys that DtmfEditKey allows, up to kDtmfCodeMaxChars characters.
        edit = new FilteredLineEdit(FilteredLineEdit::PassAll(), FitName, parent);
        edit->setObjectName("eD_AddrBook_name");
    } else {
        edit = new FilteredLineEdit(DtmfEditKey, FilteredLineEdit::MaxChars(kDtmfCodeMaxChars), parent);
        edit->setObjectName("eD_AddrBook_id");
    }
    edit->setFrame(false);
    edit->setAlignment(Qt::AlignCenter);
    return edit;
}

void AddrBookDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* edit = static_cast<QLineEdit*>(editor);
    edit->setText(index.data(Qt::EditRole).toString());
    // Selecting all lets the first key typed replace the old value.
    edit->selectAll();
}

void AddrBookDelegate::setModelData(QWidget* editor, QAbstractItemModel* /*model*/, const QModelIndex& index) const
{
    const std::string text = static_cast<QLineEdit*>(editor)->text().toStdString();
    const int entry = AddrBookModel::entryOf(index);
    if (ColumnOf(index) == AddrBookColumn::Name) {
        // The model argument is unused; the commit goes straight to the document behind m_model.
        m_model.document().commitAddrBookName(entry, text);
    } else {
        m_model.document().commitAddrBookCode(entry, text);
    }
}

void AddrBookDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                            const QModelIndex& /*index*/) const
{
    // The editor fills the cell's rectangle exactly.
    editor->setGeometry(option.rect);
}

}  // namespace rvnp4::ui
