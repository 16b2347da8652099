/*
 * Tests that each change made through LedgerModel (set, clear, save month, delete month) reaches
 * both the working copy and the data folder before the call returns, and that the model then holds
 * what a fresh read would give. Each test builds a Ledger fixture, selects a month, watches the
 * model's changed signal and the working set's problem and behindChanged signals, and applies one
 * Change through apply(). The data folder copy is read back as plain lines and compared with
 * ledgerBlock() output joined behind the password line. AtRestWriter's fault hook and a blocked
 * transfer folder stand in for failing writes; cleanup() clears the hook after each test.
 */
#include "ledger/LedgerModel.h"
#include "store/AtRestWriter.h"
#include "store/LineFile.h"
#include "support/LedgerBlock.h"
#include "support/TestRun.h"

#include <QDir>
#include <QSignalSpy>
#include <QTest>

#include <cerrno>

using Lines = QList<QByteArray>;

namespace {

// The working copies of a set, as after the right password, and the ledger's model over them; no window.
struct Ledger
{
    // Owns the temporary folders, the settings and the working set; model points into it, so run
    // must outlive model, which member order ensures.
    TestRun run;
    // Stays null when the working copies cannot be opened; each test checks it before use.
    std::unique_ptr<LedgerModel> model;

    // Each block is a ledgerBlock() run of lines. They are laid end to end after the password
    // line, with "," as the decimal separator.
    explicit Ledger(const QList<Lines>& blocks = {})
    {
        Lines data;
        for (const Lines& b : blocks)
            data += b;
        run.writeSet("kuzgun", {data});
        run.writeSettings(",", "gg/aa/yyyy");
        if (run.openWorkingCopies())
            model = std::make_unique<LedgerModel>(*run.workingSet, run.rules());
    }

    // The data folder copy, unscrambled into lines with the password line first; this is what a
    // save has to change.
    Lines atRest() const { return TempFolders::unscrambledLines(run.set().atRestPath(DataFile::DATA)); }
    QByteArray atRestBytes() const { return TempFolders::readAll(run.set().atRestPath(DataFile::DATA)); }
    // The working copy's raw bytes, as the model last wrote them or as another writer left them.
    QByteArray working() const { return TempFolders::readAll(run.set().workingPath(DataFile::DATA)); }
    QStringList dataFolderFiles() const
    {
        // Hidden files are listed too, so a stray temporary file left beside DATA.MDF would show
        // up.
        return QDir(run.tmp.dataFolder()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
};

// The 31 slots of a block as ledgerBlock() writes them.
MonthSlots slotsOf(const Lines& block)
{
    // Slots never filled keep their default value, which is what slotsIn() returns for a month
    // with no block.
    MonthSlots slots;
    for (int d = 0; d < 31; ++d) {
        const auto line = [&](int i) {
            return QString::fromLatin1(block.value(1 + d * 4 + i));
        };
        slots[d] = {line(0), line(1), line(2), line(3)};
    }
    return slots;
}

// The slots of a month in plain at-rest lines (password line first); empty ones when it has no block.
MonthSlots slotsIn(const Lines& data, int year, int month)
{
    // Blocks are found only by an exact marker match. A misspelled marker never matches, so that
    // month reads as empty.
    const QByteArray marker = LedgerFile::marker(year, month).toLatin1();
    // Starts after the password line and steps one whole block (1 marker + 31 × 4 = 125 lines) at
    // a time. A block cut short shifts every later block off this grid.
    for (qsizetype start = 1; start < data.size(); start += 125) {
        if (data[start] == marker)
            return slotsOf(data.mid(start, 125));
    }
    return {};
}

Lines joined(const QList<Lines>& blocks)
{
    // Puts the password line first, as the data folder copy starts with it.
    Lines lines{"kuzgun"};
    for (const Lines& b : blocks)
        lines += b;
    return lines;
}

// A February 2009 whose slot 30, past the month's end, holds an entry another program wrote there.
Lines februaryWithSlot30(const QByteArray& dayOne)
{
    // Index 29 is slot 30. February 2009 has 28 days, so that slot lies past the month's end but
    // is still in the block.
    QList<Lines> days(31);
    days[0] = {"a", dayOne};
    days[29] = {"kept", "9"};
    return ledgerBlock("TARIH20092", days);
}

enum class Change
{
    Set,
    Clear,
    Save,
    Delete
};

// Returns the model's own success flag for the change. Clear and Delete use only day and side, or
// nothing, from entry.
bool apply(LedgerModel& model, Change change, const DayEntry& entry)
{
    switch (change) {
    case Change::Set:
        return model.setEntry(entry);
    case Change::Clear:
        return model.clearEntry(entry.day, entry.side);
    case Change::Save:
        return model.saveMonth();
    case Change::Delete:
        return model.deleteMonth();
    }
    // Reached only for a value outside the enum; it reports failure.
    return false;
}

// The values of a model after its changes against those of a model that reads the same working copy afresh:
// they must be the same to the last bit.
void compareWithFreshRead(const LedgerModel& model, WorkingSet& workingSet, const RegionalRules& rules)
{
    // Reads the same working set from scratch. Any value the model kept from before a change,
    // rather than reading it back, would differ here.
    LedgerModel fresh(workingSet, rules);
    fresh.selectMonth(model.year(), model.month());
    QCOMPARE(model.slots(), fresh.slots());
    QCOMPARE(model.recordedMonths(), fresh.recordedMonths());
    QCOMPARE(model.isRecorded(), fresh.isRecorded());
    // Plain == rather than QCOMPARE, because QCOMPARE on doubles allows a small fuzz and these
    // sums must match exactly.
    QVERIFY(model.incoming() == fresh.incoming());
    QVERIFY(model.outgoing() == fresh.outgoing());
    QCOMPARE(model.unreadableIncoming(), fresh.unreadableIncoming());
    QCOMPARE(model.unreadableOutgoing(), fresh.unreadableOutgoing());
    // The texts shown to the user are compared per side too, since they are formatted from the
    // sums and could drift from them separately.
    const LedgerMonthView shown = model.view();
    const LedgerMonthView read = fresh.view();
    for (LedgerSide side : {LedgerSide::Incoming, LedgerSide::Outgoing}) {
        QCOMPARE(shown.side(side).descriptions, read.side(side).descriptions);
        QCOMPARE(shown.side(side).amounts, read.side(side).amounts);
        QCOMPARE(shown.side(side).total, read.side(side).total);
        QCOMPARE(shown.side(side).unreadable, read.side(side).unreadable);
    }
    QCOMPARE(shown.difference, read.difference);
}

} // namespace

// Lets Change and DayEntry be test-data columns and QFETCH targets.
Q_DECLARE_METATYPE(Change)
Q_DECLARE_METATYPE(DayEntry)

class TestLedgerModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Clears any fault hook a test installed, even when it failed midway, so later tests write
    // normally.
    void cleanup() { AtRestWriter::setFaultHook({}); }

