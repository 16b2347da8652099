/*
 * Tests how StatementFile pairs a flat record list into description and amount lines, writes the
 * lines back to records, finds descriptions and totals the amounts under decimal-comma rules. Each
 * total is turned back into text through the same rules, so the expected values are the texts a
 * user would see.
 */
#include "statements/StatementFile.h"

#include <QTest>

namespace {

// Comma-decimal rules shared by both tests; numberText on them prints totals with trailing zeros
// dropped.
const RegionalRules comma(',', true, QStringLiteral("dd.MM.yyyy"));

} // namespace

class TestStatementFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void totals_data()
    {
        QTest::addColumn<QStringList>("records");
        QTest::addColumn<QString>("total");
        // 10,50 + 4,50 = 15, printed as "15" because the trailing ",00" is dropped.
        QTest::newRow("10,50 and 4,50") << QStringList{"a", "10,50", "b", "4,50"} << "15";
        QTest::newRow("0,10 and 0,20") << QStringList{"a", "0,10", "b", "0,20"} << "0,3";
        QTest::newRow("no lines") << QStringList{} << "0";
        // ",", "x" and an empty amount are skipped, so only 12,50 counts, printed as "12,5".
        QTest::newRow("an amount that is no number is left out")
            << QStringList{"a", "12,50", "b", ",", "c", "x", "d", ""} << "12,5";
    }
    void totals()
    {
        QFETCH(QStringList, records);
        QFETCH(QString, total);
        QCOMPARE(comma.numberText(StatementFile::total(StatementFile::parse(records), comma)), total);
    }

    void parseAndWriteBack()
    {
        const QStringList records = {"rent", "500", "100", "7,50"};
        const auto lines = StatementFile::parse(records);
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[1], (StatementLine{"100", "7,50"}));
        QCOMPARE(StatementFile::lines(lines), records);
        // Descriptions only: "500" is an amount here, not a description.
        QVERIFY(StatementFile::hasDescription(lines, QStringLiteral("100")));
        QVERIFY(!StatementFile::hasDescription(lines, QStringLiteral("500")));
        // An odd record count leaves the last description without an amount, and it becomes a line
        // with an empty amount.
        QCOMPARE(StatementFile::parse({"cut"}).first(), (StatementLine{"cut", ""}));
    }
};

QTEST_GUILESS_MAIN(TestStatementFile)
#include "TestStatementFile.moc"
