/*
 * Builds the channel grid's in-place editor for each column, fills it from the model or the
 * channel record, and passes its value to ConfigDocument. createEditor picks one of three kinds by
 * column: a filtered line edit for the two frequency columns, an editable combo box over the
 * shared tone list for the two tone columns, and a plain combo box of option rows for the rest.
 * setEditorData and setModelData tell the kinds apart by widget type and by whether the list is
 * editable, not by column, so their branches must stay in step with createEditor.
 */
#include "ui/ChannelDelegate.h"

#include "ui/FilteredLineEdit.h"

#include <QComboBox>
#include <QStringListModel>

namespace rvnp4::ui {
namespace {

bool isFreqColumn(ChannelColumn column) { return column == ChannelColumn::RxFreq || column == ChannelColumn::TxFreq; }
bool isToneColumn(ChannelColumn column) { return column == ChannelColumn::RxTone || column == ChannelColumn::TxTone; }

const char* optionListName(ChannelColumn column)
{
    switch (column) {
    case ChannelColumn::Power: return "cbChInfor_Pow";
    case ChannelColumn::Bandwidth: return "cbChInfor_Bandwidth";
    case ChannelColumn::Scan: return "cbChInfor_SCN";
    // createEditor reaches this only for columns that are neither frequency nor tone; any column
    // other than power, bandwidth and scan gets the busy-lock name.
    default: return "cbChInfor_BusyFit";
    }
}

}  // namespace

ChannelDelegate::ChannelDelegate(ChannelGridModel& model, QObject* parent)
    : QStyledItemDelegate(parent), m_model(model), m_tones(new QStringListModel(this))
{
    QStringList tones;
    // The tone list is built once here; every tone editor then shares it through setModel.
    for (const std::string& tone : ToneEditorItems()) tones << QString::fromStdString(tone);
    m_tones->setStringList(tones);
}

QWidget* ChannelDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& /*option*/,
                                       const QModelIndex& index) const
{
    const ChannelColumn column = ChannelGridModel::columnOf(index);
    if (isFreqColumn(column)) {
        // The key filter and the text rule both come from the core; the editor only applies them.
        auto* edit = new FilteredLineEdit(FreqEditKey, FreqEditText, parent);
        edit->setObjectName("Edit_ChFreq");
        edit->setFrame(false);
        edit->setAlignment(Qt::AlignCenter);
        return edit;
    }
    auto* list = new QComboBox(parent);
    if (isToneColumn(column)) {
        list->setObjectName("ComboBox1");
        list->setEditable(true);
        // The replacement line edit gives typed tones the core's key filter and length limit; with
        // no completer and NoInsert, typed text never enters the shared list, so every opening
        // sees the same items.
        list->setLineEdit(new FilteredLineEdit(ToneEditKey, FilteredLineEdit::MaxChars(kToneEditMaxChars), list));
        list->setCompleter(nullptr);
        list->setInsertPolicy(QComboBox::NoInsert);
        list->setModel(m_tones);
        list->setMaxVisibleItems(16);
        return list;
    }
    list->setObjectName(optionListName(column));
    // Item i of the list stands for ChannelOptionRows(column)[i]; that position is what
    // commitChannelOption later receives.
    for (const int row : ChannelOptionRows(column)) list->addItem(m_model.langText(DisplayText::Row(row)));
    return list;
}

void ChannelDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    const int channel = ChannelGridModel::channelOf(index);
    const ChannelColumn column = ChannelGridModel::columnOf(index);
    // The first branch serves a line-edit editor. The tone combo box is not itself a QLineEdit, so
    // it falls through to the second branch.
    if (auto* edit = qobject_cast<QLineEdit*>(editor); edit != nullptr) {
        edit->setText(m_model.cellText(channel, column));
        edit->selectAll();
    } else if (auto* list = qobject_cast<QComboBox*>(editor); list != nullptr && list->isEditable()) {
        // With no item selected, the edit text is the cell's text exactly as shown, not the text
        // of a list item.
        list->setCurrentIndex(-1);
        list->setEditText(m_model.cellText(channel, column));
        list->lineEdit()->selectAll();
    } else if (list != nullptr) {
        const auto item = ChannelOptionIndex(m_model.document().config(), channel, column);
        // If the record holds an option the list has no item for, there is no value, and the list
        // opens with nothing selected (-1).
        list->setCurrentIndex(item.value_or(-1));
    }
}

void ChannelDelegate::setModelData(QWidget* editor, QAbstractItemModel* /*model*/, const QModelIndex& index) const
{
    const int channel = ChannelGridModel::channelOf(index);
    const ChannelColumn column = ChannelGridModel::columnOf(index);
    ConfigDocument& document = m_model.document();
    if (auto* edit = qobject_cast<QLineEdit*>(editor); edit != nullptr) {
        // The text goes to the document unchecked; the document's rule decides what is stored.
        document.commitChannelText(channel, column, edit->text().toStdString());
    } else if (auto* list = qobject_cast<QComboBox*>(editor); list != nullptr && list->isEditable()) {
        // A text the tone rules reject leaves the tone as it was; the warning is about the stored tone.
        document.commitChannelText(channel, column, list->currentText().toStdString());
        emit toneCommitted(editor, ChannelCellIsNonstandard(document.config(), channel, column));
    } else if (list != nullptr && list->currentIndex() >= 0) {
        // A list that opened without a selection (a busy mode the list has no item for) and was
        // left so stores nothing.
        document.commitChannelOption(channel, column, list->currentIndex());
    }
}

void ChannelDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                           const QModelIndex& /*index*/) const
{
    editor->setGeometry(option.rect);
}

}  // namespace rvnp4::ui