    // Every change is in the data folder when it returns, and the values are the month as saved there.
    void changesAreSavedAtOnce_data()
    {
        QTest::addColumn<QList<Lines>>("before");
        QTest::addColumn<QDate>("month");
        QTest::addColumn<Change>("change");
        QTest::addColumn<DayEntry>("entry");
        QTest::addColumn<QList<Lines>>("after");
        QTest::addColumn<QStringList>("recorded");
        QTest::addColumn<double>("incoming");
        QTest::addColumn<double>("outgoing");
        QTest::addColumn<int>("unreadableIn");
        QTest::addColumn<int>("unreadableOut");
        QTest::addColumn<QString>("difference");

        // A February 2008 block with one entry. It is the untouched neighbour that each row checks
        // is kept byte for byte.
        const Lines february = ledgerBlock("TARIH20082", {{"feb", "1"}});
        // Day 5 is slot index 4, hence four empty slots before it. The new March block is appended
        // after February, and recorded months follow file order.
        QTest::newRow("an entry on a month not in the file")
            << QList<Lines>{february} << QDate(2008, 3, 1) << Change::Set
            << DayEntry{5, LedgerSide::Incoming, "salary, March", "100"}
            << QList<Lines>{february, ledgerBlock("TARIH20083", {{}, {}, {}, {}, {"salary, March", "100"}})}
            << QStringList{"2008 .YEAR 2. MONTH", "2008 .YEAR 3. MONTH"} << 100.0 << 0.0 << 0 << 0 << "100";
        // Difference 7,50 − 30,25 = −22,75, formatted with the machine's "," separator.
        QTest::newRow("an entry edited, the other side kept")
            << QList<Lines>{ledgerBlock("TARIH20083", {{}, {"old", "5", "rent", "30,25"}}), february}
            << QDate(2008, 3, 1) << Change::Set << DayEntry{2, LedgerSide::Incoming, "new", "7,50"}
            << QList<Lines>{ledgerBlock("TARIH20083", {{}, {"new", "7,50", "rent", "30,25"}}), february}
            << QStringList{"2008 .YEAR 3. MONTH", "2008 .YEAR 2. MONTH"} << 7.5 << 30.25 << 0 << 0 << "-22,75";
        // Clearing the outgoing side blanks only its two lines; incoming 5 stays, so the
        // difference is 5.
        QTest::newRow("an outgoing entry cleared")
            << QList<Lines>{ledgerBlock("TARIH20083", {{}, {"old", "5", "rent", "30,25"}})} << QDate(2008, 3, 1)
            << Change::Clear << DayEntry{2, LedgerSide::Outgoing, {}, {}}
            << QList<Lines>{ledgerBlock("TARIH20083", {{}, {"old", "5", "", ""}})} << QStringList{"2008 .YEAR 3. MONTH"}
            << 5.0 << 0.0 << 0 << 0 << "5";
        // Incoming is day 1's new 2 plus slot 30's 9, giving 11. The slot past February's 28 days
        // still counts and is written back unchanged.
        QTest::newRow("a slot past a short month kept")
            << QList<Lines>{februaryWithSlot30("1")} << QDate(2009, 2, 1) << Change::Set
            << DayEntry{1, LedgerSide::Incoming, "a", "2"} << QList<Lines>{februaryWithSlot30("2")}
            << QStringList{"2009 .YEAR 2. MONTH"} << 11.0 << 0.0 << 0 << 0 << "11";
        // Saving a month that has no block appends an empty one for it, which makes the month
        // recorded.
        QTest::newRow("the month saved as it is: recorded from then on")
            << QList<Lines>{february} << QDate(2009, 2, 1) << Change::Save << DayEntry{}
            << QList<Lines>{february, ledgerBlock("TARIH20092")}
            << QStringList{"2008 .YEAR 2. MONTH", "2009 .YEAR 2. MONTH"} << 0.0 << 0.0 << 0 << 0 << "0";
        // Deleting March removes its whole 125-line block and leaves February as it was.
        QTest::newRow("the month deleted")
            << QList<Lines>{february, ledgerBlock("TARIH20083", {{"b", "2", "c", "3"}})} << QDate(2008, 3, 1)
            << Change::Delete << DayEntry{} << QList<Lines>{february} << QStringList{"2008 .YEAR 2. MONTH"} << 0.0
            << 0.0 << 0 << 0 << "0";
        // Deleting a month with no block still succeeds, changes no line of the file, and emits
        // changed once.
        QTest::newRow("a month not in the file deleted")
            << QList<Lines>{february} << QDate(2008, 5, 1) << Change::Delete << DayEntry{} << QList<Lines>{february}
            << QStringList{"2008 .YEAR 2. MONTH"} << 0.0 << 0.0 << 0 << 0 << "0";
        // "x", "1.5" and "5.5" are no numbers on a "," machine: shown in the rows, counted, not summed.
        QTest::newRow("totals with unreadable amounts")
            << QList<Lines>{ledgerBlock("TARIH20083", {{"a", "10,50", "b", "5.5"}, {"c", "x", "d", "1"}, {"e", "1.5"}})}
            << QDate(2008, 3, 1) << Change::Set << DayEntry{4, LedgerSide::Incoming, "f", "0,50"}
            << QList<Lines>{ledgerBlock(
                   "TARIH20083", {{"a", "10,50", "b", "5.5"}, {"c", "x", "d", "1"}, {"e", "1.5"}, {"f", "0,50"}})}
            << QStringList{"2008 .YEAR 3. MONTH"} << 11.0 << 1.0 << 2 << 1 << "10";
    }
    void changesAreSavedAtOnce()
    {
        QFETCH(QList<Lines>, before);
        QFETCH(QDate, month);
        QFETCH(Change, change);
        QFETCH(DayEntry, entry);
        QFETCH(QList<Lines>, after);
        QFETCH(QStringList, recorded);
        QFETCH(double, incoming);
        QFETCH(double, outgoing);
        QFETCH(int, unreadableIn);
        QFETCH(int, unreadableOut);
        QFETCH(QString, difference);
        // Each row starts from its own temporary folders, so rows never see one another's writes.
        Ledger l(before);
        QVERIFY(l.model);
        l.model->selectMonth(month.year(), month.month());
        // Spies are made after selectMonth() so that only the change under test is counted.
        QSignalSpy changed(l.model.get(), &LedgerModel::changed);
        QSignalSpy problem(l.run.workingSet.get(), &WorkingSet::problem);

        // Each change emits changed exactly once, reports no problem and leaves the set not
        // behind. That means the data folder write finished before the call returned.
        QVERIFY(apply(*l.model, change, entry));
        QCOMPARE(changed.size(), 1);
        QVERIFY(problem.isEmpty());
        QVERIFY(!l.run.workingSet->isBehind());
        const Lines data = l.atRest();
        QCOMPARE(data, joined(after));
        // The working copy, split into lines, must equal the unscrambled data folder copy line for
        // line.
        QCOMPARE(LineFile::splitLines(l.working()), data);
        QCOMPARE(l.model->slots(), slotsIn(data, month.year(), month.month()));
        // Set and Clear must then read back the entry given. A cleared entry is expected as empty
        // description and amount, as the row's DayEntry holds them.
        if (change == Change::Set || change == Change::Clear)
            QCOMPARE(l.model->entry(entry.day, entry.side), entry);
        QCOMPARE(l.model->recordedMonths(), recorded);
        QCOMPARE(l.model->incoming(), incoming);
        QCOMPARE(l.model->outgoing(), outgoing);
        QCOMPARE(l.model->unreadableIncoming(), unreadableIn);
        QCOMPARE(l.model->unreadableOutgoing(), unreadableOut);
        // The numeric difference is derived from the two sums, while view().difference is its
        // formatted text.
        QCOMPARE(l.model->difference(), incoming - outgoing);
        QCOMPARE(l.model->view().difference, difference);
        // A reader of the working copy finds what the values say.
        compareWithFreshRead(*l.model, *l.run.workingSet, l.run.rules());
    }

