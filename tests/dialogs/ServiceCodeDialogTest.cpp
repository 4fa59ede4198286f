// The gate to the factory tools: each service code opens its tool, and nothing else opens any;
// the gate closes once the tool has.

#include "DialogTestRig.h"

#include "dialogs/PasswordDlg.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace rvnp4;
using namespace rvnp4::ui;
using rvnp4::test::DialogRig;

class ServiceCodeDialogTest : public QObject {
    Q_OBJECT

private slots:
    // Only the three lowercase codes open anything, and each opens exactly one dialog, identified
    // by object name. The same code in capitals, any other text and empty input open nothing.
    void shouldOpenTheToolOfTheCodeAndNothingForAnyOtherText_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("opened");
        QTest::newRow("adjustment") << "qvmr58" << QStringList{"AdjustmentDlg"};
        QTest::newRow("factory page") << "hlzn48ew" << QStringList{"PDFactoryDlg"};
        QTest::newRow("band limits") << "rwplank" << QStringList{"BandSetDlg"};
        QTest::newRow("band limits in capitals") << "RWPLANK" << QStringList{};
        QTest::newRow("wrong text") << "letmein" << QStringList{};
        QTest::newRow("nothing typed") << "" << QStringList{};
    }
    void shouldOpenTheToolOfTheCodeAndNothingForAnyOtherText()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, opened);
        DialogRig rig;
        TPasswordDlg gate(rig.tools());
        QVERIFY(test::ShowActive(gate));
        auto* input = gate.findChild<QLineEdit*>("eInput");
        // The typed code must not be readable on screen.
        QCOMPARE(input->echoMode(), QLineEdit::Password);
        QTest::keyClicks(input, typed);

        // Every modal window that shows over the gate is noted and closed with its close box.
        QStringList seen;
        // Clicking OK runs a tool modally inside the click. This timer polls every 5 ms from that
        // nested event loop and closes the tool. It skips the gate and any window already hidden,
        // so a tool is recorded only while it is open.
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal == nullptr || modal == &gate || !modal->isVisible()) return;
            seen << modal->objectName();
            modal->close();
        });
        closer.start(5);
        QTest::mouseClick(gate.findChild<QPushButton*>("OKBtn"), Qt::LeftButton);
        closer.stop();
        QCOMPARE(seen, opened);
        // Right or wrong text, the gate still accepts and hides. Opening and closing a tool writes
        // no configuration.
        QCOMPARE(gate.result(), int(QDialog::Accepted));
        QVERIFY(!gate.isVisible());
        QCOMPARE(rig.configWrites, 0);
    }

    void shouldOpenNothingOnCancel()
    {
        DialogRig rig;
        TPasswordDlg gate(rig.tools());
        QVERIFY(test::ShowActive(gate));
        // A valid code is typed before Cancel, so the rejection comes from the button and not from
        // the text.
        QTest::keyClicks(gate.findChild<QLineEdit*>("eInput"), "rwplank");
        QTest::mouseClick(gate.findChild<QPushButton*>("CancelBtn"), Qt::LeftButton);
        QCOMPARE(gate.result(), int(QDialog::Rejected));
        QCOMPARE(gate.findChild<QPushButton*>("OKBtn")->text(), QString("Ok"));
        QCOMPARE(gate.findChild<QPushButton*>("CancelBtn")->text(), QString("Cannel"));
    }
};

QTEST_MAIN(ServiceCodeDialogTest)
#include "ServiceCodeDialogTest.moc"
