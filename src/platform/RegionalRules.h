#pragma once

#include <QChar>
#include <QDate>
#include <QLocale>
#include <QString>

#include <optional>

// The machine's regional rules, taken once at start and kept for the whole run. A value object, so tests
// can stand for any machine by building one directly.
class RegionalRules
{
public:
    // Without a group separator, the one of "." and "," that is not the decimal separator.
    RegionalRules(QChar decimalSeparator, bool dayFirst, QString shortDateFormat, QChar groupSeparator = {});

    // Derived from a locale by the rules of the design: decimal point, day/month order of the short date
    // pattern, that pattern with a four-digit year.
    static RegionalRules fromLocale(const QLocale& locale);
    static RegionalRules system();

    QChar decimalSeparator() const { return m_decimalSeparator; }
    // The digit grouping a typed amount may carry ("1,234.56"); numbers are never written with it.
    QChar groupSeparator() const { return m_groupSeparator; }
    bool dayFirst() const { return m_dayFirst; }
    QString shortDateFormat() const { return m_shortDateFormat; }

    // General number form: shortest text holding the value to 15 significant digits, the machine's
    // separator, no grouping.
    QString numberText(double value) const;
    // A decimal number with the machine's separator as decimal point; blanks around it are allowed.
    std::optional<double> readNumber(const QString& text) const;
    QString dateText(const QDate& date) const;
    // The short date pattern, with or without leading zeros, blanks around it allowed.
    std::optional<QDate> readDate(const QString& text) const;

    // Month boundaries crossed from one date to another (negative when going back).
    static int monthsBetween(const QDate& from, const QDate& to);

private:
    QChar m_decimalSeparator;
    QChar m_groupSeparator;
    bool m_dayFirst;
    QString m_shortDateFormat;
};
