/*
 * Lays out the page grids so that row 0 and column 0 of the grid's numbering are the header row
 * and the number column, held in members and the headers' fixed sizes, while grid row or column n
 * is model section n-1. Every size change is reported through layoutChanged: section drags arrive
 * from the headers' sectionResized, and header-row or number-column changes are emitted here.
 * Cells open no editor of their own; pages place index widgets that commitEditorAt commits and
 * closes. The corner button above the number column is repainted by the event filter as a header
 * section carrying m_cornerText.
 */
#include "ui/GridView.h"

#include <QAbstractButton>
#include <QEvent>
#include <QHeaderView>
#include <QPainter>
#include <QStyleOptionHeader>

namespace rvnp4::ui {

GridView::GridView(QWidget* parent) : QTableView(parent)
{
    // Double-clicks and typing never start the delegate's editor; the only editors are the index
    // widgets the pages set.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    setTextElideMode(Qt::ElideNone);
    setCornerButtonEnabled(false);
    // A minimum of 0 keeps any configured size, however small, from being clamped by the header;
    // Interactive lets the user drag both headers.
    for (QHeaderView* header : {horizontalHeader(), verticalHeader()}) {
        header->setMinimumSectionSize(0);
        header->setSectionResizeMode(QHeaderView::Interactive);
        header->setHighlightSections(false);
        header->setDefaultAlignment(Qt::AlignCenter);
        // resizeSection calls below also emit sectionResized, so applyLayout reports each data
        // section through this connection.
        connect(header, &QHeaderView::sectionResized, this, &GridView::layoutChanged);
    }
    horizontalHeader()->setStretchLastSection(false);
    // These defaults hold until applyLayout sets the configured sizes.
    verticalHeader()->setFixedWidth(m_numberWidth);
    horizontalHeader()->setFixedHeight(m_headerHeight);
    // The corner above the number column carries its caption, painted as a header section.
    if (auto* corner = findChild<QAbstractButton*>(); corner != nullptr) corner->installEventFilter(this);
}

void GridView::setHeaderFont(const QFont& font)
{
    horizontalHeader()->setFont(font);
    verticalHeader()->setFont(font);
    // The corner's caption uses the same font as the other headers.
    if (auto* corner = findChild<QAbstractButton*>(); corner != nullptr) corner->setFont(font);
}

void GridView::setCornerText(const QString& text)
{
    m_cornerText = text;
    // The repaint goes through eventFilter, which draws the new text.
    if (auto* corner = findChild<QAbstractButton*>(); corner != nullptr) corner->update();
}

bool GridView::eventFilter(QObject* watched, QEvent* event)
{
    auto* corner = qobject_cast<QAbstractButton*>(watched);
    // Only paint events of the corner button are handled; returning true stops the button painting
    // itself over the header look.
    if (corner != nullptr && event->type() == QEvent::Paint) {
        QStyleOptionHeader option;
        option.initFrom(corner);
        // The corner takes no clicks, but its caption reads as the other headers do.
        option.state |= QStyle::State_Enabled;
        option.palette.setCurrentColorGroup(QPalette::Active);
        option.rect = corner->rect();
        option.text = m_cornerText;
        option.textAlignment = Qt::AlignCenter;
        option.position = QStyleOptionHeader::OnlyOneSection;
        QPainter painter(corner);
        style()->drawControl(QStyle::CE_Header, &option, &painter, corner);
        return true;
    }
    return QTableView::eventFilter(watched, event);
}

// Grid row 3, for example, is vertical-header section 2. setFixedHeight emits no sectionResized,
// so row 0 emits layoutChanged itself.
void GridView::setGridRowHeight(int row, int height)
{
    if (row == 0) {
        m_headerHeight = height;
        horizontalHeader()->setFixedHeight(height);
        emit layoutChanged();
    } else {
        verticalHeader()->resizeSection(row - 1, height);
    }
}

void GridView::setGridColumnWidth(int column, int width)
{
    if (column == 0) {
        m_numberWidth = width;
        verticalHeader()->setFixedWidth(width);
        emit layoutChanged();
    } else {
        horizontalHeader()->resizeSection(column - 1, width);
    }
}

int GridView::gridRowHeight(int row) const
{
    // Mirrors setGridRowHeight, so takeLayout reads back what applyLayout set or the user dragged.
    return row == 0 ? m_headerHeight : verticalHeader()->sectionSize(row - 1);
}

int GridView::gridColumnWidth(int column) const
{
    return column == 0 ? m_numberWidth : horizontalHeader()->sectionSize(column - 1);
}

void GridView::commitEditorAt(const QModelIndex& index)
{
    QWidget* editor = index.isValid() ? indexWidget(index) : nullptr;
    if (editor == nullptr) return;
    // The value is written to the model before the editor is closed, so closing loses no typed
    // text.
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

QRect GridView::gridCellRect(int row, int column) const
{
    // Grid cell (1, 1) is model index (0, 0).
    return visualRect(model()->index(row - 1, column - 1));
}

}  // namespace rvnp4::ui
