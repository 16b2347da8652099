/*
 * Tests the start-up path through StartupHarness, from the splash window to the password window
 * and the main window, and the ways the program ends. Before the password is asked, start-up
 * checks that all five data files exist and share one password line, checks the regional settings
 * and converts the set or asks about it, makes plain working copies and builds the main window
 * hidden. A wrong password keeps the password window open, and a right one shows the main window,
 * which then checks once for updates. Cancel, close and exit remove the working copies but leave
 * the at-rest files and settings as they were. The harness records shown messages in prompter,
 * exit codes in endCodes and fetched URLs in network.
 */
#include "app/AppStyle.h"
#include "app/RegionalSettings.h"
#include "app/SplashWindow.h"
#include "common/ColumnList.h"
#include "common/Version.h"
#include "installments/InstallmentTab.h"
#include "ledger/LedgerTab.h"
#include "statements/StatementTab.h"
#include "support/LedgerBlock.h"
#include "support/ModalDriver.h"
#include "support/Screenshots.h"
#include "support/StartupHarness.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

using Lines = QList<QByteArray>;

class TestStartup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The style is applied once for every test, so widget sizes such as tab widths and the window
    // width are measured in it.
    void initTestCase() { AppStyle::apply(); }

    // Each showNextStatus call moves one row down the table; the last two rows are the same, and
    // Label2 turns blank on every other row.
    void splashStatusTextsFollowTheTable()
    {
        SplashWindow splash;
        auto* label2 = splash.findChild<QLabel*>(QStringLiteral("Label2"));
        auto* label3 = splash.findChild<QLabel*>(QStringLiteral("Label3"));
        QCOMPARE(label2->text(), QStringLiteral("..................PLease Wait................."));
        QCOMPARE(label3->text(), QString());
        const QString wait = QStringLiteral("..................Please wait.................");
        const QList<QPair<QString, QString>> expected = {
            {"capturing....", wait},
            {"analyzing file system....", ""},
            {"testing materials....", wait},
            {"analyzing libraries....", ""},
            {"analysing data files....", wait},
            {"version libraries are analyzing....", wait},
            {"version libraries are analyzing....", wait},
        };
        for (const auto& [status, line] : expected) {
            splash.showNextStatus();
            QCOMPARE(label3->text(), status);
            QCOMPARE(label2->text(), line);
        }
        // Both intervals are in milliseconds.
        QCOMPARE(splash.passwordTimer()->interval(), 1100);
        QCOMPARE(splash.statusTimer()->interval(), 150);
        QCOMPARE(splash.findChild<QLabel*>(QStringLiteral("lblVersion"))->text(), QStringLiteral("Version 1.7"));
        splash.show();
        // Both timers are running once the splash is shown.
        QVERIFY(splash.passwordTimer()->isActive() && splash.statusTimer()->isActive());
        saveScreenshot(&splash, QStringLiteral("splash"));
    }

    // The session and Startup are built by hand, not through startToPasswordWindow, so the splash
    // can be seen before its timer hands over.
    void splashHandsOverAfterItsTimer()
    {
        StartupHarness h;
        h.writeSuppliedSet();
        h.buildSession();
        h.startup = std::make_unique<Startup>(*h.session, *h.workingSet, h.online);
        h.startup->start();
        QVERIFY(h.startup->splash()->isVisible());
        QVERIFY(!h.passwordWindow());
        // The 3000 ms wait covers the 1100 ms password timer.
        QTRY_VERIFY_WITH_TIMEOUT(h.passwordWindow() && h.passwordWindow()->isVisible(), 3000);
        QVERIFY(!h.startup->splash()->isVisible());
        // The main window is built but stays hidden until the login.
        QVERIFY(!h.mainWindow()->isVisible());
    }

    void mainWindowLoadsHiddenBeforeThePassword()
    {
        StartupHarness h;
        h.writeSuppliedSet();
        QVERIFY(h.startToPasswordWindow());
        MainWindow* main = h.mainWindow();
        QVERIFY(main);
        QVERIFY(!main->isVisible());
        QCOMPARE(main->windowTitle(), QStringLiteral("KESENOT v1.7"));
        // The separator and date order come from the stored settings, which the supplied set
        // writes as a comma and day-first order.
        QCOMPARE(main->state().separator, QStringLiteral(","));
        QCOMPARE(main->state().dateOrder, QStringLiteral("TUR"));
        QCOMPARE(QStringLiteral(KESENOT_VERSION), QStringLiteral("1.7"));
        QVERIFY(main->state().updateCheckDue);
        // The main window keeps the password line in its scrambled form.
        QCOMPARE(main->passwordLine(), Scrambler::scramblePassword(QStringLiteral("kuzgun")));
        // The working copies already exist in plain form while the password is asked.
        for (DataFile f : DataFileSet::files())
            QCOMPARE(TempFolders::readAll(h.set().workingPath(f)), QByteArray("kuzgun\r\n"));
        // Label2 is shown for the supplied set but hidden for the sets with another password or
        // empty files below.
        QVERIFY(h.passwordWindow()->findChild<QLabel*>(QStringLiteral("Label2"))->isVisible());
        QVERIFY(h.prompter.shown.isEmpty());
        saveScreenshot(h.passwordWindow(), QStringLiteral("password-window"));

        QVERIFY(h.logIn(QStringLiteral("kuzgun")));
        QVERIFY(!h.passwordWindow()->isVisible());
        // A successful login records no exit code.
        QVERIFY(h.endCodes.isEmpty());
        saveScreenshot(main, QStringLiteral("main-window"));
    }

    // "&&" in a tab caption shows as one '&', so the width check measures the shown text.
    void mainWindowFrame()
    {
        StartupHarness h;
        h.writeSuppliedSet();
        QVERIFY(h.startToPasswordWindow());
        MainWindow* main = h.mainWindow();
        auto* tabs = main->findChild<QTabWidget*>(QStringLiteral("SSTab1"));
        QCOMPARE(tabs->count(), 4);
        QCOMPARE(tabs->tabText(0), QStringLiteral("MONEY IN && OUT"));
        QCOMPARE(tabs->tabText(1), QStringLiteral("INSTALLMENT SHOPPING"));
        QCOMPARE(tabs->tabText(2), QStringLiteral("EXTRACT RECORDS"));
        QCOMPARE(tabs->tabText(3), QStringLiteral("CARD INFORMATIONS"));
        // Every caption fits its tab.
        for (int i = 0; i < tabs->count(); ++i) {
            const QString shown = tabs->tabText(i).replace(QStringLiteral("&&"), QStringLiteral("&"));
            QVERIFY(tabs->tabBar()->tabRect(i).width() > tabs->fontMetrics().horizontalAdvance(shown));
        }
        auto* exitAction = main->findChild<QAction*>(QStringLiteral("cikis"));
        QCOMPARE(exitAction->text(), QStringLiteral("Exit"));
        QCOMPARE(main->findChild<QMenu*>(QStringLiteral("dosya"))->title(), QStringLiteral("File"));
        QCOMPARE(main->findChild<QAction*>(QStringLiteral("sifredegistir"))->text(),
                 QStringLiteral("Change Data Files Password"));
        auto* ayirac = main->findChild<QLineEdit*>(QStringLiteral("AYIRAÇ"));
        QVERIFY(ayirac->isReadOnly());
        QVERIFY(main->findChild<QLineEdit*>(QStringLiteral("TARIHCI"))->isReadOnly());
        QVERIFY(main->findChild<QLineEdit*>(QStringLiteral("FARK"))->isReadOnly());
        // The update timer is already running while the password window is open.
        QCOMPARE(main->updateTimer()->interval(), 3000);
        QVERIFY(main->updateTimer()->isActive());
        QCOMPARE(main->width(), 885);
    }

    void updateCheckRunsOnceWhenTheWindowIsVisible()
    {
        StartupHarness h;
        h.writeSuppliedSet();
        // The fake network answers every fetch with this text.
        h.network.document = "VERSIYON1.8";
        QVERIFY(h.startToPasswordWindow());
        MainWindow* main = h.mainWindow();
        // A tick while the password window waits fetches nothing.
        main->onUpdateTimer();
        QCOMPARE(h.network.fetched.size(), 0); // never while the password window waits
        QVERIFY(h.logIn(QStringLiteral("kuzgun")));
        // The first tick after login fetches once and clears updateCheckDue.
        main->onUpdateTimer();
        QVERIFY(!main->state().updateCheckDue);
        QCOMPARE(h.network.fetched, QList<QUrl>{QUrl(QStringLiteral("http://updates.invalid/KESENOT/versiyon.txt"))});
        // While its message and the update window are open, further ticks start nothing.
        bool windowSeen = false;
        // The callback runs when the next modal window opens; both ticks inside it must start no
        // second fetch.
        onNextModal([&](QWidget* window) {
            windowSeen = window->objectName() == QStringLiteral("YENISURUM");
            main->onUpdateTimer();
            main->onUpdateTimer();
            window->close();
        });
        QTRY_VERIFY(windowSeen);
        QCOMPARE(h.prompter.texts(),
                 QStringList{"New version of the program has been found. Update module will be run.."});
        // With updateCheckDue cleared, a tick after the windows close still fetches nothing.
        main->onUpdateTimer();
        QCOMPARE(h.network.fetched.size(), 1);
    }

    // The comparison is case-sensitive and does not trim blanks, and an empty entry is rejected
    // for this set.
    void wrongPasswordKeepsTheWindow_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("capitals") << "KUZGUN";
        QTest::newRow("empty") << "";
        QTest::newRow("with a blank") << "kuzgun ";
    }
    void wrongPasswordKeepsTheWindow()
    {
        QFETCH(QString, typed);
        StartupHarness h;
        h.writeSuppliedSet();
        QVERIFY(h.startToPasswordWindow());
        QVERIFY(!h.logIn(typed));
        QCOMPARE(h.prompter.texts(), QStringList{QStringLiteral("Password is incorrect... PLease check it.")});
        QCOMPARE(h.prompter.shown.first().title, QStringLiteral("KESENOT"));
        QVERIFY(h.passwordWindow()->isVisible());
        // The entry field is cleared after a wrong try.
        QCOMPARE(h.passwordWindow()->findChild<QLineEdit*>(QStringLiteral("Text1"))->text(), QString());
        // Another try is allowed.
        QVERIFY(h.logIn(QStringLiteral("kuzgun")));
    }

    void okButtonChecksLikeEnter()
    {
        StartupHarness h;
        h.writeSuppliedSet();
        QVERIFY(h.startToPasswordWindow());
        QTest::keyClicks(h.passwordWindow()->findChild<QLineEdit*>(QStringLiteral("Text1")), QStringLiteral("kuzgun"));
        // Command1 checks the password the same way Enter does.
        QTest::mouseClick(h.passwordWindow()->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
        QVERIFY(h.mainWindow()->isVisible());
    }

    void cancelOrCloseRemovesTheWorkingCopies_data()
    {
        QTest::addColumn<bool>("byButton");
        QTest::newRow("CANCEL") << true;
        QTest::newRow("window closed by the desktop") << false;
    }
    // Command2 and closing the window both quit with code 0, remove the working copies and leave
    // the at-rest files as they were.
    void cancelOrCloseRemovesTheWorkingCopies()
    {
        QFETCH(bool, byButton);
        StartupHarness h;
        // writeSet takes the password and then the record lines of each file in set order; files
        // not listed are written with the password line only.
        h.writeSet("pw", {ledgerBlock("TARIH20083"), {"tv", "15.03.2008 ", "1200", "12"}});
        h.writeSettings(",", "gg/aa/yyyy");
        const QByteArray before = TempFolders::readAll(h.set().atRestPath(DataFile::TAKSIT));
        QVERIFY(h.startToPasswordWindow());
        QVERIFY(h.anyWorkingCopy());
        if (byButton)
            QTest::mouseClick(h.passwordWindow()->findChild<QPushButton*>(QStringLiteral("Command2")), Qt::LeftButton);
        else
            h.passwordWindow()->close();
        QVERIFY(!h.anyWorkingCopy());
        QCOMPARE(h.endCodes, QList<int>{0});
        QVERIFY(!h.mainWindow()->isVisible());
        QCOMPARE(TempFolders::readAll(h.set().atRestPath(DataFile::TAKSIT)), before);
        QVERIFY(h.prompter.shown.isEmpty());
    }

    void missingFileEndsBeforeAnyWorkingCopy_data()
    {
        QTest::addColumn<QStringList>("missing");
        QTest::addColumn<QString>("message");
        const QString tail = QStringLiteral(" File is not found. If there is a file missing of 5, it can not work...");
        QTest::newRow("DATA") << QStringList{"DATA.MDF"} << "DATA.MDF" + tail;
        QTest::newRow("TAKSIT") << QStringList{"TAKSIT.MDF"} << "TAKSIT.MDF" + tail;
        QTest::newRow("EKSTREODENECEK") << QStringList{"EKSTREODENECEK.MDF"} << "EKSTREODENECEK.MDF" + tail;
        QTest::newRow("EKSTREODENEN") << QStringList{"EKSTREODENEN.MDF"} << "EKSTREODENEN.MDF" + tail;
        QTest::newRow("KART") << QStringList{"KART.MDF"} << "KART.MDF" + tail;
        // Only one message is shown, for the first missing file in set order.
        QTest::newRow("two missing: the first in set order")
            << QStringList{"KART.MDF", "EKSTREODENECEK.MDF"} << "EKSTREODENECEK.MDF" + tail;
    }
    void missingFileEndsBeforeAnyWorkingCopy()
    {
        QFETCH(QStringList, missing);
        QFETCH(QString, message);
        StartupHarness h;
        h.writeSuppliedSet();
        for (const QString& name : missing)
            QFile::remove(h.tmp.places().dataPath(name));
        // The existence check comes before any working copy is made, so none exists and no main
        // window is built; errors end with code 1.
        QVERIFY(!h.startToPasswordWindow());
        QCOMPARE(h.prompter.texts(), QStringList{message});
        QCOMPARE(h.endCodes, QList<int>{1});
        QVERIFY(!h.mainWindow());
        QVERIFY(!h.anyWorkingCopy());
    }

    void differingPasswordLinesEnd()
    {
        StartupHarness h;
        h.writeSuppliedSet();
        // One file's password line differs from the others.
        TempFolders::writeScrambled(h.set().atRestPath(DataFile::EKSTREODENEN), {"kuzgun2"});
        QVERIFY(!h.startToPasswordWindow());
        QCOMPARE(h.prompter.texts(),
                 QStringList{QStringLiteral("The passwords of the 5 files are not the same. You have to carry all 5 "
                                            "*.mdf files everytime...")});
        QCOMPARE(h.endCodes, QList<int>{1});
        QVERIFY(!h.mainWindow());
        QVERIFY(!h.anyWorkingCopy());
    }

    void equalPasswordsWithDifferentRecordsAreAccepted()
    {
        StartupHarness h;
        // The card file starts from the record lines DataFileSet::recordLines gives, with only the
        // first one changed.
        QList<QByteArray> card(DataFileSet::recordLines(DataFile::KART));
        card[0] = "card";
        // An empty list writes a file with no records.
        h.writeSet("secret", {ledgerBlock("TARIH20083"), {"tv", "1.1.2008 ", "10", "2"}, {"a", "1"}, {}, card});
        h.writeSettings(",", "gg/aa/yyyy");
        QVERIFY(h.startToPasswordWindow());
        QVERIFY(!h.passwordWindow()->findChild<QLabel*>(QStringLiteral("Label2"))->isVisible());
        // A working copy is the plain lines joined with CR LF.
        QCOMPARE(TempFolders::readAll(h.set().workingPath(DataFile::EKSTREODENECEK)),
                 QByteArray("secret\r\na\r\n1\r\n"));
        QVERIFY(!h.logIn(QStringLiteral("kuzgun")));
        QVERIFY(h.logIn(QStringLiteral("secret")));
    }

    // A password whose scramble starts like an encrypted file must not lock its owner out.
    void aPasswordThatScramblesLikeTheEncryptedMarkOpensTheSet_data()
    {
        QTest::addColumn<QString>("password");
        // Seven places back from "KESENOT-ENC2" and "KESENOT-ENC1": a later version, and a header that breaks.
        QTest::newRow("like a later version") << QStringLiteral("D>L>GHM&>G<+abc");
        QTest::newRow("like a damaged header") << QStringLiteral("D>L>GHM&>G<*") + QString(70, QLatin1Char('x'));
    }
    void aPasswordThatScramblesLikeTheEncryptedMarkOpensTheSet()
    {
        QFETCH(QString, password);
        // This checks that the scrambled password really starts with the mark; otherwise the test
        // would prove nothing.
        QVERIFY(Scrambler::scramblePassword(password).startsWith(QLatin1String("KESENOT-ENC")));
        StartupHarness h;
        h.writeSet(password.toLatin1(), {ledgerBlock("TARIH202612", {{"kept", "5"}})});
        h.writeSettings(",", "gg/aa/yyyy");
        // On failure, every message that was shown is printed.
        QVERIFY2(h.startToPasswordWindow(), qPrintable(h.prompter.texts().join('\n')));
        QVERIFY(h.logIn(password));
        QCOMPARE(h.mainWindow()->ledger()->descriptionList(LedgerTab::Side::Incoming)->rowText(0),
                 QStringLiteral("kept"));
        h.mainWindow()->shutdown();
    }

    void emptyFilesOpenWithAnEmptyPassword()
    {
        StartupHarness h;
        h.writeSettings(",", "gg/aa/yyyy");
        // Five empty files are a set with an empty password, which the login accepts.
        for (DataFile f : DataFileSet::files())
            TempFolders::writeAll(h.set().atRestPath(f), QByteArray());
        QVERIFY(h.startToPasswordWindow());
        QVERIFY(!h.passwordWindow()->findChild<QLabel*>(QStringLiteral("Label2"))->isVisible());
        QVERIFY(h.logIn(QString()));
    }

    void settingsProblemsEndBeforeThePasswordWindow_data()
    {
        QTest::addColumn<QByteArray>("settings"); // "-" for no file
        QTest::addColumn<QString>("message");
        QTest::newRow("missing") << QByteArray("-") << "AYIRAC.MDF file not found...";
        QTest::newRow("one line") << QByteArray(",\r\n") << "AYIRAC.MDF File is corrunpted .....";
        QTest::newRow("stored separator") << QByteArray(";\r\ngg/aa/yyyy\r\n") << "AYIRAC.MDF File is corrunpted .....";
        // Read as a change of date order, a damaged line would swap every installment date.
        QTest::newRow("damaged date order")
            << QByteArray(",\r\ngg/aa/yyy\r\n") << "AYIRAC.MDF File is corrunpted .....";
    }
    // Each of these problems ends with code 1 before any working copy is made, and the settings
    // file is left as it was, or still missing.
    void settingsProblemsEndBeforeThePasswordWindow()
    {
        QFETCH(QByteArray, settings);
        QFETCH(QString, message);
        StartupHarness h;
        h.writeSuppliedSet();
        const QString path = h.tmp.places().dataPath(QStringLiteral("AYIRAC.MDF"));
        if (settings == "-")
            QFile::remove(path);
        else
            TempFolders::writeAll(path, settings);
        QVERIFY(!h.startToPasswordWindow());
        QCOMPARE(h.prompter.texts(), QStringList{message});
        QCOMPARE(h.endCodes, QList<int>{1});
        QVERIFY(!h.passwordWindow()->isVisible());
        QVERIFY(!h.anyWorkingCopy());
        QCOMPARE(TempFolders::readAll(path), settings == "-" ? QByteArray() : settings);
    }

    void conversionRunsBeforeThePasswordWindow()
    {
        // The machine is point, month-first while the set was written comma, day-first, so both
        // parts are converted without a question.
        StartupHarness h(RegionalRules('.', false, QStringLiteral("M/d/yyyy")));
        h.writeSet("kuzgun", {{}, {"tv", "15.03.2008 ", "1200,50", "12"}, {"a, b", "12,50"}});
        h.writeSettings(",", "gg/aa/yyyy");
        QVERIFY(h.startToPasswordWindow());
        QCOMPARE(h.mainWindow()->state().dateOrder, QStringLiteral("ENG"));
        QCOMPARE(h.mainWindow()->state().separator, QStringLiteral("."));
        QCOMPARE(TempFolders::readAll(h.tmp.places().dataPath(QStringLiteral("AYIRAC.MDF"))),
                 QByteArray(".\r\naa/gg/yyyy\r\n"));
        QCOMPARE(TempFolders::unscrambledLines(h.set().atRestPath(DataFile::TAKSIT)),
                 (Lines{"kuzgun", "tv", "03/15/2008 ", "1200.50", "12"}));
        // The working copy already holds the converted amount, so conversion runs before the
        // working copies are made.
        QCOMPARE(TempFolders::readAll(h.set().workingPath(DataFile::EKSTREODENECEK)),
                 QByteArray("kuzgun\r\na, b\r\n12.50\r\n"));
        QVERIFY(h.prompter.shown.isEmpty());
    }

    void carriedSetWithTheOtherSeparator_data()
    {
        QTest::addColumn<QString>("machine");
        QTest::addColumn<bool>("yes");
        QTest::newRow("point amounts on a comma machine, Yes") << "," << true;
        QTest::newRow("point amounts on a comma machine, No") << "," << false;
        QTest::newRow("comma amounts on a point machine, Yes") << "." << true;
        QTest::newRow("comma amounts on a point machine, No") << "." << false;
    }
    // Both the machine's settings and the dates are this machine's own; only the amounts are
    // written with the other separator, which is the case of a set carried without its settings.
    void carriedSetWithTheOtherSeparator()
    {
        QFETCH(QString, machine);
        QFETCH(bool, yes);
        const bool comma = machine == QLatin1String(",");
        StartupHarness h(comma ? RegionalRules(',', true, QStringLiteral("dd.MM.yyyy"))
                               : RegionalRules('.', false, QStringLiteral("M/d/yyyy")));
        // Written on the other machine, carried here without their AYIRAC.MDF.
        const QByteArray other = comma ? "." : ",";
        // Amounts are written here with '.' and rewritten with the other machine's separator.
        const auto amount = [&](const char* text) {
            return QByteArray(text).replace('.', other);
        };
        // The settings file is written first, then writeSet replaces the data files with the
        // carried ones.
        h.writeSuppliedSet(); // this machine's AYIRAC.MDF
        h.writeSet("kuzgun", {ledgerBlock("TARIH20083", {{"salary, March", "45000", "rent", amount("1250.75")},
                                                         {"bonus", amount("138251.50"), "", ""}}),
                              {"tv", comma ? "15.01.2008 " : "1/15/2008 ", amount("1200.50"), "12"},
                              {"a, b", amount("12.50")},
                              {"fuel", "45"}});
        h.clock.set(QDateTime(QDate(2008, 3, 10), QTime(9, 0)));
        const QByteArray settings = TempFolders::readAll(h.tmp.places().dataPath(QStringLiteral("AYIRAC.MDF")));
        QList<QByteArray> before;
        for (DataFile f : DataFileSet::files())
            before.append(TempFolders::readAll(h.set().atRestPath(f)));
        // The single answer given to the question about converting.
        h.prompter.answers = {yes};

        const bool started = h.startToPasswordWindow();
        QCOMPARE(h.prompter.texts(),
                 QStringList{RegionalSettings::carriedQuestion(QString::fromLatin1(other), machine)});
        QVERIFY(h.prompter.shown.first().question);
        // The settings file is unchanged whichever answer is given.
        QCOMPARE(TempFolders::readAll(h.tmp.places().dataPath(QStringLiteral("AYIRAC.MDF"))), settings);
        // No ends with code 0, with no working copy and the at-rest files byte for byte as they
        // were.
        if (!yes) {
            QVERIFY(!started);
            QCOMPARE(h.endCodes, QList<int>{0});
            QVERIFY(!h.anyWorkingCopy());
            for (int i = 0; i < DataFileSet::kCount; ++i)
                QCOMPARE(TempFolders::readAll(h.set().atRestPath(DataFileSet::files()[i])), before[i]);
            return;
        }
        QVERIFY(started);
        const QByteArray sep = machine.toLatin1();
        const auto here = [&](const char* text) {
            return QByteArray(text).replace('.', sep);
        };
        const Lines data = TempFolders::unscrambledLines(h.set().atRestPath(DataFile::DATA));
        QCOMPARE(data.mid(1, 9), (Lines{"TARIH20083", "salary, March", "45000", "rent", here("1250.75"), "bonus",
                                        here("138251.50"), "", ""}));
        QCOMPARE(TempFolders::unscrambledLines(h.set().atRestPath(DataFile::TAKSIT)).value(3), here("1200.50"));
        QCOMPARE(TempFolders::unscrambledLines(h.set().atRestPath(DataFile::EKSTREODENECEK)),
                 (Lines{"kuzgun", "a, b", here("12.50")}));
        QVERIFY(h.logIn(QStringLiteral("kuzgun")));
        MainWindow* main = h.mainWindow();
        const auto box = [](QWidget* tab, const char* name) {
            return tab->findChild<QLineEdit*>(QString::fromUtf8(name))->text();
        };
        // The incoming total is 45000 + 138251.50 = 183251.5, shown without the trailing zero.
        QCOMPARE(box(main->ledger(), "GİRENTOPLAM"), QString::fromLatin1(here("183251.5")));
        QCOMPARE(box(main->ledger(), "ÇIKANTOPLAM"), QString::fromLatin1(here("1250.75")));
        // 1200.50 is shown as the whole number 1201.
        QCOMPARE(box(main->installments(), "Text1"), QStringLiteral("1201")); // shown as a whole number
        QCOMPARE(box(main->statements(), "Text5"), QString::fromLatin1(here("12.5")));
        // Every amount is read after the conversion, so no note about unreadable amounts has any
        // text.
        for (QLabel* note : main->findChildren<QLabel*>()) {
            if (note->objectName().endsWith(QLatin1String("Unreadable")))
                QVERIFY2(note->text().isEmpty(), qPrintable(note->objectName()));
        }
    }

    void totalsSayWhatTheyLeaveOut()
    {
        // Amounts of both kinds: nothing decides the set, so nothing is converted, and every total that
        // cannot read an amount of its rows says so beside it.
        StartupHarness h;
        h.writeSuppliedSet();
        h.writeSet("kuzgun",
                   {ledgerBlock("TARIH20083", {{"a", "10,50", "b", "5.5"}, {"c", "x", "d", "1"}, {"e", "1.5"}}),
                    {"tv", "15.01.2008 ", "12.5", "12", "sofa", "15.01.2008 ", "300", "3"},
                    {"a", "12,50", "b", "7.25"},
                    {"c", "3"}});
        h.clock.set(QDateTime(QDate(2008, 3, 10), QTime(9, 0)));
        QVERIFY(h.startToPasswordWindow());
        QVERIFY(h.prompter.shown.isEmpty());
        QVERIFY(h.logIn(QStringLiteral("kuzgun")));
        MainWindow* main = h.mainWindow();
        const auto text = [](QWidget* tab, const char* name) {
            if (auto* label = tab->findChild<QLabel*>(QString::fromUtf8(name)))
                return label->text();
            return tab->findChild<QLineEdit*>(QString::fromUtf8(name))->text();
        };
        // On this comma machine "x" and "1.5" cannot be read, so the incoming total is 10,5 with
        // two left out; outgoing "5.5" is left out and "1" kept.
        QCOMPARE(text(main->ledger(), "GİRENTOPLAM"), QStringLiteral("10,5"));
        QCOMPARE(text(main->ledger(), "incomingUnreadable"), QStringLiteral("NOT IN TOTAL: 2 UNREADABLE AMOUNTS"));
        QCOMPARE(text(main->ledger(), "ÇIKANTOPLAM"), QStringLiteral("1"));
        QCOMPARE(text(main->ledger(), "outgoingUnreadable"), QStringLiteral("NOT IN TOTAL: 1 UNREADABLE AMOUNT"));
        // Installment "12.5" is left out, which leaves 300.
        QCOMPARE(text(main->installments(), "Text1"), QStringLiteral("300"));
        QCOMPARE(text(main->installments(), "installmentUnreadable"),
                 QStringLiteral("NOT IN TOTAL: 1 UNREADABLE AMOUNT"));
        // To-pay "7.25" is left out; the paid file's "3" reads, so its note stays empty.
        QCOMPARE(text(main->statements(), "Text5"), QStringLiteral("12,5"));
        QCOMPARE(text(main->statements(), "toPayUnreadable"), QStringLiteral("NOT IN TOTAL: 1 UNREADABLE AMOUNT"));
        QCOMPARE(text(main->statements(), "paidUnreadable"), QString());
        auto* tabs = main->findChild<QTabWidget*>();
        for (int t = 0; t < 3; ++t) {
            tabs->setCurrentIndex(t);
            saveScreenshot(main, QStringLiteral("unreadable-amounts-%1").arg(t + 1));
        }
    }

    // The rows cover the Exit action, the close box, destroying Startup, and Exit after a working
    // copy has already been removed.
    void exitAndCloseBoxDeleteTheWorkingCopiesOnly_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("oneAlreadyGone");
        QTest::newRow("File/Exit") << "exit" << false;
        QTest::newRow("close box") << "close" << false;
        QTest::newRow("destroyed") << "destroy" << false;
        QTest::newRow("Exit with a working copy already gone") << "exit" << true;
    }
    void exitAndCloseBoxDeleteTheWorkingCopiesOnly()
    {
        QFETCH(QString, how);
        QFETCH(bool, oneAlreadyGone);
        StartupHarness h;
        h.writeSet("kuzgun", {ledgerBlock("TARIH20083"), {"tv", "15.03.2008 ", "1200", "12"}});
        h.writeSettings(",", "gg/aa/yyyy");
        QVERIFY(h.startToPasswordWindow());
        QVERIFY(h.logIn(QStringLiteral("kuzgun")));
        QList<QByteArray> before;
        for (DataFile f : DataFileSet::files())
            before.append(TempFolders::readAll(h.set().atRestPath(f)));
        if (oneAlreadyGone)
            QFile::remove(h.set().workingPath(DataFile::EKSTREODENECEK));

        if (how == QLatin1String("exit"))
            h.mainWindow()->findChild<QAction*>(QStringLiteral("cikis"))->trigger();
        else if (how == QLatin1String("close"))
            h.mainWindow()->close();
        else
            h.startup.reset();

        // No working copy is left afterwards, even when one was already gone.
        QVERIFY(!h.anyWorkingCopy());
        // Destroying Startup records no exit code, so only the other rows check it.
        if (how != QLatin1String("destroy")) {
            QCOMPARE(h.endCodes, QList<int>{0});
            QVERIFY(!h.mainWindow()->isVisible());
        }
        // Nothing was edited, so every at-rest file and the settings file stay byte for byte as
        // they were.
        for (int i = 0; i < DataFileSet::kCount; ++i)
            QCOMPARE(TempFolders::readAll(h.set().atRestPath(DataFileSet::files()[i])), before[i]);
        QVERIFY(h.prompter.shown.isEmpty());
        QCOMPARE(TempFolders::readAll(h.tmp.places().dataPath(QStringLiteral("AYIRAC.MDF"))),
                 QByteArray(",\r\ngg/aa/yyyy\r\n"));
    }

    void staleWorkingCopiesOfACrashAreReplacedBeforeUse()
    {
        StartupHarness h;
        h.writeSet("kuzgun", {ledgerBlock("TARIH20083")});
        h.writeSettings(",", "gg/aa/yyyy");
        // Leftover working copies with other lines are already there before start-up.
        for (DataFile f : DataFileSet::files())
            TempFolders::writeAll(h.set().workingPath(f), "kuzgun\r\nleft by a crash\r\n");
        QVERIFY(h.startToPasswordWindow());
        // Start-up replaces each working copy with the plain lines of its at-rest file.
        QCOMPARE(TempFolders::readAll(h.set().workingPath(DataFile::DATA)),
                 LineFile::joinLines(QList<QByteArray>{"kuzgun"} + ledgerBlock("TARIH20083")));
        QCOMPARE(TempFolders::readAll(h.set().workingPath(DataFile::KART)), QByteArray("kuzgun\r\n"));
        QCOMPARE(TempFolders::unscrambledLines(h.set().atRestPath(DataFile::KART)), Lines{"kuzgun"});
    }
};

// QTEST_MAIN creates a full application object, which the windows under test need.
QTEST_MAIN(TestStartup)
#include "TestStartup.moc"
