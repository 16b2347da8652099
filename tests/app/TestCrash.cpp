// Kills the real program (the crash child) at random moments while it edits all four tabs, changes the
// password, encrypts the set, moves statement lines and converts the set to another machine's rules at
// start-up, many times over. At every start the next run must open the set with the right password, and find
// a whole set with every edit whose window had closed.
#include "platform/CodePage.h"
#include "store/DataFileSet.h"
#include "store/LineFile.h"
#include "store/Scrambler.h"
#include "store/SealedFile.h"
#include "store/SetTransaction.h"
#include "store/WorkingCopies.h"
#include "support/LedgerBlock.h"
#include "support/Mount.h"
#include "support/TempFolders.h"

#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QTest>

#include <csignal>
#include <memory>

using Lines = QList<QByteArray>;

namespace {

struct Run
{
    QByteArray out;
    QByteArray err;
};

// The password the child's start was opened with.
QString loggedInWith(const Run& run)
{
    return QString::fromUtf8(run.out.mid(run.out.indexOf("login ") + 6).split('\n').value(0));
}

bool waitForLine(QProcess& p, Run& run, const QByteArray& line, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!run.out.contains("\n" + line + "\n") && !run.out.startsWith(line + "\n")) {
        if (p.state() != QProcess::Running || clock.elapsed() > timeoutMs) {
            p.waitForFinished(100);
            run.out += p.readAllStandardOutput();
            run.err += p.readAllStandardError();
            return false;
        }
        p.waitForReadyRead(50);
        run.out += p.readAllStandardOutput();
        run.err += p.readAllStandardError();
    }
    return true;
}

} // namespace

class TestCrash : public QObject
{
    Q_OBJECT

    std::unique_ptr<TempFolders> m_tmp;
    QSet<QByteArray> m_finished; // "e12", "p13", ...
    QString m_password = QStringLiteral("kuzgun");
    QString m_trying;
    int m_next = 0;
    int m_edits = 0;
    int m_passwordChanges = 0;
    int m_moves = 0;
    int m_encryptions = 0;
    // The key of an encrypted set, derived once for the header it was made for.
    std::unique_ptr<SetKey> m_key;

    // An at-rest file's plain lines, whether scrambled or encrypted with 'password'.
    Lines plainLines(const QString& path, const QString& password)
    {
        const QString name = QFileInfo(path).fileName();
        const QByteArray content = TempFolders::readAll(path);
        SealHeader header;
        if (SealedFile::kindOf(content, &header) != SealedFile::Kind::Sealed)
            return TempFolders::unscrambledLines(path);
        if (!m_key || !m_key->header.sameKey(header))
            m_key = SealedFile::deriveKey(CodePage::encode(password), header);
        const std::optional<SealedFile::Opened> opened = SealedFile::open(*m_key, content, name.toLatin1());
        return opened ? LineFile::splitLines(opened->plain) : Lines{"(cannot be opened)"};
    }

    QString dataFolder() const { return m_tmp->dataFolder(); }
    QString stateHome() const { return m_tmp->root() + QStringLiteral("/home/.local/state"); }
    QString workFolder() const { return m_tmp->root() + QStringLiteral("/run/kesenot"); }
    // The folders where refused changes wait for the next start.
    QStringList keptFolders() const
    {
        const QDir unsaved(stateHome() + QStringLiteral("/kesenot/unsaved"));
        QStringList out;
        for (const QString& name : unsaved.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            out.append(unsaved.filePath(name));
        return out;
    }

    // A new data folder, and a private folder standing for the session's runtime folder.
    void freshFolders()
    {
        m_tmp = std::make_unique<TempFolders>();
        QDir().mkpath(m_tmp->root() + QStringLiteral("/run"));
        QFile::setPermissions(m_tmp->root() + QStringLiteral("/run"),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        m_finished.clear();
        m_password = QStringLiteral("kuzgun");
        m_trying.clear();
        m_next = 0;
    }

    // The set in the data folder encrypted at a small key cost, its working copies removed again.
    void encryptAtSmallCost(const QByteArray& password)
    {
        DataFileSet set(m_tmp->places());
        AtRestForm form{set};
        WorkingCopies copies{set, form};
        copies.setPasswordLine(password);
        QString error;
        QVERIFY2(copies.makeWorkingCopies(&error) && copies.encrypt(KeyCost{1, 8 * 1024 * 1024}, &error),
                 qPrintable(error));
        copies.deleteWorkingCopies();
    }

    QProcessEnvironment environment(const QString& locale) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_tmp->root() + QStringLiteral("/run"));
        env.insert(QStringLiteral("HOME"), m_tmp->root() + QStringLiteral("/home"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_tmp->root() + QStringLiteral("/home/.config"));
        env.insert(QStringLiteral("XDG_STATE_HOME"), stateHome());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("LC_ALL"), locale);
        env.remove(QStringLiteral("LANG"));
        return env;
    }

