/*
 * Checks the keyboard in six entry windows opened from a logged-in main window: Tab goes once
 * round the boxes in the order they stand, Enter in any box is OK and changes the window's data
 * file, and Esc is CANCEL and changes nothing. entryWindow describes each window, with how it is
 * opened, where focus starts, the box order and what to type. Run writes a fixed set and logs in,
 * then withWindow hands the open window to each test's checks through onNextModal. A last test
 * does the same for the password window shown at start-up.
 */
#include "app/AppStyle.h"
#include "common/ColumnList.h"
#include "installments/InstallmentTab.h"
#include "ledger/LedgerTab.h"
#include "statements/StatementTab.h"
#include "support/ModalDriver.h"
#include "support/StartupHarness.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>

using Lines = QList<QByteArray>;

namespace {

// An entry or password window as the user opens it from the main window, with its boxes in the order they
// stand and what each box needs for OK to go through.
struct EntryWindow
{
    // Reaches the window as a user would, by Return on a named box, a click on a named button, or
    // the menu action.
    std::function<void(MainWindow*)> open;
    // Object name of the box that must hold focus when the window comes up.
    QString firstFocus;
    // Object names in the order Tab must visit them, buttons included; enterInEveryBoxIsOk leaves
    // out names starting with Command, and TAMAM and İPTAL.
    QStringList visualOrder;
    // Pairs of QLineEdit object name and text, set before Return or Esc so that OK has what it
    // needs; each name must be a QLineEdit, since fill uses the result of findChild unchecked.
    QList<QPair<QString, QString>> fill;
    // The data file whose bytes at rest must differ after OK.
    DataFile file;
    // Every message the prompter must have shown after OK, in order; it is empty for all windows
    // but the password change.
    QStringList okMessages;
};

// Returns null when the owner has no QPushButton of that name.
QPushButton* button(QWidget* owner, const char* name)
{
    return owner->findChild<QPushButton*>(QString::fromUtf8(name));
}

// Any key not matched below gets the password change window, which is how "password change" in
// kWindows is served.
EntryWindow entryWindow(const QString& key)
{
    using F = DataFile;
    if (key == QLatin1String("day entry"))
        return {
            [](MainWindow* m) {
                // Return on the ledger's GİRENAÇIKLAMA box opens the day entry for the selected
                // day.
                QTest::keyClick(m->ledger()->findChild<QWidget*>(QStringLiteral("GİRENAÇIKLAMA")), Qt::Key_Return);
            },
            QStringLiteral("AÇIKLAMA"),
            {QStringLiteral("AÇIKLAMA"), QStringLiteral("TOTAL"), QStringLiteral("TAMAM"), QStringLiteral("İPTAL")},
            {{QStringLiteral("AÇIKLAMA"), QStringLiteral("salary")}, {QStringLiteral("TOTAL"), QStringLiteral("5")}},
            F::DATA,
            {}};
    // Adding and editing a purchase share one window, so they share one box order.
    const QStringList purchaseOrder = {QStringLiteral("Text1"), QStringLiteral("TARIH2"),   QStringLiteral("Text2"),
                                       QStringLiteral("Text3"), QStringLiteral("Command1"), QStringLiteral("Command2")};
    if (key == QLatin1String("add purchase"))
        return {[](MainWindow* m) { QTest::mouseClick(button(m->installments(), "Command1"), Qt::LeftButton); },
                QStringLiteral("Text1"),
                purchaseOrder,
                {{QStringLiteral("Text1"), QStringLiteral("desk")},
                 {QStringLiteral("Text2"), QStringLiteral("12")},
                 {QStringLiteral("Text3"), QStringLiteral("2")}},
                F::TAKSIT,
                {}};
    // Return on TAKSİTAÇIKLAMA opens the tv purchase that Run writes, and only its Text2 box is
    // changed.
    if (key == QLatin1String("edit purchase"))
        return {[](MainWindow* m) {
                    QTest::keyClick(m->installments()->findChild<QWidget*>(QStringLiteral("TAKSİTAÇIKLAMA")),
                                    Qt::Key_Return);
                },
                QStringLiteral("Text1"),
                purchaseOrder,
                {{QStringLiteral("Text2"), QStringLiteral("1300")}},
                F::TAKSIT,
                {}};
    // Combo1 stands first, but focus starts on Text1, so tabFollowsTheVisualOrder rotates the
    // order to begin at Text1.
    if (key == QLatin1String("add statement line"))
        return {[](MainWindow* m) { QTest::mouseClick(button(m->statements(), "Command4"), Qt::LeftButton); },
                QStringLiteral("Text1"),
                {QStringLiteral("Combo1"), QStringLiteral("Text1"), QStringLiteral("Text2"), QStringLiteral("Command1"),
                 QStringLiteral("Command2")},
                {{QStringLiteral("Text1"), QStringLiteral("tax")}, {QStringLiteral("Text2"), QStringLiteral("5")}},
                F::EKSTREODENECEK,
                {}};
    // Return on the to-pay description list opens the phone line that Run writes; this window has
    // no combo.
    if (key == QLatin1String("edit statement line"))
        return {
            [](MainWindow* m) {
                QTest::keyClick(m->statements()->descriptionList(StatementTab::Side::ToPay), Qt::Key_Return);
            },
            QStringLiteral("Text1"),
            {QStringLiteral("Text1"), QStringLiteral("Text2"), QStringLiteral("Command1"), QStringLiteral("Command2")},
            {{QStringLiteral("Text2"), QStringLiteral("31")}},
            F::EKSTREODENECEK,
            {}};
    // The password change window.
    return {[](MainWindow* m) { m->findChild<QAction*>(QStringLiteral("sifredegistir"))->trigger(); },
            QStringLiteral("Text1"),
            {QStringLiteral("Text1"), QStringLiteral("Text2"), QStringLiteral("Text3"), QStringLiteral("Command1"),
             QStringLiteral("Command2")},
            {{QStringLiteral("Text1"), QStringLiteral("kuzgun")},
             {QStringLiteral("Text2"), QStringLiteral("newpass")},
             {QStringLiteral("Text3"), QStringLiteral("newpass")}},
            F::DATA,
            {QStringLiteral("Password changed successfully....")}};
}

// The keys of every window each test runs over, one data row per key.
const char* const kWindows[] = {"day entry",          "add purchase",        "edit purchase",
                                "add statement line", "edit statement line", "password change"};

// A logged-in run on 10 March 2008 with a record in each tab the windows edit.
struct Run
{
    // Its clock, prompter and files are used by the tests through r.h.
    StartupHarness h;
    // True only when both the start to the password window and the login with "kuzgun" succeed;
    // each test checks it before anything else.
    bool ready = false;

