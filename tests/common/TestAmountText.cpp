/*
 * Checks the AmountText helpers against two machine settings, one with a decimal comma and one
 * with a decimal point, whose group separators differ. The tests cover the separator reported for
 * the machine, cutting a text to two decimals, checking and normalising a typed amount, writing
 * sums back as number texts, and reading the number at the start of a text.
 */
#include "common/AmountText.h"

#include <QTest>

namespace {

// Shared by every test; entryCheck picks one of these two by the separator in its data row.
const RegionalRules comma(',', true, QStringLiteral("dd.MM.yyyy"));
const RegionalRules point('.', false, QStringLiteral("M/d/yyyy"));

} // namespace

class TestAmountText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void machineSeparator()
    {
        QCOMPARE(AmountText::machineSeparator(comma), QStringLiteral(","));
        QCOMPARE(AmountText::machineSeparator(point), QStringLiteral("."));
        // A machine with some other decimal mark gets the whole text, which the settings check refuses.
        QCOMPARE(AmountText::machineSeparator(RegionalRules(QChar(0x066B), true, QStringLiteral("d.M.yyyy"))),
                 QStringLiteral("1\u066B33333333333333"));
    }

    // The cut truncates and never rounds (12,345 gives 12,34). Whichever mark comes first, point
    // or comma, counts as the decimal one, so 1.234,56 gives 1.23. Anything after the two places,
    // letters included, is dropped, and shorter texts come back unchanged.
    void twoPlaceCut_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("cut");
        QTest::newRow("12,345") << "12,345"
                                << "12,34";
        QTest::newRow("171,428571428571") << "171,428571428571"
                                          << "171,42";
        QTest::newRow("1.234,56") << "1.234,56"
                                  << "1.23";
        QTest::newRow("12,5") << "12,5"
                              << "12,5";
        QTest::newRow("300") << "300"
                             << "300";
        QTest::newRow("12,345x") << "12,345x"
                                 << "12,34";
    }
    void twoPlaceCut()
    {
        QFETCH(QString, text);
        QFETCH(QString, cut);
        QCOMPARE(AmountText::twoPlaceCut(text), cut);
    }

    // Each row gives the machine separator, what was typed, whether it passes, and what the box
    // then holds. A passing entry loses its group marks and has a single decimal digit padded to
    // two: 1.500,5 becomes 1500,50. A point followed by other than three digits is read as the
    // decimal mark and rewritten as the machine's, so 1.23 gives 1,23. A failing entry is left
    // exactly as typed. Empty text passes.
    void entryCheck_data()
    {
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("passed");
        QTest::addColumn<QString>("box");
        const auto row = [](const char* name, const char* separator, const char* typed, bool passed, const char* box) {
            QTest::newRow(name) << QString::fromLatin1(separator) << QString::fromLatin1(typed) << passed
                                << QString::fromLatin1(box);
        };
        // A comma machine, "." groups.
        row("12.5", ",", "12.5", true, "12,50");
        row("1250", ",", "1250", true, "1250");
        row("1.234 is a thousand", ",", "1.234", true, "1234");
        row("1.234,56", ",", "1.234,56", true, "1234,56");
        row("125.000,75", ",", "125.000,75", true, "125000,75");
        row("1.500,5", ",", "1.500,5", true, "1500,50");
        row("1.234.567", ",", "1.234.567", true, "1234567");
        row("1.23 is no grouping", ",", "1.23", true, "1,23");
        row("5,", ",", "5,", true, "5,");
        row(",5", ",", ",5", true, ",50");
        row("empty", ",", "", true, "");
        row("three decimals are not cut", ",", "12,345", false, "12,345");
        row("1.2345 is no grouping", ",", "1.2345", false, "1.2345");
        row("groups of two", ",", "12.34.567", false, "12.34.567");
        row("grouped with three decimals", ",", "1.234,567", false, "1.234,567");
        row("12,5.5", ",", "12,5.5", false, "12,5.5");
        row("1,2,3", ",", "1,2,3", false, "1,2,3");
        row("12,345x", ",", "12,345x", false, "12,345x");
        row("lone separator", ",", ",", false, ",");
        row("12a", ",", "12a", false, "12a");
        row("-5", ",", "-5", false, "-5");
        row("5 00", ",", "5 00", false, "5 00");
        // A point machine, "," groups.
        row("point 12,5", ".", "12,5", true, "12.50");
        row("point 1,234.56", ".", "1,234.56", true, "1234.56");
        row("point 1,234", ".", "1,234", true, "1234");
        row("point 1,234,567.5", ".", "1,234,567.5", true, "1234567.50");
        row("point 1,23", ".", "1,23", true, "1.23");
        row("point 1.234 has three decimals", ".", "1.234", false, "1.234");
        row("point 125.000,75", ".", "125.000,75", false, "125.000,75");
    }
    void entryCheck()
    {
        QFETCH(QString, separator);
        QFETCH(QString, typed);
        QFETCH(bool, passed);
        QFETCH(QString, box);
        const RegionalRules& rules = separator == QLatin1String(",") ? comma : point;
        // The group separator comes from the chosen rules, not from the row.
        const AmountText::EntryCheck once = AmountText::entryCheck(typed, separator, rules.groupSeparator());
        QCOMPARE(once.passed, passed);
        QCOMPARE(once.text, box);
        // Running the check again on what the box holds changes nothing.
        const AmountText::EntryCheck twice = AmountText::entryCheck(once.text, separator, rules.groupSeparator());
        QCOMPARE(twice.passed, passed);
        QCOMPARE(twice.text, box);
    }

    void sumsAreShownAsNumberTexts()
    {
        // Unreadable amounts count as 0 in the sum.
        const auto sum = [](const RegionalRules& rules, const QStringList& amounts) {
            double total = 0;
            for (const QString& a : amounts)
                total += AmountText::read(a, rules).value_or(0);
            return AmountText::numberText(total, rules);
        };
        // numberText drops trailing zeros: 10,50 + 4,50 gives 15, not 15,00, and 0,10 + 0,20 gives
        // 0,3.
        QCOMPARE(sum(comma, {"10,50", "4,50"}), QStringLiteral("15"));
        QCOMPARE(sum(comma, {"0,10", "0,20"}), QStringLiteral("0,3"));
        QCOMPARE(sum(comma, {"12,50", "7,25"}), QStringLiteral("19,75"));
        QCOMPARE(sum(point, {"100", "0.50"}), QStringLiteral("100.5"));
        // A lone separator or an empty text reads as no value at all, not as zero.
        QVERIFY(!AmountText::read(QStringLiteral(","), comma).has_value());
        QVERIFY(!AmountText::read(QString(), comma).has_value());
    }

    // Only a point counts as a decimal mark here: 10,75 reads as 10 because the comma ends the
    // number. Leading blanks are skipped, a second point ends the number, and text with no leading
    // number gives 0.
    void leadingNumberValue_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::newRow("0,75") << "0,75" << 0.0;
        QTest::newRow("10,75") << "10,75" << 10.0;
        QTest::newRow("12.50") << "12.50" << 12.5;
        QTest::newRow("10.75") << "10.75" << 10.75;
        QTest::newRow("blanks first") << "  42" << 42.0;
        QTest::newRow("second point ends it") << "1.2.3" << 1.2;
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("letters") << "abc" << 0.0;
        QTest::newRow("lone point") << "." << 0.0;
        QTest::newRow("leading point") << ".5" << 0.5;
    }
    void leadingNumberValue()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        QCOMPARE(AmountText::leadingNumberValue(text), value);
    }
};

// No widgets are used, so the test runs without a GUI.
QTEST_GUILESS_MAIN(TestAmountText)
#include "TestAmountText.moc"
