/*
 * Builds the channel tab around a grid view, its model and an item delegate, and links them to the
 * document through a private DocumentSignals. Channel-range notifications refresh the model, while
 * time, field and band notifications rewrite the band and information labels. The clipboard slots
 * first commit any open cell editor, then read the grid's selection and pass it to the channel
 * clipboard functions, which change the document; paste then reports what it could not store as
 * given. A delegate signal places the nonstandard-tone label beside the editor that stored the
 * tone.
 */
#include "ui/ChannelPage.h"

#include "dialogs/NoticeDialogs.h"
#include "model/FreqCodec.h"
#include "model/NameText.h"
#include "ui/ChannelDelegate.h"
#include "ui/ChannelGridModel.h"
#include "ui/ChannelGridView.h"
#include "ui/DocumentSignals.h"
#include "ui/LangUi.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace rvnp4::ui {
namespace {

// Rows of the language table, passed to LangText for the grid's corner and the information labels.
constexpr int kRowNumberHeader = 15;
constexpr int kRowDeviceSn = 200;
constexpr int kRowFirmware = 211;
constexpr int kRowLastWrite = 212;
// Where the nonstandard-tone label appears, from the tone editor's top-left corner.
constexpr QPoint kToneWarningOffset(50, 20);

QLabel* NamedLabel(const char* name, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    return label;
}

}  // namespace

