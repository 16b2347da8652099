/*
 * Gives the import readers their shared steps. load reads a file within a size bound, refuseBinary
 * rejects what is not text, and decode turns the bytes into text. guessFormat picks OFX, QIF or
 * CSV from the start of that text, and the date and amount functions read single fields. readDate
 * and guessDateOrder both split dates with dateParts, so the guess looks at the same numbers
 * readDate reads. guessDecimal likewise chooses the separator that readAmount then takes.
 * ImportRead carries either the rows or a refusal with its line.
 */
#include "ImportText.h"

#include "platform/CodePage.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>

QString ImportRead::message() const
{
    if (ok())
        return {};
    return errorLine > 0 ? QStringLiteral("Line %1: %2").arg(errorLine).arg(error) : error;
}

ImportRead ImportRead::refused(int line, const QString& why)
{
    ImportRead read;
    read.errorLine = line;
    read.error = why;
    return read;
}

std::optional<QByteArray> ImportText::load(const QString& path, QString* error)
{
    const QFileInfo info(path);
    if (!info.exists()) {
        *error = QStringLiteral("%1 does not exist.").arg(path);
        return std::nullopt;
    }
    // A pipe or a device could block or never end; only a plain file is read.
    if (!info.isFile()) {
        *error = QStringLiteral("%1 is not a plain file.").arg(path);
        return std::nullopt;
    }
    // The bound is 8 MiB, which is what the message shows.
    if (info.size() > kMaxSize) {
        *error = QStringLiteral("%1 is larger than %2 MiB; a bank's statement is far smaller, so it is not read.")
                     .arg(path)
                     .arg(kMaxSize / (1024 * 1024));
        return std::nullopt;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("%1 cannot be read: %2").arg(path, file.errorString());
        return std::nullopt;
    }
    // The file may have grown since it was measured: never more than the bound is read.
    QByteArray bytes = file.read(kMaxSize + 1);
    if (bytes.size() > kMaxSize) {
        *error = QStringLiteral("%1 is larger than %2 MiB; a bank's statement is far smaller, so it is not read.")
                     .arg(path)
                     .arg(kMaxSize / (1024 * 1024));
        return std::nullopt;
    }
    return bytes;
}

std::optional<ImportRead> ImportText::refuseBinary(const QByteArray& bytes)
{
    // Lines count from 1 and advance at each newline, so a refusal names the line the binary data
    // is on.
    int line = 1;
    int controls = 0;
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b == '\n') {
            ++line;
            // The count restarts on every line: three stray control bytes on one line refuse the
            // file, but the same bytes spread over lines do not.
            controls = 0;
            continue;
        }
        // Carriage return, tab and form feed count as text, while a NUL refuses at once.
        const bool control = b < 0x20 && b != '\r' && b != '\t' && b != '\f';
        if (b == 0 || (control && ++controls >= 3))
            return ImportRead::refused(line, QStringLiteral("the file holds binary data, not text; it is not a bank "
                                                            "statement KESENOT can read."));
    }
    return std::nullopt;
}

QString ImportText::decode(const QByteArray& bytes)
{
    QByteArrayView view(bytes);
    // The byte-order mark is dropped first so it does not become the first character of the text.
    if (view.startsWith("\xEF\xBB\xBF"))
        view = view.sliced(3);
    // Any invalid UTF-8 anywhere sets hasError, and then the whole file is decoded with the code
    // page instead.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(view);
    if (!utf8.hasError())
        return text;
    return CodePage::decode(view);
}

ImportFormat ImportText::guessFormat(const QString& text)
{
    // Only the first 4096 characters are looked at.
    const QString head = text.left(4096);
    if (head.contains(QLatin1String("OFXHEADER"), Qt::CaseInsensitive) ||
        head.contains(QLatin1String("<OFX>"), Qt::CaseInsensitive))
        return ImportFormat::Ofx;
    for (const QStringView line : QStringView(head).split(u'\n')) {
        const QStringView trimmed = line.trimmed();
        if (trimmed.isEmpty())
            continue;
        // The first non-blank line decides: one starting with "!", as in "!Type:Bank", means QIF,
        // and anything else CSV. Text with no such line is CSV.
        return trimmed.startsWith(u'!') ? ImportFormat::Qif : ImportFormat::Csv;
    }
    return ImportFormat::Csv;
}

QString ImportText::formatName(ImportFormat format)
{
    switch (format) {
    case ImportFormat::Ofx:
        return QStringLiteral("OFX");
    case ImportFormat::Qif:
        return QStringLiteral("QIF");
    case ImportFormat::Csv:
        break;
    }
    return QStringLiteral("CSV");
}

