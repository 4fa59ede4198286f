/*
 * Builds the factory page's customer-information group and runs its two transfers. The write row's
 * edit keeps its text within kMaxPasswordBytes GBK bytes. Its button converts that text to GBK and
 * runs a customer write through RunTransfer. The read row's button runs a customer read, then
 * shows in a read-only edit the text decoded from the document's dealer data. All captions come
 * from retranslate, which runs once every widget exists.
 */
#include "dialogs/PDFactoryDialog.h"

#include "link/CustomerText.h"
#include "link/PasswordBlock.h"
#include "model/GbkText.h"
#include "ui/FilteredLineEdit.h"
#include "ui/LangUi.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace rvnp4::ui {
namespace {

constexpr int kEditWidth = 180;

// Sets the object name and returns the pointer with its own type, so that creating, naming and
// assigning fit in one expression.
template <typename Widget>
Widget* Named(Widget* widget, const char* name)
{
    widget->setObjectName(name);
    return widget;
}

}  // namespace

TPDFactoryDlg::TPDFactoryDlg(const RadioLink& link, QWidget* parent) : QDialog(parent), m_link(link)
{
    SetUpDialog(this, "PDFactoryDlg");

    auto* group = new QFrame(this);
    group->setObjectName("gbCustom");
    group->setFrameShape(QFrame::StyledPanel);
    // Parented to the dialog rather than the group, so it heads the frame from outside it.
    StaticText9 = Named(new QLabel(this), "StaticText9");
    StaticText10 = Named(new QLabel(group), "StaticText10");
    eCustom_W = Named(new FilteredLineEdit(FilteredLineEdit::PassAll(), GbkBytesRule(kMaxPasswordBytes), group),
                      "eCustom_W");
    bCustom_W = Named(new QPushButton(group), "bCustom_W");
    StaticText11 = Named(new QLabel(group), "StaticText11");
    eCustom_R = Named(new QLineEdit(group), "eCustom_R");
    eCustom_R->setReadOnly(true);
    bCustom_R = Named(new QPushButton(group), "bCustom_R");
    // The cast gives both pointers one type, which the braced list needs.
    for (QLineEdit* edit : {static_cast<QLineEdit*>(eCustom_W), eCustom_R}) edit->setFixedWidth(kEditWidth);
    for (QPushButton* button : {bCustom_W, bCustom_R}) button->setMinimumWidth(70);

    auto* grid = new QGridLayout(group);
    grid->addWidget(StaticText10, 0, 0);
    grid->addWidget(eCustom_W, 0, 1);
    grid->addWidget(bCustom_W, 0, 2);
    grid->addWidget(StaticText11, 1, 0);
    grid->addWidget(eCustom_R, 1, 1);
    grid->addWidget(bCustom_R, 1, 2);
    grid->setHorizontalSpacing(10);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(StaticText9);
    layout->addWidget(group);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(bCustom_W, &QPushButton::clicked, this, &TPDFactoryDlg::bCustom_WClick);
    connect(bCustom_R, &QPushButton::clicked, this, &TPDFactoryDlg::bCustom_RClick);
    retranslate(link.lang);
}

void TPDFactoryDlg::retranslate(const TAppLang& lang)
{
    setWindowTitle(LangText(lang, MessageId::FactoryPageTitle));
    StaticText9->setText(LangText(lang, MessageId::CustomerGroup));
    StaticText10->setText(LangText(lang, MessageId::CustomerWriteLabel));
    bCustom_W->setText(LangText(lang, MessageId::FactoryWrite));
    StaticText11->setText(LangText(lang, MessageId::CustomerReadLabel));
    bCustom_R->setText(LangText(lang, MessageId::FactoryRead));
}

void TPDFactoryDlg::bCustom_WClick()
{
    // The edit holds only text GBK can write (its rule leaves out everything else).
    const std::string gbk = Utf8ToGbk(eCustom_W->text().toStdString()).value_or(std::string());
    // The span points into gbk's buffer, so gbk must outlive it. RunTransfer blocks until its
    // dialog closes, so it does.
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(gbk.data()), gbk.size());
    RunTransfer(m_link, TransferKind::CustomerWrite, false, this, bytes);
}

void TPDFactoryDlg::bCustom_RClick()
{
    RunTransfer(m_link, TransferKind::CustomerRead, true, this);
    // Read from the document after the dialog closes, whether or not the read succeeded.
    eCustom_R->setText(QString::fromStdString(CustomerTextUtf8(m_link.document.state().dealerData)));
}

}  // namespace rvnp4::ui