    // The values follow a change from what was written, and stay what a fresh read of the working copy gives
    // where the file holds something other than what the model handed it.
    void valuesAreThoseOfAFreshRead_data()
    {
        // Each row holds the lines only; Ledger puts the password line in front.
        QTest::addColumn<Lines>("records"); // DATA.MDF after its password line
        QTest::addColumn<QDate>("month");
        QTest::addColumn<Change>("change");
        QTest::addColumn<DayEntry>("entry");

        const Lines march = ledgerBlock("TARIH20083", {{"a", "1", "b", "x"}});
        // Letters the file's code page cannot hold must read back the same way from the model and
        // from a fresh read, whatever the file ends up storing.
        QTest::newRow("letters the code page lacks")
            << march << QDate(2008, 3, 1) << Change::Set
            << DayEntry{2, LedgerSide::Outgoing, QStringLiteral("\u0416 rent \u011F"), QStringLiteral("\u0416 3")};
        // A line break inside a description would split one slot line into two, so the model and a
        // fresh read must still agree on what lies after it.
        QTest::newRow("a line break in a description")
            << march << QDate(2008, 3, 1) << Change::Set << DayEntry{2, LedgerSide::Incoming, "two\nlines", "4"};
        QTest::newRow("a line break on a new month")
            << march << QDate(2008, 4, 1) << Change::Set << DayEntry{2, LedgerSide::Incoming, "x\r\ny", "5"};
        // 60 lines is the marker, 14 full days (56 lines) and three lines of day 15. Day 20 has no
        // lines of its own in this block.
        QTest::newRow("an entry on a block cut short")
            << march.mid(0, 60) << QDate(2008, 3, 1) << Change::Set << DayEntry{20, LedgerSide::Outgoing, "c", "2"};
        QTest::newRow("a new month after a block cut short")
            << march.mid(0, 60) << QDate(2008, 5, 1) << Change::Set << DayEntry{1, LedgerSide::Incoming, "d", "3"};
        QTest::newRow("a block cut short deleted")
            << march.mid(0, 60) << QDate(2008, 3, 1) << Change::Delete << DayEntry{};
        // Only the month's own marker names it; a marker another program misspelled reads as the same month.
        QTest::newRow("a month deleted beside a misspelled marker")
            << ledgerBlock("XARIH20083", {{"other"}}) + march + ledgerBlock("TARIH20083", {{"second"}})
            << QDate(2008, 3, 1) << Change::Delete << DayEntry{};
        QTest::newRow("the first of two blocks of a month")
            << march + ledgerBlock("TARIH20083", {{"second"}}) << QDate(2008, 3, 1) << Change::Set
            << DayEntry{1, LedgerSide::Incoming, "first", "6"};
        // Starts from a file holding only the password line, so the saved month is the first
        // block.
        QTest::newRow("the month saved into an empty file")
            << Lines{} << QDate(2008, 3, 1) << Change::Save << DayEntry{};
    }
    void valuesAreThoseOfAFreshRead()
    {
        QFETCH(Lines, records);
        QFETCH(QDate, month);
        QFETCH(Change, change);
        QFETCH(DayEntry, entry);
        Ledger l({records});
        QVERIFY(l.model);
        l.model->selectMonth(month.year(), month.month());
        QSignalSpy changed(l.model.get(), &LedgerModel::changed);
        // The first change may reshape the file, for example by filling out a cut-short block, so
        // the comparison shows the model followed what was written.
        QVERIFY(apply(*l.model, change, entry));
        QCOMPARE(changed.size(), 1);
        compareWithFreshRead(*l.model, *l.run.workingSet, l.run.rules());
        // And again, on top of what the first change left.
        QVERIFY(l.model->setEntry({3, LedgerSide::Incoming, "then", "1,25"}));
        compareWithFreshRead(*l.model, *l.run.workingSet, l.run.rules());
    }

