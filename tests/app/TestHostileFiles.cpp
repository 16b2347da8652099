// What lies in the data folder is checked before it is read: a named pipe, a link, a file of another kind or
// far too large, records that do not read whole, leftovers of a killed writer, a folder open to others. The
// real start-up (Program::run, with its splash and password window) answers each within a second, names the
// file, and never writes over what it refused.
#include "app/AppStyle.h"
#include "app/Program.h"
#include "app/RegionalSettings.h"
#include "store/Backups.h"
#include "store/SetTransaction.h"
#include "support/FakeClock.h"
#include "support/LedgerBlock.h"
#include "support/Mount.h"
#include "support/RecordingPrompter.h"
#include "support/TempFolders.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using Lines = QList<QByteArray>;

namespace {

// The program's own start on a folder of its own: its work, state and settings folders are inside the test's.
struct ProgramRun
{
    TempFolders tmp;
    RecordingPrompter prompter;
    FakeClock clock{QDateTime(QDate(2026, 12, 12), QTime(10, 30))};
    // When the first message was shown, counted from the start.
    qint64 firstMessageAfterMs = -1;

    ProgramRun()
    {
        const QString run = tmp.root() + QStringLiteral("/run");
        QDir().mkpath(run);
        QFile::setPermissions(run, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(run));
        qputenv("XDG_STATE_HOME", QFile::encodeName(tmp.root() + QStringLiteral("/state")));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(tmp.root() + QStringLiteral("/config")));
    }
    QString workFolder() const { return tmp.root() + QStringLiteral("/run/kesenot"); }
    QString dataPath(const QString& name) const { return tmp.places().dataPath(name); }
    DataFileSet set() const { return DataFileSet(tmp.places()); }

    // Starts the program; once its password window is up it is cancelled (or logged into with 'password').
    int start(const QString& password = QString())
    {
        prompter.clear();
        QElapsedTimer clockFromStart;
        clockFromStart.start();
        prompter.onMessage = [&](const QString&) {
            if (firstMessageAfterMs < 0)
                firstMessageAfterMs = clockFromStart.elapsed();
        };
        firstMessageAfterMs = -1;
        QTimer poll;
        poll.setInterval(20);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (w->objectName() == QStringLiteral("ŞİFREKONTROL") && w->isVisible()) {
                    if (!password.isEmpty()) {
                        auto* text = w->findChild<QLineEdit*>(QStringLiteral("Text1"));
                        text->setText(password);
                        QTest::keyClick(text, Qt::Key_Return);
                    } else {
                        QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("Command2")), Qt::LeftButton);
                    }
                } else if (w->objectName() == QLatin1String("anapencere") && w->isVisible()) {
                    mainWindowShown = true;
                    w->close();
                }
            }
        });
        poll.start();
        mainWindowShown = false;
        const int code = Program::run(tmp.dataFolder(), prompter, clock);
        return code;
    }
    bool mainWindowShown = false;

    // A first start writes the supplied set for this machine; a second one takes the day's backup.
    void writeASet(bool withBackup = false)
    {
        QVERIFY(start() == 0);
        for (DataFile f : DataFileSet::files()) {
            Lines lines{"kuzgun"};
            if (f == DataFile::DATA)
                lines +=
                    ledgerBlock("TARIH202611", {{"salary", "3000"}}) + ledgerBlock("TARIH202612", {{"rent", "900"}});
            if (f == DataFile::TAKSIT)
                lines += Lines{"tv", "5.12.2026 ", "1200", "12"};
            TempFolders::writeScrambled(set().atRestPath(f), lines);
        }
        if (withBackup) {
            QCOMPARE(start(QStringLiteral("kuzgun")), 0);
            QVERIFY(mainWindowShown);
            QVERIFY(QDir(Backups::folder(tmp.places())).exists(QStringLiteral("2026-12-12")));
        }
    }
    QByteArray bytes(DataFile f) const { return TempFolders::readAll(set().atRestPath(f)); }
    bool anyWorkingCopy() const
    {
        for (DataFile f : DataFileSet::files()) {
            if (QFile::exists(workFolder() + QLatin1Char('/') + DataFileSet::fileName(f)))
                return true;
        }
        return false;
    }
};

void makeFifo(const QString& path)
{
    QFile::remove(path);
    QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
}

} // namespace

