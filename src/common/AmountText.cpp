/*
 * Text helpers for money amounts: finding the machine's decimal separator, cutting text to two
 * decimal places, checking and normalising typed entries, and reading a leading number.
 * Conversions between text and numbers go through RegionalRules.
 */
#include "AmountText.h"

#include <QRegularExpression>

namespace {

// Keeps at most two characters after the first mark: "12,345" becomes "12,34", while "12,3" and
// "12" come back unchanged.
QString cutAfter(const QString& text, QChar mark)
{
    const qsizetype at = text.indexOf(mark);
    if (at >= 0 && text.size() - at - 1 > 1)
        return text.left(at + 3);
    return text;
}

bool isAsciiDigit(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

} // namespace

QString AmountText::machineSeparator(const RegionalRules& rules)
{
    // 4/3 prints with one digit before the separator, as in "1.333…", so character 1 is the
    // separator; when it is neither a point nor a comma, the whole text is returned.
    const QString text = rules.numberText(4.0 / 3.0);
    if (text.size() > 1 && (text[1] == QLatin1Char('.') || text[1] == QLatin1Char(',')))
        return text.mid(1, 1);
    return text;
}

QString AmountText::twoPlaceCut(const QString& text)
{
    // Cuts after the first comma, then after the first point.
    return cutAfter(cutAfter(text, QLatin1Char(',')), QLatin1Char('.'));
}

AmountText::EntryCheck AmountText::entryCheck(const QString& text, const QString& separator, QChar groupSeparator)
{
    // Grouping is taken only where every group after the first has three digits and the decimal
    // separator, if any, comes after them: "1,234" is a thousand on a point machine, "1,2345" is nothing.
    QString plain = text;
    if (!groupSeparator.isNull() && QString(groupSeparator) != separator && !separator.isEmpty()) {
        const QRegularExpression grouped(
            QStringLiteral("^[0-9]{1,3}(%1[0-9]{3})+(%2[0-9]*)?$")
                .arg(QRegularExpression::escape(QString(groupSeparator)), QRegularExpression::escape(separator)));
        if (grouped.match(text).hasMatch())
            plain.remove(groupSeparator);
    }

    // A plain number: digits, at most one "," or "." (either is taken as the decimal separator), at most
    // two digits after it. A lone separator is no number.
    qsizetype separatorAt = -1;
    int digits = 0;
    for (qsizetype i = 0; i < plain.size(); ++i) {
        const QChar c = plain[i];
        if (isAsciiDigit(c)) {
            ++digits;
        } else if ((c == QLatin1Char(',') || c == QLatin1Char('.')) && separatorAt < 0) {
            separatorAt = i;
        } else {
            // Any other character, or a second separator, rejects the entry and hands back the
            // text as typed.
            return {false, text};
        }
    }
    // An empty entry is accepted as empty.
    if (plain.isEmpty())
        return {true, plain};
    if (digits == 0 || (separatorAt >= 0 && plain.size() - separatorAt - 1 > 2))
        return {false, text};
    if (separatorAt < 0)
        return {true, plain};
    // With separator ",": "12.5" becomes "12,5" and is then padded to "12,50"; "7." becomes "7,"
    // and gets no padding.
    QString out = plain.left(separatorAt) + separator + plain.mid(separatorAt + 1);
    if (plain.size() - separatorAt - 1 == 1)
        out.append(QLatin1Char('0'));
    return {true, out};
}

std::optional<double> AmountText::read(const QString& text, const RegionalRules& rules)
{
    return rules.readNumber(text);
}

QString AmountText::numberText(double value, const RegionalRules& rules)
{
    return rules.numberText(value);
}

QString AmountText::unreadableNote(int count)
{
    // A count of zero or less gives no note.
    if (count <= 0)
        return {};
    return count == 1 ? QStringLiteral("NOT IN TOTAL: 1 UNREADABLE AMOUNT")
                      : QStringLiteral("NOT IN TOTAL: %1 UNREADABLE AMOUNTS").arg(count);
}

double AmountText::leadingNumberValue(const QString& text)
{
    qsizetype i = 0;
    // Skips leading spaces only, then takes digits and the first point, stopping at anything else:
    // "12.5 TL" gives 12.5, "1,5" gives 1, and "" or "abc" gives 0.
    while (i < text.size() && text[i] == QLatin1Char(' '))
        ++i;
    QByteArray number;
    bool point = false;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (isAsciiDigit(c)) {
            number.append(char(c.unicode()));
        } else if (c == QLatin1Char('.') && !point) {
            point = true;
            number.append('.');
        } else {
            break;
        }
    }
    bool ok = false;
    const double value = QString::fromLatin1(number).toDouble(&ok);
    return ok ? value : 0.0;
}