    // A working copy the working set had to bring back from the data folder holds what was saved, not what the
    // model last wrote: the next change goes onto what was saved and the values are read from it again.
    void aWorkingCopyBroughtBackIsReadAgain()
    {
        // Two months saved in the data folder; the April delete below is the change that never
        // reaches it.
        Ledger l({ledgerBlock("TARIH20083", {{"saved", "1"}}), ledgerBlock("TARIH20084", {{"april", "2"}})});
        l.model->selectMonth(2008, 4);
        // Every data folder write fails with ENOSPC. The delete still succeeds in the working
        // copy, so only March is recorded there while the data folder keeps April.
        AtRestWriter::setFaultHook(
            [](AtRestWriter::Step step, const QString&) { return step == AtRestWriter::Step::Write ? ENOSPC : 0; });
        QVERIFY(l.model->deleteMonth());
        AtRestWriter::setFaultHook({});
        l.model->selectMonth(2008, 3);
        QCOMPARE(l.model->recordedMonths(), QStringList{"2008 .YEAR 3. MONTH"});
        // Overwrites the working copy behind the model's back. The working set must notice that it
        // no longer holds what the model last wrote.
        TempFolders::writeAll(l.run.set().workingPath(DataFile::DATA), "kuzgun\r\nfrom outside\r\n");
        QSignalSpy problem(l.run.workingSet.get(), &WorkingSet::problem);

        // The working set reports the outside change once and brings back the data folder copy,
        // with April and March's 1 still in it. The new entry then goes on top of that copy.
        QVERIFY(l.model->setEntry({3, LedgerSide::Incoming, "after", "3"}));
        QCOMPARE(problem.size(), 1);
        QVERIFY(problem[0][0].toString().contains(QLatin1String("DATA.MDF was changed outside KESENOT")));
        QCOMPARE(l.model->recordedMonths(), (QStringList{"2008 .YEAR 3. MONTH", "2008 .YEAR 4. MONTH"}));
        // 1 from March's saved day 1 plus the 3 just entered on day 3.
        QCOMPARE(l.model->incoming(), 4.0);
        compareWithFreshRead(*l.model, *l.run.workingSet, l.run.rules());
    }

