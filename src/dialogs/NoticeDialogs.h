#pragma once
// The application's small notices, each created for one showing and destroyed after it:
// TUserWarnDlg, the message box of every transfer result and error (one text, one OK button);
// TMyWarnDlg_2, the confirmation box (a question, OK and Cancel); TMyWarnDlg_3, the close
// prompt (Yes, No, Cancel); TAboutDlg, the About box. Their texts come from the language table;
// the caller sets the texts that depend on the use.

#include "model/AppLang.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace rvnp4::ui {

class TUserWarnDlg : public QDialog {
    Q_OBJECT
public:
    TUserWarnDlg(const TAppLang& lang, const QString& text, QWidget* parent = nullptr);

    // Shows the message modally and returns when the user has closed it.
    static void Show(const TAppLang& lang, const QString& text, QWidget* parent);

private:
    QLabel* WarnDlgText;
    QPushButton* OKBtn;
};

class TMyWarnDlg_2 : public QDialog {
    Q_OBJECT
public:
    TMyWarnDlg_2(const QString& question, const QString& okText, const QString& cancelText, QWidget* parent = nullptr);

    // True when the user answered OK.
    static bool Ask(const QString& question, const QString& okText, const QString& cancelText, QWidget* parent);

private:
    QLabel* Label1;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
};

class TMyWarnDlg_3 : public QDialog {
    Q_OBJECT
public:
    enum Answer { Yes = QDialog::Accepted, Cancel = QDialog::Rejected, No = 2 };

    explicit TMyWarnDlg_3(const TAppLang& lang, QWidget* parent = nullptr);

private:
    QLabel* Label1;
    QPushButton* OKBtn;
    QPushButton* NoBtn;
    QPushButton* CancelBtn;
};

class TAboutDlg : public QDialog {
    Q_OBJECT
public:
    explicit TAboutDlg(const TAppLang& lang, QWidget* parent = nullptr);
};

}  // namespace rvnp4::ui
