/*
 * Runs one read or write transfer modally. After Start, the engine drives the serial port, and
 * this dialog forwards timer events and port-readable notifications to it. A QSocketNotifier
 * watches the port's descriptor; it is rebuilt whenever the descriptor changes and paused while
 * the engine takes no input. At the end the dialog records the TransferEnd for RunTransfer, shows
 * the outcome, and closes with Accepted only on success.
 */
#include "dialogs/ProgramDialog.h"

#include "dialogs/NoticeDialogs.h"
#include "link/TransferExplanation.h"
#include "ui/LangUi.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QSocketNotifier>
#include <QVBoxLayout>

namespace rvnp4::ui {
namespace {

constexpr int kClientWidth = 369;
constexpr int kClientHeight = 137;

}  // namespace

TProgramDialog::TProgramDialog(ConfigDocument& document, const PortDirectory& directory, const TAppLang& lang,
                               TransferKind kind, bool read, std::string configFile, QWidget* parent)
    : QDialog(parent),
      m_document(document),
      m_directory(directory),
      m_lang(lang),
      m_kind(kind),
      m_read(read),
      m_configFile(std::move(configFile)),
      m_port(MakeSystemSerialPort()),
      m_announcer(document, *this),
      m_engine(document.transferState(), *m_port, m_timers, m_announcer, directory)
{
    setObjectName("ProgramDialog");
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setModal(true);

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName("ProgressBar1");
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgramStart = new QPushButton(LangText(lang, MessageId::ProgramStartButton), this);
    ProgramStart->setObjectName("ProgramStart");
    ProgramStart->setDefault(true);
    CancelBtn = new QPushButton(LangText(lang, MessageId::ProgramCancelButton), this);
    CancelBtn->setObjectName("CancelBtn");
    OKBtn = new QPushButton(this);
    OKBtn->setObjectName("OKBtn");
    OKBtn->hide();
    for (QPushButton* button : {ProgramStart, CancelBtn}) button->setMinimumWidth(90);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 20, 16, 16);
    layout->addWidget(ProgressBar1);
    layout->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ProgramStart);
    buttons->addSpacing(24);
    buttons->addWidget(CancelBtn);
    buttons->addStretch();
    layout->addLayout(buttons);
    setFixedSize(kClientWidth, kClientHeight);
    ProgramStart->setFocus();

    connect(ProgramStart, &QPushButton::clicked, this, &TProgramDialog::ProgramStartClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    m_timers.setHandler([this](LinkTimer timer) { onTimer(timer); });
    // The kind and direction are fixed here; Start only begins the transfer.
    m_engine.setTransfer(kind, read);
}

TProgramDialog::~TProgramDialog()
{
    // Disables the notifier first, so no readable signal reaches a dialog that is being torn down.
    stopWatching();
    // The engine's destructor closes a port still open; nothing is reported any more.
}

void TProgramDialog::ProgramStartClick()
{
    // A second Start during a running transfer is ignored.
    if (m_engine.isRunning()) return;
    ProgramStart->setEnabled(false);
    // Cancel is disabled during the transfer, but Esc and the close box still reach reject and
    // closeEvent.
    CancelBtn->setEnabled(false);
    // Clears any earlier run's result, so lastEnd and the message describe only this run.
    m_lastEnd.reset();
    m_endMessage.clear();
    m_document.transferStarting(m_kind, m_read);
    m_engine.start();
    // Starting may have opened the port, so its descriptor is picked up now.
    watchPort();
}

void TProgramDialog::onTimer(LinkTimer timer)
{
    m_engine.onTimer(timer);
    watchPort();
}

void TProgramDialog::onPortReadable()
{
    if (!m_engine.onReadable()) {
        // The engine takes no input now (a timed pause): leave the port unwatched until the next
        // timer, so that waiting bytes do not keep the event loop busy.
        if (m_notifier != nullptr) m_notifier->setEnabled(false);
        return;
    }
    watchPort();
}

void TProgramDialog::watchPort()
{
    // -1 means there is nothing to watch: no transfer is running, or the port is closed.
    const int fd = m_engine.isRunning() && m_port->isOpen() ? m_port->readableDescriptor() : -1;
    if (fd != m_watchedFd) {
        stopWatching();
        if (fd >= 0) {
            m_notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
            connect(m_notifier, &QSocketNotifier::activated, this, &TProgramDialog::onPortReadable);
            m_watchedFd = fd;
        }
    } else if (m_notifier != nullptr && !m_notifier->isEnabled()) {
        m_notifier->setEnabled(true);
    }
}

void TProgramDialog::stopWatching()
{
    if (m_notifier != nullptr) {
        m_notifier->setEnabled(false);
        // deleteLater, because this can run from within the notifier's own activated slot.
        m_notifier->deleteLater();
        m_notifier = nullptr;
    }
    m_watchedFd = -1;
}

void TProgramDialog::onProgress(int percent) { ProgressBar1->setValue(percent); }

QString TProgramDialog::endText(const TransferEnd& end) const
{
    // An outcome without a message of its own falls back to the communication-failure text.
    QString text = LangText(m_lang, OutcomeMessage(end.outcome).value_or(Message{MessageId::CommunicationFalse, {}}));
    std::optional<Message> detail;
    if (end.outcome == TransferOutcome::CommunicationFalse) {
        detail = ExplainCommunicationFalse(m_lang, end, m_document.state().ports, m_directory, m_configFile);
    } else if (end.outcome == TransferOutcome::Success && !m_read && m_engine.channelsLeftOut() > 0) {
        const auto count = static_cast<std::size_t>(m_engine.channelsLeftOut());
        detail = Message{PluralId(count, MessageId::CliChannelsLeftOutOne, MessageId::CliChannelsLeftOutMany),
                         {std::to_string(count)}};
    }
    if (detail) text += QStringLiteral("\n\n") + LangText(m_lang, *detail);
    return text;
}

void TProgramDialog::onEnded(const TransferEnd& end)
{
    stopWatching();
    m_lastEnd = end;
    if (end.outcome == TransferOutcome::Closed) return;  // the user closed the dialog: no message
    m_endMessage = endText(end);
    TUserWarnDlg::Show(m_lang, m_endMessage, this);
    // The message is shown modally first, so the dialog closes only after the user dismisses it.
    done(end.outcome == TransferOutcome::Success ? QDialog::Accepted : QDialog::Rejected);
}

void TProgramDialog::onFinished() {}

void TProgramDialog::reject()
{
    // Esc and the close box end a running transfer silently, like closing the window.
    if (m_engine.isRunning()) m_engine.close();
    QDialog::reject();
}

void TProgramDialog::closeEvent(QCloseEvent* event)
{
    // The close box gets the same silent stop as reject.
    if (m_engine.isRunning()) m_engine.close();
    QDialog::closeEvent(event);
}

}  // namespace rvnp4::ui