    void viewShowsTheMonthsDaysAsTexts()
    {
        // February 2008 has an incoming entry on day 1 and on day 2 and an outgoing one on day 1.
        // The empty March block beside it must not leak into February's view.
        Ledger l({ledgerBlock("TARIH20082", {{"salary", "100", "rent", "30,25"}, {"bonus", "0,50"}}),
                  ledgerBlock("TARIH20083")});
        l.model->selectMonth(2008, 2);
        const LedgerMonthView v = l.model->view();
        QCOMPARE(v.title, QStringLiteral("2008. YEAR 2. MONTH REPORT"));
        // February 2008 has 29 days, so the view has 29 rows rather than the 31 slots.
        QCOMPARE(v.dayNumbers.size(), 29);
        QCOMPARE(v.dayNumbers.last(), QStringLiteral("29"));
        // 1 February 2008 was a Friday, so index 2 is Sunday, which the view writes in capitals
        // unlike the other days.
        QCOMPARE(v.dayNames.first(), QStringLiteral("Friday"));
        QCOMPARE(v.dayNames[2], QStringLiteral("SUNDAY"));
        QCOMPARE(v.incoming.descriptions.size(), 29);
        QCOMPARE(v.incoming.descriptions.mid(0, 2), (QStringList{"salary", "bonus"}));
        QCOMPARE(v.outgoing.amounts.first(), QStringLiteral("30,25"));
        // 100 + 0,50 shown as "100,5", and 100,5 − 30,25 = 70,25.
        QCOMPARE(v.incoming.total, QStringLiteral("100,5"));
        QCOMPARE(v.outgoing.total, QStringLiteral("30,25"));
        QCOMPARE(v.difference, QStringLiteral("70,25"));
        QCOMPARE(v.side(LedgerSide::Outgoing).descriptions.first(), QStringLiteral("rent"));
        // The monthly chart's sums take each amount by its leading number: on a "," machine its whole part.
        QCOMPARE(l.model->yearSums()[1].incoming, 100.0);
        QCOMPARE(l.model->yearSums()[1].outgoing, 30.0);
    }

