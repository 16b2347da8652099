#include "common/AmountText.h"
#include "ledger/LedgerFile.h"
#include "reports/ChartData.h"
#include "support/LedgerBlock.h"

#include <QTest>

// What the three charts draw, computed without a window.
class TestChartData : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void monthlySumsTheCalendarYearOnly()
    {
        const QByteArray march = LedgerFile::marker(2008, 3).toLatin1();
        const QByteArray december = LedgerFile::marker(2008, 12).toLatin1();
        const QByteArray otherYear = LedgerFile::marker(2009, 3).toLatin1();
        QList<QByteArray> records = ledgerBlock(march, {{"salary", "100", "rent", "30.25"}, {"", "", "fuel", "5"}});
        records += ledgerBlock(otherYear, {{"salary", "999", "", ""}});
        records += ledgerBlock(december, {{}, {}, {"bonus", "12abc", "", "x"}});

        const auto months = ChartData::monthly(records, 2008);
        QCOMPARE(months[2].incoming, 100.0);
        QCOMPARE(months[2].outgoing, 35.25);
        // Amounts count by their leading number; text that is none counts 0.
        QCOMPARE(months[11].incoming, 12.0);
        QCOMPARE(months[11].outgoing, 0.0);
        for (int m : {0, 1, 3, 4, 5, 6, 7, 8, 9, 10}) {
            QCOMPARE(months[m].incoming, 0.0);
            QCOMPARE(months[m].outgoing, 0.0);
        }
        QCOMPARE(ChartData::monthly(records, 2009)[2].incoming, 999.0);
    }

    void dailyTakesRowByRow()
    {
        const auto days = ChartData::daily({"1", "", "2.5"}, {"", "7"});
        QCOMPARE(days[0].incoming, 1.0);
        QCOMPARE(days[1].outgoing, 7.0);
        QCOMPARE(days[2].incoming, 2.5);
        // Days the month does not have give 0.
        QCOMPARE(days[30].incoming, 0.0);
        QCOMPARE(days[30].outgoing, 0.0);
    }

    void installmentMonthsRunOverTheYearEnd()
    {
        const auto months = ChartData::installmentMonths(QDate(2008, 11, 20));
        QCOMPARE(months[0].label, QStringLiteral("2008 (NOVEMBER)"));
        QCOMPARE(months[0].reference, QDate(2008, 11, 1));
        QCOMPARE(months[1].label, QStringLiteral("2008 (DECEMBER)"));
        QCOMPARE(months[2].label, QStringLiteral("2009 (JANUARY)"));
        QCOMPARE(months[11].reference, QDate(2009, 10, 1));
    }

    void installmentTotalsFollowTheTableOfEachMonth()
    {
        const RegionalRules rules(',', true, QStringLiteral("dd.MM.yyyy"));
        // 1200 in 12 monthly installments from January 2008; 300 in 3 from March 2008. Each month's totals are
        // the installment table's as of that month's first day.
        const QList<InstallmentRecord> purchases = {
            {QStringLiteral("tv"), QStringLiteral("01.01.2008 "), QStringLiteral("1200"), QStringLiteral("12")},
            {QStringLiteral("desk"), QStringLiteral("01.03.2008 "), QStringLiteral("300"), QStringLiteral("3")}};
        const auto months = ChartData::installmentMonths(QDate(2008, 4, 15));
        const auto totals = ChartData::installmentTotals(purchases, months, rules);
        for (int r = 0; r < 12; ++r) {
            const InstallmentTable table = InstallmentFile::compute(purchases, months[r].reference, rules);
            QCOMPARE(totals[r].paid, AmountText::leadingNumberValue(table.paidAmount));
            QCOMPARE(totals[r].left, AmountText::leadingNumberValue(table.leftAmount));
            QCOMPARE(totals[r].monthly, AmountText::leadingNumberValue(table.monthlyAmount));
        }
        // On 1 April both run (three months of the television and one of the desk are paid); from June only the
        // television does; from January 2009 nothing is left.
        QCOMPARE((std::array<double, 3>{totals[0].paid, totals[0].left, totals[0].monthly}),
                 (std::array<double, 3>{400, 1100, 200}));
        QCOMPARE((std::array<double, 3>{totals[2].paid, totals[2].left, totals[2].monthly}),
                 (std::array<double, 3>{800, 700, 100}));
        QCOMPARE((std::array<double, 3>{totals[9].paid, totals[9].left, totals[9].monthly}),
                 (std::array<double, 3>{1500, 0, 0}));
    }
};

QTEST_GUILESS_MAIN(TestChartData)
#include "TestChartData.moc"
