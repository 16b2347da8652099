// Runs the real kesenot with --export on copies of the sample sets and checks its exit code, its messages, the files
// it writes and that the data folder stays exactly as it was.
#include "support/TempFolders.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QTest>

#include <sys/stat.h>

namespace {

// Outcome of one run: exitCode stays -1 when the process did not exit normally, and is otherwise
// the program's own code; out and err hold everything the program printed, decoded with the local
// 8-bit codec.
struct Run
{
    int exitCode = -1;
    QString out;
    QString err;
};

// Every entry of a folder with its size, modification time to the nanosecond, mode and content.
QStringList snapshot(const QString& folder)
{
    QStringList entries;
    // Sorting by name lets two snapshots of the same folder compare entry by entry; Hidden and
    // System also list dot files such as a lock file, so anything the program leaves behind shows
    // up as a difference.
    for (const QFileInfo& info : QDir(folder).entryInfoList(
             QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name)) {
        // lstat describes a symbolic link itself rather than its target; the empty initialiser
        // keeps every field defined.
        struct stat st
        {
        };
        ::lstat(QFile::encodeName(info.absoluteFilePath()).constData(), &st);
        // One line per entry: name, size, modification seconds.nanoseconds, mode in octal, then a
        // hex SHA-256 of the content, so rewriting identical bytes still differs through the time
        // field.
        entries.append(
            QStringLiteral("%1 %2 %3.%4 %5 %6")
                .arg(info.fileName())
                .arg(st.st_size)
                .arg(st.st_mtim.tv_sec)
                .arg(st.st_mtim.tv_nsec)
                .arg(st.st_mode, 0, 8)
                .arg(QString::fromLatin1(
                    QCryptographicHash::hash(TempFolders::readAll(info.absoluteFilePath()), QCryptographicHash::Sha256)
                        .toHex())));
    }
    // Only the folder's mode is recorded for the folder itself; added or removed entries already
    // show in the list above.
    struct stat st
    {
    };
    ::stat(QFile::encodeName(folder).constData(), &st);
    entries.append(QStringLiteral("folder mode %1").arg(st.st_mode, 0, 8));
    return entries;
}

} // namespace

// Each test copies a sample set into the one shared data-copy folder and takes a snapshot of it.
// It then starts the executable named by KESENOT_EXECUTABLE with --data-dir pointing there, and
// checks the exit code, the standard streams, the written files and that the snapshot is
// unchanged.
class TestExportCommand : public QObject
{
    Q_OBJECT

    TempFolders m_tmp;

    // All tests share this path; copySample empties it first, so no test sees the files of an
    // earlier one.
    QString dataFolder() const { return m_tmp.root() + QStringLiteral("/data-copy"); }

    // Needs KESENOT_TEST_DATA to name the folder of sample sets; only plain files are copied and
    // subfolders are skipped. A failed QVERIFY returns from this helper only, but the calling test
    // is already marked failed.
    void copySample(const QString& name)
    {
        QDir(dataFolder()).removeRecursively();
        QDir().mkpath(dataFolder());
        QFile::setPermissions(dataFolder(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        const QString from = qEnvironmentVariable("KESENOT_TEST_DATA") + QLatin1Char('/') + name;
        for (const QString& file : QDir(from).entryList(QDir::Files))
            QVERIFY(QFile::copy(from + QLatin1Char('/') + file, dataFolder() + QLatin1Char('/') + file));
    }

    // LC_ALL is set to the given locale, tr_TR.UTF-8 unless a data row asks for another.
    Run run(const QStringList& arguments, const QByteArray& input,
            const QString& locale = QStringLiteral("tr_TR.UTF-8"))
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Runtime, state and home folders point inside the temporary root, so the program never
        // touches the user's own folders and the test can later look for run/kesenot and
        // state/kesenot there.
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_tmp.root() + QStringLiteral("/run"));
        env.insert(QStringLiteral("XDG_STATE_HOME"), m_tmp.root() + QStringLiteral("/state"));
        env.insert(QStringLiteral("HOME"), m_tmp.root() + QStringLiteral("/home"));
        env.insert(QStringLiteral("LC_ALL"), locale);
        env.remove(QStringLiteral("QT_QPA_PLATFORM")); // no window is made, so none is needed
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        p.setProcessEnvironment(env);
        // --data-dir and the copy's path always come first, with the test's own arguments after
        // them.
        p.start(qEnvironmentVariable("KESENOT_EXECUTABLE"),
                QStringList{QStringLiteral("--data-dir"), dataFolder()} + arguments);
        // The input, usually a password and a newline, is written once, and the write channel is
        // closed so any further read gets end of file instead of waiting.
        p.waitForStarted(5000);
        p.write(input);
        p.closeWriteChannel();
        p.waitForFinished(60000);
        // A crash maps to -1, which no test expects, so it fails every exit-code comparison.
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
                QString::fromLocal8Bit(p.readAllStandardOutput()), QString::fromLocal8Bit(p.readAllStandardError())};
    }

