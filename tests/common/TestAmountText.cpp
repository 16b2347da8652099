#include "common/AmountText.h"

#include <QTest>

namespace {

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

    void entryCheck_data()
    {
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("passed");
        QTest::addColumn<QString>("box");
        QTest::newRow("12.5") << ","
                              << "12.5" << true << "12,50";
        QTest::newRow("1250") << ","
                              << "1250" << true << "1250";
        QTest::newRow("12,345") << ","
                                << "12,345" << true << "12,34";
        QTest::newRow("1.234 is not a thousand") << ","
                                                 << "1.234" << true << "1,23";
        QTest::newRow("1.234,56") << ","
                                  << "1.234,56" << true << "1,23";
        QTest::newRow("12,5.5") << ","
                                << "12,5.5" << true << "12,50";
        QTest::newRow("1,2,3") << ","
                               << "1,2,3" << true << "1,20";
        QTest::newRow("12,345x cut before the test") << ","
                                                     << "12,345x" << true << "12,34";
        QTest::newRow("grouped 1.500,5") << ","
                                         << "1.500,5" << true << "1,50";
        QTest::newRow("5,") << ","
                            << "5," << true << "5,";
        QTest::newRow(",5") << ","
                            << ",5" << true << ",50";
        QTest::newRow("lone separator") << ","
                                        << "," << true << ",";
        QTest::newRow("empty") << ","
                               << "" << true << "";
        QTest::newRow("12a fails") << ","
                                   << "12a" << false << "12a";
        QTest::newRow("-5 fails") << ","
                                  << "-5" << false << "-5";
        QTest::newRow("5 00 fails") << ","
                                    << "5 00" << false << "5 00";
        QTest::newRow("fails with the cut text") << ","
                                                 << "1a,234" << false << "1a,23";
        QTest::newRow("point machine 12,5") << "."
                                            << "12,5" << true << "12.50";
    }
    void entryCheck()
    {
        QFETCH(QString, separator);
        QFETCH(QString, typed);
        QFETCH(bool, passed);
        QFETCH(QString, box);
        const AmountText::EntryCheck once = AmountText::entryCheck(typed, separator);
        QCOMPARE(once.passed, passed);
        QCOMPARE(once.text, box);
        // Running the check again on what the box holds changes nothing.
        const AmountText::EntryCheck twice = AmountText::entryCheck(once.text, separator);
        QCOMPARE(twice.passed, passed);
        QCOMPARE(twice.text, box);
    }

    void sumsAreShownAsNumberTexts()
    {
        const auto sum = [](const RegionalRules& rules, const QStringList& amounts) {
            double total = 0;
            for (const QString& a : amounts)
                total += AmountText::read(a, rules).value_or(0);
            return AmountText::numberText(total, rules);
        };
        QCOMPARE(sum(comma, {"10,50", "4,50"}), QStringLiteral("15"));
        QCOMPARE(sum(comma, {"0,10", "0,20"}), QStringLiteral("0,3"));
        QCOMPARE(sum(comma, {"12,50", "7,25"}), QStringLiteral("19,75"));
        QCOMPARE(sum(point, {"100", "0.50"}), QStringLiteral("100.5"));
        QVERIFY(!AmountText::read(QStringLiteral(","), comma).has_value());
        QVERIFY(!AmountText::read(QString(), comma).has_value());
    }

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

QTEST_GUILESS_MAIN(TestAmountText)
#include "TestAmountText.moc"
