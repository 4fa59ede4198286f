#pragma once
// TPasswordDlg: the gate to the factory tools. A service code typed into its edit opens its tool
// modally (the adjustment dialog, the factory page, the band limits dialog); when the tool has
// closed, so does the gate. Any other text, or a code in the wrong case, opens nothing and says
// nothing. Created for one showing.

#include "dialogs/DialogSupport.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace rvnp4::ui {

class TPasswordDlg final : public QDialog {
    Q_OBJECT
public:
    TPasswordDlg(const FactoryTools& tools, QWidget* parent = nullptr);
    void retranslate(const TAppLang& lang);

public slots:
    void OKBtnClick();

private:
    FactoryTools m_tools;
    QLineEdit* eInput;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
};

}  // namespace rvnp4::ui
