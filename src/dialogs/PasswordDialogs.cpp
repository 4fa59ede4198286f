/*
 * Builds the two radio-password dialogs on shared helpers. PasswordEdit makes a masked,
 * large-font, fixed-width edit whose rule keeps it within kMaxPasswordBytes GBK bytes. NamedLabel
 * makes an empty named label whose text retranslate fills in. TSetPasswordDlg hands the typed
 * password to the document on OK. TNewPasswordDlg first checks that its two edits agree, then
 * commits the new password on OK, or commits it and writes it to the radio at once on Write. It
 * stores its check box in the settings each time the box loses focus.
 */
#include "dialogs/PasswordDialogs.h"

#include "dialogs/NoticeDialogs.h"
#include "link/PasswordBlock.h"
#include "model/SettingsFields.h"
#include "ui/FilteredLineEdit.h"
#include "ui/LangUi.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace rvnp4::ui {
namespace {

constexpr int kRowPassword = 232;
constexpr int kRowNewPassword = 233;
constexpr int kRowInputPassword = 234;
constexpr int kRowNewPasswordSure = 235;
constexpr int kRowWrite = 236;
constexpr int kRowWriteWithNewPassword = 258;
constexpr int kPasswordFontSize = 16;
constexpr int kEditWidth = 220;

FilteredLineEdit* PasswordEdit(const char* name, QWidget* parent)
{
    // PassAll lets every key through, so only the byte rule limits the text.
    auto* edit = new FilteredLineEdit(FilteredLineEdit::PassAll(), GbkBytesRule(kMaxPasswordBytes), parent);
    edit->setObjectName(name);
    edit->setEchoMode(QLineEdit::Password);
    QFont font = edit->font();
    font.setPointSize(kPasswordFontSize);
    edit->setFont(font);
    edit->setFixedWidth(kEditWidth);
    return edit;
}

QLabel* NamedLabel(const char* name, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    return label;
}

}  // namespace

TSetPasswordDlg::TSetPasswordDlg(ConfigDocument& document, const TAppLang& lang, QWidget* parent)
    : QDialog(parent), m_document(document)
{
    SetUpDialog(this, "SetPasswordDlg");
    sPassword = NamedLabel("sPassword", this);
    eInput = PasswordEdit("eInput", this);
    OKBtn = NamedButton("OKBtn", this);
    OKBtn->setDefault(true);
    CancelBtn = NamedButton("CancelBtn", this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(sPassword);
    layout->addWidget(eInput);
    layout->addSpacing(8);
    layout->addLayout(CentredRow({OKBtn, CancelBtn}));
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(OKBtn, &QPushButton::clicked, this, &TSetPasswordDlg::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    // Captions are set only after every widget exists, because retranslate touches each of them.
    retranslate(lang);
    // Focus starts in the edit, so the user can type at once and Enter presses the default OK.
    eInput->setFocus();
}

void TSetPasswordDlg::retranslate(const TAppLang& lang)
{
    setWindowTitle(LangText(lang, kRowPassword));
    sPassword->setText(LangText(lang, kRowInputPassword));
    OKBtn->setText(LangText(lang, kRowOk));
    CancelBtn->setText(LangText(lang, kRowCancel));
}

void TSetPasswordDlg::OKBtnClick()
{
    // Whatever the edit holds is committed, an empty text included. Cancel closes without touching
    // the document.
    m_document.commitRadioPassword(eInput->text().toStdString());
    accept();
}

TNewPasswordDlg::TNewPasswordDlg(const RadioLink& link, QWidget* parent) : QDialog(parent), m_link(link)
{
    SetUpDialog(this, "NewPasswordDlg");
    sInput = NamedLabel("sInput", this);
    sSureInput = NamedLabel("sSureInput", this);
    eInput = PasswordEdit("eInput", this);
    eSureInput = PasswordEdit("eSureInput", this);
    cbWriteWithNewPD = new QCheckBox(this);
    cbWriteWithNewPD->setObjectName("cbWriteWithNewPD");
    // Only a stored value of exactly 1 checks the box; any other value leaves it clear.
    cbWriteWithNewPD->setChecked(link.document.config().settings.WriteWithNewPassword == 1);
    bWrite = NamedButton("bWrite", this);
    OKBtn = NamedButton("OKBtn", this);
    OKBtn->setDefault(true);
    CancelBtn = NamedButton("CancelBtn", this);

    auto* layout = new QVBoxLayout(this);
    auto* fields = new QGridLayout;
    fields->addWidget(sInput, 0, 0);
    fields->addWidget(eInput, 0, 1);
    fields->addWidget(sSureInput, 1, 0);
    fields->addWidget(eSureInput, 1, 1);
    fields->setHorizontalSpacing(12);
    layout->addLayout(fields);
    layout->addWidget(cbWriteWithNewPD);
    layout->addSpacing(8);
    layout->addLayout(CentredRow({bWrite, OKBtn, CancelBtn}));
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Committing on focus loss stores the box before a button clicked in the same gesture handles
    // its click.
    WhenFocusLeaves(cbWriteWithNewPD, [this] { cbWriteWithNewPDExit(); });
    connect(bWrite, &QPushButton::clicked, this, &TNewPasswordDlg::bWriteClick);
    connect(OKBtn, &QPushButton::clicked, this, &TNewPasswordDlg::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    retranslate(link.lang);
    eInput->setFocus();
}

void TNewPasswordDlg::retranslate(const TAppLang& lang)
{
    setWindowTitle(LangText(lang, kRowNewPassword));
    sInput->setText(LangText(lang, kRowNewPassword));
    sSureInput->setText(LangText(lang, kRowNewPasswordSure));
    cbWriteWithNewPD->setText(LangText(lang, kRowWriteWithNewPassword));
    bWrite->setText(LangText(lang, kRowWrite));
    OKBtn->setText(LangText(lang, kRowOk));
    CancelBtn->setText(LangText(lang, kRowCancel));
}

void TNewPasswordDlg::cbWriteWithNewPDExit()
{
    // When no setting field has this name, the change is not stored.
    if (const SettingField* field = FindSettingField("cbWriteWithNewPD")) {
        m_link.document.commitFieldChecked(*field, cbWriteWithNewPD->isChecked());
    }
}

bool TNewPasswordDlg::takeNewPassword()
{
    // The comparison is exact, so two empty edits agree and an empty password is committed.
    if (eInput->text() != eSureInput->text()) {
        TUserWarnDlg::Show(m_link.lang, LangText(m_link.lang, MessageId::PasswordNotMatch), this);
        return false;
    }
    m_link.document.commitNewRadioPassword(eInput->text().toStdString());
    return true;
}

void TNewPasswordDlg::OKBtnClick()
{
    // The dialog accepts whether or not the edits agreed; on a mismatch takeNewPassword has
    // already shown its warning.
    if (takeNewPassword()) TUserWarnDlg::Show(m_link.lang, LangText(m_link.lang, MessageId::UserWarnOk), this);
    accept();
}

void TNewPasswordDlg::bWriteClick()
{
    // The dialog stays open after the write, and a mismatch runs no transfer.
    if (takeNewPassword()) RunTransfer(m_link, TransferKind::Password, false, this);
}

}  // namespace rvnp4::ui
