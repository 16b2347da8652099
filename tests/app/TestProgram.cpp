// Starts the real kesenot executable with its own data folder and work folder and checks the files it
// leaves on disk.
#include "store/LineFile.h"
#include "store/Scrambler.h"
#include "support/TempFolders.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

#include <signal.h>
#include <sys/stat.h>

using Lines = QList<QByteArray>;

namespace {

// The five data files whose working copies workingCopies counts; AYIRAC.MDF, the settings file, is
// not among them.
const QStringList kDataFiles = {"DATA.MDF", "TAKSIT.MDF", "EKSTREODENECEK.MDF", "EKSTREODENEN.MDF", "KART.MDF"};

} // namespace

class TestProgram : public QObject
{
    Q_OBJECT

    QString executable() const { return qEnvironmentVariable("KESENOT_EXECUTABLE"); }

    // XDG_RUNTIME_DIR defaults to tmp/run, which puts the work folder at run/kesenot. HOME is also
    // moved into tmp, and the offscreen platform needs no display. LC_ALL is set and LANG,
    // LC_NUMERIC and LC_TIME are removed, so the given locale alone decides the decimal and date
    // rules. The result of waitForStarted is not checked; a start that fails shows up later as a
    // timeout.
    std::unique_ptr<QProcess> start(const TempFolders& tmp, const QString& locale, const QString& runtime = QString())
    {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"),
                   runtime.isEmpty() ? tmp.root() + QStringLiteral("/run") : runtime);
        env.insert(QStringLiteral("HOME"), tmp.root() + QStringLiteral("/home"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("LC_ALL"), locale);
        env.remove(QStringLiteral("LANG"));
        env.remove(QStringLiteral("LC_NUMERIC"));
        env.remove(QStringLiteral("LC_TIME"));
        p->setProcessEnvironment(env);
        p->start(executable(), {QStringLiteral("--data-dir"), dataFolder(tmp)});
        p->waitForStarted(5000);
        return p;
    }

    // It does not exist before the first start, so the first start has to make it.
    static QString dataFolder(const TempFolders& tmp) { return tmp.root() + QStringLiteral("/data-new"); }
    static QString workFolder(const TempFolders& tmp) { return tmp.root() + QStringLiteral("/run/kesenot"); }

    // Counts 0 to 5; 5 means the whole set of data files has been copied to the work folder.
    static int workingCopies(const TempFolders& tmp)
    {
        int n = 0;
        for (const QString& name : kDataFiles)
            n += QFile::exists(workFolder(tmp) + QLatin1Char('/') + name) ? 1 : 0;
        return n;
    }

    // Ends a run as the desktop would at log-off; the program treats it as CANCEL or Exit.
    static int terminate(QProcess& p)
    {
        ::kill(pid_t(p.processId()), SIGTERM);
        // A program that does not end within 10 s is killed and counts as -1, as does one that
        // crashed, so a test that compares with 0 fails in both cases.
        if (!p.waitForFinished(10000)) {
            p.kill();
            p.waitForFinished();
            return -1;
        }
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }

    // The working copies appear part-way through the main window's Load: it is done once the data folder and
    // the working copies stay as they are over several looks in a row (a look every 50 ms).
    static void waitForTheLoad(const TempFolders& tmp)
    {
        // Each look takes both folders, so a change in either one resets the count.
        const auto look = [&] {
            return std::pair(snapshot(dataFolder(tmp)), snapshot(workFolder(tmp)));
        };
        auto previous = look();
        int unchanged = 0;
        const auto still = [&] {
            auto now = look();
            // A single difference sets the count back to 0; only five equal looks in a row end the
            // wait, and QTRY_VERIFY_WITH_TIMEOUT gives up after 10 s.
            unchanged = now == previous ? unchanged + 1 : 0;
            previous = std::move(now);
            return unchanged >= 5;
        };
        QTRY_VERIFY_WITH_TIMEOUT(still(), 10000);
    }

    static QMap<QString, QByteArray> snapshot(const QString& folder)
    {
        QMap<QString, QByteArray> files;
        // Only files at the top of the folder, hidden ones included; subfolders such as backups
        // are not looked into.
        for (const QFileInfo& info : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden)) {
            if (info.fileName() == QLatin1String(".kesenot.lock"))
                continue; // held by the running copy only
            // The modification time goes with the content, so a file rewritten with the same bytes
            // still counts as changed.
            files.insert(info.fileName(), TempFolders::readAll(info.filePath()) + "@" +
                                              QByteArray::number(info.lastModified().toMSecsSinceEpoch()));
        }
        return files;
    }