ChannelPage::ChannelPage(ConfigDocument& document, QWidget* parent)
    : Page(document, parent),
      m_signals(std::make_unique<DocumentSignals>(document)),
      m_model(new ChannelGridModel(document, this)),
      m_delegate(new ChannelDelegate(*m_model, this))
{
    setObjectName("TabSheet_ChInfo");
    sFreqBand = NamedLabel("sFreqBand", this);
    QFont bold = sFreqBand->font();
    bold.setBold(true);
    sFreqBand->setFont(bold);

    StringGrid1 = new ChannelGridView(*m_model, this);
    StringGrid1->setItemDelegate(m_delegate);

    sLastWrite = NamedLabel("sLastWrite", this);
    sLastWriteTime = NamedLabel("sLastWriteTime", this);
    sLastWriteTime->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    sLastWriteTime->setAlignment(Qt::AlignCenter);
    sLastWriteTime->setMinimumWidth(120);
    // The firmware version and the serial number are kept up to date but not shown.
    sSoftwareVersion = NamedLabel("sSoftwareVersion", this);
    sSoftwareVersionDisp = NamedLabel("sSoftwareVersionDisp", this);
    sDeviceSn = NamedLabel("sDeviceSn", this);
    sDeviceSnDisp = NamedLabel("sDeviceSnDisp", this);
    for (QLabel* hidden : {sSoftwareVersion, sSoftwareVersionDisp, sDeviceSn, sDeviceSnDisp}) hidden->hide();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->addWidget(sFreqBand, 0, Qt::AlignLeft);
    layout->addWidget(StringGrid1, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(sLastWrite);
    bottom->addWidget(sLastWriteTime);
    bottom->addStretch();
    layout->addLayout(bottom);

    // The tone warning floats over the page, beside the editor that stored the tone.
    sTiShi_0 = NamedLabel("sTiShi_0", this);
    QPalette teal = sTiShi_0->palette();
    teal.setColor(QPalette::WindowText, QColor(0x00, 0x80, 0x80));
    sTiShi_0->setPalette(teal);
    sTiShi_0->setAutoFillBackground(true);  // legible over the cells it covers
    sTiShi_0->hide();

    connect(m_delegate, &ChannelDelegate::toneCommitted, this, &ChannelPage::showToneWarning);
    // Any press on a cell hides the tone label, so it never lingers over a different cell.
    connect(StringGrid1, &ChannelGridView::cellPressed, sTiShi_0, &QWidget::hide);
    // On each grid layout change m_gridLayout is passed to takeLayout, keeping the sizes that
    // gridLayout() returns in step with the grid.
    connect(StringGrid1, &GridView::layoutChanged, this, [this] { StringGrid1->takeLayout(m_gridLayout); });
    connect(m_signals.get(), &DocumentSignals::channelRangeChanged, m_model, &ChannelGridModel::channelsChanged);
    // Any field change, whatever its name, rewrites all four information labels, so no name test
    // is needed here.
    connect(m_signals.get(), &DocumentSignals::programmingTimeUpdated, this, &ChannelPage::reloadInformation);
    connect(m_signals.get(), &DocumentSignals::fieldValueChanged, this, &ChannelPage::reloadInformation);
    connect(m_signals.get(), &DocumentSignals::bandWindowChanged, this, &ChannelPage::reloadInformation);
    // The page starts with DefaultChannelGridLayout() until setGridLayout supplies another.
    StringGrid1->applyLayout(m_gridLayout);
}

ChannelPage::~ChannelPage() = default;

void ChannelPage::setGridLayout(const ChannelGridLayout& layout)
{
    // Stored after applying, so if applying reports a layout change, the requested layout still
    // ends up as the kept one.
    StringGrid1->applyLayout(layout);
    m_gridLayout = layout;
}

void ChannelPage::retranslate(const TAppLang& lang)
{
    m_model->setLanguage(&lang);
    // Header captions use the window font one pixel smaller.
    QFont captions = WindowFont(lang);
    captions.setPixelSize(captions.pixelSize() - 1);
    StringGrid1->setHeaderFont(captions);
    StringGrid1->setCornerText(LangText(lang, kRowNumberHeader));
    sLastWrite->setText(LangText(lang, kRowLastWrite));
    sSoftwareVersion->setText(LangText(lang, kRowFirmware));
    sDeviceSn->setText(LangText(lang, kRowDeviceSn));
    sTiShi_0->setText(LangText(lang, kLangRowNonstandard));
    sTiShi_0->adjustSize();
}

void ChannelPage::reload()
{
    reloadInformation();
    m_model->refreshAll();
}

void ChannelPage::reloadInformation()
{
    const ConfigDocument& doc = document();
    // Shows the band as its lower and upper frequency joined by a hyphen, each formatted by
    // FormatFreqText.
    sFreqBand->setText(QString::fromStdString(FormatFreqText(doc.band().BandMin) + "-" + FormatFreqText(doc.band().BandMax)));
    sLastWriteTime->setText(QString::fromStdString(ProgrammingTimeText(doc.lastProgrammed())));
    sSoftwareVersionDisp->setText(QString::fromStdString(DisplayNameUtf8(doc.config().settings.firmwareVersion)));
    sDeviceSnDisp->setText(QString::fromStdString(DisplayNameUtf8(doc.config().SerialNumberText)));
}

void ChannelPage::commitEdits() { StringGrid1->commitEditor(); }

void ChannelPage::showToneWarning(QWidget* editor, bool nonstandard)
{
    if (!nonstandard) {
        sTiShi_0->hide();
        return;
    }
    // The editor's top-left corner is mapped into page coordinates and shifted by
    // kToneWarningOffset: an editor at (300, 120) in the page puts the label at (350, 140).
    sTiShi_0->move(editor->mapTo(this, QPoint(0, 0)) + kToneWarningOffset);
    sTiShi_0->raise();
    sTiShi_0->show();
}

void ChannelPage::copy()
{
    // Commits first so that text still in an open editor is part of what is copied.
    commitEdits();
    const auto cells = StringGrid1->selectedCells();
    // The selection's first and last channel and column bound the copy; the model's current
    // language goes along with the configuration.
    const CellBlock block = CopyChannelCells(document().config(), m_model->language(),
                                             {cells.firstChannel, cells.lastChannel, cells.firstColumn, cells.lastColumn});
    QApplication::clipboard()->setText(QString::fromStdString(FormatCellBlock(block)));
}

void ChannelPage::cut()
{
    // Cut is a copy followed by clearing the same selection; copy() has already committed any open
    // editor.
    copy();
    const auto cells = StringGrid1->selectedCells();
    // The StepCut description is what the Edit menu names when it offers to undo this clear.
    ClearChannelCells(document(), {cells.firstChannel, cells.lastChannel, cells.firstColumn, cells.lastColumn},
                      StepDescription{MessageId::StepCut, {}});
}

void ChannelPage::deleteCells()
{
    commitEdits();
    const auto cells = StringGrid1->selectedCells();
    // The same clear as cut, without touching the clipboard and described as a delete step.
    ClearChannelCells(document(), {cells.firstChannel, cells.lastChannel, cells.firstColumn, cells.lastColumn},
                      StepDescription{MessageId::StepDelete, {}});
}

void ChannelPage::paste()
{
    commitEdits();
    const auto cells = StringGrid1->selectedCells();
    // Only the top-left selected cell anchors the paste; the block parsed from the clipboard text
    // decides how many channels and columns it covers.
    const CellBlock block = ParseCellBlock(QApplication::clipboard()->text().toStdString());
    reportPaste(PasteChannelCells(document(), cells.firstChannel, cells.firstColumn, block,
                                  StepDescription{MessageId::StepPaste, {}}));
}

void ChannelPage::reportPaste(const PasteReport& report)
{
    const std::vector<Message> messages = PasteReportMessages(report, m_model->language());
    // No dialog appears when the report yields no messages.
    if (messages.empty()) return;
    // The dialog text is a headline line followed by one line per message, joined with newlines.
    QStringList lines{LangText(m_model->language(), MessageId::PasteReport)};
    for (const Message& message : messages) lines << LangText(m_model->language(), message);
    TUserWarnDlg::Show(m_model->language(), lines.join('\n'), this);
}

}  // namespace rvnp4::ui
