#pragma once
// StringGrid1: the channel grid as the user drives it. A mouse press on a cell opens its editor
// when the cell may be edited (the RX cell of any row, any cell of a channel in use); a key opens
// it too: a digit or Enter on a frequency cell (the digit becomes the editor's first character),
// any character on the other cells of a channel in use. Keys with Shift or Ctrl and presses with
// them select, as in a spreadsheet. Moving the mouse onto a nonstandard tone shows the warning
// hint at once. Every open editor ends in one commit: Enter, leaving it, or commitEditor().

#include "ui/ChannelGridModel.h"
#include "ui/GridView.h"

namespace rvnp4::ui {

class ChannelGridView final : public GridView {
    Q_OBJECT
public:
    ChannelGridView(ChannelGridModel& model, QWidget* parent = nullptr);

    // Commits and closes the open editor, if there is one.
    void commitEditor();
    // The open editor, or nullptr.
    QWidget* openEditor() const;
    // Opens the editor of a cell if it may open there; the first character typed, if any.
    bool openEditor(const QModelIndex& index, const QString& firstCharacter = {});

    // The selected cells' bounding rectangle, or the current cell: first/last channel and column.
    struct CellRect {
        int firstChannel, lastChannel;
        ChannelColumn firstColumn, lastColumn;
    };
    CellRect selectedCells() const;

signals:
    // A press on a cell of the grid (the nonstandard label hides).
    void cellPressed();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    ChannelGridModel& m_model;
    QPersistentModelIndex m_editing;
    QPersistentModelIndex m_hovered;
};

}  // namespace rvnp4::ui
