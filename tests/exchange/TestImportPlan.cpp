/*
 * Checks ImportPlan in two steps over ledger bytes built in memory. plan turns imported rows into
 * planned rows, each holding the stored description, the amount text, whether it is ticked,
 * whether it can be imported at all, and a note for the preview. applyToLedger then writes the
 * ticked rows into the ledger and returns the new content, or fails and fills an error. Results
 * are read back through LedgerFile::readContent.
 */
#include "exchange/ImportPlan.h"
#include "ledger/LedgerFile.h"
#include "support/LedgerBlock.h"

#include <QTest>

namespace {

// Every line gets CRLF, the last one included.
QByteArray content(const QList<QByteArray>& lines)
{
    QByteArray out;
    for (const QByteArray& line : lines)
        out += line + "\r\n";
    return out;
}

// Comma decimal separator and dd.MM.yyyy dates; every expected amount text below uses the comma.
const RegionalRules kComma(',', true, QStringLiteral("dd.MM.yyyy"));

} // namespace

class TestImportPlan : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // What a row becomes, and what the preview says about it, for the ledger and for the statement lines.
    void rowNotes_data()
    {
        QTest::addColumn<int>("target");
        QTest::addColumn<int>("day");
        QTest::addColumn<QString>("description");
        QTest::addColumn<qint64>("cents");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<bool>("include");
        QTest::addColumn<bool>("importable");
        QTest::addColumn<QString>("note");
        // Targets go through the data table as ints and are turned back with ImportTarget(target).
        const auto ledger = int(ImportTarget::Ledger);
        const auto statements = int(ImportTarget::Statements);
        // Amount text drops the sign and any zero cents: 150000 gives "1500", -1050 gives "10,50";
        // the sign chooses the side instead.
        QTest::newRow("a plain row") << ledger << 4 << "SALARY" << qint64(150000) << "SALARY"
                                     << "1500" << true << true << "";
        QTest::newRow("a long description is cut")
            << ledger << 4 << QString(300, u'x') << qint64(-1050) << QString(255, u'x') << "10,50" << true << true
            << "description cut to 255 characters";
        QTest::newRow("a line break and a letter the files cannot hold")
            << ledger << 4 << QStringLiteral("CAF\u00c9\nBAR \u4e2d") << qint64(-5) << QStringLiteral("CAF\u00c9BAR")
            << "0,05" << true << true << "characters the data files cannot hold were left out";
        // 99999999999999999 cents is the largest amount allowed, shown as 999999999999999,99.
        QTest::newRow("the largest amount a file may hold")
            << ledger << 4 << "HUGE" << qint64(99999999999999999) << "HUGE"
            << "999999999999999,99" << true << true << "";
        QTest::newRow("the day already holds it") << ledger << 3 << "MARKET" << qint64(-4550) << "MARKET"
                                                  << "45,50" << false << true << "already on that day";
        QTest::newRow("a charge to pay") << statements << 3 << "FUEL" << qint64(-8000) << "FUEL"
                                         << "80" << true << true << "";
        QTest::newRow("a refund is no line to pay") << statements << 3 << "REFUND" << qint64(2000) << "REFUND"
                                                    << "20" << false << true << "not a line to pay";
        QTest::newRow("a line already there") << statements << 3 << "PHONE" << qint64(-3000) << "PHONE"
                                              << "30" << false << true << "already among the statement lines";
        QTest::newRow("a statement line without a description") << statements << 3 << "" << qint64(-100) << ""
                                                                << "1" << false << false << "needs a description";
    }
    void rowNotes()
    {
        QFETCH(int, target);
        QFETCH(int, day);
        QFETCH(QString, description);
        QFETCH(qint64, cents);
        QFETCH(QString, stored);
        QFETCH(QString, amount);
        QFETCH(bool, include);
        QFETCH(bool, importable);
        QFETCH(QString, note);
        // December 2026 holds one outgoing MARKET 45,50 in its third slot, which is day 3; day 4
        // is empty, and the statement lines already hold PHONE 30.
        const QByteArray ledger =
            content(QList<QByteArray>{"kuzgun"} + ledgerBlock("TARIH202612", {{}, {}, {"", "", "MARKET", "45,50"}}));
        const QList<PlannedRow> plan = ImportPlan::plan({ImportRow{5, QDate(2026, 12, day), description, cents}},
                                                        ImportTarget(target), ledger, {{"PHONE", "30"}}, {}, kComma);
        QCOMPARE(plan.size(), 1);
        QCOMPARE(plan[0].description, stored);
        QCOMPARE(plan[0].amount, amount);
        QCOMPARE(plan[0].include, include);
        QCOMPARE(plan[0].importable, importable);
        // An empty expected note means the planned note must be empty; otherwise it only has to
        // contain the fragment.
        QVERIFY2(note.isEmpty() ? plan[0].note.isEmpty() : plan[0].note.contains(note), qPrintable(plan[0].note));
    }

    // Rows of one day and side join into its one entry; a ticked row over the day's entry joins it; the other
    // months and days stay as they were.
    void rowsOfOneDayJoin()
    {
        const QByteArray ledger =
            content(QList<QByteArray>{"kuzgun"} + ledgerBlock("TARIH202612", {{}, {}, {"", "", "MARKET", "45,50"}}) +
                    ledgerBlock("TARIH202611", {{"KEEP", "1"}}));
        QList<PlannedRow> plan = ImportPlan::plan(
            {ImportRow{1, QDate(2026, 12, 3), "BREAD", -250}, ImportRow{2, QDate(2026, 12, 3), "MILK", -125},
             ImportRow{3, QDate(2026, 12, 3), "GIFT", 1000}, ImportRow{4, QDate(2027, 1, 31), "NEW YEAR", -1}},
            ImportTarget::Ledger, ledger, {}, {}, kComma);
        // BREAD is unticked because day 3's outgoing side already holds MARKET, while GIFT is
        // incoming and finds its side free.
        QVERIFY(!plan[0].include); // the day holds another entry
        QVERIFY(plan[0].note.contains(QLatin1String("joined with the other 1")));
        QVERIFY(plan[2].include); // the incoming side of that day is free
        // Ticking both joins them onto MARKET: 45,50 + 2,50 + 1,25 = 49,25, and GIFT's 1000 cents
        // become "10".
        plan[0].include = plan[1].include = true;
        QString error;
        const auto changed = ImportPlan::applyToLedger(ledger, plan, kComma, &error);
        QVERIFY2(changed, qPrintable(error));
        const auto december = LedgerFile::readContent(*changed, "TARIH202612", kComma).slots;
        QVERIFY(december);
        QCOMPARE((*december)[2], (DaySlot{"GIFT", "10", "MARKET + BREAD + MILK", "49,25"}));
        const auto november = LedgerFile::readContent(*changed, "TARIH202611", kComma);
        QCOMPARE(november.slots->at(0), (DaySlot{"KEEP", "1", "", ""}));
        // November, December and the January 2027 created by NEW YEAR.
        QCOMPARE(november.recordedMonths.size(), 3); // the new month is appended
        const auto january = LedgerFile::readContent(*changed, "TARIH20271", kComma).slots;
        // -1 cent becomes "0,01" in slot 30, which is the 31st.
        QCOMPARE(january->at(30), (DaySlot{"", "", "NEW YEAR", "0,01"}));
    }

    // Amounts that would add up past what an amount holds are refused before anything is written.
    void daySumTooLargeIsRefused()
    {
        // Eleven rows on one day, each at the largest amount, over a ledger holding only its first
        // line.
        QList<ImportRow> rows;
        for (int k = 0; k < 11; ++k)
            rows.append(ImportRow{k + 1, QDate(2026, 12, 1), "HUGE", 99999999999999999});
        QList<PlannedRow> plan = ImportPlan::plan(rows, ImportTarget::Ledger, "kuzgun\r\n", {}, {}, kComma);
        QString error;
        // The refusal fills the error with the day in ISO form.
        QVERIFY(!ImportPlan::applyToLedger("kuzgun\r\n", plan, kComma, &error));
        QVERIFY2(error.contains(QLatin1String("2026-12-01")), qPrintable(error));
        plan.removeLast();
        // With one row fewer, the same ledger is accepted.
        QVERIFY(ImportPlan::applyToLedger("kuzgun\r\n", plan, kComma, &error));
    }
};

QTEST_GUILESS_MAIN(TestImportPlan)
#include "TestImportPlan.moc"
