#pragma once
// What the dialog tests share: the records and the link a dialog works on (a document, the port
// map, English texts, a configuration file in a temporary folder), and the factory tools the
// service-code dialog hands on, with their calls to the main window counted.

#include "dialogs/DialogSupport.h"
#include "link/ConfigDocument.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace rvnp4::test {

struct DialogRig {
    explicit DialogRig(const BandWindow& band = kDefaultBand) : document(band), lang("C") { SyncAppLangType(lang, 0); }

    std::filesystem::path path(const char* name) const { return std::filesystem::path(dir.path().toStdString()) / name; }
    ui::RadioLink link() { return {document, directory, lang, path("_config.ini").string()}; }
    ui::FactoryTools tools()
    {
        return {link(), [this] { ++configWrites; }, [this] { ++radioWrites; }};
    }

    QTemporaryDir dir;
    ConfigDocument document;
    PortDirectory directory;
    TAppLang lang;
    int configWrites = 0;
    int radioWrites = 0;
};

// Shows the dialog and waits until it has the focus, so that focus changes reach its controls.
inline bool ShowActive(QWidget& dialog)
{
    dialog.show();
    return QTest::qWaitForWindowActive(&dialog);
}

// Types the text as a user would: ASCII characters as keys, every other character (Chinese) as
// the input method commits it.
inline void Type(QWidget* widget, const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() < 128) {
            QTest::keyClick(widget, c.toLatin1());
        } else {
            QInputMethodEvent commit;
            commit.setCommitString(QString(c));
            QApplication::sendEvent(widget, &commit);
        }
    }
}

// Replaces an edit's text as a user would: select all, type the new text.
inline void Retype(QLineEdit* edit, const QString& text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    Type(edit, text);
}

// Moves the focus to another control, so that the edit stores what it holds.
inline void Leave(QWidget* elsewhere) { elsewhere->setFocus(); }

// Answers the modal dialogs that appear from now on, in order, as a user would: each answer names
// the dialog (its object name) and the button to click in it. A modal dialog of another name is
// left alone, so the dialog under test may itself be modal. The label texts of each answered
// dialog are kept, joined by '|'.
class ModalAnswerer : public QObject {
public:
    ModalAnswerer(std::initializer_list<std::pair<QString, QString>> answers) : m_answers(answers)
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] { poll(); });
        m_timer.start();
    }

    const QStringList& seen() const { return m_seen; }
    bool allAnswered() const { return m_next == m_answers.size(); }

private:
    void poll()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || modal == m_last || allAnswered() || !modal->isVisible()) return;
        const auto& [dialog, buttonName] = m_answers[m_next];
        if (modal->objectName() != dialog) return;
        auto* button = modal->findChild<QPushButton*>(buttonName);
        if (button == nullptr || !button->isEnabled()) return;
        QStringList labels;
        for (const QLabel* label : modal->findChildren<QLabel*>()) labels << label->text();
        m_seen << labels.join('|');
        ++m_next;
        m_last = modal;
        QTimer::singleShot(0, button, [button] { QTest::mouseClick(button, Qt::LeftButton); });
    }

    std::vector<std::pair<QString, QString>> m_answers;
    std::size_t m_next = 0;
    QStringList m_seen;
    QPointer<QWidget> m_last;
    QTimer m_timer;
};

// Acts on the modal dialogs that appear from now on, in order: each step names the dialog (its
// object name) and what the user does in it, given the dialog, once it is active. A step may click
// a button that opens the next dialog: it runs from a timer of its own.
class ModalScript : public QObject {
public:
    using Step = std::pair<QString, std::function<void(QWidget*)>>;
    ModalScript(std::initializer_list<Step> steps) : m_steps(steps)
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] { poll(); });
        m_timer.start();
    }
    bool done() const { return m_next == m_steps.size(); }

private:
    void poll()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || modal == m_last || done() || !modal->isVisible()) return;
        if (modal->objectName() != m_steps[m_next].first) return;
        m_last = modal;
        auto action = m_steps[m_next++].second;
        QTimer::singleShot(0, modal, [modal, action] {
            modal->activateWindow();
            if (QTest::qWaitForWindowActive(modal)) action(modal);
        });
    }

    std::vector<Step> m_steps;
    std::size_t m_next = 0;
    QPointer<QWidget> m_last;
    QTimer m_timer;
};

// Clicks the named button of a dialog.
inline void Click(QWidget* dialog, const char* button)
{
    QTest::mouseClick(dialog->findChild<QPushButton*>(button), Qt::LeftButton);
}

}  // namespace rvnp4::test
