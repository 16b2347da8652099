#include "app/AppStyle.h"
#include "online/AboutDialog.h"
#include "online/MessageDialog.h"
#include "online/OnlineSettings.h"
#include "online/OnlineText.h"
#include "online/UpdateDialog.h"
#include "support/LocalServer.h"
#include "support/ModalDriver.h"
#include "support/Screenshots.h"
#include "support/StartupHarness.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSettings>
#include <QSignalSpy>

namespace {

// A logged-in run that talks to real servers on 127.0.0.1 through libcurl.
struct Online
{
    // Supplies the clock, prompter, shell, end-code records, temporary folders and the online
    // settings that each case changes before triggering a window.
    StartupHarness h;
    // Real network used in place of the harness's default, so requests reach the local HTTP and
    // FTP servers.
    CurlNetwork curl;
    // Stays null when start-up or log-in does not succeed.
    MainWindow* main = nullptr;

    Online()
    {
        // The clock is fixed so the twelve-digit stamp that names an uploaded message is the same
        // on every run.
        h.writeSuppliedSet();
        h.clock.set(QDateTime(QDate(2008, 3, 15), QTime(14, 5, 33)));
        // The network must be swapped before start-up, because the main window is created during
        // the start and log-in steps.
        h.net = &curl;
        if (h.startToPasswordWindow() && h.logIn(QStringLiteral("kuzgun")))
            main = h.mainWindow();
    }

    // Only the base is set here; the settings add the KESENOT folder and file names, as the
    // settingsFile case shows.
    void useUpdateServer(int port) { h.online.updateServer = QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port)); }
    void useMessageServer(int port, const QString& user, const QString& password)
    {
        h.online.messageServer = QUrl(QStringLiteral("ftp://127.0.0.1:%1").arg(port));
        h.online.messageUser = user;
        h.online.messagePassword = password;
    }
    // Looks the action up by object name; the names are used as they stand.
    void trigger(const char* action) { main->findChild<QAction*>(QString::fromLatin1(action))->trigger(); }
    // The plain message file the message window writes in the work folder before uploading it.
    QString messageFile() const { return h.tmp.workFolder() + QStringLiteral("/MESAJ"); }
};

// These three helpers find a child by object name and type, so a window without that child fails
// the case instead of returning a value.
QString labelText(QWidget* w, const char* name)
{
    return w->findChild<QLabel*>(QString::fromLatin1(name))->text();
}

QString boxText(QWidget* w, const char* name)
{
    return w->findChild<QLineEdit*>(QString::fromLatin1(name))->text();
}

bool shown(QWidget* w, const char* name)
{
    return w->findChild<QPushButton*>(QString::fromLatin1(name))->isVisible();
}

// A folder served over HTTP with the version file, when there is one.
struct UpdateServer
{
    // The served tree lives only as long as this object, so the server must not outlive it.
    QTemporaryDir root;
    std::unique_ptr<LocalServer> server;

    explicit UpdateServer(const QByteArray& document)
    {
        // The KESENOT folder is always created, so a null document gives a server that runs but
        // has no version file.
        QDir().mkpath(root.path() + QStringLiteral("/KESENOT"));
        if (!document.isNull())
            TempFolders::writeAll(root.path() + QStringLiteral("/KESENOT/versiyon.txt"), document);
        // Serves the folder at once; callers check isRunning and read the port it picked.
        server = std::make_unique<LocalServer>(QStringLiteral("http"), root.path());
    }
};

} // namespace

