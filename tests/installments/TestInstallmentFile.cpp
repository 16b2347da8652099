/*
 * Tests InstallmentFile's functions, which need no window or files. compute turns purchase records
 * (description, start date text, total text, count text) into a table of display strings as of a
 * reference date, under given regional rules. wholeNumberForm turns a number's text into its shown
 * form. sumsByMonth is checked against compute run month by month. parse and lines convert between
 * flat lines and records. Each test builds its records inline, calls compute through the table
 * helper and compares the strings it gets back.
 */
#include "installments/InstallmentFile.h"

#include <QTest>

namespace {

// Comma decimal separator and day-first dates; the table helper uses these rules when a test names
// none.
const RegionalRules comma(',', true, QStringLiteral("dd.MM.yyyy"));
// Point decimal separator and month-first dates, used where a test or data row asks for the point
// machine.
const RegionalRules point('.', false, QStringLiteral("M/d/yyyy"));

InstallmentTable table(const QList<InstallmentRecord>& records, const QDate& reference,
                       const RegionalRules& rules = comma)
{
    return InstallmentFile::compute(records, reference, rules);
}

} // namespace

// Each private slot runs as one test; a slot ending in _data supplies named rows for the slot of
// the same name, which reads them with QFETCH.
class TestInstallmentFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // From 20 Jan to 10 May 2008 is four months, so 4 of 12 are paid at 1200 / 12 = 100 each: 400
    // paid, 800 left. The finish date is the start plus 12 months, and the start text keeps its
    // trailing space. With one row, the table totals equal that row's figures.
    void runningPurchase()
    {
        const auto t = table({{"tv", "20.01.2008 ", "1200", "12"}}, QDate(2008, 5, 10));
        const InstallmentRow& r = t.rows.at(0);
        QCOMPARE(r.number, QStringLiteral("1"));
        QCOMPARE(r.paidCount, QStringLiteral("4"));
        QCOMPARE(r.paidAmount, QStringLiteral("400"));
        QCOMPARE(r.leftCount, QStringLiteral("8"));
        QCOMPARE(r.leftAmount, QStringLiteral("800"));
        QCOMPARE(r.monthly, QStringLiteral("100"));
        QCOMPARE(r.finishDate, QStringLiteral("20.01.2009"));
        QCOMPARE(r.status, QStringLiteral("ALIVE"));
        QCOMPARE(r.startDate, QStringLiteral("20.01.2008 "));
        QCOMPARE(t.totalAmount, QStringLiteral("1200"));
        QCOMPARE(t.leftAmount, QStringLiteral("800"));
        QCOMPARE(t.monthlyAmount, QStringLiteral("100"));
        QCOMPARE(t.paidAmount, QStringLiteral("400"));
    }

    // By 3 Jan 2009 twelve months have passed, so every installment is paid. The number gains "
    // xxx", the status is DEAD, and monthly drops to 0 because nothing is left.
    void finishedPurchase()
    {
        const auto t = table({{"tv", "20.01.2008 ", "1200", "12"}}, QDate(2009, 1, 3));
        const InstallmentRow& r = t.rows.at(0);
        QCOMPARE(r.number, QStringLiteral("1 xxx"));
        QCOMPARE(r.status, QStringLiteral("DEAD"));
        QCOMPARE(r.paidCount, QStringLiteral("12"));
        QCOMPARE(r.leftCount, QStringLiteral("0"));
        QCOMPARE(r.paidAmount, QStringLiteral("1200"));
        QCOMPARE(r.leftAmount, QStringLiteral("0"));
        QCOMPARE(r.monthly, QStringLiteral("0"));
        QCOMPARE(t.leftAmount, QStringLiteral("0"));
        QCOMPARE(t.monthlyAmount, QStringLiteral("0"));
        QCOMPARE(t.paidAmount, QStringLiteral("1200"));
        QCOMPARE(t.totalAmount, QStringLiteral("1200"));
    }

    // 1000 / 3 = 333,333…; two of these make 666,666…, shown as 666,66, so row figures are cut to
    // two decimals. The table totals are raised to whole numbers: 667, 334, 334.
    void thirdsOnACommaMachine()
    {
        const auto t = table({{"sofa", "15.04.2008 ", "1000", "3"}}, QDate(2008, 5, 1));
        const InstallmentRow& r = t.rows.at(0);
        QCOMPARE(r.monthly, QStringLiteral("333,33"));
        QCOMPARE(r.leftAmount, QStringLiteral("666,66"));
        QCOMPARE(r.paidAmount, QStringLiteral("333,33"));
        QCOMPARE(t.leftAmount, QStringLiteral("667"));
        QCOMPARE(t.monthlyAmount, QStringLiteral("334"));
        QCOMPARE(t.paidAmount, QStringLiteral("334"));
    }

    // A purchase made in the reference month has nothing paid yet: all 12 are left, and the
    // monthly figure is still shown.
    void purchaseOfTheReferenceMonth()
    {
        auto t = table({{"tv", "02.05.2008 ", "1200", "12"}}, QDate(2008, 5, 30));
        QCOMPARE(t.rows[0].paidCount, QStringLiteral("0"));
        QCOMPARE(t.rows[0].paidAmount, QStringLiteral("0"));
        QCOMPARE(t.rows[0].leftCount, QStringLiteral("12"));
        QCOMPARE(t.rows[0].leftAmount, QStringLiteral("1200"));
        QCOMPARE(t.rows[0].monthly, QStringLiteral("100"));
        QCOMPARE(t.paidAmount, QStringLiteral("0"));

        // 333.333333333333 three times is not quite 1000.
        t = table({{"sofa", "02.05.2008 ", "1000", "3"}}, QDate(2008, 5, 30));
        QCOMPARE(t.rows[0].leftAmount, QStringLiteral("999,99"));
    }

    // Only the calendar month counts. 31 Jan to 1 Feb is one month paid, although a single day has
    // passed; 1 Feb to 1 Feb is none.
    void daysOfTheMonthPlayNoPart()
    {
        const auto t = table({{"a", "31.01.2008 ", "10", "5"}, {"b", "01.02.2008 ", "10", "5"}}, QDate(2008, 2, 1));
        QCOMPARE(t.rows[0].paidCount, QStringLiteral("1"));
        QCOMPARE(t.rows[1].paidCount, QStringLiteral("0"));
    }

    // Adding a month to the 31st lands on the last day of the shorter month, with leap years kept.
    // A start stored without leading zeros is still read, and the finish date is written with
    // them.
    void finishDateOnAShorterMonth_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("finish");
        QTest::newRow("leap year") << "31.01.2008 "
                                   << "29.02.2008";
        QTest::newRow("common year") << "31.01.2009 "
                                     << "28.02.2009";
        QTest::newRow("no leading zeros stored") << "5.3.2008 "
                                                 << "05.04.2008";
    }
    void finishDateOnAShorterMonth()
    {
        QFETCH(QString, start);
        QFETCH(QString, finish);
        // The reference date lies before every start, so only the finish date matters here.
        QCOMPARE(table({{"a", start, "10", "1"}}, QDate(2008, 1, 1)).rows[0].finishDate, finish);
    }

    // These rows show fractions raised to the next whole number: 1234,01 → 1235, 0,25 → 1. Yet
    // 1239,5, 9,75 and 2999,5 keep their text while 3000,5 becomes 3001. A point-separated text is
    // read with no rules passed in.
    void wholeNumberForm_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("1234,5") << "1234,5"
                                << "1235";
        QTest::newRow("1234,01") << "1234,01"
                                 << "1235";
        QTest::newRow("0,25") << "0,25"
                              << "1";
        QTest::newRow("1500") << "1500"
                              << "1500";
        QTest::newRow("1239,5 keeps its decimals") << "1239,5"
                                                   << "1239,5";
        QTest::newRow("9,75") << "9,75"
                              << "9,75";
        QTest::newRow("2999,5") << "2999,5"
                                << "2999,5";
        QTest::newRow("3000,5") << "3000,5"
                                << "3001";
        QTest::newRow("point machine") << "3000.5"
                                       << "3001";
    }
    void wholeNumberForm()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QCOMPARE(InstallmentFile::wholeNumberForm(text), shown);
    }

    // A count of 0 is finished at once: the status is DEAD, every row figure is 0 and the finish
    // date is the start without its trailing space. The table still counts the whole 500 as paid,
    // although the row's paid amount is 0.
    void zeroInstallmentsIsFinishedAtOnce()
    {
        const auto t = table({{"gift", "10.05.2008 ", "500", "0"}}, QDate(2008, 5, 20));
        const InstallmentRow& r = t.rows.at(0);
        QCOMPARE(r.status, QStringLiteral("DEAD"));
        QCOMPARE(r.paidCount, QStringLiteral("0"));
        QCOMPARE(r.leftCount, QStringLiteral("0"));
        QCOMPARE(r.paidAmount, QStringLiteral("0"));
        QCOMPARE(r.leftAmount, QStringLiteral("0"));
        QCOMPARE(r.monthly, QStringLiteral("0"));
        QCOMPARE(r.finishDate, QStringLiteral("10.05.2008"));
        QCOMPARE(t.totalAmount, QStringLiteral("500"));
        QCOMPARE(t.paidAmount, QStringLiteral("500"));
    }

    // The four rows have a count of letters, a readable purchase, a total of only "," and a date
    // of "yesterday". Each is listed with its own number and raw text, and an unreadable row's
    // status is empty. The totals are those of the readable row alone: 1200, 800, 400.
    void unreadableRowsDoNotBreakTheOthers()
    {
        const auto t = table({{"letters", "10.05.2008 ", "500", "x"},
                              {"ok", "10.01.2008 ", "1200", "12"},
                              {"bad total", "10.05.2008 ", ",", "3"},
                              {"bad date", "yesterday", "100", "2"}},
                             QDate(2008, 5, 10));
        QCOMPARE(t.rows.size(), 4);
        QCOMPARE(t.rows[0].number, QStringLiteral("1"));
        QCOMPARE(t.rows[0].count, QStringLiteral("x"));
        QCOMPARE(t.rows[0].total, QStringLiteral("500"));
        QCOMPARE(t.rows[0].status, QString());
        QCOMPARE(t.rows[1].number, QStringLiteral("2"));
        QCOMPARE(t.rows[1].leftAmount, QStringLiteral("800"));
        QCOMPARE(t.rows[3].startDate, QStringLiteral("yesterday"));
        QCOMPARE(t.totalAmount, QStringLiteral("1200"));
        QCOMPARE(t.leftAmount, QStringLiteral("800"));
        QCOMPARE(t.paidAmount, QStringLiteral("400"));
    }

    // An empty record list still gives "0" totals, not empty strings.
    void emptyFileShowsZeroTotals()
    {
        const auto t = table({}, QDate(2008, 5, 10));
        QVERIFY(t.rows.isEmpty());
        QCOMPARE(t.totalAmount, QStringLiteral("0"));
        QCOMPARE(t.leftAmount, QStringLiteral("0"));
        QCOMPARE(t.monthlyAmount, QStringLiteral("0"));
        QCOMPARE(t.paidAmount, QStringLiteral("0"));
    }

    // Here the finish date follows the month-first format. 1200.50 / 12 = 100.0416… is shown as
    // 100.04.
    void monthFirstMachine()
    {
        const auto t = table({{"tv", "1/20/2008 ", "1200.50", "12"}}, QDate(2008, 5, 10), point);
        QCOMPARE(t.rows[0].finishDate, QStringLiteral("1/20/2009"));
        QCOMPARE(t.rows[0].monthly, QStringLiteral("100.04"));
    }

    // The months' sums in one pass are those of the table computed for each month on its own.
    void sumsByMonthAreThoseOfEachMonthsTable_data()
    {
        QTest::addColumn<QList<InstallmentRecord>>("purchases");
        QTest::addColumn<QDate>("firstMonth");
        QTest::addColumn<bool>("commaMachine");
        // Every purchase gets the same description, "p", since only dates, totals and counts shape
        // the sums.
        const auto purchase = [](const char* start, const char* total, const char* count) {
            return InstallmentRecord{QStringLiteral("p"), QString::fromLatin1(start), QString::fromLatin1(total),
                                     QString::fromLatin1(count)};
        };
        QTest::newRow("none") << QList<InstallmentRecord>{} << QDate(2008, 4, 1) << true;
        QTest::newRow("starting after the months")
            << QList<InstallmentRecord>{purchase("01.06.2009 ", "1200", "12")} << QDate(2008, 4, 1) << true;
        QTest::newRow("running through the months")
            << QList<InstallmentRecord>{purchase("15.01.2008 ", "1000", "7")} << QDate(2008, 4, 1) << true;
        QTest::newRow("paid off before the months")
            << QList<InstallmentRecord>{purchase("01.01.2005 ", "500", "5")} << QDate(2008, 4, 1) << true;
        QTest::newRow("one payment") << QList<InstallmentRecord>{purchase("01.05.2008 ", "99,99", "1")}
                                     << QDate(2008, 4, 1) << true;
        QTest::newRow("no installments") << QList<InstallmentRecord>{purchase("01.05.2008 ", "10", "0")}
                                         << QDate(2008, 4, 1) << true;
        // Thirds, a total a hair under 1006 and 0,01 over 7 months give monthly shares with
        // endless decimals. The one-pass sums must still equal each month's own sums exactly.
        QTest::newRow("thirds and residues")
            << QList<InstallmentRecord>{purchase("01.03.2008 ", "1006", "3"), purchase("01.02.2008 ", "100", "3"),
                                        purchase("01.04.2008 ", "1005,999999999999", "6"),
                                        purchase("01.12.2007 ", "0,01", "7")}
            << QDate(2008, 4, 1) << true;
        // A bad date, a total of letters, a count of 2,5 and a negative total sit beside one
        // readable purchase. Only agreement with compute is asserted here.
        QTest::newRow("unreadable among readable")
            << QList<InstallmentRecord>{purchase("01.03.2008 ", "300", "3"), purchase("not a date", "100", "2"),
                                        purchase("01.03.2008 ", "abc", "2"), purchase("01.03.2008 ", "100", "2,5"),
                                        purchase("01.01.2008 ", "-120", "4")}
            << QDate(2008, 4, 1) << true;
        QTest::newRow("before, during and after, across a year")
            << QList<InstallmentRecord>{purchase("01.11.2008 ", "2400", "24"), purchase("15.09.2008 ", "360", "3"),
                                        purchase("31.01.2008 ", "1234,56", "12"), purchase("01.10.2009 ", "50", "2")}
            << QDate(2008, 10, 1) << true;
        QTest::newRow("month-first machine")
            << QList<InstallmentRecord>{purchase("1/15/2008 ", "1000.5", "7"), purchase("12/1/2008 ", "333.33", "3")}
            << QDate(2008, 4, 1) << false;
    }
    void sumsByMonthAreThoseOfEachMonthsTable()
    {
        QFETCH(QList<InstallmentRecord>, purchases);
        QFETCH(QDate, firstMonth);
        QFETCH(bool, commaMachine);
        const RegionalRules& rules = commaMachine ? comma : point;
        QList<QDate> months;
        // Twelve consecutive months starting at firstMonth; each row's firstMonth is the 1st of
        // its month.
        for (int r = 0; r < 12; ++r)
            months.append(firstMonth.addMonths(r));
        const std::vector<InstallmentSums> sums = InstallmentFile::sumsByMonth(purchases, months, rules);
        QCOMPARE(sums.size(), size_t(12));
        for (int r = 0; r < 12; ++r) {
            // Each month's table is computed on its own, and its sums are compared with that
            // month's entry from the single pass.
            const InstallmentSums each = InstallmentFile::compute(purchases, months[r], rules).sums;
            QCOMPARE(sums[size_t(r)], each);
        }
    }

    void recordsRoundTripAndAShortLastRecordIsPadded()
    {
        // Six lines: one full four-line record, then a second record cut short after two lines.
        const QStringList lines = {"a", "1.1.2008 ", "10", "2", "b", "2.2.2008 "};
        const auto records = InstallmentFile::parse(lines);
        QCOMPARE(records.size(), 2);
        // The missing total and count of the short record are filled with empty strings.
        QCOMPARE(records[1], (InstallmentRecord{"b", "2.2.2008 ", "", ""}));
        // Writing back the first record gives its four lines unchanged.
        QCOMPARE(InstallmentFile::lines(records.mid(0, 1)), lines.mid(0, 4));
    }
};

// Runs the tests with no GUI application. The moc include is needed because a class with Q_OBJECT
// is defined in this .cpp file.
QTEST_GUILESS_MAIN(TestInstallmentFile)
#include "TestInstallmentFile.moc"
