#include "store/AtRestWriter.h"
#include "store/Backups.h"
#include "store/Scrambler.h"
#include "store/SetTransaction.h"
#include "store/WorkingCopies.h"
#include "support/TempFolders.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QTest>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The same password line in every file, then (but in the ledger, whose records are months) one whole record
// keyed by the file's own name.
QByteArray content(DataFile f, const QByteArray& password)
{
    QByteArray out = password + "\r\n";
    if (f == DataFile::DATA)
        return out;
    out += DataFileSet::fileName(f).toLatin1() + "\r\n";
    for (int i = 1; i < DataFileSet::recordLines(f); ++i)
        out += "\r\n";
    return out;
}

void writeSet(const DataFileSet& set, const QByteArray& password)
{
    for (DataFile f : DataFileSet::files())
        TempFolders::writeAll(set.atRestPath(f), content(f, password));
}

QStringList days(const TempFolders& tmp)
{
    return QDir(Backups::folder(tmp.places())).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

// A cheap cost, so that keys can be made many times; the program's own cost is tuned.
std::unique_ptr<SetKey> cheapKey(const QByteArray& password)
{
    return SealedFile::deriveKey(password, SealHeader::fresh(KeyCost{1, 8 * 1024 * 1024}));
}

QString backupPath(const TempFolders& tmp, const QString& name)
{
    return Backups::folder(tmp.places()) + QLatin1Char('/') + name;
}

// A file of the set sealed with 'key' as a save of the rules the tests write.
QByteArray sealedFile(const SetKey& key, DataFile file, const QByteArray& plain, quint64 generation = 1)
{
    return SealedFile::seal(key, {DataFileSet::fileName(file).toLatin1(), generation, ",\r\ngg/aa/yyyy\r\n"}, plain);
}

// The plain content of a sealed file of the set, when it opens with 'key' under its own name.
std::optional<QByteArray> openedFile(const SetKey& key, DataFile file, const QByteArray& content)
{
    std::optional<SealedFile::Opened> opened = SealedFile::open(key, content, DataFileSet::fileName(file).toLatin1());
    return opened ? std::optional(opened->plain) : std::nullopt;
}

// A backup folder holding the set of 'password', scrambled or sealed with 'key', with a settings file beside it.
void writeBackup(const TempFolders& tmp, const QString& name, const QByteArray& password, const SetKey* key = nullptr)
{
    const QString folder = backupPath(tmp, name);
    QDir().mkpath(folder);
    for (DataFile f : DataFileSet::files()) {
        const QByteArray plain = content(f, password);
        TempFolders::writeAll(folder + QLatin1Char('/') + DataFileSet::fileName(f),
                              key ? sealedFile(*key, f, plain) : Scrambler::scramble(plain));
    }
    TempFolders::writeAll(folder + QStringLiteral("/AYIRAC.MDF"), ",\r\ngg/aa/yyyy\r\n");
}

// Every file under 'folder' with its content, by its path there.
QMap<QString, QByteArray> filesUnder(const QString& folder)
{
    QMap<QString, QByteArray> out;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        out.insert(QDir(folder).relativeFilePath(path), TempFolders::readAll(path));
    }
    return out;
}

// Whether the backup's five files open with 'key' and hold the records of content() under 'password'.
bool sealedWith(const QString& folder, const SetKey& key, const QByteArray& password)
{
    for (DataFile f : DataFileSet::files()) {
        const std::optional<QByteArray> plain =
            openedFile(key, f, TempFolders::readAll(folder + QLatin1Char('/') + DataFileSet::fileName(f)));
        if (!plain || *plain != content(f, password))
            return false;
    }
    return true;
}

} // namespace

