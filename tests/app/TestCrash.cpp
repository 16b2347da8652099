// Kills a child that edits all four tabs at random moments, many times over, and checks after every kill
// that the data folder holds a whole set with every edit the child had finished.
#include "store/DataFileSet.h"
#include "store/Scrambler.h"
#include "support/TempFolders.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QTest>

#include <csignal>

using Lines = QList<QByteArray>;

class TestCrash : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void killedAtRandomMoments()
    {
        const QString child = qEnvironmentVariable("KESENOT_CRASH_CHILD");
        QVERIFY2(!child.isEmpty(), "KESENOT_CRASH_CHILD is not set");
        const int rounds = qEnvironmentVariableIntValue("KESENOT_CRASH_ROUNDS") > 0
                               ? qEnvironmentVariableIntValue("KESENOT_CRASH_ROUNDS")
                               : 10;
        TempFolders tmp;
        const DataFileSet set(tmp.places());
        for (DataFile f : DataFileSet::files())
            TempFolders::writeScrambled(set.atRestPath(f), {"kuzgun"});
        TempFolders::writeAll(tmp.places().dataPath(QStringLiteral("AYIRAC.MDF")), ",\r\ngg/aa/yyyy\r\n");

        QRandomGenerator random(20261212);
        QSet<QByteArray> finished; // "e12", "p13", ...
        int next = 0;
        int edits = 0;
        for (int round = 0; round < rounds; ++round) {
            QProcess p;
            p.start(child, {tmp.dataFolder(), tmp.workFolder(), QString::number(next),
                            QString::number(random.bounded(100000))});
            QVERIFY(p.waitForStarted(10000));
            // Let it get going, then kill it wherever it is.
            QTest::qWait(300 + int(random.bounded(700)));
            QVERIFY2(p.state() == QProcess::Running && p.processId() > 0,
                     p.readAllStandardError().constData()); // it must still be at work
            ::kill(pid_t(p.processId()), SIGKILL);
            QVERIFY(p.waitForFinished(10000));
            QCOMPARE(p.exitStatus(), QProcess::CrashExit);
            const QList<QByteArray> out = p.readAllStandardOutput().split('\n');
            for (const QByteArray& line : out) {
                const QList<QByteArray> parts = line.split(' ');
                if (parts.size() == 3 && parts[0] == "done") {
                    finished.insert(parts[1] + parts[2]);
                    next = qMax(next, parts[2].toInt() + 1);
                    ++edits;
                }
            }
            next += 1; // the edit cut short is done afresh under a new number

            // A whole set: every file reads, the password lines agree, every record is complete.
            QList<Lines> files;
            for (DataFile f : DataFileSet::files())
                files.append(TempFolders::unscrambledLines(set.atRestPath(f)));
            for (const Lines& lines : files)
                QCOMPARE(lines.value(0), QByteArray("kuzgun"));
            QCOMPARE((files[0].size() - 1) % 125, 0);
            QCOMPARE((files[1].size() - 1) % 4, 0);
            QCOMPARE((files[2].size() - 1) % 2, 0);
            QCOMPARE((files[3].size() - 1) % 2, 0);
            QCOMPARE((files[4].size() - 1) % 19, 0);
            // Every finished edit is there; a moved statement line may stand on either side.
            QSet<QByteArray> present;
            for (const Lines& lines : files) {
                for (const QByteArray& line : lines)
                    present.insert(line);
            }
            for (const QByteArray& edit : std::as_const(finished))
                QVERIFY2(present.contains(edit), edit.constData());
        }
        QVERIFY2(edits >= rounds, qPrintable(QStringLiteral("only %1 edits were finished").arg(edits)));
        qInfo("%d kills, %d finished edits checked", rounds, edits);
    }
};

QTEST_GUILESS_MAIN(TestCrash)
#include "TestCrash.moc"
