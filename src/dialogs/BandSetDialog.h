#pragma once
// TBandSetDlg: the band limits dialog, reached through a service code. It holds the two pending
// limits, each typed in MHz and put onto an allowed band limit when its edit is left; OK, after
// "Clear all data ?", makes them the band: every record starts again from the defaults and the
// configuration file is written at once. Created for one showing.

#include "dialogs/DialogSupport.h"
#include "link/ConfigDocument.h"
#include "model/AppLang.h"

#include <QDialog>

#include <functional>

class QLabel;
class QPushButton;

namespace rvnp4::ui {

class FilteredLineEdit;

class TBandSetDlg final : public QDialog {
    Q_OBJECT
public:
    // `saveConfigFile` writes the configuration file as at exit, after the band has changed.
    TBandSetDlg(ConfigDocument& document, const TAppLang& lang, std::function<void()> saveConfigFile,
                QWidget* parent = nullptr);
    ~TBandSetDlg() override { ReleaseFocusHooks(this); }

    void retranslate(const TAppLang& lang);
    const BandWindow& pending() const { return m_pending; }

public slots:
    void OKBtnClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void eBandSet_MinFreqExit();
    void eBandSet_MaxFreqExit();
    // Both leave actions: text typed but not yet left is taken.
    void OKBtnMouseMove();
    void showPending();

    ConfigDocument& m_document;
    const TAppLang& m_lang;
    std::function<void()> m_saveConfigFile;
    BandWindow m_pending;

    QLabel* StaticText1;
    QLabel* StaticText2;
    FilteredLineEdit* eBandSet_MinFreq;
    FilteredLineEdit* eBandSet_MaxFreq;
    QPushButton* OKBtn;
};

}  // namespace rvnp4::ui
