// The function settings page, its DTMF controls and address book, and the side-key page, driven
// through their widgets: each list and check box stores its value when the focus leaves it, the
// battery-saving check box enables the ratio list at once, a stored value outside a list shows no
// selection and leaving the list keeps it, a language switch reselects the same items, the DTMF
// code edits filter and cut what is typed, the address book's editors open on a double click, and
// the side key's exclusion rule.

#include "GuiTestSupport.h"
#include "PageTestWindow.h"

#include "model/DtmfFields.h"
#include "model/SettingsFields.h"
#include "ui/MainWindow.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <memory>

using namespace rvnp4;
using namespace rvnp4::ui;

class SettingsPagesTest : public QObject {
    Q_OBJECT

private:
    // Owns the window and its temporary folder. It is rebuilt in init and destroyed in cleanup.
    std::unique_ptr<rvnp4::test::PageTestWindow> m_started;
    // Not owning; it points into m_started and is valid only between init and cleanup.
    TForm1* m_window = nullptr;

    std::filesystem::path path(const char* name) const { return m_started->path(name); }
    const RadioConfig& config() { return m_window->document().config(); }
    // Finds the setting field named after the control and reads its value from the document's
    // config. The name must be a known field.
    int stored(const char* name) { return FieldValue(config(), *FindSettingField(name)); }
    template <typename T>
    T* child(const char* name)
    {
        T* found = m_window->findChild<T*>(name);
        // Stops the test run at once with the control's name, instead of dereferencing null later.
        if (found == nullptr) qFatal("no control %s", name);
        return found;
    }
    void showPage(const char* name) { child<QTabWidget>("PageControl_Home")->setCurrentWidget(child<QWidget>(name)); }

    // Chooses an item of a list with the keyboard, as a user does, and leaves the list with Tab.
    void choose(const char* name, int index)
    {
        auto* list = child<QComboBox>(name);
        list->setFocus();
        // Home first puts the list at item 0, so pressing Down `index` times lands on `index`
        // whatever the list showed before.
        QTest::keyClick(list, Qt::Key_Home);
        for (int i = 0; i < index; ++i) QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(list->currentIndex(), index);
        // Tab moves the focus away, which is the moment the page stores the list's value.
        QTest::keyClick(list, Qt::Key_Tab);
    }
    // Opens a data file whose bytes at `offset` hold `value` (little-endian, `width` bytes).
    void openWithValue(std::size_t offset, unsigned value, int width)
    {
        const std::filesystem::path file = path("patched.Tvd");
        // The current document is saved first, so the patched file differs from the window's state
        // only at `offset`.
        QVERIFY(m_window->document().save(file).ok);
        std::fstream bytes(file, std::ios::in | std::ios::out | std::ios::binary);
        bytes.seekp(static_cast<std::streamoff>(offset));
        // Lowest byte first. For example, 1000 with width 2 writes 0xE8 then 0x03.
        for (int i = 0; i < width; ++i) bytes.put(static_cast<char>((value >> (8 * i)) & 0xFF));
        bytes.close();
        QVERIFY(m_window->document().open(file).ok);
    }

private slots:
    void init()
    {
        m_started = std::make_unique<rvnp4::test::PageTestWindow>();
        m_window = &m_started->window();
        // Waits until the window is active, so that setFocus and Tab change the focus as they do
        // for a user.
        QVERIFY(m_started->active());
        showPage("TabSheet_Option");
    }
    void cleanup() { m_started.reset(); }

