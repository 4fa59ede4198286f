/*
 * Drives channel editing from the mouse and the keyboard. The view tracks at most one open editor
 * through the persistent index m_editing: opening a new editor first commits the one already open,
 * and commitEditor commits the one recorded. Plain left clicks and some character keys open
 * editors; clicks and keys with modifiers go to GridView for selection. Mouse tracking drives the
 * hover hints, which are shown only when the pointer enters a new cell of a used channel.
 */
#include "ui/ChannelGridView.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QToolTip>

#include <algorithm>

namespace rvnp4::ui {
namespace {

bool isFreqColumn(ChannelColumn column) { return column == ChannelColumn::RxFreq || column == ChannelColumn::TxFreq; }

// Holding any of these during a press means the user is selecting, so no editor opens.
constexpr Qt::KeyboardModifiers kSelectingModifiers = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;

}  // namespace

ChannelGridView::ChannelGridView(ChannelGridModel& model, QWidget* parent) : GridView(parent), m_model(model)
{
    setObjectName("StringGrid1");
    setModel(&model);
    setMouseTracking(true);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    verticalHeader()->setDefaultSectionSize(kDefaultRowHeight);
}

// indexWidget gives the editor only while it is open; once the editor closes, this returns nullptr
// even if m_editing is still valid.
QWidget* ChannelGridView::openEditor() const { return m_editing.isValid() ? indexWidget(m_editing) : nullptr; }

bool ChannelGridView::openEditor(const QModelIndex& index, const QString& firstCharacter)
{
    // The check comes first, so a cell that cannot be edited neither commits the open editor nor
    // moves the current cell.
    if (!index.isValid() || !(m_model.flags(index) & Qt::ItemIsEditable)) return false;
    // The previous editor's value is committed before another opens, so only one editor is ever
    // open and no value is lost.
    if (openEditor() != nullptr) commitEditor();
    setCurrentIndex(index);
    // AllEditTriggers lets edit() open whatever triggers the view is set to; false means no editor
    // opened.
    if (!edit(index, QAbstractItemView::AllEditTriggers, nullptr)) return false;
    m_editing = index;
    QWidget* editor = indexWidget(index);
    if (auto* line = qobject_cast<QLineEdit*>(editor); line != nullptr && !firstCharacter.isEmpty()) {
        line->setText(firstCharacter);
        // The cursor goes after the typed character, so pressing 4 and then 5 gives "45".
        line->setCursorPosition(static_cast<int>(line->text().size()));
    }
    return true;
}

void ChannelGridView::commitEditor() { commitEditorAt(m_editing); }

ChannelGridView::CellRect ChannelGridView::selectedCells() const
{
    QModelIndexList cells = selectionModel()->selectedIndexes();
    // With no selection the current cell is used; with neither, channel 1's RxFreq cell.
    if (cells.isEmpty() && currentIndex().isValid()) cells << currentIndex();
    if (cells.isEmpty()) return {1, 1, ChannelColumn::RxFreq, ChannelColumn::RxFreq};
    int top = cells.front().row(), bottom = top, left = cells.front().column(), right = left;
    for (const QModelIndex& cell : cells) {
        top = std::min(top, cell.row());
        bottom = std::max(bottom, cell.row());
        left = std::min(left, cell.column());
        right = std::max(right, cell.column());
    }
    // Rows 2..4 and columns 0..1 become channels 3..5 and ChannelColumn 1..2.
    return {top + 1, bottom + 1, static_cast<ChannelColumn>(left + 1), static_cast<ChannelColumn>(right + 1)};
}

void ChannelGridView::mousePressEvent(QMouseEvent* event)
{
    // The base class runs first, so the selection and current cell are updated before the editor
    // opens.
    GridView::mousePressEvent(event);
    emit cellPressed();
    if (event->button() != Qt::LeftButton || (event->modifiers() & kSelectingModifiers) != 0) return;
    // A press outside any cell gives an invalid index, which openEditor rejects.
    openEditor(indexAt(event->position().toPoint()));
}

void ChannelGridView::mouseMoveEvent(QMouseEvent* event)
{
    GridView::mouseMoveEvent(event);
    const QModelIndex cell = indexAt(event->position().toPoint());
    // The hint is shown only on entering a new cell, not on every move within one.
    if (cell == m_hovered) return;
    m_hovered = cell;
    if (!cell.isValid() || !IsChannelUsed(m_model.document().config(), ChannelGridModel::channelOf(cell))) return;
    // The hint is shown through QToolTip directly instead of waiting for Qt's tooltip event, so it
    // appears as soon as the pointer enters the cell.
    QToolTip::hideText();
    const QString hint = m_model.data(cell, Qt::ToolTipRole).toString();
    if (!hint.isEmpty()) QToolTip::showText(event->globalPosition().toPoint(), hint, viewport());
}

void ChannelGridView::keyPressEvent(QKeyEvent* event)
{
    const QModelIndex cell = currentIndex();
    const QString typed = event->text();
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Shift is allowed, so typing an upper-case letter still opens the editor.
    const bool plain = (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) == 0;
    // A character key: printable, Backspace or Enter (not Tab, Escape or Delete, which move or act).
    const bool character = typed.size() == 1 && (typed.at(0).unicode() >= 32 || enter || event->key() == Qt::Key_Backspace) &&
                           typed.at(0).unicode() != 127;
    // While an editor is open, keys go to it through the base class.
    if (state() != EditingState && cell.isValid() && plain && character) {
        const ChannelColumn column = ChannelGridModel::columnOf(cell);
        const bool digit = typed.size() == 1 && typed.at(0) >= QChar('0') && typed.at(0) <= QChar('9');
        // On a frequency cell only a digit or Enter opens the editor; other keys go to GridView.
        if (isFreqColumn(column) && (digit || enter)) {
            // Enter opens the editor with the cell's current text; a digit replaces that text with
            // itself.
            openEditor(cell, digit ? typed : QString());
            return;
        }
        // If the cell cannot be edited, openEditor fails and the key goes to GridView as usual.
        if (!isFreqColumn(column) && openEditor(cell)) return;
    }
    GridView::keyPressEvent(event);
}

}  // namespace rvnp4::ui