    // What a start has to find: no change half done, one password in all five files, whole records, every
    // finished edit, and amounts and dates written the way AYIRAC.MDF says.
    void checkTheSet(const QString& loggedInWith)
    {
        const QDir folder(dataFolder());
        QVERIFY(!folder.exists(SetTransaction::journalName()));
        QVERIFY2(folder.entryList({QStringLiteral("*.new")}, QDir::Files | QDir::Hidden).isEmpty(),
                 qPrintable(folder.entryList(QDir::Files | QDir::Hidden).join(' ')));

        const Lines settings = TempFolders::readAll(folder.filePath(QStringLiteral("AYIRAC.MDF"))).split('\n');
        const QByteArray separator = settings.value(0).trimmed();
        const bool dayFirst = settings.value(1).trimmed() == "gg/aa/yyyy";
        QVERIFY(separator == "," || separator == ".");
        const QByteArray otherSeparator = separator == "," ? "." : ",";

        QSet<QByteArray> present;
        const DataFileSet set(m_tmp->places());
        for (DataFile f : DataFileSet::files()) {
            const Lines lines = plainLines(set.atRestPath(f), loggedInWith);
            QCOMPARE(QString::fromUtf8(lines.value(0)), loggedInWith);
            QCOMPARE((lines.size() - 1) % DataFileSet::recordLines(f), 0);
            for (const QByteArray& line : lines)
                present.insert(line);
            for (qsizetype i = 1; i < lines.size(); ++i) {
                const qsizetype inRecord = (i - 1) % DataFileSet::recordLines(f);
                const QByteArray& line = lines[i];
                const bool amount = (f == DataFile::DATA && inRecord % 2 == 0 && inRecord > 0 && !line.isEmpty()) ||
                                    ((f == DataFile::EKSTREODENECEK || f == DataFile::EKSTREODENEN) && inRecord == 1);
                if (amount) {
                    QVERIFY2(line.contains(separator) && !line.contains(otherSeparator), line.constData());
                } else if (f == DataFile::TAKSIT && inRecord == 1) {
                    // 5 December: the day comes first on a day-first machine.
                    QVERIFY2(line.startsWith(dayFirst ? "5" : "12"), line.constData());
                }
            }
        }
        // A moved statement line may stand on either side.
        for (const QByteArray& edit : std::as_const(m_finished))
            QVERIFY2(present.contains(edit), edit.constData());
    }

    // Starts the child with 'args' and waits until its main window is up.
    void startUntilReady(QProcess& p, const QString& locale, const QStringList& args, Run& run)
    {
        p.setProcessEnvironment(environment(locale));
        p.start(qEnvironmentVariable("KESENOT_CRASH_CHILD"), args);
        QVERIFY(p.waitForStarted(10000));
        QVERIFY2(waitForLine(p, run, "ready", 30000), run.err.constData());
    }

    // The child's first start on the fresh folders: it writes the new set and takes the day's backup.
    void firstStart(const QString& locale)
    {
        QProcess first;
        Run run;
        startUntilReady(first, locale,
                        {dataFolder(), QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("kuzgun")}, run);
        first.kill();
        first.waitForFinished();
    }

    // One edit of 'kind' (the crash child's letter) by a child that ends itself at 'dieAt' of the writer.
    // With 'startMayDie' the step may also come before the main window is up (a start that seals what an earlier
    // run left).
    void editKilledAt(const QString& locale, const QString& passwords, const QString& kind, const QString& dieAt,
                      Run& run, bool startMayDie = false)
    {
        QProcess p;
        const QStringList args{dataFolder(),
                               QStringLiteral("0"),
                               QStringLiteral("1"),
                               passwords,
                               QStringLiteral("--only"),
                               kind,
                               QStringLiteral("--die-at"),
                               dieAt};
        if (startMayDie) {
            p.setProcessEnvironment(environment(locale));
            p.start(qEnvironmentVariable("KESENOT_CRASH_CHILD"), args);
            QVERIFY(p.waitForStarted(10000));
            if (!waitForLine(p, run, "ready", 30000)) {
                QCOMPARE(p.exitStatus(), QProcess::CrashExit);
                return;
            }
        } else {
            startUntilReady(p, locale, args, run);
        }
        if (QTest::currentTestFailed())
            return;
        p.write("go\n");
        QVERIFY(p.waitForFinished(20000));
        run.out += p.readAllStandardOutput();
        run.err += p.readAllStandardError();
        QCOMPARE(p.exitStatus(), QProcess::CrashExit);
    }

    // 'refused': the data folder refused changes in that run, which the user was told of.
    void take(const Run& run, bool refused = false)
    {
        // Nothing but what a smooth edit says: no failed save, no refused working copy.
        static const QList<QByteArray> expected = {
            "Save complete....",
            "Password changed successfully....",
            "Password is incorrect... PLease check it.",
            "The data files are encrypted. From now on they open only with your password.",
            "The data files are already encrypted.",
            "The data files still have the initial password, which the password window shows to everyone. Change it "
            "first (\"Change Data Files Password\"), then encrypt them."};
        for (const QByteArray& line : run.err.split('\n')) {
            if (line.startsWith("message: ") && !refused)
                QVERIFY2(expected.contains(line.mid(9)), line.constData());
        }
        for (const QByteArray& line : run.out.split('\n')) {
            const QList<QByteArray> parts = line.split(' ');
            if (parts.value(0) == "edit") {
                m_next = qMax(m_next, parts.value(1).toInt() + 1);
            } else if (parts.value(0) == "moved") {
                ++m_moves;
            } else if (parts.value(0) == "trying") {
                m_trying = QString::fromUtf8(parts.value(1));
            } else if (parts.size() >= 3 && parts[0] == "done") {
                ++m_edits;
                m_next = qMax(m_next, parts[2].toInt() + 1);
                if (parts[1] == "w") {
                    m_password = QString::fromUtf8(parts.value(3));
                    ++m_passwordChanges;
                } else if (parts[1] == "x") {
                    ++m_encryptions;
                } else
                    m_finished.insert(parts[1] + parts[2]);
            }
        }
    }

    // The records the protection tests keep in every set and backup, the card number among them.
    static QList<Lines> protectedRecords()
    {
        Lines card{"gold", "bank", "4000 1111 2222 3333"};
        card.resize(DataFileSet::recordLines(DataFile::KART));
        return {ledgerBlock("TARIH202612", {{"salary", "3000,50", "market", "120,50"}}),
                {"tv", "5.12.2026 ", "1200", "12"},
                {"phone", "30,50"},
                {"rent", "500,00"},
                card};
    }