    Run()
    {
        // One month block: its header line, then four lines for each of 31 days, 125 lines in all,
        // with rent 400 on the first day only.
        QList<QByteArray> month{"TARIH20083"};
        for (int d = 0; d < 31; ++d)
            month += d == 0 ? Lines{"rent", "400", "", ""} : Lines{"", "", "", ""};
        // The password first, then one list of lines for each data file, with the two last files
        // empty.
        h.writeSet("kuzgun", {month, {"tv", "20.01.2008 ", "1200", "12"}, {"phone", "30"}, {}, {}});
        // Comma decimals and day/month/year dates, as the German-style values typed in the windows
        // expect.
        h.writeSettings(",", "gg/aa/yyyy");
        // Set to the month of the TARIH20083 block, so the ledger opens on the day that holds the
        // rent record.
        h.clock.set(QDateTime(QDate(2008, 3, 10), QTime(9, 0)));
        ready = h.startToPasswordWindow() && h.logIn(QStringLiteral("kuzgun"));
    }

    // Joins every data file's bytes in DataFileSet::files() order, so escapeIsCancel can compare
    // the whole set at once.
    Lines atRest() const
    {
        Lines all;
        for (DataFile f : DataFileSet::files())
            all.append(TempFolders::readAll(h.set().atRestPath(f)));
        return all;
    }
    QByteArray atRest(DataFile f) const { return TempFolders::readAll(h.set().atRestPath(f)); }

    // Opens the window as the user does and hands it to 'act' while it is up, active as after a click.
    void withWindow(const EntryWindow& entry, const std::function<void(QDialog*)>& act)
    {
        // Stays false if no modal window came up, and the QVERIFY after open then fails.
        bool seen = false;
        onNextModal([&](QWidget* w) {
            seen = true;
            auto* dialog = qobject_cast<QDialog*>(w);
            QVERIFY(dialog);
            QApplication::setActiveWindow(dialog);
            act(dialog);
            // A window that act has already closed is left alone, so the result it closed with is
            // kept for the test to read.
            if (dialog->isVisible())
                dialog->reject();
        });
        entry.open(h.mainWindow());
        QVERIFY(seen);
    }
};

// Sets the texts directly, without key events, so only Return or Esc is typed through the
// keyboard.
void fill(QDialog* window, const EntryWindow& entry)
{
    for (const auto& [name, text] : entry.fill)
        window->findChild<QLineEdit*>(name)->setText(text);
}

} // namespace