namespace {

struct DateParts
{
    // The three numbers in the order written; the digit counts of the first and last tell a year
    // apart, and apostrophe marks the apostrophe separator.
    int a = 0, b = 0, c = 0;
    int lengthA = 0, lengthC = 0;
    bool apostrophe = false;
};

std::optional<DateParts> dateParts(const QString& text)
{
    const QString t = text.trimmed();
    static const QRegularExpression compact(QStringLiteral("^(\\d{4})(\\d{2})(\\d{2})$"));
    // Eight digits in a row are read as four, two and two, with the year first.
    if (const auto m = compact.match(t); m.hasMatch())
        return DateParts{m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(), 4, 2, false};
    // Takes one to four digits, a separator, one or two digits, a separator (which may be an
    // apostrophe), and two to four digits. A trailing time after a blank or "T" is allowed and
    // ignored.
    static const QRegularExpression split(
        QStringLiteral("^(\\d{1,4})\\s*[./\\-]\\s*(\\d{1,2})\\s*([./\\-']\\s*)(\\d{2,4})"
                       "(?:[ T]\\d{1,2}:\\d{2}(?::\\d{2})?)?$"));
    const auto m = split.match(t);
    if (!m.hasMatch())
        return std::nullopt;
    // The third capture includes the blanks after the separator, so it is trimmed before being
    // compared to the apostrophe.
    return DateParts{m.captured(1).toInt(),     m.captured(2).toInt(),
                     m.captured(4).toInt(),     int(m.captured(1).size()),
                     int(m.captured(4).size()), m.captured(3).trimmed() == QLatin1String("'")};
}

int fullYear(int year, int digits, bool apostrophe)
{
    // Years of three or more digits are kept. With two digits, an apostrophe gives 20xx; otherwise
    // 69 gives 2069 and 70 gives 1970.
    if (digits > 2)
        return year;
    if (apostrophe)
        return 2000 + year;
    return year < 70 ? 2000 + year : 1900 + year;
}

} // namespace

std::optional<QDate> ImportText::readDate(const QString& text, DateOrder order)
{
    const auto parts = dateParts(text);
    if (!parts)
        return std::nullopt;
    int year = 0, month = 0, day = 0;
    // A four-digit first number is always read as year, month, day, whatever the order; a date
    // that also ends in a year of more than two digits is refused.
    if (parts->lengthA == 4) {
        // A year written first is always followed by the month.
        year = parts->a;
        month = parts->b;
        day = parts->c;
        if (parts->lengthC > 2)
            return std::nullopt;
    } else {
        // The year-month-day order accepts only dates that start with the year.
        if (order == DateOrder::YearMonthDay)
            return std::nullopt;
        year = fullYear(parts->c, parts->lengthC, parts->apostrophe);
        day = order == DateOrder::DayMonthYear ? parts->a : parts->b;
        month = order == DateOrder::DayMonthYear ? parts->b : parts->a;
    }
    const QDate date(year, month, day);
    // QDate rejects days that do not exist, and years before 1900 are refused too.
    if (!date.isValid() || year < 1900)
        return std::nullopt;
    return date;
}

DateOrder ImportText::guessDateOrder(const QStringList& dates, DateOrder fallback)
{
    bool firstAbove12 = false;
    bool secondAbove12 = false;
    int yearFirst = 0;
    int read = 0;
    for (const QString& text : dates) {
        const auto parts = dateParts(text);
        if (!parts)
            continue;
        // Texts that are not dates are skipped and do not count.
        ++read;
        if (parts->lengthA == 4) {
            ++yearFirst;
            continue;
        }
        firstAbove12 = firstAbove12 || parts->a > 12;
        secondAbove12 = secondAbove12 || parts->b > 12;
    }
    // If every readable date starts with the year, the order is year-month-day; with no readable
    // dates, the flags stay false and the fallback is returned.
    if (read > 0 && yearFirst == read)
        return DateOrder::YearMonthDay;
    // Only one position above 12 decides. Both positions above 12, or neither, leave the fallback.
    if (firstAbove12 && !secondAbove12)
        return DateOrder::DayMonthYear;
    if (secondAbove12 && !firstAbove12)
        return DateOrder::MonthDayYear;
    return fallback;
}

QString ImportText::dateOrderName(DateOrder order)
{
    switch (order) {
    case DateOrder::DayMonthYear:
        return QStringLiteral("day/month/year");
    case DateOrder::MonthDayYear:
        return QStringLiteral("month/day/year");
    case DateOrder::YearMonthDay:
        break;
    }
    return QStringLiteral("year-month-day");
}

