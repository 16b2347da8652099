/*
 * Turns numbers and dates into text and back by one set of rules: decimal and group separators,
 * whether the day comes before the month, and a short date pattern. fromLocale derives these from
 * a QLocale and reduces the pattern to a numeric one with a four-digit year. That lets dateText
 * build the text digit by digit and readDate parse it field by field. Patterns that dateText
 * cannot build itself are handed to C-locale formatting.
 */
#include "RegionalRules.h"

#include <QRegularExpression>
#include <QStringList>

#include <charconv>
#include <cmath>

namespace {

// A short date pattern counts as numeric when it holds only d/dd, M/MM, yy/yyyy and separators.
bool isNumericPattern(const QString& pattern)
{
    int i = 0;
    while (i < pattern.size()) {
        const QChar c = pattern[i];
        // Letters are read in runs: d and M at most twice, y exactly two or four times, and any
        // other letter fails. Example: "dd.MM.yy" passes, "d MMM yyyy" fails on the run of three
        // M.
        if (c.isLetter()) {
            int run = 1;
            while (i + run < pattern.size() && pattern[i + run] == c)
                ++run;
            if (c == QLatin1Char('d') || c == QLatin1Char('M')) {
                if (run > 2)
                    return false;
            } else if (c == QLatin1Char('y')) {
                if (run != 2 && run != 4)
                    return false;
            } else {
                return false;
            }
            i += run;
        } else if (c == QLatin1Char('\'')) {
            return false;
        } else {
            ++i;
        }
    }
    return pattern.contains(QLatin1Char('d')) && pattern.contains(QLatin1Char('M')) &&
           pattern.contains(QLatin1Char('y'));
}

} // namespace

// Without a group separator, the one that differs from the decimal separator is used: '.' when
// that is ',', otherwise ','.
RegionalRules::RegionalRules(QChar decimalSeparator, bool dayFirst, QString shortDateFormat, QChar groupSeparator)
    : m_decimalSeparator(decimalSeparator), m_groupSeparator(!groupSeparator.isNull()               ? groupSeparator
                                                             : decimalSeparator == QLatin1Char(',') ? QLatin1Char('.')
                                                                                                    : QLatin1Char(',')),
      m_dayFirst(dayFirst), m_shortDateFormat(std::move(shortDateFormat))
{}

RegionalRules RegionalRules::fromLocale(const QLocale& locale)
{
    const QString decimal = locale.decimalPoint();
    const QChar separator = decimal.isEmpty() ? QLatin1Char('.') : decimal.front();

    QString pattern = locale.dateFormat(QLocale::ShortFormat);
    const qsizetype dayAt = pattern.indexOf(QLatin1Char('d'));
    const qsizetype monthAt = pattern.indexOf(QLatin1Char('M'));
    // The day counts as first when it appears before the month or the pattern has no month.
    const bool dayFirst = dayAt >= 0 && (monthAt < 0 || dayAt < monthAt);

    if (isNumericPattern(pattern)) {
        // A two-digit year is widened, so "dd.MM.yy" becomes "dd.MM.yyyy".
        if (!pattern.contains(QLatin1String("yyyy")))
            pattern.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    } else {
        // Patterns with month names or other fields fall back to a numeric one in the locale's day
        // and month order.
        pattern = dayFirst ? QStringLiteral("d.M.yyyy") : QStringLiteral("M/d/yyyy");
    }
    const QString group = locale.groupSeparator();
    return RegionalRules(separator, dayFirst, pattern, group.isEmpty() ? QChar() : group.front());
}

RegionalRules RegionalRules::system()
{
    return fromLocale(QLocale::system());
}

QString RegionalRules::numberText(double value) const
{
    // Both zeros and NaN come out as "0", since -0.0 compares equal to 0.0.
    if (value == 0.0 || std::isnan(value))
        return QStringLiteral("0");
    // The shortest text of 15 significant digits, as printf's %.15g gives it; std::to_chars does that
    // without the slow big-number path, which matters when a table of thousands of rows is computed.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    QString text = QString::fromLatin1(buffer, result.ptr - buffer);
    if (m_decimalSeparator != QLatin1Char('.'))
        text.replace(QLatin1Char('.'), m_decimalSeparator);
    return text;
}