    // Five scrambled files with 'password' and the records in 'folder', with the settings file beside them.
    static void writeScrambledSet(const QString& folder, const QByteArray& password, const QList<Lines>& records)
    {
        QDir().mkpath(folder);
        for (int i = 0; i < DataFileSet::kCount; ++i)
            TempFolders::writeScrambled(folder + QLatin1Char('/') + DataFileSet::fileName(DataFileSet::files()[i]),
                                        Lines{password} + records[i]);
        TempFolders::writeAll(folder + QStringLiteral("/AYIRAC.MDF"), ",\r\ngg/aa/yyyy\r\n");
    }

    // The writer's steps a run of the child takes with 'args', counted by a run that is not killed.
    int countSteps(const QString& locale, QStringList args, const QByteArray& until)
    {
        QProcess p;
        Run run;
        startUntilReady(
            p, locale, args << QStringLiteral("--stop-after") << QStringLiteral("1") << QStringLiteral("--count-steps"),
            run);
        if (QTest::currentTestFailed())
            return 0;
        p.write("go\n");
        const bool finished = waitForLine(p, run, until, 60000);
        if (p.state() == QProcess::Running) {
            p.kill();
            p.waitForFinished();
        }
        run.err += p.readAllStandardError();
        if (!finished) {
            qWarning("%s", run.err.right(3000).constData());
            return 0;
        }
        return int(run.err.count("\nstep ") + (run.err.startsWith("step ") ? 1 : 0));
    }

    // The steps to kill at: the first few, then spread over the rest, and the last.
    static QList<int> stepsToKillAt(int count)
    {
        QList<int> out;
        for (int k = 1; k <= count; k += k < 4 ? 1 : std::max(2, count / 10))
            out.append(k);
        if (!out.contains(count))
            out.append(count);
        return out;
    }

    // Every backup is whole in one form: five files that are all scrambled, or all sealed and open with
    // 'password'; none is left half-sealed. With 'sealed' set, none is scrambled.
    void checkTheBackups(const QString& password, bool sealed)
    {
        const QDir backups(dataFolder() + QStringLiteral("/backups"));
        const QStringList names = backups.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
        QVERIFY(!names.isEmpty());
        for (const QString& name : names) {
            QVERIFY2(!name.startsWith(QLatin1Char('.')), qPrintable(names.join(' ')));
            QSet<SealedFile::Kind> kinds;
            for (DataFile f : DataFileSet::files()) {
                const QString path = backups.filePath(name) + QLatin1Char('/') + DataFileSet::fileName(f);
                const SealedFile::Kind kind = SealedFile::kindOf(TempFolders::readAll(path));
                kinds.insert(kind);
                const Lines lines = plainLines(path, password);
                QVERIFY2((lines.size() - 1) % DataFileSet::recordLines(f) == 0, qPrintable(path));
                if (kind == SealedFile::Kind::Sealed)
                    QCOMPARE(QString::fromUtf8(lines.value(0)), password);
            }
            QVERIFY2(kinds.size() == 1, qPrintable(name));
            if (sealed)
                QVERIFY2(kinds.contains(SealedFile::Kind::Sealed), qPrintable(name));
        }
    }

private Q_SLOTS:
    // A password change replaces all five files; killed before, between or after any of its renames, the next
    // start opens the set with one password, the old one until the change counted and the new one after.
    void passwordChangeKilledAtEachStep_data()
    {
        QTest::addColumn<QString>("dieAt");
        QTest::addColumn<bool>("changed");
        QTest::newRow("writing the third new file") << QStringLiteral("Write:3") << false;
        QTest::newRow("naming the journal") << QStringLiteral("Rename:1") << false;
        for (int k = 2; k <= 6; ++k)
            QTest::newRow(qPrintable(QStringLiteral("rename %1 of 5").arg(k - 1)))
                << QStringLiteral("Rename:%1").arg(k) << true;
        QTest::newRow("removing the journal") << QStringLiteral("Remove:1") << true;
    }
    void passwordChangeKilledAtEachStep()
    {
        QFETCH(QString, dieAt);
        QFETCH(bool, changed);
        QVERIFY2(qEnvironmentVariableIsSet("KESENOT_CRASH_CHILD"), "KESENOT_CRASH_CHILD is not set");
        freshFolders();
        const QString locale = QStringLiteral("tr_TR.UTF-8");

        // A first start writes the new set; the start after it, on the same machine, writes nothing before
        // the password change, so the steps counted are the change's own.
        firstStart(locale);
        if (QTest::currentTestFailed())
            return;
        Run run;
        editKilledAt(locale, QStringLiteral("kuzgun"), QStringLiteral("w"), dieAt, run);
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(run.out.contains("trying newpass0"), run.out.constData());
        QVERIFY(!run.out.contains("done w"));

        // The next start: recovery, then the password window with both passwords at hand.
        QProcess next;
        Run second;
        startUntilReady(next, locale,
                        {dataFolder(), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("kuzgun,newpass0")},
                        second);
        if (QTest::currentTestFailed())
            return;
        const QByteArray expected = changed ? "newpass0" : "kuzgun";
        QVERIFY2(second.out.contains("login " + expected + "\n"), second.out.constData());
        checkTheSet(QString::fromLatin1(expected));
        next.kill();
        next.waitForFinished();
    }

