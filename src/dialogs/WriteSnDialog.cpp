/*
 * Lays out the serial-number dialog: a digits-only edit capped at eight characters, a vertical
 * up-down beside it and Read and Write buttons below. The OK and Cancel buttons are created but
 * hidden. Every path ends in showSerialNumber, which reloads the edit from the document, so the
 * edit shows only what the document accepted. Leaving the edit, stepping and writing each commit
 * the typed text first, so a step or a write acts on what the user typed rather than on a stale
 * stored number.
 */
#include "dialogs/WriteSnDialog.h"

#include "dialogs/UpDown.h"
#include "model/GbkText.h"
#include "ui/FilteredLineEdit.h"
#include "ui/LangUi.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace rvnp4::ui {
namespace {

constexpr int kClientWidth = 322;
constexpr int kClientHeight = 166;
constexpr std::size_t kSerialNumberChars = 8;

}  // namespace

TWriteSnDlg::TWriteSnDlg(const RadioLink& link, QWidget* parent) : QDialog(parent), m_link(link)
{
    SetUpDialog(this, "WriteSnDlg");

    eSn = new FilteredLineEdit(NumericKeyFilter(), FilteredLineEdit::MaxChars(kSerialNumberChars), this);
    eSn->setObjectName("eSn");
    QFont font = eSn->font();
    font.setPointSize(14);
    eSn->setFont(font);
    eSn->setFixedWidth(170);
    udSn = new TUpDown(Qt::Vertical, this);
    udSn->setObjectName("udSn");
    // The up-down is made exactly as tall as the edit so its two arrows line up beside it.
    udSn->setFixedSize(20, eSn->sizeHint().height());
    Button1 = NamedButton("Button1", this);
    Button2 = NamedButton("Button2", this);
    // The form's own OK and Cancel buttons are not shown: the dialog closes with its close box.
    OKBtn = NamedButton("OKBtn", this);
    OKBtn->hide();
    CancelBtn = NamedButton("CancelBtn", this);
    CancelBtn->hide();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    auto* number = new QHBoxLayout;
    number->addStretch();
    number->addWidget(eSn);
    number->setSpacing(0);
    number->addWidget(udSn);
    number->addStretch();
    layout->addLayout(number);
    layout->addStretch();
    QHBoxLayout* buttons = CentredRow({Button1, Button2});
    buttons->setSpacing(24);
    layout->addLayout(buttons);
    setFixedSize(kClientWidth, kClientHeight);

    // Commits the text when focus leaves the edit; the destructor's ReleaseFocusHooks undoes this
    // hook.
    WhenFocusLeaves(eSn, [this] { eSnExit(); });
    connect(udSn, &TUpDown::stepped, this, &TWriteSnDlg::udSnChangingEx);
    connect(Button1, &QPushButton::clicked, this, &TWriteSnDlg::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TWriteSnDlg::Button2Click);
    retranslate(link.lang);

    m_link.document.commitSerialNumber("");
    showSerialNumber();
}

void TWriteSnDlg::retranslate(const TAppLang& lang)
{
    setWindowTitle(LangText(lang, MessageId::SnCaption));
    Button1->setText(LangText(lang, MessageId::SnRead));
    Button2->setText(LangText(lang, MessageId::SnWrite));
}

void TWriteSnDlg::showSerialNumber()
{
    eSn->setText(QString::fromStdString(FieldText(m_link.document.config().SerialNumberText)));
}

void TWriteSnDlg::eSnExit()
{
    // A text that is not all digits (pasted) is refused; the edit shows the stored number again.
    m_link.document.commitSerialNumber(eSn->text().toStdString());
    showSerialNumber();
}

void TWriteSnDlg::udSnChangingEx(bool up)
{
    eSnExit();
    // The step works on the committed text held by the document; the up-down's own position is
    // never read here.
    m_link.document.stepSerialNumber(up);
    showSerialNumber();
}

void TWriteSnDlg::Button1Click()
{
    // Read does not commit the edit first, so unsaved typing is replaced by what the document
    // holds after the transfer.
    RunTransfer(m_link, TransferKind::SerialNumber, true, this);
    showSerialNumber();
}

void TWriteSnDlg::Button2Click()
{
    eSnExit();
    // The number is counted up only when RunTransfer reports success, so a failed write leaves the
    // same number in place for a retry.
    if (RunTransfer(m_link, TransferKind::SerialNumber, false, this)) m_link.document.stepSerialNumber(true);
    showSerialNumber();
}

}  // namespace rvnp4::ui
