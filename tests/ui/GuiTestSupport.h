#pragma once
// Helpers of the desktop tests: answering the modal dialogs a command opens, as a user would, by
// clicking the named button of the dialog once it is shown.

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <memory>

namespace rvnp4::test {

// Answers the modal dialogs that appear from now on, in order: each answer is the object name of
// the button to click. The texts of each answered dialog's labels are kept.
class DialogAnswerer : public QObject {
public:
    explicit DialogAnswerer(QStringList buttons) : m_buttons(std::move(buttons))
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] { poll(); });
        m_timer.start();
    }

    // The label texts of the answered dialogs, one string per dialog (labels joined by '|').
    const QStringList& seen() const { return m_seen; }
    const QStringList& titles() const { return m_titles; }
    bool allAnswered() const { return m_buttons.isEmpty(); }

private:
    void poll()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || modal == m_last || m_buttons.isEmpty() || !modal->isVisible()) return;
        auto* button = modal->findChild<QPushButton*>(m_buttons.constFirst());
        if (button == nullptr || !button->isEnabled()) return;
        QStringList labels;
        for (const QLabel* label : modal->findChildren<QLabel*>()) labels << label->text();
        m_seen << labels.join('|');
        m_titles << modal->windowTitle();
        m_buttons.removeFirst();
        m_last = modal;
        // Clicked from a timer of its own: the click may open a further dialog whose nested loop
        // must still see this poll's timer fire.
        QTimer::singleShot(0, button, [button] { QTest::mouseClick(button, Qt::LeftButton); });
    }

    QStringList m_buttons;
    QStringList m_seen;
    QStringList m_titles;
    QPointer<QWidget> m_last;
    QTimer m_timer;
};

}  // namespace rvnp4::test
