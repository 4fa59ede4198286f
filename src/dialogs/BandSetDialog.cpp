/*
 * Implements the band limits dialog on a working copy of the document's band window (m_pending),
 * taken once at construction. Leaving either edit parses its MHz text, snaps it onto an allowed
 * band limit and writes the pending value back into the edit, so unreadable text turns back into
 * the previous limit. OK first runs both leave actions, then changes the band only when the window
 * is ordered, differs from the document's and the user confirms; the dialog closes whatever the
 * outcome.
 */
#include "dialogs/BandSetDialog.h"

#include "dialogs/DialogSupport.h"
#include "dialogs/NoticeDialogs.h"
#include "model/ChannelEdit.h"
#include "model/FreqCodec.h"
#include "ui/FilteredLineEdit.h"
#include "ui/LangUi.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace rvnp4::ui {
namespace {

constexpr int kRowCaption = 238;  // "Frequency Band"
constexpr int kRowClearAll = 155;
constexpr int kEditWidth = 110;

FilteredLineEdit* LimitEdit(const char* name, QWidget* parent)
{
    auto* edit = new FilteredLineEdit(FreqEditKey, FreqEditText, parent);
    edit->setObjectName(name);
    edit->setFixedWidth(kEditWidth);
    return edit;
}

// The leave action of one limit: a number of MHz becomes an allowed band limit; a text that is no
// number (pasted) leaves the pending limit as it was.
void TakeLimit(const FilteredLineEdit* edit, std::uint32_t& limit)
{
    if (const auto hz = ParseFreqText(edit->text().toStdString())) limit = SnapBandLimit(*hz);
}

}  // namespace

TBandSetDlg::TBandSetDlg(ConfigDocument& document, const TAppLang& lang, std::function<void()> saveConfigFile,
                         QWidget* parent)
    : QDialog(parent),
      m_document(document),
      m_lang(lang),
      m_saveConfigFile(std::move(saveConfigFile)),
      m_pending(document.band())
{
    SetUpDialog(this, "BandSetDlg");

    StaticText1 = new QLabel(this);
    StaticText1->setObjectName("StaticText1");
    StaticText2 = new QLabel(this);
    StaticText2->setObjectName("StaticText2");
    eBandSet_MinFreq = LimitEdit("eBandSet_MinFreq", this);
    eBandSet_MaxFreq = LimitEdit("eBandSet_MaxFreq", this);
    OKBtn = NamedButton("OKBtn", this);
    OKBtn->setDefault(true);
    OKBtn->setMouseTracking(true);
    // Mouse tracking delivers moves over OK without a pressed button; the event filter turns each
    // move into both leave actions, so the edits already show the taken limits before the click.
    OKBtn->installEventFilter(this);

    auto* layout = new QVBoxLayout(this);
    auto* fields = new QGridLayout;
    fields->addWidget(StaticText1, 0, 0);
    fields->addWidget(eBandSet_MinFreq, 0, 1);
    fields->addWidget(StaticText2, 1, 0);
    fields->addWidget(eBandSet_MaxFreq, 1, 1);
    fields->setHorizontalSpacing(12);
    layout->addLayout(fields);
    layout->addSpacing(8);
    layout->addLayout(CentredRow({OKBtn}));
    // The dialog is held at its layout's size hint and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    WhenFocusLeaves(eBandSet_MinFreq, [this] { eBandSet_MinFreqExit(); });
    WhenFocusLeaves(eBandSet_MaxFreq, [this] { eBandSet_MaxFreqExit(); });
    connect(OKBtn, &QPushButton::clicked, this, &TBandSetDlg::OKBtnClick);

    showPending();
    retranslate(lang);
}

void TBandSetDlg::retranslate(const TAppLang& lang)
{
    setWindowTitle(LangText(lang, kRowCaption));
    StaticText1->setText(LangText(lang, MessageId::BandFrom));
    StaticText2->setText(LangText(lang, MessageId::BandTo));
    OKBtn->setText(LangText(lang, MessageId::UserWarnOk));
}

void TBandSetDlg::showPending()
{
    eBandSet_MinFreq->setText(QString::fromStdString(FormatFreqText(m_pending.BandMin)));
    eBandSet_MaxFreq->setText(QString::fromStdString(FormatFreqText(m_pending.BandMax)));
}

void TBandSetDlg::eBandSet_MinFreqExit()
{
    TakeLimit(eBandSet_MinFreq, m_pending.BandMin);
    // Rewriting from m_pending rather than keeping the typed text shows the snapped limit, or the
    // old one when the text was no number.
    eBandSet_MinFreq->setText(QString::fromStdString(FormatFreqText(m_pending.BandMin)));
}

void TBandSetDlg::eBandSet_MaxFreqExit()
{
    TakeLimit(eBandSet_MaxFreq, m_pending.BandMax);
    eBandSet_MaxFreq->setText(QString::fromStdString(FormatFreqText(m_pending.BandMax)));
}

void TBandSetDlg::OKBtnMouseMove()
{
    eBandSet_MinFreqExit();
    eBandSet_MaxFreqExit();
}

bool TBandSetDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == OKBtn && event->type() == QEvent::MouseMove) OKBtnMouseMove();
    // The base result is returned, so the mouse move still reaches the button as usual.
    return QDialog::eventFilter(watched, event);
}

void TBandSetDlg::OKBtnClick()
{
    // Text still being typed in an edit is taken here, before the comparison below.
    OKBtnMouseMove();
    // BandMin must be strictly below BandMax: equal or reversed limits, or a window equal to the
    // document's, skip the question and just close.
    const bool change = m_pending.BandMin < m_pending.BandMax && !(m_pending == m_document.band());
    if (change && TMyWarnDlg_2::Ask(LangText(m_lang, kRowClearAll), LangText(m_lang, kRowOk),
                                    LangText(m_lang, kRowCancel), this)) {
        // The configuration file is written only when the document reports the band as stored, and
        // only if a save callback was given.
        if (m_document.changeBand(m_pending) == EditOutcome::Stored && m_saveConfigFile) m_saveConfigFile();
    }
    // Reached on every path, including a cancelled question or a refused change.
    accept();
}

}  // namespace rvnp4::ui