class TestBackups : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void copiesTheSetOnceADay()
    {
        TempFolders tmp;
        const DataFileSet set(tmp.places());
        writeSet(set, "first ");
        QString error;
        QVERIFY(Backups::makeDaily(set, QDateTime(QDate(2026, 12, 12), QTime(9, 30)), &error));
        const QString day = Backups::folder(tmp.places()) + QStringLiteral("/2026-12-12");
        QCOMPARE(TempFolders::mode(Backups::folder(tmp.places())), 0700);
        QCOMPARE(TempFolders::mode(day), 0700);
        for (DataFile f : DataFileSet::files()) {
            const QString copy = day + QLatin1Char('/') + DataFileSet::fileName(f);
            QCOMPARE(TempFolders::readAll(copy), TempFolders::readAll(set.atRestPath(f)));
            QCOMPARE(TempFolders::mode(copy), 0600);
        }
        // A later start on the same day keeps the morning's copy.
        writeSet(set, "second ");
        QVERIFY(Backups::makeDaily(set, QDateTime(QDate(2026, 12, 12), QTime(9, 30)), &error));
        QCOMPARE(TempFolders::readAll(day + QStringLiteral("/KART.MDF")), content(DataFile::KART, "first "));
    }

    void keepsTheLastTenDays()
    {
        TempFolders tmp;
        const DataFileSet set(tmp.places());
        writeSet(set, "x");
        for (int d = 1; d <= 12; ++d)
            QVERIFY(Backups::makeDaily(set, QDateTime(QDate(2026, 11, d), QTime(9, 30)), nullptr));
        const QStringList kept = days(tmp);
        QCOMPARE(kept.size(), 10);
        QCOMPARE(kept.first(), QStringLiteral("2026-11-03"));
        QCOMPARE(kept.last(), QStringLiteral("2026-11-12"));
    }

    void daysThatCannotBeRestoredDoNotCountTowardsTheTen()
    {
        TempFolders tmp;
        const DataFileSet set(tmp.places());
        writeSet(set, "x");
        for (int d = 1; d <= 10; ++d)
            QVERIFY(Backups::makeDaily(set, QDateTime(QDate(2026, 11, d), QTime(9, 30)), nullptr));
        // Later days whose files do not agree, or lack one, are no reason to give up a good one.
        const QString root = Backups::folder(tmp.places());
        for (int d = 11; d <= 13; ++d) {
            const QString day = root + QStringLiteral("/2026-11-%1").arg(d);
            QDir().mkpath(day);
            for (DataFile f : DataFileSet::files()) {
                if (d == 13 && f == DataFile::KART)
                    continue;
                TempFolders::writeAll(day + QLatin1Char('/') + DataFileSet::fileName(f),
                                      f == DataFile::TAKSIT && d != 13 ? "other\r\n" : "x\r\n");
            }
        }
        QVERIFY(Backups::makeDaily(set, QDateTime(QDate(2026, 11, 14), QTime(9, 30)), nullptr));
        const QStringList kept = days(tmp);
        QCOMPARE(kept.size(), 13);
        QCOMPARE(kept.first(), QStringLiteral("2026-11-02"));
        QCOMPARE(kept.last(), QStringLiteral("2026-11-14"));
    }

    void aCopyCutShortIsNeverABackup()
    {
        TempFolders tmp;
        const DataFileSet set(tmp.places());
        writeSet(set, "x");
        // What a crash in the middle of a copy leaves.
        const QString partial = Backups::folder(tmp.places()) + QStringLiteral("/.partial-2026-12-11");
        QDir().mkpath(partial);
        TempFolders::writeAll(partial + QStringLiteral("/DATA.MDF"), "half");
        QVERIFY(Backups::makeDaily(set, QDateTime(QDate(2026, 12, 12), QTime(9, 30)), nullptr));
        QCOMPARE(days(tmp), QStringList{"2026-12-12"});

        // A file that cannot be read stops the copy; no day folder appears.
        QFile::remove(set.atRestPath(DataFile::KART));
        QDir().mkdir(set.atRestPath(DataFile::KART));
        QString error;
        QVERIFY(!Backups::makeDaily(set, QDateTime(QDate(2026, 12, 13), QTime(9, 30)), &error));
        QVERIFY(error.contains(QLatin1String("KART.MDF")));
        QCOMPARE(days(tmp), QStringList{"2026-12-12"});
    }

    // A restore keeps the set it replaces, settings file included; the list shows whole sets, newest first;
    // pruning takes kept sets older than the tenth good day along.
    void restoreKeepsTheReplacedSet()
    {
        TempFolders tmp;
        const DataFileSet set(tmp.places());
        writeSet(set, "old ");
        TempFolders::writeAll(tmp.places().dataPath(QStringLiteral("AYIRAC.MDF")), ",\r\ngg/aa/yyyy\r\n");
        QVERIFY(Backups::makeDaily(set, QDateTime(QDate(2026, 11, 1), QTime(9, 30)), nullptr));
        writeSet(set, "new ");
        TempFolders::writeAll(tmp.places().dataPath(QStringLiteral("AYIRAC.MDF")), ".\r\naa/gg/yyyy\r\n");

        qint64 replacedBytes = 0;
        for (const QString& name : QDir(tmp.dataFolder()).entryList(QDir::Files))
            replacedBytes += QFileInfo(tmp.places().dataPath(name)).size();
        QList<Backups::Entry> entries = Backups::list(tmp.places());
        QCOMPARE(entries.size(), 1);
        QString error;
        QVERIFY2(Backups::restore(tmp.places(), entries[0], QDateTime(QDate(2026, 11, 2), QTime(14, 5, 9)), &error),
                 qPrintable(error));
        QCOMPARE(TempFolders::readAll(set.atRestPath(DataFile::KART)), content(DataFile::KART, "old "));
        QCOMPARE(TempFolders::readAll(tmp.places().dataPath(QStringLiteral("AYIRAC.MDF"))),
                 QByteArray(",\r\ngg/aa/yyyy\r\n"));

        entries = Backups::list(tmp.places());
        QCOMPARE(entries.size(), 2);
        QCOMPARE(entries[0].name, QStringLiteral("2026-11-02-140509"));
        QVERIFY(entries[0].keptBeforeRestore);
        QCOMPARE(entries[0].bytes, replacedBytes);
        QCOMPARE(TempFolders::readAll(entries[0].path + QStringLiteral("/AYIRAC.MDF")),
                 QByteArray(".\r\naa/gg/yyyy\r\n"));
        QCOMPARE(entries[1].name, QStringLiteral("2026-11-01"));

        for (int d = 3; d <= 12; ++d)
            QVERIFY(Backups::makeDaily(set, QDateTime(QDate(2026, 11, d), QTime(9, 30)), nullptr));
        QCOMPARE(days(tmp).first(), QStringLiteral("2026-11-03"));
        QCOMPARE(days(tmp).size(), 10);
    }

    void anIncompleteSetIsNotCopied()
    {
        TempFolders tmp;
        const DataFileSet set(tmp.places());
        writeSet(set, "x");
        QFile::remove(set.atRestPath(DataFile::TAKSIT));
        QVERIFY(Backups::makeDaily(set, QDateTime(QDate(2026, 12, 12), QTime(9, 30)), nullptr));
        QVERIFY(!QFile::exists(Backups::folder(tmp.places())));
    }

    // Every backup anyone could read is sealed with the set's key and takes its password line; backups that are
    // sealed already, with this key or another password, are left as they are, and so is one that is not whole.
    void sealsEveryBackupThatCanBeRead_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<bool>("sealed");
        QTest::addColumn<bool>("notWhole");
        QTest::newRow("scrambled, another password") << QStringLiteral("scrambled") << true << false;
        QTest::newRow("sealed with the key a password change replaced") << QStringLiteral("previous") << true << false;
        QTest::newRow("sealed with the set's key") << QStringLiteral("current") << false << false;
        QTest::newRow("sealed with another password") << QStringLiteral("other") << false << false;
        QTest::newRow("scrambled, a file missing") << QStringLiteral("missing") << false << true;
        QTest::newRow("scrambled, a record cut short") << QStringLiteral("cut") << false << true;
    }
    void sealsEveryBackupThatCanBeRead()
    {
        QFETCH(QString, form);
        QFETCH(bool, sealed);
        QFETCH(bool, notWhole);
        TempFolders tmp;
        const std::unique_ptr<SetKey> key = cheapKey("new ");
        const std::unique_ptr<SetKey> previous = cheapKey("old ");
        const std::unique_ptr<SetKey> other = cheapKey("other ");
        const QString name =
            form == QLatin1String("missing") ? QStringLiteral("2026-12-01-101500") : QStringLiteral("2026-12-01");
        writeBackup(tmp, name, "old ",
                    form == QLatin1String("previous")  ? previous.get()
                    : form == QLatin1String("current") ? key.get()
                    : form == QLatin1String("other")   ? other.get()
                                                       : nullptr);
        const QString folder = backupPath(tmp, name);
        if (form == QLatin1String("missing"))
            QFile::remove(folder + QStringLiteral("/TAKSIT.MDF"));
        if (form == QLatin1String("cut"))
            TempFolders::writeAll(folder + QStringLiteral("/KART.MDF"), Scrambler::scramble("old \r\nKART.MDF\r\n"));
        const QMap<QString, QByteArray> before = filesUnder(folder);

        const Backups::Sealing sealing = Backups::sealAll(tmp.places(), *key, "new ", previous.get());
        QVERIFY2(sealing.error.isEmpty(), qPrintable(sealing.error));
        QCOMPARE(sealing.sealed, sealed ? 1 : 0);
        QCOMPARE(sealing.notWhole.size(), notWhole ? 1 : 0);
        if (notWhole) {
            QCOMPARE(sealing.notWhole[0].first.name, name);
            QCOMPARE(sealing.notWhole[0].second, form == QLatin1String("missing")
                                                     ? QStringLiteral("TAKSIT.MDF is missing")
                                                     : QStringLiteral("KART.MDF is damaged at line 2: the file ends "
                                                                      "inside a record that starts there (a record "
                                                                      "has 19 lines)"));
        }
        if (!sealed) {
            QCOMPARE(filesUnder(folder), before);
            return;
        }
        QVERIFY(sealedWith(folder, *key, "new "));
        QCOMPARE(TempFolders::readAll(folder + QStringLiteral("/AYIRAC.MDF")), QByteArray(",\r\ngg/aa/yyyy\r\n"));
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 6);
        const QList<Backups::Entry> listed = Backups::list(tmp.places());
        QCOMPARE(listed.size(), 1);
        QVERIFY(listed[0].encrypted);
        QCOMPARE(listed[0].header, key->header);
    }

    // A kill at any step of the writer while the backups are sealed leaves each of them whole, as it was or
    // sealed, and the set untouched; the pass of the next start, with the set's key, seals what is left.
    void aKillWhileSealingLeavesEveryBackupWhole()
    {
        const std::unique_ptr<SetKey> key = cheapKey("new ");
        const QStringList names{"2026-12-01", "2026-12-01-101500"};
        int kills = 0;
        for (int step = 1;; ++step) {
            TempFolders tmp;
            DataFileSet set(tmp.places());
            AtRestForm form{set};
            WorkingCopies copies{set, form};
            for (DataFile f : DataFileSet::files())
                TempFolders::writeAll(set.atRestPath(f), sealedFile(*key, f, content(f, "new ")));
            for (const QString& name : names)
                writeBackup(tmp, name, name.toLatin1());
            QMap<QString, QMap<QString, QByteArray>> before;
            for (const QString& name : names)
                before.insert(name, filesUnder(backupPath(tmp, name)));
            const QMap<QString, QByteArray> setBefore = filesUnder(tmp.dataFolder());

            const pid_t child = ::fork();
            QVERIFY(child >= 0);
            if (child == 0) {
                int seen = 0;
                AtRestWriter::setFaultHook([&](AtRestWriter::Step, const QString&) {
                    if (++seen == step)
                        ::raise(SIGKILL);
                    return 0;
                });
                Backups::sealAll(tmp.places(), *key, "new ");
                ::_exit(0);
            }
            int status = 0;
            QCOMPARE(::waitpid(child, &status, 0), child);
            const bool finished = WIFEXITED(status) && WEXITSTATUS(status) == 0;
            QVERIFY(finished || (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL));

            // Whatever a reader finds once a cut change is finished: each backup whole in one form or the other.
            QCOMPARE(Backups::list(tmp.places()).size(), names.size());
            int sealedNow = 0;
            for (const QString& name : names) {
                const QString folder = backupPath(tmp, name);
                QVERIFY(QFile::exists(folder + QStringLiteral("/AYIRAC.MDF")));
                if (filesUnder(folder) == before[name])
                    continue;
                QVERIFY2(sealedWith(folder, *key, "new "),
                         qPrintable(QStringLiteral("%1 at step %2").arg(name).arg(step)));
                QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 6);
                ++sealedNow;
            }
            for (DataFile f : DataFileSet::files())
                QCOMPARE(TempFolders::readAll(set.atRestPath(f)), setBefore.value(DataFileSet::fileName(f)));
            if (finished) {
                QCOMPARE(sealedNow, names.size());
                break;
            }
            ++kills;

            // The next start, once the password has opened the set.
            QCOMPARE(form.unlock("new ", key->header).outcome, DataFileSet::Unlock::Opened);
            copies.setPasswordLine("new ");
            const Backups::Sealing leftovers = Backups::sealLeftovers(copies);
            QVERIFY2(leftovers.error.isEmpty(), qPrintable(leftovers.error));
            QCOMPARE(leftovers.sealed, names.size() - sealedNow);
            for (const QString& name : names)
                QVERIFY(sealedWith(backupPath(tmp, name), *key, "new "));
        }
        // Each backup is five new files, a journal, their renames and the journal's removal.
        QVERIFY2(kills > 2 * 20, qPrintable(QString::number(kills)));
    }

    // At a start with every backup sealed already, the pass reads their headers and writes nothing.
    void theStartPassIsCheapWhenNothingIsLeft()
    {
        TempFolders tmp;
        const std::unique_ptr<SetKey> key = cheapKey("new ");
        DataFileSet set(tmp.places());
        AtRestForm form{set};
        WorkingCopies copies{set, form};
        for (DataFile f : DataFileSet::files())
            TempFolders::writeAll(set.atRestPath(f), sealedFile(*key, f, content(f, "new ")));
        QCOMPARE(form.unlock("new ", key->header).outcome, DataFileSet::Unlock::Opened);
        copies.setPasswordLine("new ");
        for (int d = 1; d <= 10; ++d)
            writeBackup(tmp, QStringLiteral("2026-11-%1").arg(d, 2, 10, QLatin1Char('0')), "x", key.get());
        const QMap<QString, QByteArray> before = filesUnder(tmp.dataFolder());
        int steps = 0;
        AtRestWriter::setFaultHook([&](AtRestWriter::Step, const QString&) {
            ++steps;
            return 0;
        });
        const Backups::Sealing sealing = Backups::sealLeftovers(copies);
        AtRestWriter::setFaultHook({});
        QCOMPARE(sealing.sealed, 0);
        QVERIFY(sealing.notWhole.isEmpty() && sealing.error.isEmpty());
        QCOMPARE(steps, 0);
        QCOMPARE(filesUnder(tmp.dataFolder()), before);

        // A scrambled set has no key, and nothing is sealed.
        DataFileSet scrambled(tmp.places());
        AtRestForm scrambledForm{scrambled};
        WorkingCopies scrambledCopies{scrambled, scrambledForm};
        writeBackup(tmp, QStringLiteral("2026-11-11"), "x");
        QCOMPARE(Backups::sealLeftovers(scrambledCopies).sealed, 0);
        QVERIFY(QFile::exists(backupPath(tmp, QStringLiteral("2026-11-11/DATA.MDF"))));
        QCOMPARE(SealedFile::kindOf(TempFolders::readAll(backupPath(tmp, QStringLiteral("2026-11-11/DATA.MDF")))),
                 SealedFile::Kind::Plain);
    }

    // A refused start offers the daily backups first, newest first, and only then the sets kept before a restore.
    void offersDailyBackupsBeforeKeptOnes()
    {
        TempFolders tmp;
        for (const char* name : {"2026-12-01", "2026-12-02-090000", "2026-12-03", "2026-12-04-101010"})
            writeBackup(tmp, QString::fromLatin1(name), "x");
        QStringList order;
        for (const Backups::Entry& entry : Backups::inOfferOrder(tmp.places()))
            order.append(entry.name);
        QCOMPARE(order, (QStringList{"2026-12-03", "2026-12-01", "2026-12-04-101010", "2026-12-02-090000"}));
        QCOMPARE(Backups::list(tmp.places()).first().name, QStringLiteral("2026-12-04-101010"));
    }

    // The set in the data folder, lying in the backups byte for byte, is known as such.
    void knowsTheDataFolderSetAmongTheBackups()
    {
        TempFolders tmp;
        const DataFileSet set(tmp.places());
        writeSet(set, "x");
        writeBackup(tmp, QStringLiteral("2026-12-01"), "x");
        QVERIFY(Backups::makeDaily(set, QDateTime(QDate(2026, 12, 2), QTime(9, 30)), nullptr));
        const QList<Backups::Entry> entries = Backups::list(tmp.places());
        QCOMPARE(entries.size(), 2);
        QVERIFY(Backups::holdsTheDataFolderSet(tmp.places(), entries[0]));
        QVERIFY(!Backups::holdsTheDataFolderSet(tmp.places(), entries[1]));
    }

    // What an encrypted set takes from a backup: every file opened or unscrambled, given the set's password line,
    // sealed with its key; a backup of another password is refused.
    void aBackupIsSealedForTheSetItReplaces_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("refused");
        QTest::newRow("scrambled") << QStringLiteral("scrambled") << QString();
        QTest::newRow("sealed with the set's key") << QStringLiteral("current") << QString();
        QTest::newRow("sealed with the same password and another salt") << QStringLiteral("salt") << QString();
        QTest::newRow("sealed with another password")
            << QStringLiteral("other") << QStringLiteral("DATA.MDF does not open with your password");
    }
    void aBackupIsSealedForTheSetItReplaces()
    {
        QFETCH(QString, form);
        QFETCH(QString, refused);
        TempFolders tmp;
        const std::unique_ptr<SetKey> key = cheapKey("new ");
        const std::unique_ptr<SetKey> salted = cheapKey("new ");
        const std::unique_ptr<SetKey> other = cheapKey("other ");
        const QByteArray password = form == QLatin1String("scrambled") ? "old " : "new ";
        writeBackup(tmp, QStringLiteral("2026-12-01"), form == QLatin1String("other") ? "other " : password,
                    form == QLatin1String("current") ? key.get()
                    : form == QLatin1String("salt")  ? salted.get()
                    : form == QLatin1String("other") ? other.get()
                                                     : nullptr);
        const QList<Backups::Entry> entries = Backups::list(tmp.places());
        QCOMPARE(entries.size(), 1);
        QString error;
        const std::optional<Backups::SetFiles> files = Backups::filesSealedFor(entries[0], *key, "new ", 7, &error);
        QCOMPARE(error, refused);
        if (!refused.isEmpty()) {
            QVERIFY(!files);
            return;
        }
        QVERIFY(files);
        QCOMPARE(files->size(), 6);
        for (int i = 0; i < DataFileSet::kCount; ++i) {
            const DataFile f = DataFileSet::files()[i];
            QCOMPARE(files->at(i).first, DataFileSet::fileName(f));
            QCOMPARE(openedFile(*key, f, files->at(i).second), std::optional<QByteArray>(content(f, "new ")));
            // As the save after the set's latest, bound to the backup's rules.
            std::optional<SealBinding> binding;
            SealedFile::kindOf(files->at(i).second, nullptr, &binding);
            QCOMPARE(binding,
                     std::optional(SealBinding{DataFileSet::fileName(f).toLatin1(), 8, ",\r\ngg/aa/yyyy\r\n"}));
        }
        QCOMPARE(files->at(5), (std::pair<QString, QByteArray>(QStringLiteral("AYIRAC.MDF"), ",\r\ngg/aa/yyyy\r\n")));
    }

    // A backup removed is gone from the list at once, and nothing of it stays.
    void aBackupIsRemovedWhole()
    {
        TempFolders tmp;
        writeBackup(tmp, QStringLiteral("2026-12-01"), "x");
        writeBackup(tmp, QStringLiteral("2026-12-02"), "x");
        QList<Backups::Entry> entries = Backups::list(tmp.places());
        QString error;
        QVERIFY2(Backups::remove(tmp.places(), entries[1], &error), qPrintable(error));
        QCOMPARE(days(tmp), QStringList{"2026-12-02"});
        QCOMPARE(Backups::list(tmp.places()).size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestBackups)
#include "TestBackups.moc"
