#include "store/Backups.h"
#include "support/TempFolders.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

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
        QVERIFY(Backups::makeDaily(set, QDate(2026, 12, 12), &error));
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
        QVERIFY(Backups::makeDaily(set, QDate(2026, 12, 12), &error));
        QCOMPARE(TempFolders::readAll(day + QStringLiteral("/KART.MDF")), content(DataFile::KART, "first "));
    }

    void keepsTheLastTenDays()
    {
        TempFolders tmp;
        const DataFileSet set(tmp.places());
        writeSet(set, "x");
        for (int d = 1; d <= 12; ++d)
            QVERIFY(Backups::makeDaily(set, QDate(2026, 11, d), nullptr));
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
            QVERIFY(Backups::makeDaily(set, QDate(2026, 11, d), nullptr));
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
        QVERIFY(Backups::makeDaily(set, QDate(2026, 11, 14), nullptr));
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
        QVERIFY(Backups::makeDaily(set, QDate(2026, 12, 12), nullptr));
        QCOMPARE(days(tmp), QStringList{"2026-12-12"});

        // A file that cannot be read stops the copy; no day folder appears.
        QFile::remove(set.atRestPath(DataFile::KART));
        QDir().mkdir(set.atRestPath(DataFile::KART));
        QString error;
        QVERIFY(!Backups::makeDaily(set, QDate(2026, 12, 13), &error));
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
        QVERIFY(Backups::makeDaily(set, QDate(2026, 11, 1), nullptr));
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
            QVERIFY(Backups::makeDaily(set, QDate(2026, 11, d), nullptr));
        QCOMPARE(days(tmp).first(), QStringLiteral("2026-11-03"));
        QCOMPARE(days(tmp).size(), 10);
    }

    void anIncompleteSetIsNotCopied()
    {
        TempFolders tmp;
        const DataFileSet set(tmp.places());
        writeSet(set, "x");
        QFile::remove(set.atRestPath(DataFile::TAKSIT));
        QVERIFY(Backups::makeDaily(set, QDate(2026, 12, 12), nullptr));
        QVERIFY(!QFile::exists(Backups::folder(tmp.places())));
    }
};

QTEST_GUILESS_MAIN(TestBackups)
#include "TestBackups.moc"
