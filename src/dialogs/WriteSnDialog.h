#pragma once
// TWriteSnDlg: the serial-number dialog of the adjustment dialog. The edit holds the serial
// number (up to 8 digits), the up-down counts it up or down keeping its length, Read takes it from
// the radio and Write stores it there and then counts it up, ready for the next radio. Opening the
// dialog clears the serial number. Created for one showing.

#include "dialogs/DialogSupport.h"

#include <QDialog>

class QPushButton;

namespace rvnp4::ui {

class FilteredLineEdit;
class TUpDown;

class TWriteSnDlg final : public QDialog {
    Q_OBJECT
public:
    TWriteSnDlg(const RadioLink& link, QWidget* parent = nullptr);
    ~TWriteSnDlg() override { ReleaseFocusHooks(this); }
    void retranslate(const TAppLang& lang);

public slots:
    void Button1Click();
    void Button2Click();

private:
    void eSnExit();
    void udSnChangingEx(bool up);
    void showSerialNumber();

    RadioLink m_link;
    FilteredLineEdit* eSn;
    TUpDown* udSn;
    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
};

}  // namespace rvnp4::ui
