// The password dialogs through their controls: the 12-byte limit counted in GBK bytes, the match
// of the new password and its confirmation, and the check box stored when it loses the focus.

#include "DialogTestRig.h"

#include "dialogs/PasswordDialogs.h"
#include "model/GbkText.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace rvnp4;
using namespace rvnp4::ui;
using rvnp4::test::DialogRig;
using rvnp4::test::ModalAnswerer;

namespace {

// Converts a stored GBK field back to UTF-8; a field that does not convert reads "?", which fails
// the comparisons instead of aborting the test.
std::string Stored(const std::array<std::uint8_t, 13>& field) { return GbkToUtf8(FieldText(field)).value_or("?"); }

}  // namespace

class PasswordDialogsTest : public QObject {
    Q_OBJECT

private slots:
    // A Chinese character takes two GBK bytes and an ASCII letter one. Six Chinese characters fill
    // 12 bytes, so the letter is refused; 11 letters leave one byte, too little for a Chinese
    // character; "Ab密码密码9" is 3 + 4×2 = 11 bytes and is kept whole.
    void shouldTakeTwelveGbkBytesAndRefuseTheThirteenth_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("six Chinese characters, then a letter") << "密码密码密码a" << "密码密码密码";
        QTest::newRow("eleven letters, then a Chinese character") << "abcdefghijk密" << "abcdefghijk";
        QTest::newRow("thirteen letters") << "abcdefghijklm" << "abcdefghijkl";
        QTest::newRow("mixed, eleven bytes") << "Ab密码密码9" << "Ab密码密码9";
    }
    void shouldTakeTwelveGbkBytesAndRefuseTheThirteenth()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        DialogRig rig;
        TSetPasswordDlg dialog(rig.document, rig.lang);
        QVERIFY(test::ShowActive(dialog));
        auto* input = dialog.findChild<QLineEdit*>("eInput");
        // The edit hides what is typed.
        QCOMPARE(input->echoMode(), QLineEdit::Password);
        test::Retype(input, typed);
        // The refused characters never reach the edit, so its text is already the kept part before
        // OK.
        QCOMPARE(input->text(), kept);
        QTest::mouseClick(dialog.findChild<QPushButton*>("OKBtn"), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(Stored(rig.document.config().RadioPassword), kept.toStdString());
    }

    void shouldLeaveThePasswordAloneWhenCancelled()
    {
        DialogRig rig;
        QVERIFY(rig.document.commitRadioPassword("old").changed());
        TSetPasswordDlg dialog(rig.document, rig.lang);
        QVERIFY(test::ShowActive(dialog));
        test::Retype(dialog.findChild<QLineEdit*>("eInput"), "new");
        QTest::mouseClick(dialog.findChild<QPushButton*>("CancelBtn"), Qt::LeftButton);
        QCOMPARE(Stored(rig.document.config().RadioPassword), std::string("old"));
        // The rig's C locale gives the English texts for the title and the label.
        QCOMPARE(dialog.windowTitle(), QString("Password"));
        QCOMPARE(dialog.findChild<QLabel*>("sPassword")->text(), QString("Input Password"));
    }

    void shouldKeepANewPasswordOnlyWhenBothEditsAgree_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("stored");
        // Each row gives the two typed passwords, the text of the message that follows OK, and
        // what ends up stored as the new password.
        QTest::newRow("the same") << "密码12" << "密码12" << "OK" << "密码12";
        QTest::newRow("different case") << "abc" << "ABC" << "Password not match" << "";
        QTest::newRow("one longer") << "abc" << "abcd" << "Password not match" << "";
        // Two empty edits count as agreeing, and the stored password is empty.
        QTest::newRow("both empty") << "" << "" << "OK" << "";
    }
    void shouldKeepANewPasswordOnlyWhenBothEditsAgree()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QString, message);
        QFETCH(QString, stored);
        DialogRig rig;
        TNewPasswordDlg dialog(rig.link());
        QVERIFY(test::ShowActive(dialog));
        test::Retype(dialog.findChild<QLineEdit*>("eInput"), first);
        test::Retype(dialog.findChild<QLineEdit*>("eSureInput"), second);
        // The answerer is created after typing but before the click, because the click opens the
        // message modally and returns only after it has been answered.
        ModalAnswerer answers({{"UserWarnDlg", "OKBtn"}});
        QTest::mouseClick(dialog.findChild<QPushButton*>("OKBtn"), Qt::LeftButton);
        QVERIFY(answers.allAnswered());
        QCOMPARE(answers.seen().value(0), message);
        // The dialog closes as accepted in every row, including a mismatch; only the stored value
        // tells the rows apart.
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(Stored(rig.document.config().NewRadioPassword), stored.toStdString());
    }

    void shouldNotWriteAPasswordThatDoesNotMatch()
    {
        DialogRig rig;
        TNewPasswordDlg dialog(rig.link());
        QVERIFY(test::ShowActive(dialog));
        test::Retype(dialog.findChild<QLineEdit*>("eInput"), "1234");
        test::Retype(dialog.findChild<QLineEdit*>("eSureInput"), "1243");
        // The programming dialog would show next; only the message may come.
        ModalAnswerer answers({{"UserWarnDlg", "OKBtn"}, {"ProgramDialog", "CancelBtn"}});
        QTest::mouseClick(dialog.findChild<QPushButton*>("bWrite"), Qt::LeftButton);
        // Had the programming dialog appeared, its cancel would have added a second entry, so a
        // single entry shows the write never started.
        QCOMPARE(answers.seen(), QStringList{"Password not match"});
        QVERIFY(dialog.isVisible());
        QCOMPARE(Stored(rig.document.config().NewRadioPassword), std::string());
    }

    void shouldStoreTheWriteWithEveryWriteBoxWhenItLosesTheFocus()
    {
        DialogRig rig;
        TNewPasswordDlg dialog(rig.link());
        QVERIFY(test::ShowActive(dialog));
        auto* box = dialog.findChild<QCheckBox*>("cbWriteWithNewPD");
        QVERIFY(!box->isChecked());
        QCOMPARE(box->text(), QString("Write data to radio with new password"));
        box->setFocus();
        // Space toggles the focused check box, as a key press would.
        QTest::keyClick(box, Qt::Key_Space);
        QVERIFY(box->isChecked());
        // The toggle alone does not reach the document; the flag is still 0 until the box loses
        // the focus.
        QCOMPARE(rig.document.config().settings.WriteWithNewPassword, std::uint8_t{0});
        test::Leave(dialog.findChild<QLineEdit*>("eInput"));
        QCOMPARE(rig.document.config().settings.WriteWithNewPassword, std::uint8_t{1});

        // Opened again, the box shows the stored flag.
        TNewPasswordDlg again(rig.link());
        // A new dialog on the same link shows the stored flag without being shown or touched.
        QVERIFY(again.findChild<QCheckBox*>("cbWriteWithNewPD")->isChecked());
    }
};

// QTEST_MAIN supplies main, and the moc include is needed because the Q_OBJECT class is declared
// in this source file.
QTEST_MAIN(PasswordDialogsTest)
#include "PasswordDialogsTest.moc"