    // Encrypting replaces all five files; killed at any step of the writer, the next start opens the set with
    // its password and finds every record, scrambled until the change counted and encrypted after.
    void encryptionKilledAtEachStep_data()
    {
        QTest::addColumn<QString>("dieAt");
        QTest::addColumn<bool>("encrypted");
        QTest::newRow("creating the first new file") << QStringLiteral("Create:1") << false;
        for (int k = 1; k <= 5; ++k)
            QTest::addRow("writing new file %d", k) << QStringLiteral("Write:%1").arg(k) << false;
        QTest::newRow("syncing the last new file") << QStringLiteral("Sync:5") << false;
        QTest::newRow("closing the last new file") << QStringLiteral("Close:5") << false;
        QTest::newRow("syncing the folder of the new files") << QStringLiteral("SyncFolder:1") << false;
        QTest::newRow("writing the journal") << QStringLiteral("Write:6") << false;
        QTest::newRow("naming the journal") << QStringLiteral("Rename:1") << false;
        for (int k = 2; k <= 6; ++k)
            QTest::addRow("rename %d of 5", k - 1) << QStringLiteral("Rename:%1").arg(k) << true;
        QTest::newRow("syncing the renames") << QStringLiteral("SyncFolder:3") << true;
        QTest::newRow("removing the journal") << QStringLiteral("Remove:1") << true;
        QTest::newRow("syncing the removal") << QStringLiteral("SyncFolder:4") << true;
    }
    void encryptionKilledAtEachStep()
    {
        QFETCH(QString, dieAt);
        QFETCH(bool, encrypted);
        QVERIFY2(qEnvironmentVariableIsSet("KESENOT_CRASH_CHILD"), "KESENOT_CRASH_CHILD is not set");
        freshFolders();
        const QString locale = QStringLiteral("tr_TR.UTF-8");
        // A set of this machine's rules with a password of its own, so nothing is written before the encryption.
        const QList<Lines> records = protectedRecords();
        const DataFileSet set(m_tmp->places());
        writeScrambledSet(dataFolder(), "gizli", records);

        Run run;
        editKilledAt(locale, QStringLiteral("gizli"), QStringLiteral("x"), dieAt, run);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(!run.out.contains("done x"));

        QProcess next;
        Run second;
        startUntilReady(next, locale, {dataFolder(), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("gizli")},
                        second);
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(second.out.contains("login gizli\n"), second.out.constData());
        for (int i = 0; i < DataFileSet::kCount; ++i) {
            const QString path = set.atRestPath(DataFileSet::files()[i]);
            QCOMPARE(SealedFile::kindOf(TempFolders::readAll(path)),
                     encrypted ? SealedFile::Kind::Sealed : SealedFile::Kind::Plain);
            QCOMPARE(plainLines(path, QStringLiteral("gizli")), Lines{"gizli"} + records[i]);
        }
        checkTheSet(QStringLiteral("gizli"));
        next.kill();
        next.waitForFinished();
    }

    // After the set is encrypted its older backups are sealed, each in a transaction of its own folder; killed at
    // any step of that, every backup is whole, scrambled as it was or sealed, and the next start, once the password
    // is typed, seals what is left: no backup holds a record anyone can read.
    void backupSealingKilledAtEachStep_data()
    {
        QTest::addColumn<QString>("dieAt");
        QTest::addColumn<int>("sealed"); // backups sealed once the change cut short is finished
        // The set's own change takes the first five new files, six writes, six renames and one removal; the
        // backups follow, newest first: the day's own, then the two made before.
        QTest::newRow("writing a new file of the first backup") << QStringLiteral("Write:9") << 0;
        QTest::newRow("naming the first backup's journal") << QStringLiteral("Rename:7") << 0;
        QTest::newRow("between the first backup's renames") << QStringLiteral("Rename:10") << 1;
        QTest::newRow("removing the first backup's journal") << QStringLiteral("Remove:2") << 1;
        QTest::newRow("writing the second backup's journal") << QStringLiteral("Write:18") << 1;
        QTest::newRow("between the second backup's renames") << QStringLiteral("Rename:16") << 2;
        QTest::newRow("the last backup's last rename") << QStringLiteral("Rename:24") << 3;
    }
    void backupSealingKilledAtEachStep()
    {
        QFETCH(QString, dieAt);
        QFETCH(int, sealed);
        QVERIFY2(qEnvironmentVariableIsSet("KESENOT_CRASH_CHILD"), "KESENOT_CRASH_CHILD is not set");
        freshFolders();
        const QString locale = QStringLiteral("tr_TR.UTF-8");
        const QList<Lines> records = protectedRecords();
        const QString backups = dataFolder() + QStringLiteral("/backups");
        const QStringList names{"2026-12-01", "2026-12-02-080000"};
        for (const QString& folder :
             QStringList{dataFolder()} + QStringList{backups + "/" + names[0], backups + "/" + names[1]})
            writeScrambledSet(folder, "gizli", records);

        Run run;
        editKilledAt(locale, QStringLiteral("gizli"), QStringLiteral("x"), dieAt, run);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(!run.out.contains("done x"));

        // Each backup as a reader finds it (a change whose journal was written is finished first): whole,
        // all five scrambled or all five sealed alike, with every record.
        const auto checkBackups = [&](int expected) {
            int found = 0;
            const QStringList all = QDir(backups).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
            QCOMPARE(all, (QStringList{"2026-12-01", "2026-12-02-080000", "2026-12-05"}));
            for (const QString& name : all) {
                const QString folder = backups + QLatin1Char('/') + name;
                QString why;
                QVERIFY2(SetTransaction::recover(folder, &why), qPrintable(why));
                QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 6);
                std::optional<SealHeader> common;
                int plain = 0;
                for (int i = 0; i < DataFileSet::kCount; ++i) {
                    const QString path = folder + QLatin1Char('/') + DataFileSet::fileName(DataFileSet::files()[i]);
                    SealHeader header;
                    if (SealedFile::kindOf(TempFolders::readAll(path), &header) == SealedFile::Kind::Sealed) {
                        QVERIFY(!common || *common == header);
                        common = header;
                    } else {
                        ++plain;
                    }
                    QCOMPARE(plainLines(path, QStringLiteral("gizli")), Lines{"gizli"} + records[i]);
                }
                QVERIFY2(plain == 0 || plain == DataFileSet::kCount, qPrintable(name));
                found += plain == 0 ? 1 : 0;
            }
            QCOMPARE(found, expected);
        };
        checkBackups(sealed);
        if (QTest::currentTestFailed())
            return;

