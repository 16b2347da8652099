/*
 * Tests LineFile's byte-level helpers and its file writing. It checks splitting on CR, LF or CR
 * LF, joining with CR LF, and counting lines or skipping LFs directly on bytes. It also checks
 * editing fixed-size records after a password line, and writing through a temporary file that
 * replaces the target. Random content checks the fast counters against splitLines, and table rows
 * pin exact bytes.
 */
#include "store/LineFile.h"
#include "support/TempFolders.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTest>

using Lines = QList<QByteArray>;

class TestLineFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void splitsOnEveryLineEnd_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<Lines>("lines");
        QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n") << Lines{"a", "b"};
        QTest::newRow("LF") << QByteArray("a\nb\n") << Lines{"a", "b"};
        QTest::newRow("CR") << QByteArray("a\rb\r") << Lines{"a", "b"};
        QTest::newRow("no final line end") << QByteArray("a\r\nb") << Lines{"a", "b"};
        QTest::newRow("empty lines kept") << QByteArray("a\r\n\r\n\r\nb\r\n") << Lines{"a", "", "", "b"};
        // LF then CR is two line ends with an empty line between, unlike CR LF, which is one.
        QTest::newRow("LF CR is two ends") << QByteArray("a\n\rb") << Lines{"a", "", "b"};
        QTest::newRow("mixed") << QByteArray("a\rb\nc\r\nd") << Lines{"a", "b", "c", "d"};
        // An empty file has no lines, but a lone CR LF is one empty line.
        QTest::newRow("empty file") << QByteArray() << Lines{};
        QTest::newRow("one empty line") << QByteArray("\r\n") << Lines{""};
    }
    void splitsOnEveryLineEnd()
    {
        QFETCH(QByteArray, content);
        QFETCH(Lines, lines);
        QCOMPARE(LineFile::splitLines(content), lines);
    }

    // The word-at-a-time line counting agrees with reading line by line, whatever falls on a word's edge.
    void shapeAndLineSkipsAgreeWithTheLines()
    {
        // The fixed seed 7 makes every round repeat exactly when a check fails.
        QRandomGenerator random(7);
        // Letters mixed with CR and LF at random produce every line-end case, including ends that
        // fall on a word's edge.
        const char alphabet[] = {'a', 'b', '\r', '\n', 'x'};
        for (int round = 0; round < 2000; ++round) {
            QByteArray content;
            const int size = int(random.bounded(40));
            for (int i = 0; i < size; ++i)
                content.append(alphabet[random.bounded(5)]);
            if (round % 3 == 0) // the program's own form
                content = LineFile::joinLines(LineFile::splitLines(content));
            const QList<QByteArray> lines = LineFile::splitLines(content);
            const LineFile::Shape shape = LineFile::shape(content);
            QCOMPARE(shape.lines, lines.size());
            // crLfOnly holds exactly when joining the split lines gives back the same bytes, or
            // when content is empty.
            QCOMPARE(shape.crLfOnly, content.isEmpty() || LineFile::joinLines(lines) == content);

            // Skipping k LFs from any start lands just after the k-th one.
            const qsizetype from = random.bounded(size + 1);
            const qsizetype count = random.bounded(6) + 1;
            qsizetype expected = from;
            qsizetype found = 0;
            // The reference scan stops just past the count-th LF or at the end. For "a\nb\nc" from
            // 0 with count 2, it ends at 4 with found 2.
            while (expected < content.size() && found < count)
                found += content[expected++] == '\n';
            // skipped starts at -1, so the check shows that skipLineEnds writes it.
            qsizetype skipped = -1;
            QCOMPARE(LineFile::skipLineEnds(content, from, count, &skipped), expected);
            QCOMPARE(skipped, found);
        }
    }

    // Records of two lines after the password line, changed on the file's bytes, as the readers see them.
    void recordsOnTheBytes_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QByteArray>("appended");   // after adding the record "n", "9"
        QTest::addColumn<QByteArray>("withoutOne"); // after removing record 1
        QTest::addColumn<QByteArray>("recordOne");  // its lines, joined by '|'
        QTest::newRow("whole records") << QByteArray("pw\r\na\r\n1\r\nb\r\n2\r\nc\r\n3\r\n")
                                       << QByteArray("pw\r\na\r\n1\r\nb\r\n2\r\nc\r\n3\r\nn\r\n9\r\n")
                                       << QByteArray("pw\r\na\r\n1\r\nc\r\n3\r\n") << QByteArray("b|2");
        // A short last record is padded with an empty line before the new record is appended. It
        // reads as "b|", and removing it drops its partial line.
        QTest::newRow("last record cut short")
            << QByteArray("pw\r\na\r\n1\r\nb\r\n") << QByteArray("pw\r\na\r\n1\r\nb\r\n\r\nn\r\n9\r\n")
            << QByteArray("pw\r\na\r\n1\r\n") << QByteArray("b|");
        QTest::newRow("no record") << QByteArray("pw\r\n") << QByteArray("pw\r\nn\r\n9\r\n") << QByteArray("pw\r\n")
                                   << QByteArray();
        // LF-only content comes back in CR LF form after any change.
        QTest::newRow("lines ending in LF")
            << QByteArray("pw\na\n1\nb\n2\n") << QByteArray("pw\r\na\r\n1\r\nb\r\n2\r\nn\r\n9\r\n")
            << QByteArray("pw\r\na\r\n1\r\n") << QByteArray("b|2");
    }
    void recordsOnTheBytes()
    {
        QFETCH(QByteArray, content);
        QFETCH(QByteArray, appended);
        QFETCH(QByteArray, withoutOne);
        QFETCH(QByteArray, recordOne);
        QCOMPARE(LineFile::appendRecord(content, {"n", "9"}, 2), appended);
        QCOMPARE(LineFile::removeRecord(content, 1, 2), withoutOne);
        QCOMPARE(LineFile::record(content, 1, 2).join('|'), recordOne);
        QVERIFY(LineFile::record(content, 5, 2).isEmpty());
        // Removing a record that does not exist changes nothing in CR LF rows; the LF row still
        // comes back in CR LF form.
        QCOMPARE(LineFile::removeRecord(content, 5, 2),
                 content.contains('\r') ? content : LineFile::joinLines(LineFile::splitLines(content)));
        // Only a record's first line is a key: "a" is found wherever a record starts with it,
        // while amounts and the password line never match.
        QCOMPARE(LineFile::hasRecordKey(content, "a", 2), content.contains("a"));
        QVERIFY(!LineFile::hasRecordKey(content, "1", 2)); // an amount is no key
        QVERIFY(!LineFile::hasRecordKey(content, "pw", 2));
    }

    void writesCrLfAndReadsBack()
    {
        TempFolders tmp;
        const QString path = tmp.dataFolder() + QStringLiteral("/F");
        QString error;
        // Every line gets CR LF, the last one too, and the new file has mode 0600.
        QVERIFY(LineFile::write(path, {"one", "", "three"}, &error));
        QCOMPARE(TempFolders::readAll(path), QByteArray("one\r\n\r\nthree\r\n"));
        QCOMPARE(LineFile::read(path).lines, (Lines{"one", "", "three"}));
        QCOMPARE(TempFolders::mode(path), 0600);
    }

    void namedTemporaryReplacesTargetAndLeavesNothing()
    {
        TempFolders tmp;
        const QString path = tmp.workFolder() + QStringLiteral("/DATA.MDF");
        const QString temp = tmp.workFolder() + QStringLiteral("/AKTARMA");
        TempFolders::writeAll(path, "old\r\n");
        TempFolders::writeAll(temp, "left over from a crash\r\n");
        // The fourth argument names the temporary file. A leftover file there is overwritten, then
        // renamed onto the target, so nothing remains at that name.
        QVERIFY(LineFile::write(path, {"new"}, nullptr, temp));
        QCOMPARE(TempFolders::readAll(path), QByteArray("new\r\n"));
        QVERIFY(!QFile::exists(temp));
        QCOMPARE(TempFolders::mode(path), 0600);
    }

    void failedWriteLeavesTargetAsItWas()
    {
        TempFolders tmp;
        const QString path = tmp.workFolder() + QStringLiteral("/DATA.MDF");
        TempFolders::writeAll(path, "old\r\n");
        // The temporary file cannot be created in a folder that does not exist.
        QString error;
        // The temporary cannot be created in a missing folder, so write fails, sets error and
        // leaves the old target bytes.
        QVERIFY(!LineFile::write(path, {"new"}, &error, tmp.root() + QStringLiteral("/missing/AKTARMA")));
        QVERIFY(!error.isEmpty());
        QCOMPARE(TempFolders::readAll(path), QByteArray("old\r\n"));
    }

    void readTellsMissingFromUnreadable()
    {
        TempFolders tmp;
        // A path that does not exist gives NotFound, while a folder at that path gives Unreadable.
        QCOMPARE(LineFile::read(tmp.root() + QStringLiteral("/nothing")).status, LineFile::Status::NotFound);
        // A folder where a file is expected exists but cannot be read as one.
        QCOMPARE(LineFile::read(tmp.dataFolder()).status, LineFile::Status::Unreadable);
    }
};

QTEST_GUILESS_MAIN(TestLineFile)
#include "TestLineFile.moc"
