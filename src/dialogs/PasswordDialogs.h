#pragma once
// The radio password dialogs, each created for one showing. TSetPasswordDlg takes the password of
// the radio about to be programmed; TNewPasswordDlg sets a new one, typed twice: OK keeps it for
// the writes to come, Write stores it in the radio at once, and the check box decides whether
// every configuration write stores it too. Both edits take at most 12 GBK bytes (a Chinese
// character is 2).

#include "dialogs/DialogSupport.h"
#include "link/ConfigDocument.h"
#include "model/AppLang.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace rvnp4::ui {

class FilteredLineEdit;

class TSetPasswordDlg final : public QDialog {
    Q_OBJECT
public:
    TSetPasswordDlg(ConfigDocument& document, const TAppLang& lang, QWidget* parent = nullptr);
    void retranslate(const TAppLang& lang);

public slots:
    void OKBtnClick();

private:
    ConfigDocument& m_document;
    QLabel* sPassword;
    FilteredLineEdit* eInput;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
};

class TNewPasswordDlg final : public QDialog {
    Q_OBJECT
public:
    TNewPasswordDlg(const RadioLink& link, QWidget* parent = nullptr);
    ~TNewPasswordDlg() override { ReleaseFocusHooks(this); }
    void retranslate(const TAppLang& lang);

public slots:
    void OKBtnClick();
    void bWriteClick();

private:
    // Keeps the typed password as the new one when both edits agree; says so when they do not.
    bool takeNewPassword();
    void cbWriteWithNewPDExit();

    RadioLink m_link;
    QLabel* sInput;
    QLabel* sSureInput;
    FilteredLineEdit* eInput;
    FilteredLineEdit* eSureInput;
    QCheckBox* cbWriteWithNewPD;
    QPushButton* bWrite;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
};

}  // namespace rvnp4::ui