        QProcess next;
        Run second;
        startUntilReady(next, locale, {dataFolder(), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("gizli")},
                        second);
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(second.out.contains("login gizli\n"), second.out.constData());
        checkTheSet(QStringLiteral("gizli"));
        checkBackups(3);
        QDirIterator it(dataFolder(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QByteArray content = TempFolders::readAll(it.next());
            QVERIFY2(!content.contains(Scrambler::scramble("4000 1111 2222 3333")), qPrintable(it.filePath()));
        }
        next.kill();
        next.waitForFinished();
    }

    // The data folder refuses a day entry (read-only, or full); then the session ends the program from outside,
    // while the message about it is still open or after it. Whatever the signal, the change is kept where a
    // log-off and a restart leave it, and the next start, with the folder writable again, puts it in place.
    void refusedChangesSurviveAnyEnd_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<bool>("boxOpen");
        QTest::addColumn<QList<int>>("signalsSent");
        const QList<std::pair<const char*, QList<int>>> ends = {
            {"TERM", {SIGTERM}}, {"HUP", {SIGHUP}}, {"INT", {SIGINT}}, {"KILL after TERM", {SIGTERM, SIGKILL}}};
        for (const auto& [name, sent] : ends) {
            QTest::addRow("read-only, box open, %s", name) << QStringLiteral("read-only") << true << sent;
            QTest::addRow("full, after the box, %s", name) << QStringLiteral("full") << false << sent;
        }
    }
    void refusedChangesSurviveAnyEnd()
    {
        QFETCH(QString, fault);
        QFETCH(bool, boxOpen);
        QFETCH(QList<int>, signalsSent);
        QVERIFY2(qEnvironmentVariableIsSet("KESENOT_CRASH_CHILD"), "KESENOT_CRASH_CHILD is not set");
        freshFolders();
        const QString locale = QStringLiteral("tr_TR.UTF-8");
        const bool full = fault == QLatin1String("full");
        std::unique_ptr<Mount> tmpfs;
        if (full) {
            tmpfs = std::make_unique<Mount>(dataFolder(), Mount::tmpfs(QStringLiteral("128k")));
            if (!tmpfs->isMounted())
                QSKIP("no tmpfs can be mounted here");
        }
        firstStart(locale);
        if (QTest::currentTestFailed())
            return;

        QProcess p;
        Run run;
        QStringList args{dataFolder(),
                         QStringLiteral("0"),
                         QStringLiteral("1"),
                         QStringLiteral("kuzgun"),
                         QStringLiteral("--only"),
                         QStringLiteral("e"),
                         QStringLiteral("--stop-after"),
                         QStringLiteral("1")};
        if (boxOpen)
            args << QStringLiteral("--hold-messages");
        startUntilReady(p, locale, args, run);
        if (QTest::currentTestFailed())
            return;
        std::unique_ptr<Mount> readOnly;
        if (full)
            Mount::fill(dataFolder() + QStringLiteral("/filler"));
        else if (!(readOnly = Mount::readOnly(dataFolder())))
            QSKIP("no read-only mount can be made here");
        p.write("go\n");
        QVERIFY2(waitForLine(p, run, boxOpen ? "holding" : "idle", 20000), (run.out + run.err).constData());
        QVERIFY2(run.err.contains("message: The last change could not be saved"), run.err.constData());

        for (int sig : signalsSent)
            ::kill(pid_t(p.processId()), sig);
        QVERIFY(p.waitForFinished(10000));
        run.err += p.readAllStandardError();
        if (signalsSent.last() != SIGKILL) {
            QCOMPARE(p.exitStatus(), QProcess::NormalExit);
            // Nothing plain is left in the work folder: the changes are in the state folder, sealed as at rest.
            QVERIFY(QDir(workFolder()).entryList({QStringLiteral("*.MDF")}, QDir::Files).isEmpty());
        }
        const QStringList kept = keptFolders();
        QCOMPARE(kept.size(), 1);
        QCOMPARE(TempFolders::mode(kept[0]), 0700);
        QVERIFY(TempFolders::unscrambledLines(kept[0] + QStringLiteral("/DATA.MDF")).contains("e0"));
        QVERIFY(!TempFolders::unscrambledLines(dataFolder() + QStringLiteral("/DATA.MDF")).contains("e0"));

        // A restart with the folder writable again: the kept change is offered, and Yes puts it in place.
        readOnly.reset();
        QFile::remove(dataFolder() + QStringLiteral("/filler"));
        QProcess next;
        Run second;
        startUntilReady(next, locale,
                        {dataFolder(), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("kuzgun")}, second);
        next.kill();
        next.waitForFinished();
        if (QTest::currentTestFailed())
            return;
        QVERIFY(TempFolders::unscrambledLines(dataFolder() + QStringLiteral("/DATA.MDF")).contains("e0"));
        QVERIFY(keptFolders().isEmpty());
        checkTheSet(QStringLiteral("kuzgun"));
    }

    // Encrypting also seals the older backups, which were scrambled (one of them with an older password). Killed at
    // any step of the writer, the next start opens the set with its password, every backup is whole in one form,
    // and once the set is encrypted the start seals what the killed run left scrambled.
    void encryptionWithBackupsKilledAnywhere()
    {
        QVERIFY2(qEnvironmentVariableIsSet("KESENOT_CRASH_CHILD"), "KESENOT_CRASH_CHILD is not set");
        const QString locale = QStringLiteral("tr_TR.UTF-8");
        const QList<Lines> records = protectedRecords();
        const auto prepare = [&] {
            freshFolders();
            writeScrambledSet(dataFolder(), "gizli", records);
            writeScrambledSet(dataFolder() + QStringLiteral("/backups/2026-12-01"), "eski", records);
            writeScrambledSet(dataFolder() + QStringLiteral("/backups/2026-12-03-101500"), "gizli", records);
        };
        prepare();
        const int steps = countSteps(locale,
                                     {dataFolder(), QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("gizli"),
                                      QStringLiteral("--only"), QStringLiteral("x")},
                                     "done x 0");
        QVERIFY(steps > 5 * 3);
        checkTheBackups(QStringLiteral("gizli"), true);
        qInfo("encrypting with three backups takes %d steps of the writer", steps);

        for (int k : stepsToKillAt(steps)) {
            prepare();
            Run run;
            editKilledAt(locale, QStringLiteral("gizli"), QStringLiteral("x"), QStringLiteral("Any:%1").arg(k), run);
            if (QTest::currentTestFailed())
                return;
            QProcess next;
            Run second;
            startUntilReady(next, locale,
                            {dataFolder(), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("gizli")}, second);
            next.kill();
            next.waitForFinished();
            if (QTest::currentTestFailed())
                return;
            QVERIFY2(second.out.contains("login gizli\n"), second.out.constData());
            QSet<SealedFile::Kind> kinds;
            for (int i = 0; i < DataFileSet::kCount; ++i) {
                const QString path = DataFileSet(m_tmp->places()).atRestPath(DataFileSet::files()[i]);
                kinds.insert(SealedFile::kindOf(TempFolders::readAll(path)));
                QCOMPARE(plainLines(path, QStringLiteral("gizli")), Lines{"gizli"} + records[i]);
            }
            QCOMPARE(kinds.size(), 1);
            checkTheSet(QStringLiteral("gizli"));
            checkTheBackups(QStringLiteral("gizli"), kinds.contains(SealedFile::Kind::Sealed));
            if (QTest::currentTestFailed()) {
                qWarning("killed at step %d of %d", k, steps);
                return;
            }
        }
    }

    // A password change of an encrypted set seals its backups with the new key as well. Killed at any step of the
    // writer, the next start opens the set with one of the two passwords, and every backup with that same one.
    void passwordChangeWithBackupsKilledAnywhere()
    {
        QVERIFY2(qEnvironmentVariableIsSet("KESENOT_CRASH_CHILD"), "KESENOT_CRASH_CHILD is not set");
        const QString locale = QStringLiteral("tr_TR.UTF-8");
        const QList<Lines> records = protectedRecords();
        const auto prepare = [&] {
            freshFolders();
            writeScrambledSet(dataFolder(), "gizli123", records);
            encryptAtSmallCost("gizli123");
            for (const QString& name : {QStringLiteral("2026-12-01"), QStringLiteral("2026-12-02-080000")}) {
                const QString backup = dataFolder() + QStringLiteral("/backups/") + name;
                QDir().mkpath(backup);
                for (const QString& file : QDir(dataFolder()).entryList(QDir::Files))
                    QVERIFY(QFile::copy(dataFolder() + QLatin1Char('/') + file, backup + QLatin1Char('/') + file));
            }
        };
        prepare();
        const int steps = countSteps(locale,
                                     {dataFolder(), QStringLiteral("0"), QStringLiteral("1"),
                                      QStringLiteral("gizli123"), QStringLiteral("--only"), QStringLiteral("w")},
                                     "done w 0 newpass0");
        QVERIFY(steps > 5 * 3);
        checkTheBackups(QStringLiteral("newpass0"), true);
        qInfo("a password change with three backups takes %d steps of the writer", steps);

        for (int k : stepsToKillAt(steps)) {
            prepare();
            if (QTest::currentTestFailed())
                return;
            Run run;
            editKilledAt(locale, QStringLiteral("gizli123"), QStringLiteral("w"), QStringLiteral("Any:%1").arg(k), run);
            if (QTest::currentTestFailed())
                return;
            QProcess next;
            Run second;
            startUntilReady(
                next, locale,
                {dataFolder(), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("gizli123,newpass0")}, second);
            next.kill();
            next.waitForFinished();
            if (QTest::currentTestFailed())
                return;
            const QString password = loggedInWith(second);
            checkTheSet(password);
            checkTheBackups(password, true);
            if (QTest::currentTestFailed()) {
                qWarning("killed at step %d of %d, opened with %s", k, steps, qPrintable(password));
                return;
            }
        }
    }

    // An import of twelve rows into the ledger is one change of the set: killed at steps spread over all the
    // writer's steps it takes, the next start opens a whole set holding none of the rows or all of them. The
    // encrypted set writes all five files in one transaction; the scrambled one its ledger alone.
    void importKilledAnywhere_data()
    {
        QTest::addColumn<bool>("encrypted");
        QTest::newRow("scrambled") << false;
        QTest::newRow("encrypted") << true;
    }
    void importKilledAnywhere()
    {
        QFETCH(bool, encrypted);
        QVERIFY2(qEnvironmentVariableIsSet("KESENOT_CRASH_CHILD"), "KESENOT_CRASH_CHILD is not set");
        const QString locale = QStringLiteral("tr_TR.UTF-8");
        const QList<Lines> records = protectedRecords();
        const auto prepare = [&] {
            freshFolders();
            writeScrambledSet(dataFolder(), "gizli123", records);
            if (encrypted)
                encryptAtSmallCost("gizli123");
        };
        // How many of the twelve rows the ledger holds.
        const auto importedRows = [&] {
            const Lines data =
                plainLines(DataFileSet(m_tmp->places()).atRestPath(DataFile::DATA), QStringLiteral("gizli123"));
            int rows = 0;
            for (int k = 0; k < 12; ++k)
                rows += data.contains("import 0-" + QByteArray::number(k)) ? 1 : 0;
            return rows;
        };
        prepare();
        const QStringList args{dataFolder(),
                               QStringLiteral("0"),
                               QStringLiteral("1"),
                               QStringLiteral("gizli123"),
                               QStringLiteral("--only"),
                               QStringLiteral("i")};
        const int steps = countSteps(locale, args, "done i 0");
        QVERIFY(steps > 0);
        QCOMPARE(importedRows(), 12);
        qInfo("an import takes %d steps of the writer", steps);

        QSet<int> seen;
        for (int k : stepsToKillAt(steps)) {
            prepare();
            if (QTest::currentTestFailed())
                return;
            Run run;
            editKilledAt(locale, QStringLiteral("gizli123"), QStringLiteral("i"), QStringLiteral("Any:%1").arg(k), run);
            if (QTest::currentTestFailed())
                return;
            QProcess next;
            Run second;
            startUntilReady(next, locale,
                            {dataFolder(), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("gizli123")},
                            second);
            next.kill();
            next.waitForFinished();
            if (QTest::currentTestFailed())
                return;
            checkTheSet(QStringLiteral("gizli123"));
            const int rows = importedRows();
            if (QTest::currentTestFailed() || (rows != 0 && rows != 12)) {
                qWarning("killed at step %d of %d, %d rows found", k, steps, rows);
                QVERIFY(rows == 0 || rows == 12);
                return;
            }
            seen.insert(rows);
        }
        // Both ends are met: a kill before the change counted, and one after.
        QCOMPARE(seen, (QSet<int>{0, 12}));
    }

    void restoreKilledAnywhere_data()
    {
        QTest::addColumn<bool>("sealedBackup");
        QTest::newRow("an encrypted backup") << true;
        QTest::newRow("a scrambled backup, sealed as it is restored") << false;
    }
    // A restore over an encrypted set, killed at any step of the writer: the next start opens a whole encrypted set
    // with the password, the one before the restore or the backup's. A scrambled backup is sealed by the start
    // before it (a kill there too), then restored.
    void restoreKilledAnywhere()
    {
        QFETCH(bool, sealedBackup);
        QVERIFY2(qEnvironmentVariableIsSet("KESENOT_CRASH_CHILD"), "KESENOT_CRASH_CHILD is not set");
        const QString locale = QStringLiteral("tr_TR.UTF-8");
        const QList<Lines> older = protectedRecords();
        QList<Lines> later = older;
        later[2] += Lines{"later", "1,00"};
        const auto prepare = [&] {
            freshFolders();
            // The older records encrypted (at a small cost) are the backup, or their scrambled form; then a save of
            // the later ones.
            writeScrambledSet(dataFolder(), "gizli", older);
            DataFileSet set(m_tmp->places());
            AtRestForm form{set};
            WorkingCopies copies{set, form};
            copies.setPasswordLine("gizli");
            QString error;
            QVERIFY2(copies.makeWorkingCopies(&error) && copies.encrypt(KeyCost{1, 8 * 1024 * 1024}, &error),
                     qPrintable(error));
            const QString backup = dataFolder() + QStringLiteral("/backups/2026-12-01");
            if (sealedBackup) {
                QDir().mkpath(backup);
                for (const QString& name : QDir(dataFolder()).entryList(QDir::Files))
                    QVERIFY(QFile::copy(dataFolder() + QLatin1Char('/') + name, backup + QLatin1Char('/') + name));
            } else {
                writeScrambledSet(backup, "gizli", older);
            }
            TempFolders::writeAll(set.workingPath(DataFile::EKSTREODENECEK),
                                  LineFile::joinLines(Lines{"gizli"} + later[2]));
            QVERIFY2(copies.commitAll(&error), qPrintable(error));
            copies.deleteWorkingCopies();
        };
        prepare();
        const int steps = countSteps(locale,
                                     {dataFolder(), QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("gizli"),
                                      QStringLiteral("--only"), QStringLiteral("r")},
                                     "done r 0");
        QVERIFY(steps >= 5);
        qInfo("restoring takes %d steps of the writer", steps);

        for (int k : stepsToKillAt(steps)) {
            prepare();
            if (QTest::currentTestFailed())
                return;
            Run run;
            editKilledAt(locale, QStringLiteral("gizli"), QStringLiteral("r"), QStringLiteral("Any:%1").arg(k), run,
                         true);
            if (QTest::currentTestFailed())
                return;
            QProcess next;
            Run second;
            startUntilReady(next, locale,
                            {dataFolder(), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("gizli")}, second);
            next.kill();
            next.waitForFinished();
            if (QTest::currentTestFailed())
                return;
            const DataFileSet set(m_tmp->places());
            QList<Lines> found;
            for (int i = 0; i < DataFileSet::kCount; ++i) {
                const QString path = set.atRestPath(DataFileSet::files()[i]);
                QCOMPARE(SealedFile::kindOf(TempFolders::readAll(path)), SealedFile::Kind::Sealed);
                found.append(plainLines(path, QStringLiteral("gizli")).mid(1));
            }
            QVERIFY2(found == older || found == later, qPrintable(QStringLiteral("killed at step %1").arg(k)));
            checkTheSet(QStringLiteral("gizli"));
            checkTheBackups(QStringLiteral("gizli"), true);
            if (QTest::currentTestFailed()) {
                qWarning("killed at step %d of %d", k, steps);
                return;
            }
        }
    }

    void killedAtRandomMoments()
    {
        const QString child = qEnvironmentVariable("KESENOT_CRASH_CHILD");
        QVERIFY2(!child.isEmpty(), "KESENOT_CRASH_CHILD is not set");
        const int rounds = qEnvironmentVariableIntValue("KESENOT_CRASH_ROUNDS") > 0
                               ? qEnvironmentVariableIntValue("KESENOT_CRASH_ROUNDS")
                               : 10;
        freshFolders();

        QRandomGenerator random(20261213);
        int selfKilled = 0;
        int inStartUp = 0;
        int behindRounds = 0;
        for (int round = 0; round < rounds; ++round) {
            // Every start is on a machine with the other rules, so every start converts the set.
            const QString locale = round % 2 ? QStringLiteral("en_US.UTF-8") : QStringLiteral("tr_TR.UTF-8");
            QStringList passwords{m_password};
            if (!m_trying.isEmpty() && m_trying != m_password)
                passwords.append(m_trying);
            QStringList args{dataFolder(), QString::number(m_next), QString::number(random.bounded(100000)),
                             passwords.join(QLatin1Char(','))};
            const int mode = round % 5;
            if (mode == 3) // ends itself at a rename of the writer: inside a set transaction or a single save
                args << QStringLiteral("--die-at") << QStringLiteral("Rename:%1").arg(1 + random.bounded(12));

            QProcess p;
            p.setProcessEnvironment(environment(locale));
            p.start(child, args);
            QVERIFY(p.waitForStarted(10000));
            Run run;
            bool behind = mode == 2 && round % 10 == 2;
            std::unique_ptr<Mount> readOnly;
            if (mode == 4 && round > 0) {
                // Killed in the middle of the start: the recovery, the conversion, the Load.
                QTest::qWait(1000 + int(random.bounded(400)));
                ++inStartUp;
            } else {
                QVERIFY2(
                    waitForLine(p, run, "ready", 30000) || (mode == 3 && p.state() != QProcess::Running),
                    qPrintable(QStringLiteral("round %1: %2").arg(round).arg(QString::fromUtf8(run.out + run.err))));
                if (p.state() == QProcess::Running) {
                    m_password = loggedInWith(run);
                    checkTheSet(m_password);
                    // Changes an earlier run kept aside were put in place before the main window came.
                    QVERIFY2(keptFolders().isEmpty(), qPrintable(keptFolders().join(' ')));
                    if (QTest::currentTestFailed()) {
                        p.kill();
                        p.waitForFinished();
                        return;
                    }
                    m_trying.clear();
                    // Now and then the data folder refuses every change of the run (a read-only mount): what
                    // was finished is kept aside, and the next start puts it in place.
                    if (behind && !(readOnly = Mount::readOnly(dataFolder())))
                        behind = false;
                    p.write("go\n");
                    p.waitForBytesWritten(1000);
                    QTest::qWait(200 + int(random.bounded(1500)));
                }
            }
            if (p.state() == QProcess::Running)
                ::kill(pid_t(p.processId()), SIGKILL);
            else
                ++selfKilled;
            if (p.state() != QProcess::NotRunning)
                QVERIFY(p.waitForFinished(10000));
            run.out += p.readAllStandardOutput();
            run.err += p.readAllStandardError();
            readOnly.reset();
            behindRounds += behind ? 1 : 0;
            QVERIFY2(p.exitStatus() == QProcess::CrashExit, run.err.right(2000).constData());
            take(run, behind);
            if (QTest::currentTestFailed())
                return;
        }

        // One more start: it must open the set and find everything.
        QProcess p;
        p.setProcessEnvironment(environment(QStringLiteral("tr_TR.UTF-8")));
        QStringList passwords{m_password};
        if (!m_trying.isEmpty() && m_trying != m_password)
            passwords.append(m_trying);
        p.start(child, {dataFolder(), QString::number(m_next), QStringLiteral("1"), passwords.join(QLatin1Char(','))});
        QVERIFY(p.waitForStarted(10000));
        Run run;
        QVERIFY2(waitForLine(p, run, "ready", 30000), (run.out + run.err).right(3000).constData());
        checkTheSet(loggedInWith(run));
        p.kill();
        p.waitForFinished();

        QVERIFY2(m_edits >= rounds / 2, qPrintable(QStringLiteral("only %1 edits were finished").arg(m_edits)));
        qInfo("%d kills (%d at a rename of the writer, %d during the start, %d while the data folder refused every "
              "change), %d finished edits checked, among them %d password changes and %d encryptions; %d statement "
              "lines moved",
              rounds, selfKilled, inStartUp, behindRounds, m_edits, m_passwordChanges, m_encryptions, m_moves);
    }
};

int main(int argc, char** argv)
{
    // Many rounds last longer than the five minutes Qt Test allows one test function by default.
    if (!qEnvironmentVariableIsSet("QTEST_FUNCTION_TIMEOUT"))
        qputenv("QTEST_FUNCTION_TIMEOUT", "7200000");
    QCoreApplication app(argc, argv);
    TestCrash test;
    return QTest::qExec(&test, argc, argv);
}
#include "TestCrash.moc"