class TestHostileFiles : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { AppStyle::apply(); }

    // A named pipe would block a plain open for ever; each is refused by name, within a second of the moment the
    // program looks at it (the data files are read once the splash has shown for 1.1 seconds).
    void namedPipeInPlaceOfAFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("boundMs");
        for (DataFile f : DataFileSet::files())
            QTest::newRow(qPrintable(DataFileSet::fileName(f))) << DataFileSet::fileName(f) << 1100 + 1000;
        QTest::newRow("the settings file") << QStringLiteral("AYIRAC.MDF") << 1000;
        QTest::newRow("the journal") << SetTransaction::journalName() << 1000;
        QTest::newRow("the lock") << QStringLiteral(".kesenot.lock") << 1000;
    }
    void namedPipeInPlaceOfAFile()
    {
        QFETCH(QString, name);
        QFETCH(int, boundMs);
        ProgramRun p;
        p.writeASet();
        const QByteArray data = p.bytes(DataFile::DATA);
        makeFifo(p.dataPath(name));

        QCOMPARE(p.start(), 1);
        QVERIFY2(p.firstMessageAfterMs >= 0 && p.firstMessageAfterMs < boundMs,
                 qPrintable(QString::number(p.firstMessageAfterMs)));
        const QString text = p.prompter.texts().value(0);
        QVERIFY2(text.contains(name + QStringLiteral(" in the data folder ")) ||
                     text.contains(QStringLiteral(": %1 there cannot be used").arg(name)),
                 qPrintable(text));
        QVERIFY2(text.contains(QLatin1String("it is a named pipe, not a file")), qPrintable(text));
        QVERIFY(!p.anyWorkingCopy());
        if (name != QLatin1String("DATA.MDF"))
            QCOMPARE(p.bytes(DataFile::DATA), data);
    }

    // Links and files of another owner get the same answer; a link's target is never written.
    void linksAndOtherKindsAreRefusedByName_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("a symbolic link") << QStringLiteral("link")
                                         << QStringLiteral("it is a symbolic link; KESENOT uses only files that lie in "
                                                           "the folder itself");
        QTest::newRow("another user's file") << QStringLiteral("owner") << QStringLiteral("it belongs to another user");
        QTest::newRow("a socket") << QStringLiteral("socket") << QStringLiteral("it is a socket, not a file");
    }
    void linksAndOtherKindsAreRefusedByName()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        ProgramRun p;
        p.writeASet();
        const QString path = p.set().atRestPath(DataFile::TAKSIT);
        const QString target = p.tmp.root() + QStringLiteral("/elsewhere.MDF");
        const QByteArray content = p.bytes(DataFile::TAKSIT);
        if (kind == QLatin1String("link")) {
            QVERIFY(QFile::rename(path, target));
            QVERIFY(QFile::link(target, path));
        } else if (kind == QLatin1String("owner")) {
            if (::geteuid() != 0)
                QSKIP("only root can give a file to another user");
            QCOMPARE(::chown(QFile::encodeName(path).constData(), 65534, 65534), 0);
        } else {
            QFile::remove(path);
            QProcess::execute(QStringLiteral("python3"),
                              {QStringLiteral("-c"),
                               QStringLiteral("import socket,sys; socket.socket(socket.AF_UNIX).bind(sys.argv[1])"),
                               path});
            QVERIFY(QFileInfo(path).exists());
        }

        QCOMPARE(p.start(), 1);
        QCOMPARE(
            p.prompter.texts().value(0),
            QStringLiteral("TAKSIT.MDF in the data folder %1 cannot be used: %2. No data file was read or changed.")
                .arg(p.tmp.dataFolder(), reason));
        QVERIFY(!p.anyWorkingCopy());
        if (kind == QLatin1String("link")) {
            QVERIFY(QFileInfo(path).isSymLink());
            QCOMPARE(TempFolders::readAll(target), content);
        }
    }

    // A sparse file of 65 MiB after a valid password line is refused before it is read: quickly, and without
    // the memory a whole read would take.
    void aFileFarTooLargeIsNotRead()
    {
        ProgramRun p;
        p.writeASet();
        const QString path = p.set().atRestPath(DataFile::KART);
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::Append));
            QVERIFY(file.resize(LineFile::kMaxSize + 1024 * 1024));
        }
        rusage before{};
        getrusage(RUSAGE_SELF, &before);
        QCOMPARE(p.start(), 1);
        rusage after{};
        getrusage(RUSAGE_SELF, &after);
        QCOMPARE(p.prompter.texts().value(0),
                 QStringLiteral("KART.MDF in the data folder %1 cannot be used: it is larger than 64 MiB, far more "
                                "than any set of data files holds. No data file was read or changed.")
                     .arg(p.tmp.dataFolder()));
        QVERIFY(p.firstMessageAfterMs < 1100 + 1000);
        // A whole read would take at least the file's 65 MiB.
        QVERIFY2(after.ru_maxrss - before.ru_maxrss < 48 * 1024,
                 qPrintable(QString::number(after.ru_maxrss - before.ru_maxrss)));
        QVERIFY(!p.anyWorkingCopy());
    }

    // Records that do not read whole are refused with the file and the line; the newest backup is offered, and
    // nothing is ever written on the damaged structure.
    void recordsThatDoNotReadWhole_data()
    {
        QTest::addColumn<int>("file");
        QTest::addColumn<Lines>("plain");
        QTest::addColumn<QString>("message");
        Lines extraLine = Lines{"kuzgun"} + ledgerBlock("TARIH202611", {{"salary", "3000"}}) +
                          ledgerBlock("TARIH202612", {{"rent", "900"}});
        extraLine.insert(20, "one line too many");
        QTest::newRow("a month block one line too long")
            << int(DataFile::DATA) << extraLine
            << QStringLiteral("DATA.MDF is damaged at line 127: a new month should start there.");
        Lines shortMonth = Lines{"kuzgun"} + ledgerBlock("TARIH202611");
        shortMonth.removeLast();
        QTest::newRow("the last month cut short")
            << int(DataFile::DATA) << shortMonth
            << QStringLiteral("DATA.MDF is damaged at line 2: the file ends inside a record that starts there (a "
                              "record has 125 lines).");
        QTest::newRow("a purchase cut short")
            << int(DataFile::TAKSIT) << Lines{"kuzgun", "tv", "5.12.2026 ", "1200", "12", "bike", "1.12.2026 "}
            << QStringLiteral("TAKSIT.MDF is damaged at line 6: the file ends inside a record that starts there (a "
                              "record has 4 lines).");
        QTest::newRow("a card cut short")
            << int(DataFile::KART) << Lines{"kuzgun", "gold", "bank"}
            << QStringLiteral("KART.MDF is damaged at line 2: the file ends inside a record that starts there (a "
                              "record has 19 lines).");
    }
    void recordsThatDoNotReadWhole()
    {
        QFETCH(int, file);
        QFETCH(Lines, plain);
        QFETCH(QString, message);
        const DataFile f = DataFile(file);
        ProgramRun p;
        p.writeASet(true);
        const QByteArray good = p.bytes(f);
        TempFolders::writeScrambled(p.set().atRestPath(f), plain);
        const QByteArray damaged = p.bytes(f);

        // No: the program ends and the damaged file stays as it was, for whoever wants to mend it.
        p.prompter.answers = {false};
        QCOMPARE(p.start(), 1);
        QVERIFY2(p.prompter.texts().value(0).startsWith(message), qPrintable(p.prompter.texts().value(0)));
        QVERIFY(p.prompter.shown.value(1).question);
        QCOMPARE(p.bytes(f), damaged);
        QVERIFY(!p.anyWorkingCopy());

        // Yes: the day's backup takes its place, the damaged file is kept aside, and the start goes on.
        p.prompter.answers = {true};
        QCOMPARE(p.start(QStringLiteral("kuzgun")), 0);
        QVERIFY(p.mainWindowShown);
        QCOMPARE(p.bytes(f), good);
        const QString kept =
            Backups::folder(p.tmp.places()) + QStringLiteral("/2026-12-12-103000/") + DataFileSet::fileName(f);
        QCOMPARE(TempFolders::readAll(kept), damaged);
    }

    // The writer's temporary files and new files of a change that never counted go at the next start.
    void leftoversOfAKilledWriterGo()
    {
        ProgramRun p;
        p.writeASet();
        const QStringList leftovers = {QStringLiteral(".TAKSIT.MDF.tmp"), QStringLiteral("..kesenot-commit.tmp"),
                                       QStringLiteral(".AYIRAC.MDF.tmp"), QStringLiteral("KART.MDF.new")};
        for (const QString& name : leftovers)
            TempFolders::writeAll(p.dataPath(name), "a change that never counted");
        TempFolders::writeAll(p.dataPath(QStringLiteral("notes.tmp")), "the user's own");
        QCOMPARE(p.start(), 0);
        for (const QString& name : leftovers)
            QVERIFY2(!QFile::exists(p.dataPath(name)), qPrintable(name));
        QVERIFY(QFile::exists(p.dataPath(QStringLiteral("notes.tmp"))));
    }

    // A data folder the user made first, open to others, is made private; one that cannot be is refused.
    void theDataFolderIsMadePrivate()
    {
        ProgramRun p;
        QVERIFY(QDir().mkpath(p.tmp.dataFolder()));
        QFile::setPermissions(p.tmp.dataFolder(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                      QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                                      QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                                      QFileDevice::ExeOther);
        QCOMPARE(TempFolders::mode(p.tmp.dataFolder()), 0755);
        QCOMPARE(p.start(), 0);
        QCOMPARE(TempFolders::mode(p.tmp.dataFolder()), 0700);

        // Open to others again, on a read-only mount: it cannot be made private, and the program says so.
        ::chmod(QFile::encodeName(p.tmp.dataFolder()).constData(), 0755);
        auto readOnly = Mount::readOnly(p.tmp.dataFolder());
        if (!readOnly)
            QSKIP("no read-only mount can be made here");
        const int code = p.start();
        readOnly.reset();
        QCOMPARE(code, 1);
        QVERIFY2(p.prompter.texts().value(0).startsWith(
                     QStringLiteral("KESENOT cannot make its data folder %1 private (readable by you only): Read-only "
                                    "file system.")
                         .arg(p.tmp.dataFolder())),
                 qPrintable(p.prompter.texts().value(0)));
    }

    // Today's backup on a data folder without room: the user is told why in the window, no half copy stays,
    // and the start goes on.
    void aBackupThatFailsIsTold()
    {
        ProgramRun p;
        Mount tmpfs(p.tmp.dataFolder(), Mount::tmpfs(QStringLiteral("48k")));
        if (!tmpfs.isMounted())
            QSKIP("no tmpfs can be mounted here");
        p.writeASet();
        // What is left of the room is filled but for two pages: the lock fits, the day's copy does not.
        const QString filler = p.dataPath(QStringLiteral("filler"));
        Mount::fill(filler);
        QVERIFY(QFile::resize(filler, QFileInfo(filler).size() - 8192));

        const int code = p.start(QStringLiteral("kuzgun"));
        const QStringList backups =
            QDir(Backups::folder(p.tmp.places())).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        tmpfs.release();
        QVERIFY2(code == 0, qPrintable(p.prompter.texts().join('\n')));
        QVERIFY2(backups.isEmpty(), qPrintable(backups.join(' ')));
        QVERIFY(p.mainWindowShown);
        const QString text = p.prompter.texts().value(0);
        QVERIFY2(text.startsWith(QStringLiteral("Today's backup of the data files could not be made in %1.")
                                     .arg(Backups::folder(p.tmp.places()))),
                 qPrintable(text));
        QVERIFY2(text.contains(QLatin1String("No space left on device")), qPrintable(text));
    }

    // A lock that cannot be written is not another copy at work: the user is told what stops the start.
    void aFullDataFolderIsNotTakenForAnotherCopy()
    {
        ProgramRun p;
        Mount tmpfs(p.tmp.dataFolder(), Mount::tmpfs(QStringLiteral("48k")));
        if (!tmpfs.isMounted())
            QSKIP("no tmpfs can be mounted here");
        p.writeASet();
        Mount::fill(p.dataPath(QStringLiteral("filler")));
        const int code = p.start();
        tmpfs.release();
        QCOMPARE(code, 1);
        QCOMPARE(p.prompter.texts().value(0),
                 QStringLiteral("KESENOT cannot write its lock file in the data folder %1; the folder may be full or "
                                "read-only. Make room there, then start KESENOT again. No data file was read or "
                                "changed.")
                     .arg(p.tmp.dataFolder()));
    }
};

QTEST_MAIN(TestHostileFiles)
#include "TestHostileFiles.moc"