class TestOnline : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once before every other case; without the support variable the whole run fails here.
    void initTestCase()
    {
        AppStyle::apply();
        QVERIFY2(!qEnvironmentVariable("KESENOT_TEST_SUPPORT").isEmpty(), "KESENOT_TEST_SUPPORT is not set");
    }

    // Every row is judged against an installed version of 1.7. The expected values show that only
    // the upper-case mark is found and that at most three characters follow it: "VERSIYON1.10"
    // publishes "1.1", which is not newer, and "VERSIYON1" publishes "1".
    void versionFileRules_data()
    {
        QTest::addColumn<QString>("document");
        QTest::addColumn<QString>("published"); // "-" for none
        QTest::addColumn<bool>("newer");
        QTest::newRow("1.8") << "VERSIYON1.8"
                             << "1.8" << true;
        QTest::newRow("1.7") << "VERSIYON1.7"
                             << "1.7" << false;
        QTest::newRow("1.6") << "VERSIYON1.6"
                             << "1.6" << false;
        QTest::newRow("2.0 with notes") << "VERSIYON2.0 release notes"
                                        << "2.0" << true;
        QTest::newRow("1.10 reads as 1.1") << "VERSIYON1.10"
                                           << "1.1" << false;
        QTest::newRow("lower case mark") << "version 1.8"
                                         << "-" << false;
        QTest::newRow("short") << "VERSIYON1"
                               << "1" << false;
    }
    void versionFileRules()
    {
        QFETCH(QString, document);
        QFETCH(QString, published);
        QFETCH(bool, newer);
        // An empty optional means no mark was found, and isNewer is then not called.
        const auto version = OnlineText::publishedVersion(document);
        QCOMPARE(version.value_or(QStringLiteral("-")), published);
        if (version)
            QCOMPARE(OnlineText::isNewer(*version, QStringLiteral("1.7")), newer);
    }

    void messageTextAndStamp()
    {
        // Each line of the message body becomes its own entry after the two header lines and the
        // separator.
        QCOMPARE(OnlineText::messageLines(QStringLiteral("Ali"), QStringLiteral("ali@example.org"),
                                          QStringLiteral("first line\nsecond line")),
                 (QStringList{"SENDER      :  Ali", "MAIL ADRESS :  ali@example.org",
                              "-------------MESAJ---------------", "first line", "second line"}));
        const QDateTime moment(QDate(2008, 3, 15), QTime(14, 5, 33));
        // The stamp ignores the regional decimal mark and date pattern; all three rule sets give
        // the same digits.
        QCOMPARE(OnlineText::stamp(moment, RegionalRules(',', true, QStringLiteral("dd.MM.yyyy"))),
                 QStringLiteral("150320140533"));
        // Other shapes of date give the same twelve digits, never a separator.
        QCOMPARE(OnlineText::stamp(moment, RegionalRules('.', false, QStringLiteral("M/d/yyyy"))),
                 QStringLiteral("150320140533"));
        QCOMPARE(OnlineText::stamp(moment, RegionalRules('.', false, QStringLiteral("yyyy-MM-dd"))),
                 QStringLiteral("150320140533"));
    }

    void settingsFile()
    {
        TempFolders tmp;
        const QString path = tmp.root() + QStringLiteral("/kesenot.conf");
        {
            // The inner scope destroys the QSettings object so the file is written out before load
            // reads it.
            QSettings file(path, QSettings::IniFormat);
            file.setValue(QStringLiteral("update/server"), QStringLiteral("http://example.org/"));
            file.setValue(QStringLiteral("message/server"), QStringLiteral("ftp://example.org:2121"));
            file.setValue(QStringLiteral("message/user"), QStringLiteral("author"));
            file.setValue(QStringLiteral("message/password"), QStringLiteral("pw"));
        }
        const OnlineSettings s = OnlineSettings::load(path);
        // The version file and setup archive both sit under the KESENOT folder of the update
        // server.
        QCOMPARE(s.versionFile(), QUrl(QStringLiteral("http://example.org/KESENOT/versiyon.txt")));
        QCOMPARE(s.setupArchive(), QUrl(QStringLiteral("http://example.org/KESENOT/kesenotsetup.zip")));
        QCOMPARE(s.messageFile(QStringLiteral("150320140533")),
                 QUrl(QStringLiteral("ftp://example.org:2121/httpdocs/KESENOT/150320140533.txt")));
        QCOMPARE(s.messageUser, QStringLiteral("author"));
        // A missing settings file gives empty URLs, not an error.
        const OnlineSettings none = OnlineSettings::load(tmp.root() + QStringLiteral("/missing.conf"));
        QVERIFY(none.versionFile().isEmpty());
        QVERIFY(none.messageFile(QStringLiteral("x")).isEmpty());
    }

    // Label3 is the verdict, Label4 the connection state and Text2 the version that was read; the
    // download buttons show only for a newer version.
    void updateWindow_data()
    {
        QTest::addColumn<QByteArray>("document"); // null: no server at all
        QTest::addColumn<QString>("label3");
        QTest::addColumn<QString>("label4");
        QTest::addColumn<QString>("text2");
        QTest::addColumn<bool>("offersDownload");
        QTest::newRow("1.8") << QByteArray("VERSIYON1.8") << "There is a new version.  Click OK to download..."
                             << "Connected ...."
                             << "1.8" << true;
        QTest::newRow("1.7") << QByteArray("VERSIYON1.7") << "There is no need to update..."
                             << "Connected ...."
                             << "1.7" << false;
        QTest::newRow("2.0 with notes") << QByteArray("VERSIYON2.0 release notes")
                                        << "There is a new version.  Click OK to download..."
                                        << "Connected ...."
                                        << "2.0" << true;
        QTest::newRow("no mark") << QByteArray("version 1.8") << "No version info found"
                                 << "Connecting...."
                                 << "YOK" << false;
        // Port 1 on the loopback has no listener, so the connection is refused and the window
        // reports no connection with an empty version box.
        QTest::newRow("no server") << QByteArray() << "No connection or a unknown error..."
                                   << "Not connected..."
                                   << "" << false;
    }
    void updateWindow()
    {
        QFETCH(QByteArray, document);
        QFETCH(QString, label3);
        QFETCH(QString, label4);
        QFETCH(QString, text2);
        QFETCH(bool, offersDownload);
        Online o;
        std::unique_ptr<UpdateServer> server;
        if (!document.isNull()) {
            server = std::make_unique<UpdateServer>(document);
            QVERIFY(server->server->isRunning());
            o.useUpdateServer(server->server->port());
        } else {
            o.useUpdateServer(1); // nothing listens there
        }
        bool checked = false;
        // Before the check, Text1 holds the installed version, Text2 a placeholder and only
        // Command4 is visible.
        onNextModal([&](QWidget* w) {
            QCOMPARE(w->windowTitle(), QStringLiteral("KESENOT    ... New Update Check ..."));
            QCOMPARE(boxText(w, "Text1"), QStringLiteral("1.7"));
            QCOMPARE(boxText(w, "Text2"), QStringLiteral("***"));
            QVERIFY(shown(w, "Command4") && !shown(w, "Command1") && !shown(w, "Command2") && !shown(w, "Command3"));
            QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("Command4")), Qt::LeftButton);
            // Command4 hides itself as soon as the check starts, so it cannot be pressed twice.
            QVERIFY(!shown(w, "Command4"));
            // Label3 stays empty until the answer or the failure arrives, so it marks the end of
            // the check.
            QTRY_VERIFY_WITH_TIMEOUT(!labelText(w, "Label3").isEmpty(), 15000);
            QCOMPARE(labelText(w, "Label3"), label3);
            QCOMPARE(labelText(w, "Label4"), label4);
            QCOMPARE(boxText(w, "Text2"), text2);
            QCOMPARE(shown(w, "Command1"), offersDownload);
            QCOMPARE(shown(w, "Command2"), offersDownload);
            QCOMPARE(shown(w, "Command3"), !offersDownload);
            if (offersDownload)
                saveScreenshot(w, QStringLiteral("update-window"));
            // Command2 when a download is offered, Command3 otherwise; both only close the window.
            QTest::mouseClick(
                w->findChild<QPushButton*>(offersDownload ? QStringLiteral("Command2") : QStringLiteral("Command3")),
                Qt::LeftButton);
            checked = true;
        });
        o.trigger("yeni");
        QVERIFY(checked);
        QVERIFY(o.main->isVisible()); // CANCEL and OK only close the window
        // No end code means the program kept running.
        QVERIFY(o.h.endCodes.isEmpty());
    }

    // A version file moved (301) and of 8 MiB: the window follows the move and reads only the beginning.
    void updateThroughAMoveAndAHugeFile()
    {
        Online o;
        UpdateServer server("VERSIYON1.8" + QByteArray(8 * 1024 * 1024, 'x'));
        QVERIFY(server.server->isRunning());
        // The /moved path is answered with a 301, so the window has to follow it to reach the real
        // version file.
        o.h.online.updateServer = QUrl(QStringLiteral("http://127.0.0.1:%1/moved").arg(server.server->port()));
        bool checked = false;
        onNextModal([&](QWidget* w) {
            QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("Command4")), Qt::LeftButton);
            QTRY_VERIFY_WITH_TIMEOUT(!labelText(w, "Label3").isEmpty(), 15000);
            QCOMPARE(labelText(w, "Label3"), QStringLiteral("There is a new version.  Click OK to download..."));
            QCOMPARE(boxText(w, "Text2"), QStringLiteral("1.8"));
            QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("Command2")), Qt::LeftButton);
            checked = true;
        });
        o.trigger("yeni");
        QVERIFY(checked);

        // What the fetch hands over is the first 64 KiB.
        QByteArray body;
        bool done = false;
        // Fetches the same version file again, outside the window, to see how much of the body the
        // network layer hands to its callback.
        o.curl.fetch(o.h.online.versionFile(), 10000, o.main, [&](const QByteArray& b) {
            body = b;
            done = true;
        });
        QTRY_VERIFY_WITH_TIMEOUT(done, 15000);
        // The 8 MiB body is cut to exactly 64 KiB, and the mark at its start is still intact.
        QCOMPARE(body.size(), 64 * 1024);
        QVERIFY(body.startsWith("VERSIYON1.8"));
    }

    // The automatic check answers while the user has the update window open from the Help menu: no second
    // window, no message over the first.
    void oneUpdateWindowAtATime()
    {
        // Uses the harness's own network answering with a fixed document, not libcurl.
        StartupHarness h;
        h.writeSuppliedSet();
        h.network.document = "VERSIYON1.8";
        QVERIFY(h.startToPasswordWindow() && h.logIn(QStringLiteral("kuzgun")));
        int windows = -1;
        QSignalSpy answered(h.mainWindow(), &MainWindow::updateCheckAnswered);
        onNextModal([&](QWidget* w) {
            // Starts the automatic check from inside the open update window and waits until it
            // answers.
            h.mainWindow()->checkForUpdate();
            QTRY_COMPARE(answered.size(), 1);
            // Counting is done before closing, so a second update window opened by the automatic
            // answer would be seen.
            windows = int(h.mainWindow()->findChildren<UpdateDialog*>().size());
            w->close();
        });
        h.mainWindow()->findChild<QAction*>(QStringLiteral("yeni"))->trigger();
        QCOMPARE(windows, 1);
        // The newer version found by the automatic check must produce no prompt while the window
        // is open.
        QVERIFY(h.prompter.shown.isEmpty());
    }

    void downloadOpensTheArchiveAndEndsLikeExit()
    {
        Online o;
        UpdateServer server("VERSIYON1.8");
        o.useUpdateServer(server.server->port());
        onNextModal([&](QWidget* w) {
            QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("Command4")), Qt::LeftButton);
            // Command1 appears only once a newer version has been read.
            QTRY_VERIFY_WITH_TIMEOUT(shown(w, "Command1"), 15000);
            QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
        });
        o.trigger("yeni");
        // Command1 hands the setup archive URL to the shell and then ends the program with code 0,
        // leaving no working copy behind.
        QCOMPARE(o.h.shell.opened,
                 QList<QUrl>{
                     QUrl(QStringLiteral("http://127.0.0.1:%1/KESENOT/kesenotsetup.zip").arg(server.server->port()))});
        QCOMPARE(o.h.endCodes, QList<int>{0});
        QVERIFY(!o.h.anyWorkingCopy());
    }

    void automaticCheck_data()
    {
        QTest::addColumn<QByteArray>("document");
        QTest::addColumn<bool>("announced");
        QTest::newRow("1.8") << QByteArray("VERSIYON1.8") << true;
        QTest::newRow("1.7") << QByteArray("VERSIYON1.7") << false;
        QTest::newRow("no mark") << QByteArray("version 1.8") << false;
        QTest::newRow("no server") << QByteArray() << false;
    }
    // The callback is registered only when an announcement is expected, so any other modal window
    // in the remaining rows would not be handled.
    void automaticCheck()
    {
        QFETCH(QByteArray, document);
        QFETCH(bool, announced);
        Online o;
        std::unique_ptr<UpdateServer> server;
        if (!document.isNull()) {
            server = std::make_unique<UpdateServer>(document);
            o.useUpdateServer(server->server->port());
        } else {
            o.useUpdateServer(1);
        }
        bool windowOpened = false;
        if (announced) {
            onNextModal([&](QWidget* w) {
                windowOpened = w->objectName() == QStringLiteral("YENISURUM");
                w->close();
            });
        }
        QSignalSpy answered(o.main, &MainWindow::updateCheckAnswered);
        o.main->onUpdateTimer();
        // The due flag is cleared synchronously, before any answer arrives.
        QVERIFY(!o.main->state().updateCheckDue);
        if (announced) {
            QTRY_VERIFY_WITH_TIMEOUT(windowOpened, 15000);
            // The prompt comes first and the update window opens after it.
            QCOMPARE(o.h.prompter.texts(),
                     QStringList{"New version of the program has been found. Update module will be run.."});
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(answered.size(), 1, 15000);
            // Without a newer version the signal carries false and no prompt is shown, whether the
            // file had no mark or no server answered.
            QCOMPARE(answered.first().first().toBool(), false);
            QVERIFY(o.h.prompter.shown.isEmpty());
        }
    }

    void messageIsUploaded_data()
    {
        QTest::addColumn<QString>("sender");
        QTest::addColumn<QString>("mail");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QByteArray>("bytes");
        // On the server every line, the last one included, ends in CRLF, and the non-ASCII letters
        // of the message arrive as single bytes.
        QTest::newRow("two lines") << "Ali"
                                   << "ali@example.org"
                                   << "Merhaba,\nnasılsın?"
                                   << QByteArray(
                                          "SENDER      :  Ali\r\nMAIL ADRESS :  ali@example.org\r\n"
                                          "-------------MESAJ---------------\r\nMerhaba,\r\nnas\xFDls\xFDn?\r\n");
        // Empty boxes still give both headers, the separator and one empty line.
        QTest::newRow("empty boxes") << ""
                                     << ""
                                     << ""
                                     << QByteArray("SENDER      :  \r\nMAIL ADRESS :  \r\n"
                                                   "-------------MESAJ---------------\r\n\r\n");
    }
    void messageIsUploaded()
    {
        QFETCH(QString, sender);
        QFETCH(QString, mail);
        QFETCH(QString, message);
        QFETCH(QByteArray, bytes);
        Online o;
        QTemporaryDir root;
        // The upload folder must exist on the server beforehand; the test does not rely on the
        // upload creating it.
        QDir().mkpath(root.path() + QStringLiteral("/httpdocs/KESENOT"));
        // The server accepts only this user name and password.
        LocalServer ftp(QStringLiteral("ftp"), root.path(), {QStringLiteral("author"), QStringLiteral("s3cret")});
        QVERIFY(ftp.isRunning());
        o.useMessageServer(ftp.port(), QStringLiteral("author"), QStringLiteral("s3cret"));
        bool waitShown = false;
        onNextModal([&](QWidget* w) {
            QCOMPARE(w->windowTitle(), QStringLiteral("SEND MESSAGE TO Mr.Velvan"));
            w->findChild<QLineEdit*>(QStringLiteral("Text1"))->setText(sender);
            w->findChild<QLineEdit*>(QStringLiteral("Text2"))->setText(mail);
            w->findChild<QPlainTextEdit*>(QStringLiteral("Text3"))->setPlainText(message);
            if (!sender.isEmpty())
                saveScreenshot(w, QStringLiteral("message-window"));
            QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
            // Checked right after the click: the wait label is up and Command1 is hidden while the
            // upload runs.
            waitShown = w->findChild<QLabel*>(QStringLiteral("Label4"))->isVisible() &&
                        !w->findChild<QPushButton*>(QStringLiteral("Command1"))->isVisible();
        });
        o.trigger("gonder");
        QVERIFY(waitShown);
        QCOMPARE(o.h.prompter.texts(), QStringList{"MESSAGE SENT..."});
        // The file is named by the stamp of the fixed clock.
        QCOMPARE(TempFolders::readAll(root.path() + QStringLiteral("/httpdocs/KESENOT/150320140533.txt")), bytes);
        // The local plain file is removed once the upload has succeeded.
        QVERIFY(!QFile::exists(o.messageFile()));
    }

    // The program ends (tray Exit) while a message travels: the plain message file does not stay behind.
    void endDuringAnUploadLeavesNoMessageFile()
    {
        StartupHarness h;
        h.writeSuppliedSet();
        QVERIFY(h.startToPasswordWindow() && h.logIn(QStringLiteral("kuzgun")));
        // Uses the harness's default network, so the upload does not complete and the file is
        // still there when Exit is triggered.
        const QString file = MessageDialog::messagePath(h.tmp.places());
        bool whileSending = false;
        bool afterExit = true;
        onNextModal([&](QWidget* w) {
            w->findChild<QPlainTextEdit*>(QStringLiteral("Text3"))->setPlainText(QStringLiteral("hello"));
            QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
            whileSending = QFile::exists(file);
            // The tray Exit action runs while the message window is still open.
            h.mainWindow()->findChild<QAction*>(QStringLiteral("popçıkış"))->trigger();
            afterExit = QFile::exists(file);
        });
        h.mainWindow()->findChild<QAction*>(QStringLiteral("gonder"))->trigger();
        QVERIFY(whileSending);
        QVERIFY(!afterExit);
        QCOMPARE(h.endCodes, QList<int>{0});
    }

    void failedUploadSaysSo_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("wrong password") << "password";
        QTest::newRow("server down") << "down";
        QTest::newRow("no server set up") << "unset";
    }
    void failedUploadSaysSo()
    {
        QFETCH(QString, how);
        Online o;
        QTemporaryDir root;
        QDir().mkpath(root.path() + QStringLiteral("/httpdocs/KESENOT"));
        LocalServer ftp(QStringLiteral("ftp"), root.path(), {QStringLiteral("author"), QStringLiteral("s3cret")});
        // In the "unset" row the message server is left as it is, so no upload address can be
        // formed.
        if (how == QLatin1String("password"))
            o.useMessageServer(ftp.port(), QStringLiteral("author"), QStringLiteral("wrong"));
        else if (how == QLatin1String("down"))
            o.useMessageServer(1, QStringLiteral("author"), QStringLiteral("s3cret"));
        bool closed = false;
        onNextModal([&](QWidget* w) {
            w->findChild<QLineEdit*>(QStringLiteral("Text1"))->setText(QStringLiteral("Ali"));
            QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
            // The window closes by itself after the failure; the long timeout allows for the
            // failed connection attempts.
            QTRY_VERIFY_WITH_TIMEOUT(!w->isVisible(), 45000);
            closed = true;
        });
        o.trigger("gonder");
        QVERIFY(closed);
        QCOMPARE(o.h.prompter.texts(), QStringList{"ERROR -- PLEASE TRY AGAIN LATER..."});
        QVERIFY(!QFile::exists(o.messageFile()));
        // A wrong password must leave nothing on the server, not even a partly written file.
        QCOMPARE(QDir(root.path() + QStringLiteral("/httpdocs/KESENOT")).entryList(QDir::Files).size(), 0);
        QVERIFY(o.h.endCodes.isEmpty());
    }

    void messageThatCannotBeWrittenKeepsTheWindow()
    {
        Online o;
        // A folder at the message file's path makes writing the file fail.
        QDir().mkpath(o.messageFile() + QStringLiteral("/in-the-way")); // a folder where the file goes
        onNextModal([&](QWidget* w) {
            QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
            // After that failure the window stays open with Command1 still available, so the user
            // can try again.
            QVERIFY(w->isVisible());
            QVERIFY(w->findChild<QPushButton*>(QStringLiteral("Command1"))->isVisible());
            w->close();
        });
        o.trigger("gonder");
        // Exactly one prompt is shown, and it names the preparing step.
        QCOMPARE(o.h.prompter.shown.size(), 1);
        QVERIFY(o.h.prompter.texts().first().startsWith(QLatin1String("The message could not be prepared")));
        QVERIFY(o.h.endCodes.isEmpty());
    }

    void aboutWindow_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("shown");
        // The link text drops the scheme but keeps a port that is not the usual one.
        QTest::newRow("usual port") << "http://updates.example.org"
                                    << "updates.example.org/KESENOT/kesenotsetup.zip";
        QTest::newRow("port of its own") << "http://updates.example.org:8080"
                                         << "updates.example.org:8080/KESENOT/kesenotsetup.zip";
    }
    void aboutWindow()
    {
        QFETCH(QString, server);
        QFETCH(QString, shown);
        Online o;
        o.h.online.updateServer = QUrl(server);
        onNextModal([&](QWidget* w) {
            QCOMPARE(w->windowTitle(), QStringLiteral("About KeseNot"));
            QCOMPARE(labelText(w, "lblTitle"), QStringLiteral("KESENOT  (PERSONAL ACCOUNTING ASSISTANT)"));
            QCOMPARE(labelText(w, "lblDisclaimer"), QStringLiteral("All risks are belong to the user."));
            auto* link = w->findChild<QLabel*>(QStringLiteral("Label1"));
            QCOMPARE(link->text(), shown);
            QCOMPARE(link->toolTip(), QStringLiteral("Programın Sitesine Gitmek İçin Tıklayınız"));
            saveScreenshot(w, QStringLiteral("about-window"));
            // Clicking the link opens the full archive URL, scheme included, through the shell.
            QTest::mouseClick(link, Qt::LeftButton);
            QVERIFY(w->isVisible()); // the link leaves the window open
            // Escape closes the window.
            QTest::keyClick(w, Qt::Key_Escape);
            QVERIFY(!w->isVisible());
        });
        o.trigger("hakkinda");
        QCOMPARE(o.h.shell.opened, QList<QUrl>{QUrl(server + QStringLiteral("/KESENOT/kesenotsetup.zip"))});
        QVERIFY(o.h.endCodes.isEmpty());
        QVERIFY(o.main->isVisible());
    }

    void instructionsWindow()
    {
        Online o;
        onNextModal([&](QWidget* w) {
            QCOMPARE(w->windowTitle(), QStringLiteral("INSTRUCTIONS FOR USE"));
            QCOMPARE(labelText(w, "Label1"), QStringLiteral("There is no need to instructions for use..."));
            QCOMPARE(labelText(w, "Label4"), QStringLiteral("Buttons are intelligent and they do what they say..."));
            QCOMPARE(labelText(w, "Label5"), QStringLiteral("IMPORTANT    !!!!! PLEASE READ"));
            QCOMPARE(labelText(w, "Label6"), QStringLiteral("About Data Files"));
            QVERIFY(labelText(w, "Label3").startsWith(QLatin1String("Data files are DATA.MDF - TAKSIT.MDF")));
            // The instructions window has no buttons, so the callback closes it directly.
            QVERIFY(w->findChildren<QPushButton*>().isEmpty());
            saveScreenshot(w, QStringLiteral("instructions-window"));
            w->close();
        });
        o.trigger("klavuz");
    }

    void helpMenuAndTray()
    {
        Online o;
        const QMenu* help = o.main->findChild<QMenu*>(QStringLiteral("yardim"));
        QCOMPARE(help->title(), QStringLiteral("Help"));
        QStringList captions;
        // Separators are recorded as "-" so the menu layout can be compared as one list.
        for (const QAction* a : help->actions())
            captions.append(a->isSeparator() ? QStringLiteral("-") : a->text());
        QCOMPARE(captions, (QStringList{"Check Update", "-", "Send a message to Mr.Velvan", "Instructions For Use", "-",
                                        "About"}));
        // The icon's right button pops up "&Show" and "&Exit" only while the window is out of sight.
        auto* popup = o.main->findChild<QMenu*>(QStringLiteral("popmenu"));
        // While the main window is visible the context click shows no popup.
        o.main->onTrayActivated(QSystemTrayIcon::Context);
        QVERIFY(!popup->isVisible());
        o.main->hide();
        o.main->onTrayActivated(QSystemTrayIcon::Context);
        QVERIFY(popup->isVisible());
        popup->hide();
        // A double click brings a hidden window back.
        o.main->onTrayActivated(QSystemTrayIcon::DoubleClick);
        QVERIFY(o.main->isVisible());
        // "&Show" restores a minimised window; "&Exit" ends like Exit.
        o.main->showMinimized();
        o.main->findChild<QAction*>(QStringLiteral("popgöster"))->trigger();
        QVERIFY(!(o.main->windowState() & Qt::WindowMinimized));
        QVERIFY(o.main->isVisible());
        // The tray Exit action ends with code 0 and leaves no working copy, like the Exit command.
        o.main->findChild<QAction*>(QStringLiteral("popçıkış"))->trigger();
        QCOMPARE(o.h.endCodes, QList<int>{0});
        QVERIFY(!o.h.anyWorkingCopy());
    }
};

// Creates the application object and runs the private slots in declaration order, each _data slot
// feeding rows to the case of the same name.
QTEST_MAIN(TestOnline)
#include "TestOnline.moc"
