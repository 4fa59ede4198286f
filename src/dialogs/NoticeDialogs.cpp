/*
 * Builds the application's small modal notices on three shared helpers. CentredLabel makes a
 * wrapped, mouse-selectable label at a given point size. NoticeLayout stacks the content over a
 * centred button row and fixes the dialog to its layout's size. FixedNotice sets the title and
 * modality and removes the help button. The static entries Show and Ask build their notice on the
 * stack and block in exec(), so each notice is destroyed once the user closes it; OK is the
 * default button in every notice.
 */
#include "dialogs/NoticeDialogs.h"

#include "dialogs/DialogSupport.h"
#include "ui/LangUi.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace rvnp4::ui {
namespace {

// Rows of the language table the notices show.
constexpr int kRowAbout = 161;
constexpr int kRowProductName = 162;
constexpr int kRowVersion = 163;
constexpr int kRowCopyright = 164;
constexpr int kRowSaveQuestion = 197;
constexpr int kRowYes = 198;
constexpr int kRowNo = 199;

QLabel* CentredLabel(const QString& name, const QString& text, int pointSize, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont font = label->font();
    font.setPointSize(pointSize);
    label->setFont(font);
    return label;
}

// The buttons centred in a row below the content.
QVBoxLayout* NoticeLayout(QDialog* dialog, QWidget* content, std::initializer_list<QPushButton*> buttons)
{
    auto* layout = new QVBoxLayout(dialog);
    // Stretch factor 1 gives any spare height to the content, so the button row stays at the
    // bottom.
    layout->addWidget(content, 1);
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (QPushButton* button : buttons) row->addWidget(button);
    row->addStretch();
    layout->addLayout(row);
    // SetFixedSize makes the dialog exactly its layout's size hint: the user cannot resize it, and
    // a longer text grows it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    return layout;
}

void FixedNotice(QDialog* dialog, const QString& title)
{
    dialog->setWindowTitle(title);
    dialog->setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    dialog->setModal(true);
}

}  // namespace

TUserWarnDlg::TUserWarnDlg(const TAppLang& lang, const QString& text, QWidget* parent) : QDialog(parent)
{
    setObjectName("UserWarnDlg");
    FixedNotice(this, LangText(lang, 0));
    WarnDlgText = CentredLabel("WarnDlgText", text, 10, this);
    // With word wrap on, these bounds make a long message wrap at 520 pixels instead of widening
    // the box without end.
    WarnDlgText->setMinimumWidth(290);
    WarnDlgText->setMaximumWidth(520);
    OKBtn = NamedButton("OKBtn", LangText(lang, MessageId::UserWarnOk), this);
    OKBtn->setDefault(true);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    NoticeLayout(this, WarnDlgText, {OKBtn});
}

void TUserWarnDlg::Show(const TAppLang& lang, const QString& text, QWidget* parent)
{
    TUserWarnDlg dialog(lang, text, parent);
    dialog.exec();
}

TMyWarnDlg_2::TMyWarnDlg_2(const QString& question, const QString& okText, const QString& cancelText, QWidget* parent)
    : QDialog(parent)
{
    setObjectName("MyWarnDlg_2");
    FixedNotice(this, QString());
    Label1 = CentredLabel("Label1", question, 12, this);
    Label1->setMinimumSize(265, 40);
    OKBtn = NamedButton("OKBtn", okText, this);
    CancelBtn = NamedButton("CancelBtn", cancelText, this);
    OKBtn->setDefault(true);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    NoticeLayout(this, Label1, {OKBtn, CancelBtn});
}

bool TMyWarnDlg_2::Ask(const QString& question, const QString& okText, const QString& cancelText, QWidget* parent)
{
    TMyWarnDlg_2 dialog(question, okText, cancelText, parent);
    // Only OK accepts. Cancel, Esc and the close box all reject, so each of them answers false.
    return dialog.exec() == QDialog::Accepted;
}

TMyWarnDlg_3::TMyWarnDlg_3(const TAppLang& lang, QWidget* parent) : QDialog(parent)
{
    setObjectName("MyWarnDlg_3");
    FixedNotice(this, LangText(lang, 0));
    Label1 = CentredLabel("Label1", LangText(lang, kRowSaveQuestion), 10, this);
    Label1->setMinimumSize(290, 40);
    OKBtn = NamedButton("OKBtn", LangText(lang, kRowYes), this);
    NoBtn = NamedButton("NoBtn", LangText(lang, kRowNo), this);
    CancelBtn = NamedButton("CancelBtn", LangText(lang, kRowCancel), this);
    OKBtn->setDefault(true);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    // No ends with code 2, apart from Accepted (1) and Rejected (0), so the caller can tell the
    // three answers apart from the value exec() returns. Esc and the close box give Cancel.
    connect(NoBtn, &QPushButton::clicked, this, [this] { done(No); });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    NoticeLayout(this, Label1, {OKBtn, NoBtn, CancelBtn});
}

TAboutDlg::TAboutDlg(const TAppLang& lang, QWidget* parent) : QDialog(parent)
{
    setObjectName("AboutDlg");
    FixedNotice(this, LangText(lang, kRowAbout));
    // The four labels sit in one widget, so NoticeLayout treats them as a single content block
    // with the stretch.
    auto* content = new QWidget(this);
    auto* column = new QVBoxLayout(content);
    // A fixed literal is put before the language table's text on the name line.
    column->addWidget(CentredLabel("sName", QStringLiteral("RVN-P4 ") + LangText(lang, kRowProductName), 12, content));
    column->addWidget(CentredLabel("sVersion", LangText(lang, kRowVersion), 10, content));
    column->addWidget(CentredLabel("StaticText1", LangText(lang, MessageId::AboutProductLine), 10, content));
    column->addWidget(CentredLabel("StaticText2", LangText(lang, kRowCopyright), 10, content));
    auto* ok = NamedButton("OKBtn", LangText(lang, kRowOk), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    NoticeLayout(this, content, {ok});
}

}  // namespace rvnp4::ui
