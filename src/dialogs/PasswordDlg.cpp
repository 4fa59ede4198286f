/*
 * Runs the service-code gate. On OK it maps the masked edit's text to a tool, opens that tool
 * modally on the stack, and closes the gate once the tool returns. Text that matches no code gives
 * ServiceTool::None, and the gate closes without a message.
 */
#include "dialogs/PasswordDlg.h"

#include "dialogs/AdjustmentDialog.h"
#include "dialogs/BandSetDialog.h"
#include "dialogs/PDFactoryDialog.h"
#include "factory/ServiceCodes.h"
#include "ui/LangUi.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace rvnp4::ui {
namespace {

constexpr int kCodeFontSize = 16;

}  // namespace

TPasswordDlg::TPasswordDlg(const FactoryTools& tools, QWidget* parent) : QDialog(parent), m_tools(tools)
{
    SetUpDialog(this, "PasswordDlg");
    eInput = new QLineEdit(this);
    eInput->setObjectName("eInput");
    eInput->setEchoMode(QLineEdit::Password);
    QFont font = eInput->font();
    font.setPointSize(kCodeFontSize);
    eInput->setFont(font);
    eInput->setFixedWidth(220);
    OKBtn = NamedButton("OKBtn", this);
    OKBtn->setDefault(true);
    CancelBtn = NamedButton("CancelBtn", this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(eInput);
    layout->addSpacing(8);
    layout->addLayout(CentredRow({OKBtn, CancelBtn}));
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(OKBtn, &QPushButton::clicked, this, &TPasswordDlg::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    retranslate(tools.link.lang);
    eInput->setFocus();
}

void TPasswordDlg::retranslate(const TAppLang& lang)
{
    // The gate has no caption: it does not say what it opens.
    setWindowTitle(QStringLiteral(" "));
    OKBtn->setText(LangText(lang, kRowOk));
    CancelBtn->setText(LangText(lang, kRowCancel));
}

void TPasswordDlg::OKBtnClick()
{
    switch (ServiceToolForCode(eInput->text().toStdString())) {
    case ServiceTool::Adjustment: {
        // The adjustment dialog receives the whole FactoryTools, including the save and
        // write-to-radio commands.
        TAdjustmentDlg tool(m_tools, this);
        tool.exec();
        break;
    }
    case ServiceTool::FactoryPage:
        // Shown again until it is closed with its close box.
        for (;;) {
            // Each pass builds a new page, and any result other than Rejected opens another.
            TPDFactoryDlg page(m_tools.link, this);
            if (page.exec() == QDialog::Rejected) break;
        }
        break;
    case ServiceTool::BandLimits: {
        // The band limits tool gets only the document, the language and the save command.
        TBandSetDlg tool(m_tools.link.document, m_tools.link.lang, m_tools.saveConfigFile, this);
        tool.exec();
        break;
    }
    case ServiceTool::None: break;
    }
    // Reached in every case, None included.
    accept();
}

}  // namespace rvnp4::ui
