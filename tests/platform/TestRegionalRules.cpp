/*
 * Checks RegionalRules, which turns numbers and dates into text and back under one set of regional
 * settings: a decimal separator, whether the day comes first, and a short date pattern. Rules are
 * either derived from a QLocale by fromLocale or built directly from those three values. Every
 * test after the first builds them directly, so the results do not depend on the machine's locale.
 * Number text is checked against the general 15-digit form and date text against C-locale
 * formatting of the same pattern. Reading is checked to refuse text the rules do not describe, and
 * the static monthsBetween is checked for how it counts months.
 */
#include "platform/RegionalRules.h"

#include <QTest>

class TestRegionalRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void derivedFromLocale_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QChar>("separator");
        QTest::addColumn<bool>("dayFirst");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QChar>("group");
        // Each row gives a locale name, its decimal separator, the day-first flag, the short date
        // pattern and the group separator; in every row the group separator is the other one of
        // comma and point.
        QTest::newRow("en_US") << "en_US" << QChar('.') << false << "M/d/yyyy" << QChar(',');
        QTest::newRow("de_DE") << "de_DE" << QChar(',') << true << "dd.MM.yyyy" << QChar('.');
        QTest::newRow("tr_TR") << "tr_TR" << QChar(',') << true << "d.MM.yyyy" << QChar('.');
        QTest::newRow("en_GB") << "en_GB" << QChar('.') << true << "dd/MM/yyyy" << QChar(',');
        QTest::newRow("C: not all numbers") << "C" << QChar('.') << true << "d.M.yyyy" << QChar(',');
    }
    void derivedFromLocale()
    {
        QFETCH(QString, locale);
        QFETCH(QChar, separator);
        QFETCH(bool, dayFirst);
        QFETCH(QString, format);
        QFETCH(QChar, group);
        // The QLocale is built from the row's name, so the result does not depend on the system
        // locale of the test machine.
        const RegionalRules rules = RegionalRules::fromLocale(QLocale(locale));
        QCOMPARE(rules.groupSeparator(), group);
        QCOMPARE(rules.decimalSeparator(), separator);
        QCOMPARE(rules.dayFirst(), dayFirst);
        QCOMPARE(rules.shortDateFormat(), format);
    }

    void numberText_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("comma");
        QTest::addColumn<QString>("point");
        // Each value is formatted twice, once with comma rules and once with point rules; the two
        // expected texts differ only in the separator character.
        QTest::newRow("19.75") << 19.75 << "19,75"
                               << "19.75";
        QTest::newRow("10.5") << 10.5 << "10,5"
                              << "10.5";
        // 4/3 shows the precision: 1 followed by fourteen 3s is 15 significant digits, the same
        // count the general-form test below uses.
        QTest::newRow("4/3") << 4.0 / 3.0 << "1,33333333333333"
                             << "1.33333333333333";
        QTest::newRow("1200") << 1200.0 << "1200"
                              << "1200";
        QTest::newRow("zero") << 0.0 << "0"
                              << "0";
        // Negative zero must print without a minus sign.
        QTest::newRow("negative zero") << -0.0 << "0"
                                       << "0";
        QTest::newRow("negative") << -70.25 << "-70,25"
                                  << "-70.25";
        // In binary floating point, 0.1 + 0.2 is 0.30000000000000004; at 15 significant digits it
        // rounds to 0.3.
        QTest::newRow("0.1 + 0.2") << 0.1 + 0.2 << "0,3"
                                   << "0.3";
        // No group separator is inserted, even above a million.
        QTest::newRow("no grouping") << 1234567.5 << "1234567,5"
                                     << "1234567.5";
    }
    void numberText()
    {
        QFETCH(double, value);
        QFETCH(QString, comma);
        QFETCH(QString, point);
        // The two rules also differ in day order and date pattern, and the expected texts show
        // that neither plays any part in numbers.
        QCOMPARE(RegionalRules(',', true, "dd.MM.yyyy").numberText(value), comma);
        QCOMPARE(RegionalRules('.', false, "M/d/yyyy").numberText(value), point);
    }

    void numberTextIsTheGeneralFormOf15Digits()
    {
        const RegionalRules point('.', false, QStringLiteral("M/d/yyyy"));
        // The values cover thirds, powers of ten on either side of the 15-digit limit where the
        // general form switches to exponent notation, tiny and huge magnitudes, and sums that
        // carry binary rounding error.
        for (double v : {1.0 / 3.0, 2.0 / 3.0, 1e15, 1e16, 123456789012345678.0, 1e-5, 1.5e-7, 0.0001,
                         999999999999999.0, -12.5, 333.333333333333 * 3, 1e300, -1e-300, 0.1 + 0.2, 1234567.125})
            QCOMPARE(point.numberText(v), QString::number(v, 'g', 15));
    }

    void dateTextMatchesThePattern()
    {
        // QLocale::c() is the reference, so the MMM abbreviation is compared with the C locale's
        // month names.
        for (const char* pattern : {"d.M.yyyy", "dd.MM.yyyy", "M/d/yyyy", "dd/MM/yyyy", "yyyy-MM-dd", "d MMM yyyy"}) {
            const RegionalRules rules('.', true, QString::fromLatin1(pattern));
            // The dates include an early year and year 9999, so padding and field width are
            // checked at both ends.
            for (const QDate& date : {QDate(2008, 3, 5), QDate(1753, 12, 31), QDate(9999, 1, 1)})
                QCOMPARE(rules.dateText(date), QLocale::c().toString(date, QString::fromLatin1(pattern)));
        }
    }

    void readNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("value");
        // All rows are read with comma rules. The comma is the only separator accepted, and a
        // point is refused rather than taken as grouping. At most one separator is allowed, and
        // blanks around the text are ignored. Digits may be missing on one side of the separator,
        // as long as some digit remains.
        QTest::newRow("whole") << "1200" << true << 1200.0;
        QTest::newRow("two places") << "12,50" << true << 12.5;
        QTest::newRow("trailing separator") << "5," << true << 5.0;
        QTest::newRow("leading separator") << ",50" << true << 0.5;
        QTest::newRow("blanks around") << " 7,25 " << true << 7.25;
        QTest::newRow("negative") << "-3" << true << -3.0;
        QTest::newRow("empty") << "" << false << 0.0;
        QTest::newRow("lone separator") << "," << false << 0.0;
        QTest::newRow("other separator") << "1.5" << false << 0.0;
        QTest::newRow("two separators") << "1,2,3" << false << 0.0;
        QTest::newRow("letters") << "12a" << false << 0.0;
    }
    void readNumber()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(double, value);
        const auto read = RegionalRules(',', true, "dd.MM.yyyy").readNumber(text);
        // An empty optional means the text was refused; the value is compared only when reading
        // succeeds.
        QCOMPARE(read.has_value(), ok);
        if (ok)
            QCOMPARE(*read, value);
    }

    void dates_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<bool>("dayFirst");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("date");
        // Each row reads the text with the given pattern and day order; an invalid QDate in the
        // row means readDate must return nothing.
        QTest::newRow("de zeros") << "dd.MM.yyyy" << true << "05.03.2008" << QDate(2008, 3, 5);
        // Leading zeros are optional when reading, and the trailing blank in the US row is
        // ignored.
        QTest::newRow("de without zeros") << "dd.MM.yyyy" << true << "5.3.2008" << QDate(2008, 3, 5);
        QTest::newRow("us") << "M/d/yyyy" << false << "3/15/2008" << QDate(2008, 3, 15);
        QTest::newRow("us with zeros and blank") << "M/d/yyyy" << false << "03/15/2008 " << QDate(2008, 3, 15);
        QTest::newRow("wrong separator") << "dd.MM.yyyy" << true << "05/03/2008" << QDate();
        // 31 February has the right shape but no such day exists, so the text is refused rather
        // than rolled over into March.
        QTest::newRow("no such day") << "dd.MM.yyyy" << true << "31.02.2008" << QDate();
        QTest::newRow("garbage") << "dd.MM.yyyy" << true << "soon" << QDate();
    }
    void dates()
    {
        QFETCH(QString, format);
        QFETCH(bool, dayFirst);
        QFETCH(QString, text);
        QFETCH(QDate, date);
        const RegionalRules rules('.', dayFirst, format);
        const auto read = rules.readDate(text);
        QCOMPARE(read.value_or(QDate()), date);
        // Every date that can be read must also survive a round trip: writing it with dateText and
        // reading that back gives the same date.
        if (date.isValid())
            QCOMPARE(rules.readDate(rules.dateText(date)).value_or(QDate()), date);
    }

    void monthsBetweenCountsBoundaries()
    {
        // monthsBetween counts month boundaries crossed, not days: 31 January to 1 February is 1,
        // a whole January is 0, and 15 December 2007 to 1 January 2009 is 12 * 2 + (1 - 12) = 13.
        // Going backwards gives a negative count.
        QCOMPARE(RegionalRules::monthsBetween(QDate(2008, 1, 31), QDate(2008, 2, 1)), 1);
        QCOMPARE(RegionalRules::monthsBetween(QDate(2008, 1, 1), QDate(2008, 1, 31)), 0);
        QCOMPARE(RegionalRules::monthsBetween(QDate(2007, 12, 15), QDate(2009, 1, 1)), 13);
        QCOMPARE(RegionalRules::monthsBetween(QDate(2009, 1, 1), QDate(2008, 12, 31)), -1);
    }
};

QTEST_GUILESS_MAIN(TestRegionalRules)
#include "TestRegionalRules.moc"
