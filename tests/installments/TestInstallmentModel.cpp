#include "installments/InstallmentModel.h"
#include "platform/CodePage.h"
#include "store/AtRestWriter.h"
#include "support/TestRun.h"

#include <QDir>
#include <QSignalSpy>
#include <QTest>

#include <cerrno>
#include <memory>

using Lines = QList<QByteArray>;

namespace {

// The purchases of a set on 10 May 2008, comma and day first, read by a model without any window.
struct Purchases
{
    TestRun run;
    std::unique_ptr<InstallmentModel> model;

    explicit Purchases(const Lines& records)
    {
        run.writeSet("kuzgun", {{}, records});
        run.writeSettings(",", "gg/aa/yyyy");
        run.clock.set(QDateTime(QDate(2008, 5, 10), QTime(9, 0)));
        if (!run.openWorkingCopies())
            return;
        model = std::make_unique<InstallmentModel>(*run.workingSet, run.rules(), run.clock);
        model->reload();
    }

    Lines atRest() const { return TempFolders::unscrambledLines(run.set().atRestPath(DataFile::TAKSIT)); }
    QByteArray working() const { return TempFolders::readAll(run.set().workingPath(DataFile::TAKSIT)); }
    QStringList column(QString InstallmentRow::*field) const
    {
        QStringList out;
        for (const InstallmentRow& row : model->table().rows)
            out.append(row.*field);
        return out;
    }
    QStringList totals() const
    {
        const InstallmentTable& t = model->table();
        return {t.totalAmount, t.leftAmount, t.monthlyAmount, t.paidAmount};
    }
};

// The records that file lines after the password line hold.
QList<InstallmentRecord> records(const Lines& lines)
{
    QList<InstallmentRecord> out;
    for (qsizetype i = 0; i + 3 < lines.size(); i += 4) {
        out.append({CodePage::decode(lines[i]), CodePage::decode(lines[i + 1]), CodePage::decode(lines[i + 2]),
                    CodePage::decode(lines[i + 3])});
    }
    return out;
}

QByteArray content(const Lines& lines)
{
    return lines.join("\r\n") + "\r\n";
}

// As of 10 May 2008: 4 of 12 paid (800 left, 100 a month), 2 of 3 paid (100 left, 100 a month), 1 of 12 paid
// (550 left, 50 a month).
const Lines kThree = {"tv",  "20.01.2008 ", "1200",  "12",          "12",  "01.03.2008 ",
                      "300", "3",           "phone", "15.04.2008 ", "600", "12"};

const Lines kDeskLines = {"desk", "10.05.2008 ", "1000", "3"};
const InstallmentRecord kDesk{QStringLiteral("desk"), QStringLiteral("10.05.2008 "), QStringLiteral("1000"),
                              QStringLiteral("3")};

// The values of a model after its changes against those of a model that reads the same working copy afresh, on
// the same day: they must be the same to the last bit.
void compareWithFreshRead(const Purchases& p)
{
    InstallmentModel fresh(*p.run.workingSet, p.run.rules(), p.run.clock);
    fresh.reload();
    QCOMPARE(p.model->records(), fresh.records());
    QCOMPARE(p.model->table().rows, fresh.table().rows);
    QVERIFY(p.model->table().sums == fresh.table().sums);
    QCOMPARE(p.model->table().totalAmount, fresh.table().totalAmount);
    QCOMPARE(p.model->table().leftAmount, fresh.table().leftAmount);
    QCOMPARE(p.model->table().monthlyAmount, fresh.table().monthlyAmount);
    QCOMPARE(p.model->table().paidAmount, fresh.table().paidAmount);
    QCOMPARE(p.model->table().unreadable, fresh.table().unreadable);
}

} // namespace

Q_DECLARE_METATYPE(InstallmentRecord)

class TestInstallmentModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { AtRestWriter::setFaultHook({}); }

    void readsTheTableAsOfToday()
    {
        Purchases p(kThree);
        QVERIFY(p.model);
        QCOMPARE(p.model->records(), records(kThree));
        QCOMPARE(p.column(&InstallmentRow::number), (QStringList{"1", "2", "3"}));
        QCOMPARE(p.column(&InstallmentRow::paidCount), (QStringList{"4", "2", "1"}));
        QCOMPARE(p.column(&InstallmentRow::leftAmount), (QStringList{"800", "100", "550"}));
        QCOMPARE(p.column(&InstallmentRow::finishDate), (QStringList{"20.01.2009", "01.06.2008", "15.04.2009"}));
        QCOMPARE(p.totals(), (QStringList{"2100", "1450", "250", "650"}));
        QCOMPARE(p.model->table().sums, (InstallmentSums{2100, 1450, 250, 650}));
        QVERIFY(p.model->hasDescription(QStringLiteral("12")));
        QVERIFY(!p.model->hasDescription(QStringLiteral("Phone")));
    }

    // Only a password line is a table of no purchases; no file at all is no table, and no totals either.
    void emptyAndMissingFiles_data()
    {
        QTest::addColumn<bool>("present");
        QTest::addColumn<QStringList>("totals");
        QTest::newRow("only the password line") << true << QStringList{"0", "0", "0", "0"};
        QTest::newRow("no file") << false << QStringList{"", "", "", ""};
    }
    void emptyAndMissingFiles()
    {
        QFETCH(bool, present);
        QFETCH(QStringList, totals);
        Purchases p({});
        if (!present) {
            QFile::remove(p.run.set().atRestPath(DataFile::TAKSIT));
            QFile::remove(p.run.set().workingPath(DataFile::TAKSIT));
            p.model->reload();
        }
        QCOMPARE(p.model->count(), 0);
        QVERIFY(p.model->table().rows.isEmpty());
        QCOMPARE(p.totals(), totals);
    }

    // Every change lands in the working copy and, at once, in the data folder; the values are the file's.
    void changes_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("row");
        QTest::addColumn<Lines>("file"); // the records after the change
        QTest::addColumn<QStringList>("numbers");
        QTest::addColumn<QStringList>("leftAmounts");
        QTest::addColumn<QStringList>("totals");
        QTest::addColumn<InstallmentSums>("sums");

        // 1000 in 3 from this month: nothing paid, 333,33 a month, 999,99 left (333,333333333333 x 3). The
        // sums are taken to ten decimals: 1450 + 999,999999999999 is 2450, 250 + 333,333333333333 is
        // 583,3333333333, shown raised to 584.
        QTest::newRow("add") << "add" << -1 << kThree + kDeskLines << QStringList{"1", "2", "3", "4"}
                             << QStringList{"800", "100", "550", "999,99"} << QStringList{"3100", "2450", "584", "650"}
                             << InstallmentSums{3100, 2450, 583.3333333333, 650};
        // The second purchase becomes 1000 in 3 from this month, in its place and with its number.
        QTest::newRow("edit") << "edit" << 1
                              << Lines{"tv",   "20.01.2008 ", "1200",  "12",          "desk", "10.05.2008 ",
                                       "1000", "3",           "phone", "15.04.2008 ", "600",  "12"}
                              << QStringList{"1", "2", "3"} << QStringList{"800", "999,99", "550"}
                              << QStringList{"2800", "2350", "484", "450"}
                              << InstallmentSums{2800, 2350, 483.3333333333, 450};
        QTest::newRow("remove the first")
            << "remove" << 0 << kThree.mid(4) << QStringList{"1", "2"} << QStringList{"100", "550"}
            << QStringList{"900", "650", "150", "250"} << InstallmentSums{900, 650, 150, 250};
        QTest::newRow("remove the last") << "remove" << 2 << kThree.mid(0, 8) << QStringList{"1", "2"}
                                         << QStringList{"800", "100"} << QStringList{"1500", "900", "200", "600"}
                                         << InstallmentSums{1500, 900, 200, 600};
    }
    void changes()
    {
        QFETCH(QString, change);
        QFETCH(int, row);
        QFETCH(Lines, file);
        QFETCH(QStringList, numbers);
        QFETCH(QStringList, leftAmounts);
        QFETCH(QStringList, totals);
        QFETCH(InstallmentSums, sums);
        Purchases p(kThree);
        QSignalSpy changed(p.model.get(), &InstallmentModel::changed);
        QSignalSpy problems(p.run.workingSet.get(), &WorkingSet::problem);

        bool done = false;
        if (change == QLatin1String("add"))
            done = p.model->add(kDesk);
        else if (change == QLatin1String("edit"))
            done = p.model->edit(row, kDesk);
        else
            done = p.model->remove(row);
        QVERIFY(done);

        QCOMPARE(changed.size(), 1);
        QVERIFY(problems.isEmpty());
        QCOMPARE(p.model->records(), records(file));
        QCOMPARE(p.column(&InstallmentRow::number), numbers);
        QCOMPARE(p.column(&InstallmentRow::leftAmount), leftAmounts);
        QCOMPARE(p.totals(), totals);
        QCOMPARE(p.model->table().sums, sums);
        // Saved on the change: the data folder holds it, and is not behind.
        QCOMPARE(p.working(), content(Lines{"kuzgun"} + file));
        QCOMPARE(p.atRest(), Lines{"kuzgun"} + file);
        QVERIFY(!p.run.workingSet->isBehind());
        compareWithFreshRead(p);
    }

    // The values follow a change from the record written and only the rows it touched are computed again; they
    // stay what a fresh read of the working copy gives, also where the file holds other than what was handed.
    void valuesAreThoseOfAFreshRead_data()
    {
        QTest::addColumn<Lines>("records");
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("row");
        QTest::addColumn<InstallmentRecord>("purchase");
        QTest::addColumn<QDate>("day"); // today when the change is made

        const QDate sameDay(2008, 5, 10);
        // On 10 May 2008 the first two are finished and the fourth cannot be read.
        const Lines mixed = {"old",    "01.01.2007 ", "120",   "6", "done", "01.02.2008 ", "50",   "0",
                             "bad",    "soon",        "x",     "3", "tv",   "20.01.2008 ", "1200", "12",
                             "done 2", "01.01.2008 ", "30,50", "2"};
        const InstallmentRecord chair{"chair", "01.04.2008 ", "99,90", "3"};
        QTest::newRow("add to a table with finished rows") << mixed << "add" << -1 << chair << sameDay;
        QTest::newRow("add letters the code page lacks")
            << kThree << "add" << -1 << InstallmentRecord{QStringLiteral("\u0416 lamp"), "01.04.2008 ", "10", "2"}
            << sameDay;
        QTest::newRow("add with a line break")
            << kThree << "add" << -1 << InstallmentRecord{"two\nlines", "01.04.2008 ", "10", "2"} << sameDay;
        QTest::newRow("add after a purchase cut short") << kThree.mid(0, 10) << "add" << -1 << chair << sameDay;
        QTest::newRow("edit an unreadable purchase into a readable one") << mixed << "edit" << 2 << chair << sameDay;
        QTest::newRow("edit a readable purchase into an unreadable one")
            << mixed << "edit" << 3 << InstallmentRecord{"tv", "20.01.2008 ", "lots", "12"} << sameDay;
        QTest::newRow("edit with a line break")
            << kThree << "edit" << 1 << InstallmentRecord{"desk", "10.05.2008 ", "1000\r\n", "3"} << sameDay;
        QTest::newRow("remove before finished rows") << mixed << "remove" << 0 << InstallmentRecord{} << sameDay;
        QTest::newRow("remove an unreadable row") << mixed << "remove" << 2 << InstallmentRecord{} << sameDay;
        QTest::newRow("remove the only row") << kThree.mid(0, 4) << "remove" << 0 << InstallmentRecord{} << sameDay;
        // The table was computed for 10 May; by 3 January the tv is finished.
        QTest::newRow("add on a later day") << kThree << "add" << -1 << chair << QDate(2009, 1, 3);
        QTest::newRow("edit on a later day") << kThree << "edit" << 2 << chair << QDate(2009, 1, 3);
        QTest::newRow("remove on a later day") << kThree << "remove" << 0 << InstallmentRecord{} << QDate(2009, 1, 3);
    }
    void valuesAreThoseOfAFreshRead()
    {
        QFETCH(Lines, records);
        QFETCH(QString, change);
        QFETCH(int, row);
        QFETCH(InstallmentRecord, purchase);
        QFETCH(QDate, day);
        Purchases p(records);
        QVERIFY(p.model);
        p.run.clock.set(QDateTime(day, QTime(0, 0, 1)));
        QSignalSpy changed(p.model.get(), &InstallmentModel::changed);

        bool done = false;
        if (change == QLatin1String("add"))
            done = p.model->add(purchase);
        else if (change == QLatin1String("edit"))
            done = p.model->edit(row, purchase);
        else
            done = p.model->remove(row);
        QVERIFY(done);
        QCOMPARE(changed.size(), 1);
        compareWithFreshRead(p);
        // And again, on what the first change left.
        QVERIFY(p.model->count() > 0 ? p.model->edit(0, kDesk) : p.model->add(kDesk));
        compareWithFreshRead(p);
    }

    // A working copy the working set had to bring back from the data folder holds what was saved, not what the
    // model last wrote: the change goes onto what was saved and the values are read from it again.
    void aWorkingCopyBroughtBackIsReadAgain()
    {
        Purchases p(kThree);
        AtRestWriter::setFaultHook(
            [](AtRestWriter::Step step, const QString&) { return step == AtRestWriter::Step::Write ? ENOSPC : 0; });
        QVERIFY(p.model->add(kDesk));
        AtRestWriter::setFaultHook({});
        QCOMPARE(p.model->count(), 4);
        TempFolders::writeAll(p.run.set().workingPath(DataFile::TAKSIT), "kuzgun\r\nfrom outside\r\n");
        QSignalSpy problems(p.run.workingSet.get(), &WorkingSet::problem);

        QVERIFY(p.model->add(InstallmentRecord{"chair", "01.04.2008 ", "99,90", "3"}));
        QCOMPARE(problems.size(), 1);
        QVERIFY(problems[0][0].toString().contains(QLatin1String("TAKSIT.MDF was changed outside KESENOT")));
        QCOMPARE(p.column(&InstallmentRow::description), (QStringList{"tv", "12", "phone", "chair"}));
        compareWithFreshRead(p);
    }

    void nothingToChangePastTheLastRow_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("row");
        QTest::newRow("edit past the end") << "edit" << 3;
        QTest::newRow("remove past the end") << "remove" << 3;
        QTest::newRow("edit before the first") << "edit" << -1;
        QTest::newRow("remove before the first") << "remove" << -1;
    }
    void nothingToChangePastTheLastRow()
    {
        QFETCH(QString, change);
        QFETCH(int, row);
        Purchases p(kThree);
        const QByteArray working = p.working();
        QSignalSpy changed(p.model.get(), &InstallmentModel::changed);
        QVERIFY(change == QLatin1String("edit") ? !p.model->edit(row, kDesk) : !p.model->remove(row));
        QVERIFY(changed.isEmpty());
        QCOMPARE(p.working(), working);
        QCOMPARE(p.model->records(), records(kThree));
    }

    // reload() reads and only reads: a change that the working copy holds and the data folder lacks stays
    // out of the data folder.
    void reloadWritesNothing()
    {
        Purchases p(kThree);
        const Lines saved = p.atRest();
        QVERIFY(p.run.workingSet->rewriteRecords(DataFile::TAKSIT, [](const QStringList& lines) {
            return lines.mid(4); // the tv taken out behind the model's back
        }));
        const QByteArray working = p.working();
        // Read once: the values are what the last read found.
        QCOMPARE(p.model->count(), 3);

        QSignalSpy changed(p.model.get(), &InstallmentModel::changed);
        QSignalSpy problems(p.run.workingSet.get(), &WorkingSet::problem);
        p.model->reload();
        QCOMPARE(changed.size(), 1);
        QCOMPARE(p.model->records(), records(kThree.mid(4)));
        QCOMPARE(p.totals(), (QStringList{"900", "650", "150", "250"}));
        QCOMPARE(p.atRest(), saved);
        QCOMPARE(p.working(), working);
        QVERIFY(problems.isEmpty());
    }

    // Reading as of today: the same file shows other figures in a later month.
    void reloadComputesAsOfToday()
    {
        Purchases p(kThree);
        p.run.clock.set(QDateTime(QDate(2009, 1, 3), QTime(9, 0)));
        p.model->reload();
        // The tv's twelve and the second purchase's three are all paid; the phone has 9 of 12 paid.
        QCOMPARE(p.column(&InstallmentRow::number), (QStringList{"1 xxx", "2 xxx", "3"}));
        QCOMPARE(p.column(&InstallmentRow::leftAmount), (QStringList{"0", "0", "150"}));
        QCOMPARE(p.totals(), (QStringList{"2100", "150", "50", "1950"}));
    }

    // Brought up to today (before a chart of the months ahead): nothing is done while the values are today's and
    // the working copy holds them; a turned day computes the table anew, a working copy that may differ is read.
    void bringUpToTodayDoesOnlyWhatIsNeeded()
    {
        Purchases p(kThree);
        QSignalSpy changed(p.model.get(), &InstallmentModel::changed);
        // Written from outside, unknown to the model: not read while nothing says the working copy may differ.
        const QByteArray working = p.working();
        TempFolders::writeAll(p.run.set().workingPath(DataFile::TAKSIT), "kuzgun\r\n");
        p.model->bringUpToToday();
        QCOMPARE(changed.size(), 0);
        QCOMPARE(p.model->count(), 3);
        TempFolders::writeAll(p.run.set().workingPath(DataFile::TAKSIT), working);

        p.run.clock.set(QDateTime(QDate(2009, 1, 3), QTime(9, 0)));
        p.model->bringUpToToday();
        QCOMPARE(changed.size(), 1);
        QCOMPARE(p.column(&InstallmentRow::number), (QStringList{"1 xxx", "2 xxx", "3"}));
        QCOMPARE(p.totals(), (QStringList{"2100", "150", "50", "1950"}));
        compareWithFreshRead(p);

        Q_EMIT p.run.workingSet->problem(QStringLiteral("brought back"));
        p.model->bringUpToToday();
        QCOMPARE(changed.size(), 2);
        compareWithFreshRead(p);
    }

    // The data folder refuses the save: the working set says so once and marks the set behind; the change
    // stands in the working copy and in the values, and the next change that can be saved brings it there.
    void saveRefusedByTheDataFolder()
    {
        Purchases p(kThree);
        const Lines saved = p.atRest();
        const QString dataFolder = p.run.tmp.dataFolder();
        AtRestWriter::setFaultHook([&](AtRestWriter::Step step, const QString& path) {
            return step == AtRestWriter::Step::Write && path.startsWith(dataFolder) ? ENOSPC : 0;
        });
        QSignalSpy problems(p.run.workingSet.get(), &WorkingSet::problem);
        QSignalSpy behind(p.run.workingSet.get(), &WorkingSet::behindChanged);
        QSignalSpy changed(p.model.get(), &InstallmentModel::changed);

        QVERIFY(p.model->add(kDesk));
        QCOMPARE(problems.size(), 1);
        QVERIFY2(problems[0][0].toString().startsWith(QLatin1String("The last change could not be saved")),
                 qPrintable(problems[0][0].toString()));
        QVERIFY(problems[0][0].toString().contains(QLatin1String("No space left on device")));
        QCOMPARE(behind.size(), 1);
        QCOMPARE(behind[0][0].toBool(), true);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(p.model->count(), 4);
        QCOMPARE(p.working(), content(Lines{"kuzgun"} + kThree + kDeskLines));
        QCOMPARE(p.atRest(), saved);
        compareWithFreshRead(p);

        AtRestWriter::setFaultHook({});
        QVERIFY(p.model->remove(0));
        QCOMPARE(behind.size(), 2);
        QCOMPARE(behind[1][0].toBool(), false);
        QCOMPARE(problems.size(), 1);
        QCOMPARE(p.atRest(), Lines{"kuzgun"} + kThree.mid(4) + kDeskLines);
    }

    // The working copy cannot be rewritten (its temporary file cannot be made in the work folder): the working
    // set tells why, nothing is written anywhere, and the values stay as they were.
    void workingCopyNotRewritten_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("add") << "add";
        QTest::newRow("edit") << "edit";
        QTest::newRow("remove") << "remove";
    }
    void workingCopyNotRewritten()
    {
        QFETCH(QString, change);
        Purchases p(kThree);
        const Lines saved = p.atRest();
        const QByteArray working = p.working();
        const QList<InstallmentRecord> before = p.model->records();
        const QList<InstallmentRow> rowsBefore = p.model->table().rows;
        const QStringList totalsBefore = p.totals();
        // A folder stands where the rewrite puts its temporary file.
        QVERIFY(QDir().mkdir(p.run.set().transferPath()));
        QSignalSpy problems(p.run.workingSet.get(), &WorkingSet::problem);
        QSignalSpy behind(p.run.workingSet.get(), &WorkingSet::behindChanged);
        QSignalSpy changed(p.model.get(), &InstallmentModel::changed);

        bool done = true;
        if (change == QLatin1String("add"))
            done = p.model->add(kDesk);
        else if (change == QLatin1String("edit"))
            done = p.model->edit(1, kDesk);
        else
            done = p.model->remove(1);
        QVERIFY(!done);

        QCOMPARE(problems.size(), 1);
        QVERIFY2(problems[0][0].toString().startsWith(QLatin1String("This change could not be saved")),
                 qPrintable(problems[0][0].toString()));
        QVERIFY(problems[0][0].toString().contains(QLatin1String("Writing TAKSIT.MDF")));
        QVERIFY(changed.isEmpty());
        QVERIFY(behind.isEmpty());
        QCOMPARE(p.model->records(), before);
        QCOMPARE(p.model->table().rows, rowsBefore);
        QCOMPARE(p.totals(), totalsBefore);
        QCOMPARE(p.working(), working);
        QCOMPARE(p.atRest(), saved);
    }
};

QTEST_GUILESS_MAIN(TestInstallmentModel)
#include "TestInstallmentModel.moc"
