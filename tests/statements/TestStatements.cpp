/*
 * Tests how Statements moves and appends lines between the two statement files of a set, checking
 * the bytes of their working copies. Books writes a set whose first line is the password line
 * "kuzgun" and whose statement files follow it as description/amount pairs. It then opens the
 * working copies and builds Statements over them. The scrambled files in the data folder change
 * only when the working set is saved.
 */
#include "platform/CodePage.h"
#include "statements/Statements.h"
#include "store/Scrambler.h"
#include "support/TestRun.h"

#include <QSignalSpy>
#include <QTest>

using Lines = QList<QByteArray>;
using Side = Statements::Side;

namespace {

// The working copies of a set with two statement files, without any window.
struct Books
{
    TestRun run;
    // Stays null when the working copies fail to open, so each test checks it before use.
    std::unique_ptr<Statements> statements;

    Books(const Lines& toPay, const Lines& paid)
    {
        run.writeSet("kuzgun", {{}, {}, toPay, paid});
        // The comma separator matches amounts written as "12,50".
        run.writeSettings(",", "gg/aa/yyyy");
        if (run.openWorkingCopies())
            statements = std::make_unique<Statements>(*run.workingSet);
    }
    QByteArray working(Side side) const { return TempFolders::readAll(run.set().workingPath(Statements::file(side))); }
};

} // namespace

class TestStatements : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aLineMovesToTheEndOfTheOtherSideByteForByte()
    {
        const QByteArray turkish = CodePage::encode(QStringLiteral("Çarşı"));
        Books b({"rent", "500", turkish, "12,50", "tax", "7"}, {"fuel", "45"});
        QVERIFY(b.statements);
        // Lines are description/amount pairs, so row 1 is the Turkish line between rent (row 0)
        // and tax (row 2); it is appended after fuel on the Paid side.
        QVERIFY(b.statements->move(Side::ToPay, 1));
        QCOMPARE(b.working(Side::ToPay), QByteArray("kuzgun\r\nrent\r\n500\r\ntax\r\n7\r\n"));
        QCOMPARE(b.working(Side::Paid), "kuzgun\r\nfuel\r\n45\r\n" + turkish + "\r\n12,50\r\n");
        // The data folder is untouched until the next save, which takes both files at once.
        QCOMPARE(TempFolders::unscrambledLines(b.run.set().atRestPath(DataFile::EKSTREODENEN)),
                 (Lines{"kuzgun", "fuel", "45"}));
        // The save writes both at-rest files, so both sides of the move appear together.
        QVERIFY(b.run.workingSet->save());
        QCOMPARE(TempFolders::unscrambledLines(b.run.set().atRestPath(DataFile::EKSTREODENEN)),
                 (Lines{"kuzgun", "fuel", "45", turkish, "12,50"}));
        QCOMPARE(TempFolders::unscrambledLines(b.run.set().atRestPath(DataFile::EKSTREODENECEK)),
                 (Lines{"kuzgun", "rent", "500", "tax", "7"}));

        // Row 0 of Paid is fuel/45, which goes back to the end of ToPay.
        QVERIFY(b.statements->move(Side::Paid, 0));
        QCOMPARE(b.statements->lines(Side::ToPay).last(), (StatementLine{"fuel", "45"}));
    }

    // A line appended on the file's bytes leaves the file as a rewrite of all its lines would: a last line cut
    // short gets its empty amount first.
    void anAppendedLineIsWhatARewriteWrites_data()
    {
        QTest::addColumn<QByteArray>("working");
        QTest::newRow("the program's own form") << QByteArray("kuzgun\r\nrent\r\n500\r\n");
        QTest::newRow("a last line without its amount") << QByteArray("kuzgun\r\nrent\r\n500\r\ntax\r\n");
        QTest::newRow("only the password line") << QByteArray("kuzgun\r\n");
    }
    void anAppendedLineIsWhatARewriteWrites()
    {
        QFETCH(QByteArray, working);
        const StatementLine line{QStringLiteral("\u00C7ar\u015F\u0131"), QStringLiteral("12,50")};
        Books b({}, {});
        QVERIFY(b.statements);
        QSignalSpy problems(b.run.workingSet.get(), &WorkingSet::problem);
        // The working copy as the data folder holds it, in the data folder's way.
        const auto start = [&] {
            // Rewrites the at-rest file and remakes the working copies, so rewrite and append both
            // start from the same row bytes; the lambda fails if the copy differs from them.
            TempFolders::writeAll(b.run.set().atRestPath(DataFile::EKSTREODENEN), Scrambler::scramble(working));
            return b.run.workingSet->makeWorkingCopies() && b.working(Side::Paid) == working;
        };
        QVERIFY(start());
        QVERIFY(b.statements->rewrite(Side::Paid, [&](QList<StatementLine> lines) { return lines << line; }));
        const QByteArray rewritten = b.working(Side::Paid);
        QVERIFY(start());
        // Appending to the copy's bytes must give exactly what the full rewrite gave.
        QVERIFY(b.statements->append(Side::Paid, line));
        QCOMPARE(b.working(Side::Paid), rewritten);
        // The description is stored in code-page bytes, not UTF-8.
        QVERIFY(rewritten.endsWith(CodePage::encode(line.description) + "\r\n12,50\r\n"));
        QVERIFY(problems.isEmpty());
    }

    void nothingMovesWithoutALine_data()
    {
        QTest::addColumn<int>("row");
        QTest::newRow("no row selected") << -1;
        // With rent and tax there are only rows 0 and 1, so 2 is past the end.
        QTest::newRow("past the last line") << 2;
    }
    void nothingMovesWithoutALine()
    {
        QFETCH(int, row);
        Books b({"rent", "500", "tax", "7"}, {});
        const QByteArray toPay = b.working(Side::ToPay);
        const QByteArray paid = b.working(Side::Paid);
        QVERIFY(!b.statements->move(Side::ToPay, row));
        QCOMPARE(b.working(Side::ToPay), toPay);
        QCOMPARE(b.working(Side::Paid), paid);
        // A move that cannot happen shows no prompt and leaves both copies unchanged.
        QVERIFY(b.run.prompter.shown.isEmpty());
    }
};

QTEST_MAIN(TestStatements)
#include "TestStatements.moc"
