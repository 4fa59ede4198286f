/*
 * Builds the function settings page and keeps it in step with the document. The constructor walks
 * the settings field table and lets FieldBindings create one control per shown Options field,
 * placing lists with their labels in columns 0 and 1 of Bevel1's grid and check boxes in column 3;
 * buildDtmfArea does the same for the DTMF fields and adds the address book grid. The grid's
 * column layout lives in m_gridLayout: setGridLayout applies it and refits the grid's width, and
 * the grid's layoutChanged signal hands it back. retranslate, reload and commitEdits each pass on
 * to the bindings and the address book model.
 */
#include "ui/OptionPage.h"

#include "model/DtmfFields.h"
#include "model/SettingsFields.h"
#include "ui/AddrBookModel.h"
#include "ui/DocumentSignals.h"
#include "ui/FieldBindings.h"
#include "ui/GridView.h"
#include "ui/LangUi.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QVBoxLayout>

namespace rvnp4::ui {
namespace {

constexpr int kRowAddrBookNumber = 147;
constexpr int kListWidth = 110;

}  // namespace

OptionPage::OptionPage(ConfigDocument& document, QWidget* parent)
    : Page(document, parent),
      m_signals(std::make_unique<DocumentSignals>(document)),
      m_bindings(new FieldBindings(document, this)),
      m_addrBook(new AddrBookModel(document, this)),
      m_addrBookDelegate(new AddrBookDelegate(*m_addrBook, this))
{
    setObjectName("TabSheet_Option");

    Bevel1 = new QFrame(this);
    Bevel1->setObjectName("Bevel1");
    Bevel1->setFrameStyle(QFrame::Box | QFrame::Sunken);
    auto* grid = new QGridLayout(Bevel1);
    grid->setContentsMargins(16, 12, 16, 12);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(8);
    // Separate row counters let the lists and the check boxes each fill their column from the top;
    // five lists and three check boxes end with listRow 5 and checkRow 3.
    int listRow = 0;
    int checkRow = 0;
    for (const SettingField& field : SettingFields()) {
        if (field.page != SettingsPage::Options || !field.shown) continue;
        QWidget* control = m_bindings->addField(field, Bevel1);
        if (field.kind == ControlKind::CheckBox) {
            grid->addWidget(control, checkRow++, 3);
        } else {
            control->setMinimumWidth(kListWidth);
            grid->addWidget(m_bindings->labelOf(field), listRow, 0);
            grid->addWidget(control, listRow++, 1);
        }
    }
    // Column 2 holds no control and only keeps a 40-pixel gap between the lists and the check
    // boxes.
    grid->setColumnMinimumWidth(2, 40);
    // The stretch goes on the first row below both columns (row 5 in the example above), so spare
    // height collects there and the controls stay packed at the top.
    grid->setRowStretch(std::max(listRow, checkRow), 1);

    DtmfArea = buildDtmfArea();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(Bevel1, 0, Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(DtmfArea);
    layout->addStretch();
    // The area is built and bound even while hidden, so its fields are still loaded and committed
    // with the rest.
    DtmfArea->hide();

    connect(m_signals.get(), &DocumentSignals::addrBookRangeChanged, m_addrBook, &AddrBookModel::entriesChanged);
    connect(sgD_AddrBook, &GridView::layoutChanged, this, [this] { sgD_AddrBook->takeLayout(m_gridLayout); });
    // This has to follow buildDtmfArea, because setGridLayout uses sgD_AddrBook, which is only
    // created there.
    setGridLayout(m_gridLayout);
}

OptionPage::~OptionPage() = default;

QWidget* OptionPage::buildDtmfArea()
{
    auto* area = new QWidget(this);
    area->setObjectName("DtmfArea");
    auto* layout = new QHBoxLayout(area);
    layout->setContentsMargins(0, 0, 0, 0);
    // The code edits and lists in pairs of label and control, two pairs a row, the check boxes
    // below them; the address book at the right.
    auto* controls = new QGridLayout;
    auto* checks = new QHBoxLayout;
    int placed = 0;
    // Each pair fills two of four columns, two pairs per row; with placed = 3 the label goes to
    // row 1, column 2 and the control to row 1, column 3.
    auto place = [&](QLabel* label, QWidget* control) {
        controls->addWidget(label, placed / 2, 2 * (placed % 2));
        controls->addWidget(control, placed / 2, 2 * (placed % 2) + 1);
        ++placed;
    };
    // The code fields are placed first, so they take the first cells and the Dtmf-page lists
    // follow them in the same two-per-row pattern.
    for (const DtmfCodeField& code : DtmfCodeFields()) place(m_bindings->labelOf(code), m_bindings->addCode(code, area));
    for (const SettingField& field : SettingFields()) {
        if (field.page != SettingsPage::Dtmf) continue;
        QWidget* control = m_bindings->addField(field, area);
        if (field.kind == ControlKind::CheckBox) {
            checks->addWidget(control);
        } else {
            place(m_bindings->labelOf(field), control);
        }
    }
    checks->addStretch();
    auto* left = new QVBoxLayout;
    left->addLayout(controls);
    left->addLayout(checks);
    sgD_AddrBook = new GridView(area);
    sgD_AddrBook->setObjectName("sgD_AddrBook");
    sgD_AddrBook->setModel(m_addrBook);
    sgD_AddrBook->setItemDelegate(m_addrBookDelegate);
    sgD_AddrBook->setEditTriggers(QAbstractItemView::DoubleClicked);
    sgD_AddrBook->setSelectionMode(QAbstractItemView::SingleSelection);
    layout->addLayout(left);
    layout->addWidget(sgD_AddrBook);
    return area;
}

void OptionPage::setGridLayout(const AddrBookGridLayout& layout)
{
    sgD_AddrBook->applyLayout(layout);
    m_gridLayout = layout;
    fitAddrBookWidth();
}

void OptionPage::fitAddrBookWidth()
{
    // The minimum width is the frame on both sides, plus the scroll bar, plus every column; a
    // frame of 1, a 15-pixel scroll bar and columns of 40 and 100 give 157.
    int width = 2 * sgD_AddrBook->frameWidth() + sgD_AddrBook->verticalScrollBar()->sizeHint().width();
    for (const int column : m_gridLayout.columnWidths) width += column;
    sgD_AddrBook->setMinimumWidth(width);
}

void OptionPage::retranslate(const TAppLang& lang)
{
    m_bindings->retranslate(lang);
    m_addrBook->setLanguage(&lang);
    QFont captions = WindowFont(lang);
    // Header captions are drawn one pixel smaller than the window font.
    captions.setPixelSize(captions.pixelSize() - 1);
    sgD_AddrBook->setHeaderFont(captions);
    sgD_AddrBook->setCornerText(LangText(lang, kRowAddrBookNumber));
}

void OptionPage::reload()
{
    m_bindings->reload();
    m_addrBook->refreshAll();
}

void OptionPage::commitEdits()
{
    // The grid's open editor is committed before the bindings store their controls.
    sgD_AddrBook->commitEditorAt(sgD_AddrBook->currentIndex());
    m_bindings->commitAll();
}

}  // namespace rvnp4::ui
