#pragma once
// TProgramDialog: the programming dialog through which every exchange with the radio runs. The
// caller chooses the transfer kind and direction and sets the caption; the user presses Start.
// The dialog owns the serial port and the engine for one showing; it drives the engine from three
// precise QTimers and from a socket notifier on the port, so the window never waits: an answer is
// taken as soon as its last byte lands. It reports to the document (TransferAnnouncer), which
// announces what the transfer changed, and shows the end message in the current language with
// the cause of a failure on a second line.

#include "dialogs/QtTimerService.h"

#include "link/ConfigDocument.h"
#include "link/PortDirectory.h"
#include "link/SerialPort.h"
#include "link/TransferEngine.h"
#include "model/AppLang.h"

#include <QDialog>

#include <memory>
#include <optional>
#include <span>
#include <string>

class QProgressBar;
class QPushButton;
class QSocketNotifier;

namespace rvnp4::ui {

class TProgramDialog final : public QDialog, private TransferHost {
    Q_OBJECT
public:
    // `configFile` is named in the advice when a port's device is missing.
    TProgramDialog(ConfigDocument& document, const PortDirectory& directory, const TAppLang& lang,
                   TransferKind kind, bool read, std::string configFile, QWidget* parent = nullptr);
    ~TProgramDialog() override;

    // The customer text a customer write stores (GBK bytes, at most 12 are used).
    void setCustomerText(std::span<const std::uint8_t> gbk) { m_engine.setCustomerText(gbk); }

    // How the last transfer ended; nothing before one has ended.
    const std::optional<TransferEnd>& lastEnd() const { return m_lastEnd; }
    bool transferRunning() const { return m_engine.isRunning(); }
    // The message the end showed (empty for a closed dialog), for the caller's log and the tests.
    const QString& endMessage() const { return m_endMessage; }

public slots:
    void ProgramStartClick();
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void onProgress(int percent) override;
    void onEnded(const TransferEnd& end) override;
    void onFinished() override;

    QString endText(const TransferEnd& end) const;
    // Watches the port the engine has open now (the engine may change ports while searching).
    void watchPort();
    void onTimer(LinkTimer timer);
    void onPortReadable();
    void stopWatching();

    ConfigDocument& m_document;
    const PortDirectory& m_directory;
    const TAppLang& m_lang;
    TransferKind m_kind;
    bool m_read;
    std::string m_configFile;

    QProgressBar* ProgressBar1;
    QPushButton* ProgramStart;
    QPushButton* CancelBtn;
    QPushButton* OKBtn;

    QtTimerService m_timers;
    std::unique_ptr<SerialPort> m_port;
    TransferAnnouncer m_announcer;
    TransferEngine m_engine;
    QSocketNotifier* m_notifier = nullptr;
    int m_watchedFd = -1;

    std::optional<TransferEnd> m_lastEnd;
    QString m_endMessage;
};

}  // namespace rvnp4::ui
