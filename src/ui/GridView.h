#pragma once
// The look and layout the page grids share (the channel grid StringGrid1 and the address book
// sgD_AddrBook): the header row and the number column are the view's headers, the top-left
// corner shows the number column's caption, every row height and column width comes from the
// configuration file and may be changed by the user, and cells are never edited by the view
// itself: the pages open their in-place editors.

#include "ui/AppConfig.h"

#include <QTableView>

namespace rvnp4::ui {

class GridView : public QTableView {
    Q_OBJECT
public:
    explicit GridView(QWidget* parent = nullptr);

    void setCornerText(const QString& text);
    // The captions' font: the window's, a pixel smaller, so that the longer captions fit the
    // column widths the configuration gives.
    void setHeaderFont(const QFont& font);

    // Row 0 is the header row, column 0 the number column.
    template <std::size_t Rows, std::size_t Columns>
    void applyLayout(const GridLayout<Rows, Columns>& layout)
    {
        for (std::size_t r = 0; r < Rows; ++r) setGridRowHeight(static_cast<int>(r), layout.rowHeights[r]);
        for (std::size_t c = 0; c < Columns; ++c) setGridColumnWidth(static_cast<int>(c), layout.columnWidths[c]);
    }
    template <std::size_t Rows, std::size_t Columns>
    void takeLayout(GridLayout<Rows, Columns>& layout) const
    {
        for (std::size_t r = 0; r < Rows; ++r) layout.rowHeights[r] = gridRowHeight(static_cast<int>(r));
        for (std::size_t c = 0; c < Columns; ++c) layout.columnWidths[c] = gridColumnWidth(static_cast<int>(c));
    }

    void setGridRowHeight(int row, int height);
    void setGridColumnWidth(int column, int width);
    int gridRowHeight(int row) const;
    int gridColumnWidth(int column) const;

    // Commits and closes the editor open on `index`, if there is one.
    void commitEditorAt(const QModelIndex& index);

    // The viewport rectangle of a cell of the grid's numbering (row and column from 1).
    QRect gridCellRect(int row, int column) const;

signals:
    // A row height or column width changed, by the user or by applyLayout.
    void layoutChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString m_cornerText;
    int m_headerHeight = kDefaultRowHeight;
    int m_numberWidth = 30;
};

}  // namespace rvnp4::ui