    // Reading never writes: not even a working copy that the data folder is missing goes there.
    void reloadWritesNothing()
    {
        Ledger l({ledgerBlock("TARIH20083", {{"a", "1"}})});
        // Writes an unsaved March entry straight into the working copy, so the working copy
        // differs from the data folder before the reload.
        QVERIFY(l.run.workingSet->rewriteContent(DataFile::DATA, [](const QByteArray& content) {
            MonthSlots slots;
            slots[0] = {"unsaved", "2", "", ""};
            return LedgerFile::saveContent(content, LedgerFile::marker(2008, 3), slots);
        }));
        // Snapshots of both copies and the folder listing, to show afterwards that the reload
        // wrote nothing anywhere.
        const QByteArray atRest = l.atRestBytes();
        const QByteArray working = l.working();
        const QStringList files = l.dataFolderFiles();
        QSignalSpy behind(l.run.workingSet.get(), &WorkingSet::behindChanged);
        QSignalSpy problem(l.run.workingSet.get(), &WorkingSet::problem);
        QSignalSpy changed(l.model.get(), &LedgerModel::changed);

        l.model->selectMonth(2008, 3);
        l.model->reload();
        // One changed signal for selectMonth() and one for reload(). The entry comes from the
        // working copy, not from the data folder.
        QCOMPARE(changed.size(), 2);
        QCOMPARE(l.model->entry(1, LedgerSide::Incoming).description, QStringLiteral("unsaved"));
        QCOMPARE(l.atRestBytes(), atRest);
        QCOMPARE(l.working(), working);
        QCOMPARE(l.dataFolderFiles(), files);
        QVERIFY(behind.isEmpty());
        QVERIFY(problem.isEmpty());
    }

    // A working copy that cannot be rewritten (the temporary file it goes through cannot be made): the user is
    // told through the working set, nothing is written anywhere, and the values stay as they were.
    void refusedRewriteLeavesTheValues_data()
    {
        QTest::addColumn<Change>("change");
        QTest::newRow("an entry set") << Change::Set;
        QTest::newRow("an entry cleared") << Change::Clear;
        QTest::newRow("the month saved") << Change::Save;
        QTest::newRow("the month deleted") << Change::Delete;
    }
    void refusedRewriteLeavesTheValues()
    {
        QFETCH(Change, change);
        Ledger l({ledgerBlock("TARIH20083", {{"a", "1", "b", "2"}})});
        l.model->selectMonth(2008, 3);
        const MonthSlots slots = l.model->slots();
        const QByteArray atRest = l.atRestBytes();
        const QByteArray working = l.working();
        // A folder already sits where the rewrite's temporary file would be created, so the
        // working copy rewrite fails for every kind of change.
        QVERIFY(QDir().mkpath(l.run.set().transferPath() + QStringLiteral("/x")));
        QSignalSpy changed(l.model.get(), &LedgerModel::changed);
        QSignalSpy problem(l.run.workingSet.get(), &WorkingSet::problem);

        // The change fails and returns false whatever its kind; the entry is only used by Set.
        QVERIFY(!apply(*l.model, change, {1, LedgerSide::Incoming, "changed", "5"}));
        QCOMPARE(problem.size(), 1);
        QVERIFY(problem[0][0].toString().startsWith(QLatin1String("This change could not be saved")));
        QVERIFY(changed.isEmpty());
        QCOMPARE(l.model->slots(), slots);
        QCOMPARE(l.model->recordedMonths(), QStringList{"2008 .YEAR 3. MONTH"});
        // Still the 1 and 2 of day 1 as read before the refused change.
        QCOMPARE(l.model->incoming(), 1.0);
        QCOMPARE(l.model->outgoing(), 2.0);
        QCOMPARE(l.working(), working);
        QCOMPARE(l.atRestBytes(), atRest);
    }

