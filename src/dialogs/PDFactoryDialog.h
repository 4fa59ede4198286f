#pragma once
// TPDFactoryDlg: the factory page, reached through a service code. Its customer-information group
// stores a short text (at most 12 GBK bytes) in the radio and reads it back. The page has no OK or
// Cancel button: it is closed with the window's close box.

#include "dialogs/DialogSupport.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace rvnp4::ui {

class FilteredLineEdit;

class TPDFactoryDlg final : public QDialog {
    Q_OBJECT
public:
    TPDFactoryDlg(const RadioLink& link, QWidget* parent = nullptr);
    void retranslate(const TAppLang& lang);

public slots:
    void bCustom_WClick();
    void bCustom_RClick();

private:
    RadioLink m_link;
    QLabel* StaticText9;
    QLabel* StaticText10;
    FilteredLineEdit* eCustom_W;
    QPushButton* bCustom_W;
    QLabel* StaticText11;
    QLineEdit* eCustom_R;
    QPushButton* bCustom_R;
};

}  // namespace rvnp4::ui