class TestKeyboard : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { AppStyle::apply(); }

    void tabFollowsTheVisualOrder_data()
    {
        QTest::addColumn<QString>("window");
        for (const char* w : kWindows)
            QTest::newRow(w) << QString::fromLatin1(w);
    }
    void tabFollowsTheVisualOrder()
    {
        QFETCH(QString, window);
        const EntryWindow entry = entryWindow(window);
        Run r;
        QVERIFY(r.ready);
        // Focus when the window comes up; it starts visited and closes the round.
        QString first;
        QStringList visited;
        r.withWindow(entry, [&](QDialog* w) {
            first = w->focusWidget() ? w->focusWidget()->objectName() : QString();
            visited.append(first);
            // A date box takes Tab through its day, month and year first; it counts once.
            for (int presses = 0; presses < 30 && visited.size() <= entry.visualOrder.size(); ++presses) {
                QTest::keyClick(w->focusWidget(), Qt::Key_Tab);
                const QString now = w->focusWidget()->objectName();
                // Only a change of box is recorded, so several Tabs inside one box count once.
                if (now != visited.last())
                    visited.append(now);
            }
        });
        QCOMPARE(first, entry.firstFocus);
        // Round the window once, from where the focus starts, back to it.
        QStringList expected = entry.visualOrder;
        // For "add statement line", first is Text1: the order becomes Text1, Text2, Command1,
        // Command2, Combo1, and Text1 appended makes six names.
        std::rotate(expected.begin(), expected.begin() + expected.indexOf(first), expected.end());
        expected.append(first);
        QCOMPARE(visited, expected);
    }

    // One row for each input box of each window; the buttons have their own meaning for Return.
    void enterInEveryBoxIsOk_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("box");
        for (const char* w : kWindows) {
            for (const QString& name : entryWindow(QString::fromLatin1(w)).visualOrder) {
                if (!name.startsWith(QLatin1String("Command")) && name != QStringLiteral("TAMAM") &&
                    name != QStringLiteral("İPTAL"))
                    QTest::addRow("%s, %s", w, qPrintable(name)) << QString::fromLatin1(w) << name;
            }
        }
    }
    void enterInEveryBoxIsOk()
    {
        QFETCH(QString, window);
        QFETCH(QString, box);
        const EntryWindow entry = entryWindow(window);
        Run r;
        QVERIFY(r.ready);
        // Read before the window opens, so OK must visibly change the file at rest.
        const QByteArray before = r.atRest(entry.file);
        int result = -1;
        bool closed = false;
        r.withWindow(entry, [&](QDialog* w) {
            fill(w, entry);
            QWidget* target = w->findChild<QWidget*>(box);
            target->setFocus();
            // Return goes to the box that holds focus, which is the box under test.
            QTest::keyClick(target, Qt::Key_Return);
            closed = !w->isVisible();
            result = w->result();
        });
        QVERIFY(closed);
        QCOMPARE(result, int(QDialog::Accepted));
        // Exact list: for most windows no message at all may be shown.
        QCOMPARE(r.h.prompter.texts(), entry.okMessages);
        QVERIFY(r.atRest(entry.file) != before);
    }

    void escapeIsCancel_data()
    {
        QTest::addColumn<QString>("window");
        for (const char* w : kWindows)
            QTest::newRow(w) << QString::fromLatin1(w);
    }
    void escapeIsCancel()
    {
        QFETCH(QString, window);
        const EntryWindow entry = entryWindow(window);
        Run r;
        QVERIFY(r.ready);
        const Lines before = r.atRest();
        bool closed = false;
        int result = -1;
        r.withWindow(entry, [&](QDialog* w) {
            fill(w, entry);
            // Esc is sent from whatever box has focus after fill.
            QTest::keyClick(w->focusWidget(), Qt::Key_Escape);
            closed = !w->isVisible();
            result = w->result();
        });
        QVERIFY(closed);
        QCOMPARE(result, int(QDialog::Rejected));
        // A CANCEL must show no message and write nothing to any data file.
        QVERIFY(r.h.prompter.shown.isEmpty());
        QCOMPARE(r.atRest(), before);
    }

    // Works on the start-up password window before any login, with the supplied set written first.
    void passwordWindowAnswersTheKeys()
    {
        StartupHarness h;
        h.writeSuppliedSet();
        QVERIFY(h.startToPasswordWindow());
        QDialog* w = h.passwordWindow();
        QApplication::setActiveWindow(w);
        QCOMPARE(w->focusWidget()->objectName(), QStringLiteral("Text1"));
        QStringList visited;
        for (int i = 0; i < 3; ++i) {
            QTest::keyClick(w->focusWidget(), Qt::Key_Tab);
            visited.append(w->focusWidget()->objectName());
        }
        // Tab goes from the password box to both buttons and back to it.
        QCOMPARE(visited, (QStringList{"Command1", "Command2", "Text1"}));
        QVERIFY(h.anyWorkingCopy());
        // Esc is CANCEL: the working copies go and the program ends.
        QTest::keyClick(w->focusWidget(), Qt::Key_Escape);
        QVERIFY(!w->isVisible());
        // The program ends once, with code 0, when the password is cancelled.
        QCOMPARE(h.endCodes, QList<int>{0});
        QVERIFY(!h.anyWorkingCopy());
        QVERIFY(!h.mainWindow()->isVisible());
    }
};

QTEST_MAIN(TestKeyboard)
#include "TestKeyboard.moc"