    // The data folder refuses the save: the working copy holds the change and the values show it, the user is told
    // once and the set is behind; the next change brings both into the data folder.
    void refusedSaveIsReported()
    {
        Ledger l({ledgerBlock("TARIH20083", {{"a", "1"}})});
        l.model->selectMonth(2008, 3);
        const QByteArray atRest = l.atRestBytes();
        QSignalSpy behind(l.run.workingSet.get(), &WorkingSet::behindChanged);
        QSignalSpy problem(l.run.workingSet.get(), &WorkingSet::problem);
        // Only the write step into the data folder fails; the working copy rewrite goes through.
        AtRestWriter::setFaultHook(
            [](AtRestWriter::Step step, const QString&) { return step == AtRestWriter::Step::Write ? ENOSPC : 0; });

        // The call still succeeds, because the change is kept in the working copy and the model.
        QVERIFY(l.model->setEntry({2, LedgerSide::Outgoing, "refused", "3"}));
        QCOMPARE(problem.size(), 1);
        QVERIFY(problem[0][0].toString().startsWith(QLatin1String("The last change could not be saved")));
        QVERIFY(problem[0][0].toString().contains(QLatin1String("No space left on device")));
        // behindChanged fires once with true; a second refused save would not add to it.
        QCOMPARE(behind.size(), 1);
        QCOMPARE(behind[0][0].toBool(), true);
        QCOMPARE(l.atRestBytes(), atRest);
        QVERIFY(l.working().contains("refused"));
        QCOMPARE(l.model->entry(2, LedgerSide::Outgoing).description, QStringLiteral("refused"));
        QCOMPARE(l.model->outgoing(), 3.0);
        compareWithFreshRead(*l.model, *l.run.workingSet, l.run.rules());

        AtRestWriter::setFaultHook({});
        // With the hook cleared, this change also carries the earlier refused one into the data
        // folder. behindChanged fires with false, and no new problem is reported.
        QVERIFY(l.model->setEntry({3, LedgerSide::Incoming, "later", "4"}));
        QCOMPARE(problem.size(), 1);
        QCOMPARE(behind.size(), 2);
        QCOMPARE(behind[1][0].toBool(), false);
        // All three days are in the data folder now: day 1 from the start, day 2 from the refused
        // save and day 3 from this one.
        const MonthSlots saved = slotsIn(l.atRest(), 2008, 3);
        QCOMPARE(saved[1].outDescription, QStringLiteral("refused"));
        QCOMPARE(saved[2].inDescription, QStringLiteral("later"));
        QCOMPARE(saved[0].inDescription, QStringLiteral("a"));
    }

    void aDayTheMonthDoesNotHaveIsRefused()
    {
        Ledger l({februaryWithSlot30("1")});
        l.model->selectMonth(2009, 2);
        const QByteArray working = l.working();
        QSignalSpy changed(l.model.get(), &LedgerModel::changed);
        // February 2009 has 28 days, so day 29 is refused even though its slot exists in the
        // block.
        QVERIFY(!l.model->setEntry({29, LedgerSide::Incoming, "no such day", "1"}));
        QVERIFY(!l.model->clearEntry(30, LedgerSide::Incoming));
        // Days are counted from 1, so day 0 is refused as well.
        QVERIFY(!l.model->setEntry({0, LedgerSide::Incoming, "no such day", "1"}));
        QVERIFY(changed.isEmpty());
        QCOMPARE(l.working(), working);
        // Slot 30 still reads through entry(), even though setEntry() and clearEntry() refuse it.
        QCOMPARE(l.model->entry(30, LedgerSide::Incoming).description, QStringLiteral("kept"));
    }
};

// GUI-less main: the model tests create no widgets.
QTEST_GUILESS_MAIN(TestLedgerModel)
#include "TestLedgerModel.moc"
