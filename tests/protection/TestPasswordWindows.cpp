/*
 * Drives the password change window over a started, logged-in program and checks what it does to
 * the data set. Each test builds a StartupHarness, writes a set and settings, starts to the
 * password window and logs in. The window is then opened either directly, with the harness's
 * session and working set, or through the main window's menu action. The checks compare the bytes
 * of every at-rest and working file before and after, the first line of each file, the main
 * window's scrambled password line and the messages the harness's prompter recorded. Several tests
 * shut down and restart to see which password the next start accepts.
 */
#include "app/AppStyle.h"
#include "platform/CodePage.h"
#include "protection/PasswordChangeDialog.h"
#include "support/LedgerBlock.h"
#include "support/Screenshots.h"
#include "support/StartupHarness.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QTimer>

using Lines = QList<QByteArray>;

namespace {

// Fills the password change window and presses OK.
void changePassword(MainWindow* main, StartupHarness& h, const QString& current, const QString& next,
                    const QString& again)
{
    // The window is built on the stack over the harness's session and working set, with the main
    // window as parent, so it is gone when the helper returns.
    PasswordChangeDialog window(*h.session, *h.workingSet, *main, main);
    window.show();
    // Text1 takes the current password, Text2 the new one and Text3 its repetition; Command1 is
    // the OK button.
    typeText(window.findChild<QLineEdit*>(QStringLiteral("Text1")), current);
    typeText(window.findChild<QLineEdit*>(QStringLiteral("Text2")), next);
    typeText(window.findChild<QLineEdit*>(QStringLiteral("Text3")), again);
    QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
    QVERIFY(!window.isVisible()); // one press of OK ends the window, whatever the outcome
    QCOMPARE(window.result(), int(QDialog::Accepted));
}

Lines setSnapshot(const StartupHarness& h)
{
    Lines all;
    // Each data file is read as its at-rest copy and then its working copy, always in the same
    // order, so two snapshots compare equal only when no byte of any file changed.
    for (DataFile f : DataFileSet::files()) {
        all.append(TempFolders::readAll(h.set().atRestPath(f)));
        all.append(TempFolders::readAll(h.set().workingPath(f)));
    }
    return all;
}

} // namespace