std::optional<qint64> ImportText::readAmount(const QString& text, QChar decimal)
{
    QString t = text.trimmed();
    bool negative = false;
    // Parentheses mean a negative amount, and a minus inside them cancels that.
    if (t.startsWith(u'(') && t.endsWith(u')')) {
        negative = true;
        t = t.mid(1, t.size() - 2).trimmed();
    }
    // Currency signs and codes before or after the number.
    static const QRegularExpression currency(QStringLiteral(
        "^(?:[$\u20ac\u00a3\u20ba\u00a5]|[A-Za-z]{2,3}\\s?)\\s*|\\s*(?:[$\u20ac\u00a3\u20ba\u00a5]|[A-Za-z]{2,3})$"));
    // Removes a currency sign, or a code of two or three letters, at the start or the end; for
    // example, "EUR 12,50" becomes "12,50".
    t.remove(currency);
    t = t.trimmed();
    if (t.endsWith(u'-')) {
        negative = !negative;
        t.chop(1);
    } else if (t.startsWith(u'-')) {
        negative = !negative;
        t.remove(0, 1);
    } else if (t.startsWith(u'+')) {
        t.remove(0, 1);
    }
    t = t.trimmed();
    // The group separator is whichever of comma and point is not the decimal one.
    const QChar group = decimal == u',' ? QLatin1Char('.') : QLatin1Char(',');
    const qsizetype point = t.indexOf(decimal);
    QString whole = point < 0 ? t : t.left(point);
    const QString fraction = point < 0 ? QString() : t.mid(point + 1);
    // More than two decimals, or a separator with nothing after it, is refused; with '.' as
    // decimal, "1.234" is refused rather than read as grouped.
    if (fraction.size() > 2 || (point >= 0 && fraction.isEmpty()))
        return std::nullopt;
    // Groups of three, by the other separator, an apostrophe or a blank.
    static const QRegularExpression grouped(QStringLiteral("^\\d{1,3}([.,' \u00a0]\\d{3})+$"));
    // Any grouping character requires strict groups of three: with ',' as decimal, "1.234.567"
    // becomes 1234567, and "12.34" is refused.
    if (whole.contains(group) || whole.contains(u'\'') || whole.contains(u' ') || whole.contains(QChar(0xa0))) {
        if (!grouped.match(whole).hasMatch() || whole.contains(decimal))
            return std::nullopt;
        whole.remove(QRegularExpression(QStringLiteral("[.,' \u00a0]")));
    }
    static const QRegularExpression digits(QStringLiteral("^\\d*$"));
    if (!digits.match(whole).hasMatch() || !digits.match(fraction).hasMatch() ||
        (whole.isEmpty() && fraction.isEmpty()))
        return std::nullopt;
    // Beyond what any statement holds, and beyond what a day's amount box takes.
    if (whole.size() > 15)
        return std::nullopt;
    qint64 cents = whole.isEmpty() ? 0 : whole.toLongLong() * 100;
    // A single decimal digit counts as tens: "3,5" gives 350 and "3,05" gives 305.
    cents += fraction.isEmpty() ? 0 : (fraction.size() == 1 ? fraction.toInt() * 10 : fraction.toInt());
    return negative ? -cents : cents;
}

QChar ImportText::guessDecimal(const QStringList& amounts, QChar fallback)
{
    int comma = 0;
    int point = 0;
    // Each amount votes once. One or two digits after a separator at the end, allowing a closing
    // parenthesis, minus or currency text, vote for that separator; failing that, groups of three
    // vote for the other one. So "1,234.56" votes for point.
    static const QRegularExpression commaDecimals(QStringLiteral(",\\d{1,2}\\)?-?\\s*\\D*$"));
    static const QRegularExpression pointDecimals(QStringLiteral("\\.\\d{1,2}\\)?-?\\s*\\D*$"));
    static const QRegularExpression commaGroups(QStringLiteral("\\d,\\d{3}(\\.|$|,)"));
    static const QRegularExpression pointGroups(QStringLiteral("\\d\\.\\d{3}(,|$|\\.)"));
    for (const QString& raw : amounts) {
        const QString a = raw.trimmed();
        if (commaDecimals.match(a).hasMatch())
            ++comma;
        else if (pointDecimals.match(a).hasMatch())
            ++point;
        else if (pointGroups.match(a).hasMatch())
            ++comma;
        else if (commaGroups.match(a).hasMatch())
            ++point;
    }
    // The majority wins, and a tie or no votes gives the fallback.
    if (comma > point)
        return QLatin1Char(',');
    if (point > comma)
        return QLatin1Char('.');
    return fallback;
}