    void shouldStoreTheChosenItemOnLeavingTheList_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("value");
        QTest::newRow("squelch 9") << "cbSQL" << 9 << 9;
        // The stored value differs from the item index: item 40 of the time-out list stores 600,
        // and item 0 (OFF) stores 0.
        QTest::newRow("time-out 600") << "cbTOT" << 40 << 600;
        QTest::newRow("time-out OFF") << "cbTOT" << 0 << 0;
        QTest::newRow("pre-alert 10") << "cbTOA" << 10 << 10;
        // Item 0 of the ratio list, 1:1, stores 1.
        QTest::newRow("saving 1:1") << "cbSaving_Rate" << 0 << 1;
        QTest::newRow("alarm 63Hz") << "cbAlarmCode" << 4 << 6300;
    }
    void shouldStoreTheChosenItemOnLeavingTheList()
    {
        QFETCH(QString, list);
        QFETCH(int, index);
        QFETCH(int, value);
        const QByteArray name = list.toLatin1();
        choose(name.constData(), index);
        QCOMPARE(stored(name.constData()), value);
        // Leaving the list must not hide it.
        QCOMPARE(child<QComboBox>(name.constData())->isVisible(), true);
    }

    void shouldStoreCheckBoxesAndEnableTheRatioListWithSaving()
    {
        auto* saving = child<QCheckBox>("cSaving");
        auto* ratio = child<QComboBox>("cbSaving_Rate");
        QVERIFY(ratio->isEnabled());
        saving->setFocus();
        QTest::keyClick(saving, Qt::Key_Space);
        // The ratio list is disabled by the Space key alone, before the check box loses focus.
        QVERIFY(!ratio->isEnabled());              // at once
        // The ratio's stored value starts at 3 and is not touched by the toggle.
        QCOMPARE(stored("cbSaving_Rate"), 3);       // the ratio keeps its value
        QCOMPARE(stored("cSaving"), 1);             // stored on leaving
        QTest::keyClick(saving, Qt::Key_Tab);
        QCOMPARE(stored("cSaving"), 0);
        QTest::mouseClick(child<QCheckBox>("cAlarm"), Qt::LeftButton);
        QTest::mouseClick(saving, Qt::LeftButton);
        // Clicking the saving box took the focus from the alarm box, and that is when the alarm
        // value was stored.
        QCOMPARE(stored("cAlarm"), 1);
        QVERIFY(ratio->isEnabled());
        // Re-enabled, the list shows the item matching the kept value 3.
        QCOMPARE(ratio->currentText(), QString("1:3"));
    }

    void shouldShowNoSelectionForAValueOutsideTheListAndKeepIt_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("shown");
        // Row one stores 7, for which the list shows item 0. Row two stores 1000, for which the
        // list shows no item.
        QTest::newRow("time-out between steps") << "cbTOT" << 8746 << 7 << 0;
        QTest::newRow("time-out beyond the list") << "cbTOT" << 8746 << 1000 << -1;
        // The offset is looked up from the field table, not written as a number.
        QTest::newRow("alarm code not in the table") << "cbAlarmCode" << int(FindSettingField("cbAlarmCode")->offset) << 1234 << -1;
    }
    void shouldShowNoSelectionForAValueOutsideTheListAndKeepIt()
    {
        QFETCH(QString, list);
        QFETCH(int, offset);
        QFETCH(int, value);
        QFETCH(int, shown);
        const QByteArray name = list.toLatin1();
        openWithValue(static_cast<std::size_t>(offset), static_cast<unsigned>(value), 2);
        auto* combo = child<QComboBox>(name.constData());
        QCOMPARE(combo->currentIndex(), shown);
        combo->setFocus();
        QTest::keyClick(combo, Qt::Key_Tab);
        // Leaving a list with no selection or an inexact one keeps the opened value instead of
        // overwriting it with an item.
        QCOMPARE(stored(name.constData()), value);
    }

    void shouldReselectTheSameItemsInAnotherLanguage()
    {
        choose("cbTOT", 0);
        showPage("TabSheet_Key");
        choose("cbKey_1_Short", 2);
        // A full copy of the config, compared at the end to show that both language switches left
        // every byte as it was.
        const RadioConfig before = config();
        child<QAction>("MenuLanguage_Chs")->trigger();
        QCOMPARE(child<QComboBox>("cbTOT")->currentIndex(), 0);
        QCOMPARE(child<QComboBox>("cbTOT")->currentText(), QString::fromUtf8("关闭"));
        QCOMPARE(child<QComboBox>("cbKey_1_Short")->currentText(), QString::fromUtf8("扫描"));
        child<QAction>("MenuLanguage_Cht")->trigger();
        QCOMPARE(child<QComboBox>("cbKey_1_Short")->currentText(), QString::fromUtf8("掃描"));
        // An untouched list is re-translated too; the alarm code list still shows 60Hz.
        QCOMPARE(child<QComboBox>("cbAlarmCode")->currentText(), QString("60Hz"));
        QVERIFY(std::memcmp(&before, &config(), sizeof before) == 0);
    }

    void shouldApplyTheSideKeysExclusionAtOnce()
    {
        showPage("TabSheet_Key");
        QVERIFY(child<QComboBox>("cbKey_1_Short")->isVisible());
        // The long-press list stays hidden until the short-press choice allows a long press.
        QVERIFY(!child<QComboBox>("cbKey_1_Long")->isVisibleTo(m_window));
        choose("cbKey_1_Short", 2);  // Scan: a long press may be set
        // Item 2 of the short-press list stores 8.
        QCOMPARE(stored("cbKey_1_Short"), 8);
        // Set through the document rather than the widget. The list must follow the document's
        // change.
        m_window->document().commitFieldIndex(*FindSettingField("cbKey_1_Long"), 1);  // Monitor
        QCOMPARE(child<QComboBox>("cbKey_1_Long")->currentIndex(), 1);
        auto* shortList = child<QComboBox>("cbKey_1_Short");
        shortList->setFocus();
        QTest::keyClick(shortList, Qt::Key_Up);  // Monitor Momentary
        // Choosing Monitor Momentary clears the long press at once, before the focus leaves the
        // short-press list.
        QCOMPARE(child<QComboBox>("cbKey_1_Long")->currentIndex(), 0);
        QTest::keyClick(shortList, Qt::Key_Tab);
        QCOMPARE(stored("cbKey_1_Short"), 3);
        QCOMPARE(stored("cbKey_1_Long"), 0);
    }

    void shouldShowNoKeyFunctionForACodeOutsideTheList()
    {
        // A single byte 0 at the short-press offset is a code that no item of the list has.
        openWithValue(FindSettingField("cbKey_1_Short")->offset, 0, 1);
        QCOMPARE(child<QComboBox>("cbKey_1_Short")->currentIndex(), -1);
    }

    void shouldFilterAndStoreTheDtmfCodes()
    {
        auto* area = child<QWidget>("DtmfArea");
        QVERIFY(!area->isVisible());  // the radio never receives these settings
        area->show();
        auto* ani = child<QLineEdit>("eANI");
        ani->setFocus();
        ani->selectAll();
        // Letters are turned to upper case and characters that are not DTMF (here `x`) are
        // dropped.
        QTest::keyClicks(ani, "12ab*#x");
        QCOMPARE(ani->text(), QString("12AB*#"));
        QTest::keyClicks(ani, "98765");
        // The edit holds 10 characters: after "12AB*#" (six), only "9876" of the next five fits.
        QCOMPARE(ani->text(), QString("12AB*#9876"));
        QTest::keyClick(ani, Qt::Key_Tab);
        const DtmfCode code = DtmfFieldCode(config(), *FindDtmfCodeField("eANI"));
        QCOMPARE(int(code.count), 10);
        // Digits are stored as codes: A at position 2 is 10, and # at position 5 is 15.
        QCOMPARE(int(code.digits[2]), 10);
        QCOMPARE(int(code.digits[5]), 15);
        choose("cbD_ID", 4);
        // Item 4 of the ID list stores 5.
        QCOMPARE(stored("cbD_ID"), 5);
    }

    void shouldEditTheAddressBookInPlaceOnADoubleClick()
    {
        child<QWidget>("DtmfArea")->show();
        auto* book = child<QTableView>("sgD_AddrBook");
        // Turns a 1-based entry and column into the model's 0-based index and returns the centre
        // of that cell in viewport coordinates.
        auto cell = [&](int entry, int column) { return book->visualRect(book->model()->index(entry - 1, column - 1)).center(); };
        // Waits until the table is laid out and entry 2's code cell lies inside the viewport, so
        // the clicks hit it.
        QTRY_VERIFY(book->isVisible() && book->viewport()->rect().contains(cell(2, 2)));
        auto editorNamed = [&](const char* name) { return book->findChild<QLineEdit*>(name); };
        // A double click: the press that makes the cell current, then the second press.
        auto doubleClick = [&](int entry, int column) {
            QTest::mouseClick(book->viewport(), Qt::LeftButton, {}, cell(entry, column));
            QTest::mouseDClick(book->viewport(), Qt::LeftButton, {}, cell(entry, column));
        };
        doubleClick(2, 2);
        QVERIFY(editorNamed("eD_AddrBook_id") == nullptr);  // the code of a free entry opens nothing

        doubleClick(2, 1);
        QLineEdit* name = editorNamed("eD_AddrBook_name");
        QVERIFY(name != nullptr);
        QTest::keyClicks(name, "Dispatch");
        // The name editor keeps at most 6 characters.
        QCOMPARE(name->text(), QString("Dispat"));
        QTest::keyClick(name, Qt::Key_Return);
        // Giving a free entry a name marks it used, and its code column (row 1, column 1) then
        // shows "0".
        QTRY_COMPARE(book->model()->index(1, 1).data().toString(), QString("0"));
        QVERIFY(IsAddrBookEntryUsed(config(), 2));

        doubleClick(2, 2);
        QLineEdit* code = editorNamed("eD_AddrBook_id");
        QVERIFY(code != nullptr);
        QTest::keyClicks(code, "12c#");
        QTest::keyClick(code, Qt::Key_Return);
        // The code editor upper-cases letters as the ANI edit does.
        QTRY_COMPARE(book->model()->index(1, 1).data().toString(), QString("12C#"));

        doubleClick(2, 1);
        name = editorNamed("eD_AddrBook_name");
        QTest::keyClick(name, Qt::Key_Backspace);
        QTest::keyClick(name, Qt::Key_Return);
        // Emptying the name frees the entry again. The name column (row 1, column 0) then shows
        // nothing.
        QTRY_VERIFY(!IsAddrBookEntryUsed(config(), 2));
        QCOMPARE(book->model()->index(1, 0).data().toString(), QString());
    }
};

QTEST_MAIN(SettingsPagesTest)
#include "SettingsPagesTest.moc"
