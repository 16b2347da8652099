// The at-rest writer and the set transaction: every step may fail or be the last one before a crash, and
// the data folder still holds the old files or the new ones, never a mix, never a part of one.
#include "store/AtRestWriter.h"
#include "store/SetTransaction.h"
#include "support/TempFolders.h"

#include <QDir>
#include <QTest>

#include <cerrno>

namespace {

// Lists regular files, hidden ones included, sorted by name, so a leftover ".new" file or the
// hidden journal shows up in comparisons; subfolders are not listed.
QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

void writeOld(const QString& folder)
{
    // Each file holds "old " plus its own name, e.g. A.MDF holds "old A.MDF", which later
    // comparisons expect byte for byte.
    for (const char* name : {"A.MDF", "B.MDF", "C.MDF"})
        TempFolders::writeAll(folder + QLatin1Char('/') + QLatin1String(name), QByteArray("old ") + name);
}

} // namespace

class TestSetTransaction : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs after every test function, so a hook that captures a finished test's locals by
    // reference is never called again.
    void cleanup() { AtRestWriter::setFaultHook({}); }

    void writerReplacesWholeAndOwnerOnly()
    {
        TempFolders tmp;
        QDir().mkpath(tmp.dataFolder());
        const QString path = tmp.dataFolder() + QStringLiteral("/A.MDF");
        TempFolders::writeAll(path, "old");
        QString error;
        QVERIFY(AtRestWriter::replace(path, "new content", &error));
        QCOMPARE(TempFolders::readAll(path), QByteArray("new content"));
        // The result is owner read/write only, whatever mode the old file had.
        QCOMPARE(TempFolders::mode(path), 0600);
        // No temporary file is left beside the target.
        QCOMPARE(filesIn(tmp.dataFolder()), QStringList{"A.MDF"});
    }

    void writerFailingAtAStepKeepsTheOldFile_data()
    {
        // One row per writer step; each run fails just that step.
        QTest::addColumn<int>("step");
        QTest::newRow("create") << int(AtRestWriter::Step::Create);
        QTest::newRow("write") << int(AtRestWriter::Step::Write);
        QTest::newRow("sync") << int(AtRestWriter::Step::Sync);
        QTest::newRow("close") << int(AtRestWriter::Step::Close);
        QTest::newRow("rename") << int(AtRestWriter::Step::Rename);
    }
    void writerFailingAtAStepKeepsTheOldFile()
    {
        QFETCH(int, step);
        TempFolders tmp;
        QDir().mkpath(tmp.dataFolder());
        const QString path = tmp.dataFolder() + QStringLiteral("/A.MDF");
        TempFolders::writeAll(path, "old");
        // Returns ENOSPC for the chosen step and 0 for every other, so only that step fails and
        // its system error text should reach the message.
        AtRestWriter::setFaultHook([&](AtRestWriter::Step at, const QString&) { return int(at) == step ? ENOSPC : 0; });
        QString error;
        // Content of 4096 bytes, so a partial write would differ from both old and new.
        QVERIFY(!AtRestWriter::replace(path, QByteArray(4096, 'n'), &error));
        QVERIFY2(error.contains(QLatin1String("No space left on device")), qPrintable(error));
        QCOMPARE(TempFolders::readAll(path), QByteArray("old"));
        // Even a failed rename leaves neither the temporary nor part of the new content.
        QCOMPARE(filesIn(tmp.dataFolder()), QStringList{"A.MDF"});
    }

    void commitReplacesEveryFile()
    {
        TempFolders tmp;
        QDir().mkpath(tmp.dataFolder());
        writeOld(tmp.dataFolder());
        SetTransaction t(tmp.dataFolder());
        t.replace(QStringLiteral("A.MDF"), "new A");
        t.replace(QStringLiteral("C.MDF"), "new C");
        QString error;
        QCOMPARE(t.commit(&error), SetTransaction::Outcome::Committed);
        QCOMPARE(TempFolders::readAll(tmp.dataFolder() + QStringLiteral("/A.MDF")), QByteArray("new A"));
        // B.MDF was not given to replace, so it keeps its old content.
        QCOMPARE(TempFolders::readAll(tmp.dataFolder() + QStringLiteral("/B.MDF")), QByteArray("old B.MDF"));
        QCOMPARE(TempFolders::readAll(tmp.dataFolder() + QStringLiteral("/C.MDF")), QByteArray("new C"));
        QCOMPARE(filesIn(tmp.dataFolder()), (QStringList{"A.MDF", "B.MDF", "C.MDF"}));
    }

    // Fails the n-th step of any kind: before the journal nothing changed, after it the change is done at
    // once or by the next start.
    void failureAtEveryStep_data()
    {
        // Row n fails the n-th hook call of the whole two-file commit, whatever the step's kind or
        // file.
        QTest::addColumn<int>("failAt");
        for (int n = 1; n <= 14; ++n)
            QTest::newRow(qPrintable(QStringLiteral("step %1").arg(n))) << n;
    }
    void failureAtEveryStep()
    {
        QFETCH(int, failAt);
        TempFolders tmp;
        QDir().mkpath(tmp.dataFolder());
        writeOld(tmp.dataFolder());
        int steps = 0;
        // Counts every hook call and fails the failAt-th with EIO; if the commit makes fewer
        // calls, nothing fails and the new content must result.
        AtRestWriter::setFaultHook([&](AtRestWriter::Step, const QString&) { return ++steps == failAt ? EIO : 0; });
        SetTransaction t(tmp.dataFolder());
        t.replace(QStringLiteral("A.MDF"), "new A");
        t.replace(QStringLiteral("B.MDF"), "new B");
        QString error;
        const SetTransaction::Outcome outcome = t.commit(&error);
        // Cleared before reading back and before recover, so recovery's own steps are neither
        // counted nor failed.
        AtRestWriter::setFaultHook({});

        const QByteArray a = TempFolders::readAll(tmp.dataFolder() + QStringLiteral("/A.MDF"));
        const QByteArray b = TempFolders::readAll(tmp.dataFolder() + QStringLiteral("/B.MDF"));
        // NothingChanged promises the old contents and an error text; any other outcome is only
        // judged after recovery.
        if (outcome == SetTransaction::Outcome::NothingChanged) {
            QCOMPARE(a, QByteArray("old A.MDF"));
            QCOMPARE(b, QByteArray("old B.MDF"));
            QVERIFY(!error.isEmpty());
        }
        // What the next start makes of it.
        QVERIFY(SetTransaction::recover(tmp.dataFolder(), &error));
        const QByteArray a2 = TempFolders::readAll(tmp.dataFolder() + QStringLiteral("/A.MDF"));
        const QByteArray b2 = TempFolders::readAll(tmp.dataFolder() + QStringLiteral("/B.MDF"));
        // Either both files are old or both new; a mix fails the comparison.
        if (outcome == SetTransaction::Outcome::NothingChanged)
            QCOMPARE(a2 + b2, QByteArray("old A.MDFold B.MDF"));
        else
            QCOMPARE(a2 + b2, QByteArray("new Anew B"));
        // No journal or ".new" file is left, and C.MDF, never in the transaction, stays.
        QCOMPARE(filesIn(tmp.dataFolder()), (QStringList{"A.MDF", "B.MDF", "C.MDF"}));
    }

    void recoverFinishesAJournalCutShort()
    {
        TempFolders tmp;
        QDir().mkpath(tmp.dataFolder());
        writeOld(tmp.dataFolder());
        // A was renamed before the crash, B was not.
        TempFolders::writeAll(tmp.dataFolder() + QStringLiteral("/A.MDF"), "new A");
        // Still waiting under its temporary name.
        TempFolders::writeAll(tmp.dataFolder() + QStringLiteral("/B.MDF.new"), "new B");
        // The journal lists names one per CRLF-ended line; "../x" points outside the folder and
        // must not make recovery fail.
        TempFolders::writeAll(tmp.dataFolder() + QStringLiteral("/.kesenot-commit"), "A.MDF\r\nB.MDF\r\n../x\r\n");
        QString error;
        QVERIFY(SetTransaction::recover(tmp.dataFolder(), &error));
        QCOMPARE(TempFolders::readAll(tmp.dataFolder() + QStringLiteral("/A.MDF")), QByteArray("new A"));
        QCOMPARE(TempFolders::readAll(tmp.dataFolder() + QStringLiteral("/B.MDF")), QByteArray("new B"));
        // The journal and B.MDF.new are both gone once recovery ends.
        QCOMPARE(filesIn(tmp.dataFolder()), (QStringList{"A.MDF", "B.MDF", "C.MDF"}));
    }

    void recoverDropsNewFilesWithoutAJournal()
    {
        TempFolders tmp;
        QDir().mkpath(tmp.dataFolder());
        writeOld(tmp.dataFolder());
        // A ".new" file with no journal beside it comes from a commit that never reached its
        // journal, so recovery discards it.
        TempFolders::writeAll(tmp.dataFolder() + QStringLiteral("/A.MDF.new"), "new A");
        QString error;
        QVERIFY(SetTransaction::recover(tmp.dataFolder(), &error));
        // A.MDF keeps its old content.
        QCOMPARE(TempFolders::readAll(tmp.dataFolder() + QStringLiteral("/A.MDF")), QByteArray("old A.MDF"));
        QCOMPARE(filesIn(tmp.dataFolder()), (QStringList{"A.MDF", "B.MDF", "C.MDF"}));
    }

    void aNameTakenByAFolderStopsTheChangeBeforeItCounts()
    {
        TempFolders tmp;
        QDir().mkpath(tmp.dataFolder());
        writeOld(tmp.dataFolder());
        QFile::remove(tmp.dataFolder() + QStringLiteral("/B.MDF"));
        // A folder now holds the name B.MDF, so it cannot be replaced by a file.
        QDir().mkdir(tmp.dataFolder() + QStringLiteral("/B.MDF"));
        SetTransaction t(tmp.dataFolder());
        t.replace(QStringLiteral("A.MDF"), "new A");
        t.replace(QStringLiteral("B.MDF"), "new B");
        QString error;
        // The commit must stop before the journal is written, so A.MDF is not touched either.
        QCOMPARE(t.commit(&error), SetTransaction::Outcome::NothingChanged);
        QCOMPARE(TempFolders::readAll(tmp.dataFolder() + QStringLiteral("/A.MDF")), QByteArray("old A.MDF"));
        // The B.MDF folder is not listed, since filesIn skips folders; no ".new" file or journal
        // is left.
        QCOMPARE(filesIn(tmp.dataFolder()), (QStringList{"A.MDF", "C.MDF"}));
    }
};

QTEST_GUILESS_MAIN(TestSetTransaction)
#include "TestSetTransaction.moc"