private Q_SLOTS:
    // KESENOT_EXECUTABLE must name the built program, or every test would only time out.
    void initTestCase() { QVERIFY2(QFileInfo(executable()).isExecutable(), qPrintable(executable())); }

    // Two sessions (or sudo -u) have two work folders, but share the data folder: the second copy is refused
    // before it touches a file.
    void secondCopyFromAnotherSessionIsRefused()
    {
        TempFolders tmp;
        const QString other = tmp.root() + QStringLiteral("/other-session");
        // Both runtime folders are made readable by their owner only, since the program refuses a
        // work folder that others can open.
        for (const QString& runtime : {tmp.root() + QStringLiteral("/run"), other}) {
            QDir().mkpath(runtime);
            QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        }
        auto first = start(tmp, QStringLiteral("de_DE.UTF-8"));
        QTRY_COMPARE_WITH_TIMEOUT(workingCopies(tmp), 5, 10000);
        waitForTheLoad(tmp);
        const auto dataBefore = snapshot(dataFolder(tmp));

        auto second = start(tmp, QStringLiteral("de_DE.UTF-8"), other);
        QByteArray errors;
        // readAllStandardError returns only what is new at each poll, so the output is collected
        // in errors until the message appears.
        QTRY_VERIFY_WITH_TIMEOUT((errors += second->readAllStandardError())
                                     .contains("Another copy of KESENOT is working on the data folder"),
                                 10000);
        terminate(*second);
        QCOMPARE(snapshot(dataFolder(tmp)), dataBefore);
        // The second copy's work folder must hold no .MDF file at all, not even one it later
        // removed.
        QVERIFY(
            QDir(other + QStringLiteral("/kesenot")).entryList(QDir::Files | QDir::Hidden).filter(".MDF").isEmpty());
        // The first copy still holds its five working copies.
        QCOMPARE(workingCopies(tmp), 5);
        QCOMPARE(terminate(*first), 0);
    }

    void firstStartThenAnotherMachine()
    {
        TempFolders tmp;
        QDir().mkpath(tmp.root() + QStringLiteral("/run"));
        QFile::setPermissions(tmp.root() + QStringLiteral("/run"),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

        // First start on a German machine: the supplied set is written, then the password is asked.
        auto first = start(tmp, QStringLiteral("de_DE.UTF-8"));
        QTRY_COMPARE_WITH_TIMEOUT(workingCopies(tmp), 5, 10000);
        // Both folders are private to the owner, and each data file and working copy is mode 0600.
        QCOMPARE(TempFolders::mode(dataFolder(tmp)), 0700);
        QCOMPARE(TempFolders::mode(workFolder(tmp)), 0700);
        for (const QString& name : kDataFiles) {
            const QString path = dataFolder(tmp) + QLatin1Char('/') + name;
            // On a first start each data file holds only the scrambled password line.
            QCOMPARE(TempFolders::readAll(path), Scrambler::scramble("kuzgun") + "\r\n");
            QCOMPARE(TempFolders::mode(path), 0600);
            QCOMPARE(TempFolders::mode(workFolder(tmp) + QLatin1Char('/') + name), 0600);
        }
        QCOMPARE(TempFolders::readAll(dataFolder(tmp) + QStringLiteral("/AYIRAC.MDF")),
                 QByteArray(",\r\ngg/aa/yyyy\r\n"));
        // No backup is taken before the password was typed.
        QVERIFY(!QFileInfo::exists(dataFolder(tmp) + QStringLiteral("/backups")));
        QCOMPARE(terminate(*first), 0);
        QCOMPARE(workingCopies(tmp), 0);

        // Records typed on that machine.
        TempFolders::writeScrambled(dataFolder(tmp) + QStringLiteral("/TAKSIT.MDF"),
                                    {"kuzgun", "tv, big", "15.03.2008 ", "1500,50", "12"});
        TempFolders::writeScrambled(dataFolder(tmp) + QStringLiteral("/EKSTREODENECEK.MDF"),
                                    {"kuzgun", "shoes, red", "12,34"});

        // The next start is on an American machine: the set is converted before the password is asked.
        auto second = start(tmp, QStringLiteral("en_US.UTF-8"));
        // The conversion runs before the password window: 15.03.2008 becomes 03/15/2008 and
        // 1500,50 becomes 1500.50, while the comma in "tv, big" is kept.
        QTRY_COMPARE_WITH_TIMEOUT(TempFolders::unscrambledLines(dataFolder(tmp) + QStringLiteral("/TAKSIT.MDF")),
                                  (Lines{"kuzgun", "tv, big", "03/15/2008 ", "1500.50", "12"}), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(workingCopies(tmp), 5, 10000);
        waitForTheLoad(tmp);
        QCOMPARE(TempFolders::readAll(dataFolder(tmp) + QStringLiteral("/AYIRAC.MDF")),
                 QByteArray(".\r\naa/gg/yyyy\r\n"));
        QCOMPARE(TempFolders::unscrambledLines(dataFolder(tmp) + QStringLiteral("/EKSTREODENECEK.MDF")),
                 (Lines{"kuzgun", "shoes, red", "12.34"}));
        // The working copy holds the same lines unscrambled, each ending in CR LF.
        QCOMPARE(TempFolders::readAll(workFolder(tmp) + QStringLiteral("/TAKSIT.MDF")),
                 QByteArray("kuzgun\r\ntv, big\r\n03/15/2008 \r\n1500.50\r\n12\r\n"));

        // A second copy while this one waits is refused and touches nothing.
        const auto dataBefore = snapshot(dataFolder(tmp));
        const QByteArray workingBefore = TempFolders::readAll(workFolder(tmp) + QStringLiteral("/TAKSIT.MDF"));
        auto third = start(tmp, QStringLiteral("de_DE.UTF-8"));
        QByteArray errors;
        // The wait ends on the message or when the third copy stops, and the next check requires
        // it to be still running, so only the message passes.
        QTRY_VERIFY_WITH_TIMEOUT((errors += third->readAllStandardError()).contains("already running") ||
                                     third->state() == QProcess::NotRunning,
                                 10000);
        QVERIFY(third->state() == QProcess::Running); // its message is still up
        terminate(*third);
        QCOMPARE(snapshot(dataFolder(tmp)), dataBefore);
        QCOMPARE(workingCopies(tmp), 5);
        QCOMPARE(TempFolders::readAll(workFolder(tmp) + QStringLiteral("/TAKSIT.MDF")), workingBefore);

        // Cancelling leaves no working copy; the data stay as converted.
        QCOMPARE(terminate(*second), 0);
        QCOMPARE(workingCopies(tmp), 0);
        QCOMPARE(snapshot(dataFolder(tmp)), dataBefore);

        // The same machine again changes no file.
        auto fourth = start(tmp, QStringLiteral("en_US.UTF-8"));
        QTRY_COMPARE_WITH_TIMEOUT(workingCopies(tmp), 5, 10000);
        waitForTheLoad(tmp);
        QCOMPARE(snapshot(dataFolder(tmp)), dataBefore);
        QCOMPARE(terminate(*fourth), 0);
    }

    // Each locale's decimal separator and date order as written to AYIRAC.MDF; de_DE gives the
    // same as tr_TR, and C the same as en_GB.
    void firstStartRecordsTheMachinesRules_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QByteArray>("settings");
        QTest::newRow("tr_TR") << "tr_TR.UTF-8" << QByteArray(",\r\ngg/aa/yyyy\r\n");
        QTest::newRow("en_US") << "en_US.UTF-8" << QByteArray(".\r\naa/gg/yyyy\r\n");
        QTest::newRow("de_DE") << "de_DE.UTF-8" << QByteArray(",\r\ngg/aa/yyyy\r\n");
        QTest::newRow("en_GB") << "en_GB.UTF-8" << QByteArray(".\r\ngg/aa/yyyy\r\n");
        QTest::newRow("C") << "C" << QByteArray(".\r\ngg/aa/yyyy\r\n");
    }
    void firstStartRecordsTheMachinesRules()
    {
        QFETCH(QString, locale);
        QFETCH(QByteArray, settings);
        TempFolders tmp;
        auto p = start(tmp, locale);
        QTRY_COMPARE_WITH_TIMEOUT(workingCopies(tmp), 5, 10000);
        QCOMPARE(TempFolders::readAll(dataFolder(tmp) + QStringLiteral("/AYIRAC.MDF")), settings);
        QCOMPARE(terminate(*p), 0);
        QCOMPARE(workingCopies(tmp), 0);
    }

    void endingBySignal_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGHUP") << int(SIGHUP);
        QTest::newRow("SIGINT") << int(SIGINT);
    }
    // A first run writes the set and is cancelled; then KART.MDF gets the password and one 19-line
    // card record full of secrets.
    void endingBySignal()
    {
        QFETCH(int, signal);
        TempFolders tmp;
        auto first = start(tmp, QStringLiteral("de_DE.UTF-8"));
        QTRY_COMPARE_WITH_TIMEOUT(workingCopies(tmp), 5, 10000);
        QCOMPARE(terminate(*first), 0);
        // A set with secrets in it: none of them may reach the program's output.
        TempFolders::writeScrambled(
            dataFolder(tmp) + QStringLiteral("/KART.MDF"),
            {"kuzgun", "Gold",      "Bank", "4543999911112222", "Owner", "", "12/27", "987", "visa",
             "C1",     "PHONEPW55", "user", "ENTRYPW66",        "",      "", "",      "",    "",
             "",       ""});
        const auto before = snapshot(dataFolder(tmp));

        auto p = start(tmp, QStringLiteral("de_DE.UTF-8"));
        QTRY_COMPARE_WITH_TIMEOUT(workingCopies(tmp), 5, 10000);
        waitForTheLoad(tmp);
        ::kill(pid_t(p->processId()), signal);
        QVERIFY(p->waitForFinished(10000));
        QCOMPARE(p->exitStatus(), QProcess::NormalExit);
        QCOMPARE(p->exitCode(), 0);
        QCOMPARE(workingCopies(tmp), 0);
        QCOMPARE(snapshot(dataFolder(tmp)), before);
        const QByteArray output = p->readAllStandardOutput() + p->readAllStandardError();
        // The password and the card's secret values must not appear in standard output or standard
        // error.
        for (const char* secret : {"kuzgun", "4543999911112222", "PHONEPW55", "ENTRYPW66", "987"})
            QVERIFY2(!output.contains(secret), secret);
    }

    // A request to end is honoured at every moment of the start: before the windows, under the splash, over a
    // message about a named pipe in a data file's place, at the password window. Nothing is left in the work folder.
    void endingBySignalDuringTheStart_data()
    {
        QTest::addColumn<int>("afterMs");
        QTest::addColumn<bool>("namedPipe");
        // Twelve rows: each delay once with the normal set and once with a named pipe as KART.MDF.
        for (int ms : {0, 50, 300, 700, 1500, 2500}) {
            QTest::addRow("%d ms", ms) << ms << false;
            QTest::addRow("%d ms, a named pipe as KART.MDF", ms) << ms << true;
        }
    }
    void endingBySignalDuringTheStart()
    {
        QFETCH(int, afterMs);
        QFETCH(bool, namedPipe);
        TempFolders tmp;
        auto first = start(tmp, QStringLiteral("de_DE.UTF-8"));
        QTRY_COMPARE_WITH_TIMEOUT(workingCopies(tmp), 5, 10000);
        QCOMPARE(terminate(*first), 0);
        if (namedPipe) {
            const QByteArray kart = QFile::encodeName(dataFolder(tmp) + QStringLiteral("/KART.MDF"));
            QFile::remove(QString::fromLocal8Bit(kart));
            // The pipe takes KART.MDF's place with the same 0600 mode, so only its kind is wrong.
            QCOMPARE(::mkfifo(kart.constData(), 0600), 0);
        }

        auto p = start(tmp, QStringLiteral("de_DE.UTF-8"));
        QTest::qWait(afterMs);
        QElapsedTimer ending;
        ending.start();
        ::kill(pid_t(p->processId()), SIGTERM);
        QVERIFY2(p->waitForFinished(5000), "the program did not end");
        // waitForFinished allows 5 s, but the end must come within 2 s of the signal.
        QVERIFY(ending.elapsed() < 2000);
        QCOMPARE(workingCopies(tmp), 0);
        // The pipe must not have been replaced by a regular file.
        if (namedPipe)
            QVERIFY(QFileInfo(dataFolder(tmp) + QStringLiteral("/KART.MDF")).isFile() == false);
    }

    void unsafeWorkFolderIsRefusedBeforeAnyFile()
    {
        TempFolders tmp;
        QDir().mkpath(workFolder(tmp));
        // A work folder that others can read and enter, made before the program starts.
        QFile::setPermissions(workFolder(tmp), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                   QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                                   QFileDevice::ExeOther);
        auto p = start(tmp, QStringLiteral("C"));
        QByteArray errors;
        QTRY_VERIFY_WITH_TIMEOUT((errors += p->readAllStandardError()).contains("other users can open it"), 10000);
        terminate(*p);
        // Refused before any file: no data folder is made, and the work folder stays empty.
        QVERIFY(!QFile::exists(dataFolder(tmp)));
        QCOMPARE(QDir(workFolder(tmp)).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size(), 0);
    }
};

// The test process needs no GUI; the program it starts runs on the offscreen platform.
QTEST_GUILESS_MAIN(TestProgram)
#include "TestProgram.moc"