private Q_SLOTS:
    // The three sample sets in the default locale, plus the scrambled set under en_US; every row
    // expects the same bytes, so output does not follow LC_ALL.
    void exportsWithTheRightPassword_data()
    {
        QTest::addColumn<QString>("sample");
        QTest::addColumn<QString>("locale");
        QTest::newRow("scrambled") << "sample-set"
                                   << "tr_TR.UTF-8";
        QTest::newRow("encrypted") << "sample-set-encrypted-bound"
                                   << "tr_TR.UTF-8";
        QTest::newRow("first encrypted version") << "sample-set-encrypted"
                                                 << "tr_TR.UTF-8";
        // Another machine's rules convert nothing: the files are read with the rules they are written with.
        QTest::newRow("scrambled, decimal point machine") << "sample-set"
                                                          << "en_US.UTF-8";
    }
    void exportsWithTheRightPassword()
    {
        QFETCH(QString, sample);
        QFETCH(QString, locale);
        copySample(sample);
        const QStringList before = snapshot(dataFolder());
        // The output folder is named from a hash of sample and locale, so each data row writes to
        // a folder of its own and the file-list check sees only that row's files.
        const QString out = m_tmp.root() + QStringLiteral("/out-") + QString::number(qHash(sample + locale));

        // Without --what, csv writes all three tables into the --output folder.
        const Run csv = run({"--export", "csv", "--output", out}, "defter\n", locale);
        QCOMPARE(csv.err, QString());
        QCOMPARE(csv.exitCode, 0);
        // entryList sorts by name, while standard output lists the paths in the order written:
        // ledger, installments, statements.
        QCOMPARE(QDir(out).entryList(QDir::Files), QStringList({"installments.csv", "ledger.csv", "statements.csv"}));
        QCOMPARE(csv.out,
                 QStringList({out + "/ledger.csv", out + "/installments.csv", out + "/statements.csv"}).join('\n') +
                     '\n');
        // Every written file must be 0600, readable and writable by the owner alone.
        for (const QString& name : QDir(out).entryList(QDir::Files))
            QCOMPARE(TempFolders::mode(out + QLatin1Char('/') + name), 0600);
        // Semicolon separators, CRLF line ends, ISO dates and comma decimals with two places; each
        // row fills either Incoming or Outgoing and leaves the other empty.
        QCOMPARE(TempFolders::readAll(out + QStringLiteral("/ledger.csv")),
                 QByteArray("Date;Description;Incoming;Outgoing\r\n"
                            "2008-03-01;maa\xc5\x9f;1500,75;\r\n"
                            "2008-03-03;kira;;600,00\r\n"
                            "2008-03-31;ikramiye;250,00;\r\n"
                            "2008-03-31;\xc3\x87\x61r\xc5\x9f\xc4\xb1;;45,50\r\n"));
        // Only one installments row is checked, and the leading CRLF makes it match at the start
        // of a line.
        QVERIFY(TempFolders::readAll(out + QStringLiteral("/installments.csv"))
                    .contains("\r\n2;telefon;2008-03-15;2008-09-15;6;600,50;"));
        QCOMPARE(TempFolders::readAll(out + QStringLiteral("/statements.csv")),
                 QByteArray("List;No;Description;Amount\r\nto pay;1;market;45,90\r\n"
                            "to pay;2;\xc5\x9ei\xc5\x9fli eczane;12,00\r\npaid;1;elektrik;80,25\r\n"));

        const QString qif = out + QStringLiteral("/cash.qif");
        // With --what ledger, --output names a single file instead of a folder.
        const Run ledger = run({"--export", "qif", "--what", "ledger", "--output", qif}, "defter\n", locale);
        QCOMPARE(ledger.exitCode, 0);
        QCOMPARE(TempFolders::mode(qif), 0600);
        // QIF uses MM/DD/YYYY and a decimal point: the CSV's 2008-03-01 and 1500,75 come out as
        // D03/01/2008 and T1500.75.
        QVERIFY(TempFolders::readAll(qif).startsWith("!Type:Cash\nD03/01/2008\nT1500.75\nPmaa\xc5\x9f\n^\n"));

        // Nothing in the data folder changed, and no working copy was made.
        QCOMPARE(snapshot(dataFolder()), before);
        // These are the run and state folders that run() handed the program.
        QVERIFY(!QFileInfo::exists(m_tmp.root() + QStringLiteral("/run/kesenot")));
        QVERIFY(!QFileInfo::exists(m_tmp.root() + QStringLiteral("/state/kesenot")));
    }

    // Only two sets are tried here; the first encrypted version is left out.
    void refusesAWrongPassword_data()
    {
        QTest::addColumn<QString>("sample");
        QTest::newRow("scrambled") << "sample-set";
        QTest::newRow("encrypted") << "sample-set-encrypted-bound";
    }
    void refusesAWrongPassword()
    {
        QFETCH(QString, sample);
        copySample(sample);
        const QStringList before = snapshot(dataFolder());
        const QString out = m_tmp.root() + QStringLiteral("/refused");
        const Run refused = run({"--export", "csv", "--output", out}, "kuzgun\n");
        QCOMPARE(refused.exitCode, 1);
        // A wrong password ends with exit 1 and this exact message, prints nothing on standard
        // output and creates no output folder.
        QCOMPARE(refused.err, QStringLiteral("kesenot: Password is incorrect... PLease check it.\n"));
        QCOMPARE(refused.out, QString());
        QVERIFY(!QFileInfo::exists(out));
        QCOMPARE(snapshot(dataFolder()), before);
    }

    void refusesWhatTheStartRefuses()
    {
        copySample(QStringLiteral("sample-set"));
        // A running program holds the data folder: nothing is read meanwhile.
        {
            // The lock is taken in the test process without waiting and is released when held
            // leaves the block, so the later runs find the folder free.
            QLockFile held(dataFolder() + QStringLiteral("/.kesenot.lock"));
            QVERIFY(held.tryLock(0));
            const Run locked = run({"--export", "csv", "--output", m_tmp.root() + "/locked"}, "defter\n");
            QCOMPARE(locked.exitCode, 1);
            QVERIFY2(locked.err.contains(QStringLiteral("Another copy of KESENOT is working on the data folder")),
                     qPrintable(locked.err));
            QVERIFY(!QFileInfo::exists(m_tmp.root() + "/locked"));
        }
        // Not into the data folder, which holds the set alone.
        const Run inside =
            run({"--export", "csv", "--what", "ledger", "--output", dataFolder() + "/ledger.csv"}, "defter\n");
        QCOMPARE(inside.exitCode, 1);
        QVERIFY2(inside.err.contains(QStringLiteral("cannot be written into the data folder")), qPrintable(inside.err));
        QVERIFY(!QFileInfo::exists(dataFolder() + "/ledger.csv"));
        // The settings file gone: the program's own message.
        QVERIFY(QFile::remove(dataFolder() + QStringLiteral("/AYIRAC.MDF")));
        const Run noSettings = run({"--export", "csv", "--output", m_tmp.root() + "/nosettings"}, "defter\n");
        QCOMPARE(noSettings.exitCode, 1);
        QCOMPARE(noSettings.err, QStringLiteral("kesenot: AYIRAC.MDF file not found...\n"));
        // A data file gone: the message of the start.
        copySample(QStringLiteral("sample-set"));
        QVERIFY(QFile::remove(dataFolder() + QStringLiteral("/KART.MDF")));
        const QStringList before = snapshot(dataFolder());
        const Run missing = run({"--export", "csv", "--output", m_tmp.root() + "/missing"}, "defter\n");
        QCOMPARE(missing.exitCode, 1);
        QVERIFY2(missing.err.contains(QStringLiteral("KART.MDF")), qPrintable(missing.err));
        QCOMPARE(snapshot(dataFolder()), before);
    }

    // Each row holds the arguments and a fragment of the expected message; every one must exit
    // with 2, apart from the 1 used when the data is refused.
    void badArgumentsEndWithTwo_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("said");
        QTest::newRow("unknown format") << QStringList{"--export", "xls", "--output", "x"}
                                        << "--export takes csv or qif";
        QTest::newRow("no output") << QStringList{"--export", "csv"} << "--export needs --output";
        QTest::newRow("unknown table") << QStringList{"--export", "csv", "--what", "cards", "--output", "x"}
                                       << "--what takes";
        QTest::newRow("installments as QIF")
            << QStringList{"--export", "qif", "--what", "installments", "--output", "x"}
            << "QIF holds the ledger and the statements only";
        QTest::newRow("output without export")
            << QStringList{"--output", "x"} << "--output and --what go with --export";
    }
    void badArgumentsEndWithTwo()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, said);
        const Run bad = run(arguments, "defter\n");
        QCOMPARE(bad.exitCode, 2);
        QVERIFY2(bad.err.contains(said), qPrintable(bad.err));
    }

    void helpNamesTheExport()
    {
        // No input is given; --help must exit 0 and name each export option with its placeholder
        // on standard output.
        const Run help = run({"--help"}, {});
        QCOMPARE(help.exitCode, 0);
        for (const char* option : {"--export <format>", "--output <path>", "--what <table>"})
            QVERIFY2(help.out.contains(QLatin1String(option)), option);
    }
};

// The test object runs with no GUI application, matching the display variables removed in run().
QTEST_GUILESS_MAIN(TestExportCommand)
#include "TestExportCommand.moc"