std::optional<double> RegionalRules::readNumber(const QString& text) const
{
    const QString t = text.trimmed();
    QByteArray canonical;
    canonical.reserve(t.size());
    bool negative = false;
    bool seenSeparator = false;
    int digits = 0;
    // Only a leading sign, ASCII digits and one decimal separator are accepted; a group separator
    // rejects the text. Example with ',': "-1,5" becomes "1.5", then -1.5, while "1.000,5" fails
    // on the '.'.
    for (qsizetype i = 0; i < t.size(); ++i) {
        const char16_t c = t[i].unicode();
        if (i == 0 && (c == u'-' || c == u'+')) {
            negative = c == u'-';
        } else if (c >= u'0' && c <= u'9') {
            ++digits;
            canonical.append(char(c));
        } else if (t[i] == m_decimalSeparator && !seenSeparator) {
            seenSeparator = true;
            canonical.append('.');
        } else {
            return std::nullopt;
        }
    }
    // A sign or separator alone has no digits and is rejected.
    if (digits == 0)
        return std::nullopt;
    double value = 0;
    const auto result = std::from_chars(canonical.constData(), canonical.constData() + canonical.size(), value);
    // The whole canonical text must be consumed; a value beyond double's range also fails here.
    if (result.ec != std::errc() || result.ptr != canonical.constData() + canonical.size())
        return std::nullopt;
    return negative ? -value : value;
}

QString RegionalRules::dateText(const QDate& date) const
{
    // The numeric patterns are written here directly; anything else goes through QLocale.
    int year = 0;
    int month = 0;
    int day = 0;
    date.getDate(&year, &month, &day); // one calendar conversion, not one per field
    // Years before 1 go to the C locale, since number() writes only non-negative values.
    if (year < 0)
        return QLocale::c().toString(date, m_shortDateFormat);
    QString out;
    out.reserve(m_shortDateFormat.size() + 2);
    // Collects the digits least significant first, pads with zeros to width, then appends them in
    // order: day 5 at width 2 gives "05", year 8 at width 4 gives "0008".
    const auto number = [&out](int value, qsizetype width) {
        char digits[12];
        qsizetype n = 0;
        do {
            digits[n++] = char('0' + value % 10);
            value /= 10;
        } while (value > 0);
        for (qsizetype i = n; i < width; ++i)
            out += QLatin1Char('0');
        while (n > 0)
            out += QLatin1Char(digits[--n]);
    };
    const QString& f = m_shortDateFormat;
    for (qsizetype p = 0; p < f.size();) {
        const QChar c = f[p];
        qsizetype run = 1;
        while (p + run < f.size() && f[p + run] == c)
            ++run;
        if (c == QLatin1Char('d') && run <= 2) {
            number(day, run);
        } else if (c == QLatin1Char('M') && run <= 2) {
            number(month, run);
        } else if (c == QLatin1Char('y') && run == 4) {
            number(year, 4);
        } else if (c.isLetter() || c == QLatin1Char('\'')) {
            return QLocale::c().toString(date, m_shortDateFormat);
        } else {
            out += QString(run, c);
        }
        p += run;
    }
    return out;
}

std::optional<QDate> RegionalRules::readDate(const QString& text) const
{
    // Split the pattern into its fields and separators, then read the text field by field, so "5.3.2008"
    // and "05.03.2008" both read by "dd.MM.yyyy".
    const QString t = text.trimmed();
    // Fields absent from the pattern stay -1, which makes the final QDate invalid.
    int day = -1, month = -1, year = -1;
    qsizetype pos = 0;
    qsizetype p = 0;
    const QString& f = m_shortDateFormat;
    while (p < f.size()) {
        const QChar c = f[p];
        if (c == QLatin1Char('d') || c == QLatin1Char('M') || c == QLatin1Char('y')) {
            qsizetype run = 1;
            while (p + run < f.size() && f[p + run] == c)
                ++run;
            p += run;
            const qsizetype maxDigits = c == QLatin1Char('y') ? 4 : 2;
            qsizetype n = 0;
            int value = 0;
            // Digits are taken greedily up to the field's maximum, so "ddMMyyyy" still reads
            // "05032008".
            while (pos < t.size() && n < maxDigits && t[pos].unicode() >= '0' && t[pos].unicode() <= '9') {
                value = value * 10 + (t[pos].unicode() - '0');
                ++pos;
                ++n;
            }
            if (n == 0)
                return std::nullopt;
            // Up to two year digits mean a year from 2000: "08" and "8" both give 2008, while
            // three or four digits are taken as written.
            if (c == QLatin1Char('d'))
                day = value;
            else if (c == QLatin1Char('M'))
                month = value;
            else
                year = n <= 2 ? 2000 + value : value;
        } else {
            // Each other pattern character must match exactly one character of the text.
            if (pos >= t.size() || t[pos] != c)
                return std::nullopt;
            ++pos;
            ++p;
        }
    }
    // Text left after the last field rejects the date.
    if (pos != t.size())
        return std::nullopt;
    const QDate date(year, month, day);
    // Values such as day 31 in February fail here.
    if (!date.isValid())
        return std::nullopt;
    return date;
}

int RegionalRules::monthsBetween(const QDate& from, const QDate& to)
{
    // Counts calendar months and ignores days: 31 January to 1 February gives 1, and November 2007
    // to February 2008 gives 12 + (2 − 11) = 3. An earlier 'to' gives a negative count.
    return (to.year() - from.year()) * 12 + (to.month() - from.month());
}