class TestPasswordWindows : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { AppStyle::apply(); }

    void layoutAndFocus()
    {
        StartupHarness h;
        h.writeSuppliedSet();
        // The window takes its session and working set from the harness, so the layout checks need
        // a logged-in run.
        QVERIFY(h.startToPasswordWindow());
        QVERIFY(h.logIn(QStringLiteral("kuzgun")));
        PasswordChangeDialog window(*h.session, *h.workingSet, *h.mainWindow(), h.mainWindow());
        window.show();
        // The window is made active, so the focus widget checked below is the one a user would
        // type into.
        QApplication::setActiveWindow(&window);
        QCOMPARE(window.windowTitle(), QStringLiteral("Change Password"));
        QCOMPARE(window.findChild<QLabel*>(QStringLiteral("Label1"))->text(), QStringLiteral("Your password"));
        QCOMPARE(window.findChild<QLabel*>(QStringLiteral("Label2"))->text(), QStringLiteral("New Password"));
        QCOMPARE(window.findChild<QLabel*>(QStringLiteral("Label3"))->text(), QStringLiteral("New Pass. Again"));
        auto* cancel = window.findChild<QPushButton*>(QStringLiteral("Command2"));
        QCOMPARE(cancel->text(), QStringLiteral("CANCEL"));
        // Typing starts in the current password; the keys of every window are checked with the others.
        QCOMPARE(window.focusWidget(), window.findChild<QLineEdit*>(QStringLiteral("Text1")));
        for (const char* name : {"Text1", "Text2", "Text3"})
            QCOMPARE(window.findChild<QLineEdit*>(QLatin1String(name))->echoMode(), QLineEdit::Password);
        saveScreenshot(&window, QStringLiteral("password-change-window"));

        // Cancel must leave every file byte-for-byte as it was and show no message.
        const Lines before = setSnapshot(h);
        QTest::mouseClick(cancel, Qt::LeftButton);
        QVERIFY(!window.isVisible());
        QCOMPARE(setSnapshot(h), before);
        QVERIFY(h.prompter.shown.isEmpty());
    }

    void menuEntryOpensTheWindowModal()
    {
        StartupHarness h;
        h.writeSuppliedSet();
        QVERIFY(h.startToPasswordWindow());
        QVERIFY(h.logIn(QStringLiteral("kuzgun")));
        bool seen = false;
        // The zero timer fires from the event loop that the menu action runs while the window is
        // open, so the check sees the window as the active modal widget. Rejecting the window then
        // lets trigger() return.
        QTimer::singleShot(0, [&] {
            auto* window = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            // The window is recognized by its object name as it stands, and it must have the main
            // window as parent.
            seen = window && window->objectName() == QStringLiteral("ŞİFREDEĞİŞTİR") &&
                   window->parentWidget() == h.mainWindow();
            if (window)
                window->reject();
        });
        h.mainWindow()->findChild<QAction*>(QStringLiteral("sifredegistir"))->trigger();
        QVERIFY(seen);
    }

    void refusedChangesWriteNothing_data()
    {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("next");
        QTest::addColumn<QString>("again");
        QTest::addColumn<QString>("message");
        // The current password is compared case-sensitively, and a wrong current password is
        // reported even when the two new ones also disagree. The repetition is compared
        // case-sensitively too, and an empty new password is refused even when it is repeated.
        QTest::newRow("old password in capitals") << "KUZGUN"
                                                  << "new"
                                                  << "new"
                                                  << "Your password is wrong...";
        QTest::newRow("wrong old password wins over the rest") << "x"
                                                               << "a"
                                                               << "b"
                                                               << "Your password is wrong...";
        QTest::newRow("repetition differs") << "kuzgun"
                                            << "new"
                                            << "New"
                                            << "Your new password and the repetition is not the same !!!!";
        QTest::newRow("empty new password") << "kuzgun"
                                            << ""
                                            << ""
                                            << "Password can not be empty..";
    }
    void refusedChangesWriteNothing()
    {
        QFETCH(QString, current);
        QFETCH(QString, next);
        QFETCH(QString, again);
        QFETCH(QString, message);
        StartupHarness h;
        // The set's password is kuzgun; one ledger block gives the data file some content.
        h.writeSet("kuzgun", {ledgerBlock("TARIH20083")});
        h.writeSettings(",", "gg/aa/yyyy");
        QVERIFY(h.startToPasswordWindow());
        QVERIFY(h.logIn(QStringLiteral("kuzgun")));
        const Lines before = setSnapshot(h);
        changePassword(h.mainWindow(), h, current, next, again);
        // Exactly one message, the row's, is shown. No file is touched, and the main window still
        // holds the scrambled line of the old password.
        QCOMPARE(h.prompter.texts(), QStringList{message});
        QCOMPARE(setSnapshot(h), before);
        QCOMPARE(h.mainWindow()->passwordLine(), Scrambler::scramblePassword(QStringLiteral("kuzgun")));
    }

    void successfulChangeReachesEveryFileAndTheNextStart()
    {
        StartupHarness h;
        // One card record, with the line count recordLines gives for the card file and its first
        // line set to c, so the working card file has known content after the change.
        Lines card(DataFileSet::recordLines(DataFile::KART));
        card[0] = "c";
        h.writeSet("kuzgun",
                   {ledgerBlock("TARIH20083", {{"bread"}}), {"tv", "15.03.2008 ", "1200", "12"}, {}, {"x", "1"}, card});
        h.writeSettings(",", "gg/aa/yyyy");
        QVERIFY(h.startToPasswordWindow());
        QVERIFY(h.logIn(QStringLiteral("kuzgun")));
        // The new password has a non-ASCII letter and spaces, so the first line of each file must
        // hold its code page bytes rather than the text as typed.
        const QString next = QStringLiteral("Gizli Şifre 1");
        changePassword(h.mainWindow(), h, QStringLiteral("kuzgun"), next, next);
        QCOMPARE(h.prompter.texts(), QStringList{QStringLiteral("Password changed successfully....")});
        QCOMPARE(h.mainWindow()->passwordLine(), Scrambler::scramblePassword(next));

        // The at-rest files are read through unscrambledLines, while the card's working copy is
        // compared as raw joined lines; in every file the password is the first line.
        const QByteArray typed = CodePage::encode(next);
        QCOMPARE(TempFolders::unscrambledLines(h.set().atRestPath(DataFile::DATA)),
                 Lines{typed} + ledgerBlock("TARIH20083", {{"bread"}}));
        QCOMPARE(TempFolders::unscrambledLines(h.set().atRestPath(DataFile::TAKSIT)),
                 (Lines{typed, "tv", "15.03.2008 ", "1200", "12"}));
        QCOMPARE(TempFolders::unscrambledLines(h.set().atRestPath(DataFile::EKSTREODENECEK)), Lines{typed});
        QCOMPARE(TempFolders::readAll(h.set().workingPath(DataFile::KART)), LineFile::joinLines(Lines{typed} + card));
        // A successful change leaves no transfer file behind.
        QVERIFY(!QFile::exists(h.set().transferPath()));

        // Shutting down and restarting reads the set again, which shows that the change reached
        // the files and not only memory.
        h.mainWindow()->shutdown();
        h.restart();
        QVERIFY(h.startToPasswordWindow());
        // Label2 stays hidden now that the password is no longer kuzgun; the old password is
        // refused and the new one accepted.
        QVERIFY(!h.passwordWindow()->findChild<QLabel*>(QStringLiteral("Label2"))->isVisible());
        QVERIFY(!h.logIn(QStringLiteral("kuzgun")));
        QVERIFY(h.logIn(next));
    }

    void samePasswordAgainIsAccepted()
    {
        StartupHarness h;
        h.writeSet("kuzgun", {ledgerBlock("TARIH20083")});
        h.writeSettings(",", "gg/aa/yyyy");
        QVERIFY(h.startToPasswordWindow());
        QVERIFY(h.logIn(QStringLiteral("kuzgun")));
        // Changing to the same password is not refused: it shows the success message, and every
        // at-rest file still begins with kuzgun.
        changePassword(h.mainWindow(), h, QStringLiteral("kuzgun"), QStringLiteral("kuzgun"), QStringLiteral("kuzgun"));
        QCOMPARE(h.prompter.texts(), QStringList{QStringLiteral("Password changed successfully....")});
        for (DataFile f : DataFileSet::files())
            QCOMPARE(TempFolders::unscrambledLines(h.set().atRestPath(f)).first(), QByteArray("kuzgun"));
    }

    void changingBackToTheInitialPasswordShowsTheHintAgain()
    {
        StartupHarness h;
        // The set's password is other, and with it Label2 is hidden at the first start; after the
        // change to kuzgun and a restart, Label2 shows.
        h.writeSet("other");
        h.writeSettings(",", "gg/aa/yyyy");
        QVERIFY(h.startToPasswordWindow());
        QVERIFY(!h.passwordWindow()->findChild<QLabel*>(QStringLiteral("Label2"))->isVisible());
        QVERIFY(h.logIn(QStringLiteral("other")));
        changePassword(h.mainWindow(), h, QStringLiteral("other"), QStringLiteral("kuzgun"), QStringLiteral("kuzgun"));
        h.mainWindow()->shutdown();
        h.restart();
        QVERIFY(h.startToPasswordWindow());
        QVERIFY(h.passwordWindow()->findChild<QLabel*>(QStringLiteral("Label2"))->isVisible());
    }

    void failedChangeKeepsTheOldPasswordEverywhere()
    {
        StartupHarness h;
        h.writeSet("kuzgun", {ledgerBlock("TARIH20083")});
        h.writeSettings(",", "gg/aa/yyyy");
        QVERIFY(h.startToPasswordWindow());
        QVERIFY(h.logIn(QStringLiteral("kuzgun")));
        // Someone removed a working copy behind the program's back.
        QFile::remove(h.set().workingPath(DataFile::EKSTREODENEN));
        // With one working copy gone, the change cannot complete. Every at-rest file keeps kuzgun
        // as its first line, the working data file is unchanged and the main window keeps the old
        // password line, so nothing is changed at all.
        changePassword(h.mainWindow(), h, QStringLiteral("kuzgun"), QStringLiteral("new"), QStringLiteral("new"));
        QCOMPARE(h.prompter.shown.size(), 1);
        // Only the opening words of the message are checked.
        QVERIFY(h.prompter.texts().first().startsWith(QLatin1String("The password could not be changed")));
        QCOMPARE(h.mainWindow()->passwordLine(), Scrambler::scramblePassword(QStringLiteral("kuzgun")));
        for (DataFile f : DataFileSet::files())
            QCOMPARE(TempFolders::unscrambledLines(h.set().atRestPath(f)).first(), QByteArray("kuzgun"));
        QCOMPARE(TempFolders::readAll(h.set().workingPath(DataFile::DATA)),
                 LineFile::joinLines(Lines{"kuzgun"} + ledgerBlock("TARIH20083")));
    }

    void passwordBoxesKeepToTheCodePage()
    {
        StartupHarness h;
        h.writeSuppliedSet();
        QVERIFY(h.startToPasswordWindow());
        auto* text1 = h.passwordWindow()->findChild<QLineEdit*>(QStringLiteral("Text1"));
        // A character outside the code page is dropped as it is typed, and the rest of the text
        // stays in order.
        typeText(text1, QStringLiteral("kuz\u0416gun"));
        QCOMPARE(text1->text(), QStringLiteral("kuzgun"));
    }
};

QTEST_MAIN(TestPasswordWindows)
#include "TestPasswordWindows.moc"
