/*
 * Tests StatementModel over a test set's working copies of the two statement files. Each test
 * builds a Books fixture, which writes the set, opens working copies and reloads a model. It then
 * applies add, edit, remove or move and checks the return value, the changed signal, the at-rest
 * files in the data folder, and the model's lines and totals. compareWithFreshRead is the main
 * check: a second model reading the same working copies must give equal values. A fault hook on
 * AtRestWriter and an unwritable transfer folder drive the refused-save and failed-rewrite paths,
 * and the hook is cleared straight after the call it targets.
 */
#include "statements/StatementModel.h"
#include "store/AtRestWriter.h"
#include "support/TestRun.h"

#include <QDir>
#include <QSignalSpy>
#include <QTest>

#include <cerrno>

using Lines = QList<QByteArray>;
using Side = StatementModel::Side;

namespace {

// The working copies of a set with two statement files and the model over them, read as the Load reads it.
struct Books
{
    TestRun run;
    // Stays null when the working copies cannot be opened, so tests check it with QVERIFY before
    // use.
    std::unique_ptr<StatementModel> model;

    Books(const Lines& toPay, const Lines& paid)
    {
        // The to-pay records go in the third slot of the set and the paid records in the fourth;
        // the first two slots are left empty.
        run.writeSet("kuzgun", {{}, {}, toPay, paid});
        run.writeSettings(",", "gg/aa/yyyy");
        // On failure the constructor returns early and model stays null.
        if (!run.openWorkingCopies())
            return;
        model = std::make_unique<StatementModel>(*run.workingSet, run.session->rules());
        // Without this reload the model would hold no lines or totals when the test first looks at
        // it.
        model->reload();
    }
    Lines atRest(Side side) const
    {
        // The at-rest file is stored scrambled. The unscrambled records start with "kuzgun" ahead
        // of the statement records, as every expected list here assumes.
        return TempFolders::unscrambledLines(run.set().atRestPath(Statements::file(side)));
    }
    // Raw bytes of the working copy, used to prove that a failed change leaves it byte for byte as
    // it was.
    QByteArray working(Side side) const { return TempFolders::readAll(run.set().workingPath(Statements::file(side))); }
    // The data folder's files, byte for byte.
    QList<QByteArray> dataFolder() const
    {
        QList<QByteArray> files;
        // Covers every file of the set at rest, not only the statement files, so any stray write
        // into the data folder shows up.
        for (DataFile f : DataFileSet::files())
            files.append(TempFolders::readAll(run.set().atRestPath(f)));
        return files;
    }
    // Runs the change named in the test data. Anything other than "add", "edit" or "remove" falls
    // through to move. Add ignores row, and remove and move ignore the line.
    bool change(const QString& kind, Side side, int row, const StatementLine& line) const
    {
        if (kind == QLatin1String("add"))
            return model->add(side, line);
        if (kind == QLatin1String("edit"))
            return model->edit(side, row, line);
        if (kind == QLatin1String("remove"))
            return model->remove(side, row);
        return model->move(side, row);
    }
};

// Builds expected lines with the same StatementFile::parse pairing that the model's values are
// checked against.
QList<StatementLine> linesOf(const Lines& records)
{
    QStringList texts;
    for (const QByteArray& r : records)
        texts.append(QString::fromLatin1(r));
    return StatementFile::parse(texts);
}

// Totals 500 + 30,25 + 7,50 + 2 = 539,75. The two "dup" lines make row-based edits and removes
// show which of two equal descriptions they hit.
const Lines kToPay = {"rent", "500", "phone", "30,25", "dup", "7,50", "dup", "2"};
const Lines kPaid = {"fuel", "45"};

// The values of a model after its changes against those of a model that reads the same working copies afresh:
// they must be the same to the last bit.
void compareWithFreshRead(const Books& b)
{
    // A second model over the same working set and rules, reloaded, so it sees only what the
    // working copies hold now.
    StatementModel fresh(*b.run.workingSet, b.run.session->rules());
    fresh.reload();
    for (Side side : {Side::ToPay, Side::Paid}) {
        const StatementSide& shown = b.model->side(side);
        const StatementSide& read = fresh.side(side);
        QCOMPARE(shown.lines, read.lines);
        // Plain == instead of QCOMPARE, because QCOMPARE on doubles forgives small differences and
        // the two sums must be exactly equal.
        QVERIFY(shown.total == read.total);
        QCOMPARE(shown.totalText, read.totalText);
        QCOMPARE(shown.unreadable, read.unreadable);
        QCOMPARE(shown.unreadableNote, read.unreadableNote);
        QCOMPARE(shown.numbers(), read.numbers());
    }
}

} // namespace

class TestStatementModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsBothSides()
    {
        // "x1" is no number: it is listed but left out of the total (10,50 + 4,50 = 15) and
        // counted once as unreadable.
        Books b({"a", "10,50", "b", "4,50", "c", "x1"}, {"c", "0,10", "d", "0,20"});
        QVERIFY(b.model);
        QCOMPARE(b.model->toPay().lines, linesOf({"a", "10,50", "b", "4,50", "c", "x1"}));
        QCOMPARE(b.model->toPay().numbers(), (QStringList{"1", "2", "3"}));
        QCOMPARE(b.model->toPay().total, 15.0);
        QCOMPARE(b.model->toPay().totalText, QStringLiteral("15"));
        QCOMPARE(b.model->toPay().unreadable, 1);
        QCOMPARE(b.model->toPay().unreadableNote, QStringLiteral("NOT IN TOTAL: 1 UNREADABLE AMOUNT"));
        // 0,10 + 0,20 is not exactly 0,3 in binary, yet the text shows "0,3".
        QCOMPARE(b.model->paid().totalText, QStringLiteral("0,3"));
        QCOMPARE(b.model->paid().unreadableNote, QString());

        // Empty statement files give no lines and a total text of "0".
        Books empty({}, {});
        QCOMPARE(empty.model->toPay().lines, QList<StatementLine>());
        QCOMPARE(empty.model->toPay().totalText, QStringLiteral("0"));
    }

    // Every change is in the data folder when it returns, and the values are what the files hold.
    void changes_data()
    {
        QTest::addColumn<QString>("kind");
        // Side 0 is to pay and 1 is paid. Row -1 means no row, which is what add passes.
        QTest::addColumn<int>("side");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<bool>("changed");
        QTest::addColumn<Lines>("toPay");
        QTest::addColumn<Lines>("paid");
        QTest::addColumn<QString>("toPayTotal");
        QTest::addColumn<QString>("paidTotal");
        // 500 + 30,25 + 7,50 + 2 = 539,75 to pay, 45 paid, before any change.
        QTest::newRow("add to pay") << "add" << 0 << -1 << "tax"
                                    << "12,25" << true << kToPay + Lines{"tax", "12,25"} << kPaid << "552"
                                    << "45";
        // 45 + 5 = 50 on the paid side; the to-pay total stays at 539,75.
        QTest::newRow("add to paid") << "add" << 1 << -1 << "tax"
                                     << "5" << true << kToPay << kPaid + Lines{"tax", "5"} << "539,75"
                                     << "50";
        // "1,2,3" is written as given and listed, but the to-pay total stays at 539,75.
        QTest::newRow("add without a number: shown, not in the total")
            << "add" << 0 << -1 << "odd"
            << "1,2,3" << true << kToPay + Lines{"odd", "1,2,3"} << kPaid << "539,75"
            << "45";
        // Row 1 is phone 30,25: 539,75 − 30,25 + 40 = 549,5, with the line kept in its place.
        QTest::newRow("edit in its place")
            << "edit" << 0 << 1 << "mobile"
            << "40" << true << Lines{"rent", "500", "mobile", "40", "dup", "7,50", "dup", "2"} << kPaid << "549,5"
            << "45";
        // Row 3 is the second "dup". Its amount goes from 2 to 3, giving 540,75, and the first
        // "dup" is untouched.
        QTest::newRow("edit the second of two equal descriptions")
            << "edit" << 0 << 3 << "dup"
            << "3" << true << Lines{"rent", "500", "phone", "30,25", "dup", "7,50", "dup", "3"} << kPaid << "540,75"
            << "45";
        // The paid side has only row 0, so row 1 is refused: the call returns false and nothing is
        // written.
        QTest::newRow("edit past the last line") << "edit" << 1 << 1 << "x"
                                                 << "1" << false << kToPay << kPaid << "539,75"
                                                 << "45";
        // Row 2 is the first "dup" (7,50): 539,75 − 7,50 = 532,25, and the second "dup" remains.
        QTest::newRow("remove the first of two equal descriptions")
            << "remove" << 0 << 2 << ""
            << "" << true << Lines{"rent", "500", "phone", "30,25", "dup", "2"} << kPaid << "532,25"
            << "45";
        // The paid file is left with only its leading "kuzgun" record and a total of "0".
        QTest::newRow("remove the only paid line") << "remove" << 1 << 0 << ""
                                                   << "" << true << kToPay << Lines{} << "539,75"
                                                   << "0";
        QTest::newRow("remove without a row") << "remove" << 0 << -1 << ""
                                              << "" << false << kToPay << kPaid << "539,75"
                                              << "45";
        // Phone 30,25 leaves to pay (509,5) and is appended after fuel on the paid side: 45 +
        // 30,25 = 75,25.
        QTest::newRow("move right") << "move" << 0 << 1 << ""
                                    << "" << true << Lines{"rent", "500", "dup", "7,50", "dup", "2"}
                                    << kPaid + Lines{"phone", "30,25"} << "509,5"
                                    << "75,25";
        // Fuel 45 is appended to the end of to pay: 539,75 + 45 = 584,75.
        QTest::newRow("move left") << "move" << 1 << 0 << ""
                                   << "" << true << kToPay + kPaid << Lines{} << "584,75"
                                   << "0";
        QTest::newRow("move without a row") << "move" << 0 << -1 << ""
                                            << "" << false << kToPay << kPaid << "539,75"
                                            << "45";
        QTest::newRow("move past the last line") << "move" << 1 << 1 << ""
                                                 << "" << false << kToPay << kPaid << "539,75"
                                                 << "45";
    }
    void changes()
    {
        QFETCH(QString, kind);
        QFETCH(int, side);
        QFETCH(int, row);
        QFETCH(QString, description);
        QFETCH(QString, amount);
        QFETCH(bool, changed);
        QFETCH(Lines, toPay);
        QFETCH(Lines, paid);
        QFETCH(QString, toPayTotal);
        QFETCH(QString, paidTotal);
        Books b(kToPay, kPaid);
        QVERIFY(b.model);
        // Confirms the starting total so every expected total below is measured from 539,75.
        QCOMPARE(b.model->toPay().totalText, QStringLiteral("539,75"));
        const QList<QByteArray> before = b.dataFolder();
        // Each successful change must emit changed exactly once; a refused change must emit
        // nothing.
        QSignalSpy signalled(b.model.get(), &StatementModel::changed);

        QCOMPARE(b.change(kind, side == 0 ? Side::ToPay : Side::Paid, row, {description, amount}), changed);
        QCOMPARE(signalled.size(), changed ? 1 : 0);
        // Holds even for refused changes, which write nothing and so have nothing left unsaved.
        QVERIFY(b.model->lastChangeSaved());
        // Not behind means the data folder already holds the working copies' content when the call
        // returns.
        QVERIFY(!b.run.workingSet->isBehind());
        QCOMPARE(b.atRest(Side::ToPay), Lines{"kuzgun"} + toPay);
        QCOMPARE(b.atRest(Side::Paid), Lines{"kuzgun"} + paid);
        // A refused change must leave every file of the data folder byte for byte as it was.
        if (!changed)
            QCOMPARE(b.dataFolder(), before);
        QCOMPARE(b.model->toPay().lines, linesOf(toPay));
        QCOMPARE(b.model->paid().lines, linesOf(paid));
        QCOMPARE(b.model->toPay().totalText, toPayTotal);
        QCOMPARE(b.model->paid().totalText, paidTotal);
        // The numeric total must equal what the rules read from the expected text, tying total and
        // totalText together.
        QCOMPARE(b.model->toPay().total, b.run.rules().readNumber(toPayTotal).value());
        QCOMPARE(b.model->paid().total, b.run.rules().readNumber(paidTotal).value());
        // No change in these rows prompts the user.
        QVERIFY(b.run.prompter.shown.isEmpty());
        compareWithFreshRead(b);
    }

    // The values follow a change from the line written and stay what a fresh read of the working copies gives,
    // also where a file holds other than what was handed to it.
    void valuesAreThoseOfAFreshRead_data()
    {
        QTest::addColumn<Lines>("toPay");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("side");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("amount");

        // 0,1 + 0,2 is not 0,3 in binary: the sums must be taken in the file's order.
        const Lines fractions = {"a", "0,1", "b", "0,2", "c", "x", "d", "0,3", "e", ""};
        QTest::newRow("add to fractions") << fractions << "add" << 0 << -1 << "f"
                                          << "0,7";
        QTest::newRow("edit a fraction") << fractions << "edit" << 0 << 1 << "b"
                                         << "0,6";
        // Row 2 is "c", whose unreadable "x" becomes 0,4, so the unreadable count drops to zero.
        QTest::newRow("edit an unreadable amount into a number") << fractions << "edit" << 0 << 2 << "c"
                                                                 << "0,4";
        QTest::newRow("remove the first fraction") << fractions << "remove" << 0 << 0 << ""
                                                   << "";
        QTest::newRow("remove an unreadable amount") << fractions << "remove" << 0 << 2 << ""
                                                     << "";
        QTest::newRow("move an unreadable amount") << fractions << "move" << 0 << 2 << ""
                                                   << "";
        // Moves fuel, the paid side's only line, onto the end of the fraction list.
        QTest::newRow("move a fraction back") << fractions << "move" << 1 << 0 << ""
                                              << "";
        // These letters are outside the file's code page. The model's values must match what the
        // file reads back as, not the text that was passed in.
        QTest::newRow("add letters the code page lacks")
            << kToPay << "add" << 0 << -1 << QStringLiteral("\u0416 tax") << QStringLiteral("5\u0416");
        // A line break inside a record changes how the file's records pair up when read again.
        QTest::newRow("add with a line break") << kToPay << "add" << 1 << -1 << "two\nlines"
                                               << "3";
        QTest::newRow("edit with a line break") << kToPay << "edit" << 0 << 1 << "phone"
                                                << "3\r\n4";
        // Dropping the last record leaves "e" as a line without an amount at row 4.
        QTest::newRow("add after a line cut short") << fractions.mid(0, 9) << "add" << 0 << -1 << "f"
                                                    << "1";
        // Row 4 is that line cut short; moving it shows how it is written on the paid side.
        QTest::newRow("move the line cut short") << fractions.mid(0, 9) << "move" << 0 << 4 << ""
                                                 << "";
        QTest::newRow("move before the line cut short") << fractions.mid(0, 9) << "move" << 0 << 0 << ""
                                                        << "";
    }
    void valuesAreThoseOfAFreshRead()
    {
        QFETCH(Lines, toPay);
        QFETCH(QString, kind);
        QFETCH(int, side);
        QFETCH(int, row);
        QFETCH(QString, description);
        QFETCH(QString, amount);
        Books b(toPay, kPaid);
        QVERIFY(b.model);
        QSignalSpy signalled(b.model.get(), &StatementModel::changed);
        QVERIFY(b.change(kind, side == 0 ? Side::ToPay : Side::Paid, row, {description, amount}));
        QCOMPARE(signalled.size(), 1);
        compareWithFreshRead(b);
        // And again, on what the first change left.
        QVERIFY(b.model->move(b.model->paid().lines.isEmpty() ? Side::ToPay : Side::Paid, 0));
        compareWithFreshRead(b);
    }

    // A working copy the working set had to bring back from the data folder holds what was saved, not what the
    // model last wrote: the change goes onto what was saved and the values are read from it again.
    void aWorkingCopyBroughtBackIsReadAgain()
    {
        Books b(kToPay, kPaid);
        // Every AtRestWriter step fails with ENOSPC, so the add lands only in the working copy.
        // The hook is cleared at once so later saves work.
        AtRestWriter::setFaultHook([](AtRestWriter::Step, const QString&) { return ENOSPC; });
        QVERIFY(b.model->add(Side::Paid, {"tax", "5"}));
        AtRestWriter::setFaultHook({});
        // Replaces the paid working copy with content the model never wrote.
        TempFolders::writeAll(b.run.set().workingPath(DataFile::EKSTREODENEN), "kuzgun\r\nfrom outside\r\n");
        QSignalSpy problems(b.run.workingSet.get(), &WorkingSet::problem);

        // The working set reports the outside change once, naming the file, and brings the paid
        // copy back from the data folder. The data folder never got "tax", so the result is kPaid
        // followed by the moved rent line.
        QVERIFY(b.model->move(Side::ToPay, 0));
        QCOMPARE(problems.size(), 1);
        QVERIFY(problems[0][0].toString().contains(QLatin1String("EKSTREODENEN.MDF was changed outside KESENOT")));
        QCOMPARE(b.model->paid().lines, linesOf(kPaid + Lines{"rent", "500"}));
        compareWithFreshRead(b);
    }

    // Reading takes what the working copies hold and writes nothing into the data folder.
    void reloadWritesNothing()
    {
        Books b(kToPay, kPaid);
        // Appends to the paid working copy directly through the working set, bypassing the model,
        // so only a reload can show it.
        QVERIFY(b.run.workingSet->rewriteRecords(DataFile::EKSTREODENEN, [](const QStringList& records) {
            return records + QStringList{"new", "5"};
        }));
        const QList<QByteArray> before = b.dataFolder();
        QSignalSpy signalled(b.model.get(), &StatementModel::changed);
        b.model->reload();
        // A reload signals changed once, even though the model itself made no change.
        QCOMPARE(signalled.size(), 1);
        QCOMPARE(b.model->paid().lines, linesOf(kPaid + Lines{"new", "5"}));
        QCOMPARE(b.dataFolder(), before);
        // The data folder still holds kPaid only; the line added directly exists only in the
        // working copy.
        QCOMPARE(b.atRest(Side::Paid), Lines{"kuzgun"} + kPaid);
    }

    // The data folder refuses the save: the change stands in the working copy and the values, the user is told
    // once, the set is behind, and the next change brings both into the data folder.
    void refusedSaveIsReported()
    {
        Books b(kToPay, kPaid);
        QSignalSpy problems(b.run.workingSet.get(), &WorkingSet::problem);
        QSignalSpy behind(b.run.workingSet.get(), &WorkingSet::behindChanged);
        // The save is refused with ENOSPC, so the added line reaches only the working copy and the
        // model's values.
        AtRestWriter::setFaultHook([](AtRestWriter::Step, const QString&) { return ENOSPC; });
        const bool added = b.model->add(Side::Paid, {"tax", "5"});
        AtRestWriter::setFaultHook({});
        QVERIFY(added);
        QVERIFY(!b.model->lastChangeSaved());
        // The set turns behind exactly once, carrying true.
        QCOMPARE(behind.size(), 1);
        QCOMPARE(behind[0][0].toBool(), true);
        QCOMPARE(problems.size(), 1);
        QVERIFY(problems[0][0].toString().startsWith(QLatin1String("The last change could not be saved")));
        // The message carries the system's text for ENOSPC, as strerror gives it.
        QVERIFY(problems[0][0].toString().contains(QString::fromLocal8Bit(std::strerror(ENOSPC))));
        QCOMPARE(b.atRest(Side::Paid), Lines{"kuzgun"} + kPaid);
        QCOMPARE(b.model->paid().lines, linesOf(kPaid + Lines{"tax", "5"}));
        // 45 + 5 = 50, shown even though the save was refused.
        QCOMPARE(b.model->paid().totalText, QStringLiteral("50"));
        compareWithFreshRead(b);

        // The next change, which succeeds, writes both files. Paid gets the unsaved "tax" and then
        // "rent", to pay loses "rent", and behind turns false.
        QVERIFY(b.model->move(Side::ToPay, 0));
        QVERIFY(b.model->lastChangeSaved());
        QCOMPARE(behind.size(), 2);
        QCOMPARE(behind[1][0].toBool(), false);
        QCOMPARE(b.atRest(Side::Paid), (Lines{"kuzgun"} + kPaid + Lines{"tax", "5", "rent", "500"}));
        QCOMPARE(b.atRest(Side::ToPay), (Lines{"kuzgun", "phone", "30,25", "dup", "7,50", "dup", "2"}));
    }

    // The working copy cannot be rewritten: the user is told, and files and values stay as they were.
    void failedRewriteChangesNothing_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("side");
        QTest::addColumn<int>("row");
        // The rows are valid for each kind, so only the blocked rewrite can make these changes
        // fail.
        QTest::newRow("add") << "add" << 1 << -1;
        QTest::newRow("edit") << "edit" << 0 << 1;
        QTest::newRow("remove") << "remove" << 0 << 0;
        QTest::newRow("move") << "move" << 0 << 2;
    }
    void failedRewriteChangesNothing()
    {
        QFETCH(QString, kind);
        QFETCH(int, side);
        QFETCH(int, row);
        Books b(kToPay, kPaid);
        const QByteArray toPay = b.working(Side::ToPay);
        const QByteArray paid = b.working(Side::Paid);
        const QList<QByteArray> before = b.dataFolder();
        // A folder where the temporary file of every rewrite must go: it cannot be written.
        QVERIFY(QDir().mkpath(b.run.set().transferPath() + QStringLiteral("/x")));
        QSignalSpy problems(b.run.workingSet.get(), &WorkingSet::problem);
        QSignalSpy signalled(b.model.get(), &StatementModel::changed);

        // Each kind returns false, reports one problem and emits no changed signal. Working
        // copies, data folder and values all stay as they were.
        QVERIFY(!b.change(kind, side == 0 ? Side::ToPay : Side::Paid, row, {"new", "1"}));
        QCOMPARE(problems.size(), 1);
        QVERIFY(problems[0][0].toString().startsWith(QLatin1String("This change could not be saved")));
        QCOMPARE(signalled.size(), 0);
        QCOMPARE(b.working(Side::ToPay), toPay);
        QCOMPARE(b.working(Side::Paid), paid);
        QCOMPARE(b.dataFolder(), before);
        QCOMPARE(b.model->toPay().lines, linesOf(kToPay));
        QCOMPARE(b.model->paid().lines, linesOf(kPaid));
        QCOMPARE(b.model->toPay().totalText, QStringLiteral("539,75"));
    }
};

QTEST_MAIN(TestStatementModel)
#include "TestStatementModel.moc"
