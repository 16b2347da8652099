#include "AmountText.h"

namespace {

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
    const QString text = rules.numberText(4.0 / 3.0);
    if (text.size() > 1 && (text[1] == QLatin1Char('.') || text[1] == QLatin1Char(',')))
        return text.mid(1, 1);
    return text;
}

QString AmountText::twoPlaceCut(const QString& text)
{
    return cutAfter(cutAfter(text, QLatin1Char(',')), QLatin1Char('.'));
}

bool AmountText::characterTest(const QString& text)
{
    for (QChar c : text) {
        if (!isAsciiDigit(c) && c != QLatin1Char(',') && c != QLatin1Char('.'))
            return false;
    }
    return true;
}

QString AmountText::withSeparator(const QString& text, const QString& separator)
{
    QString out;
    out.reserve(text.size() + 1);
    bool seen = false;
    for (QChar c : text) {
        if (c == QLatin1Char(',') || c == QLatin1Char('.')) {
            if (!seen)
                out.append(separator);
            seen = true;
        } else {
            out.append(c);
        }
    }
    if (!separator.isEmpty()) {
        const qsizetype at = out.indexOf(separator);
        if (at >= 0 && out.size() - at - separator.size() == 1)
            out.append(QLatin1Char('0'));
    }
    return out;
}

AmountText::EntryCheck AmountText::entryCheck(const QString& text, const QString& separator)
{
    const QString cut = twoPlaceCut(text);
    if (!characterTest(cut))
        return {false, cut};
    return {true, withSeparator(cut, separator)};
}

std::optional<double> AmountText::read(const QString& text, const RegionalRules& rules)
{
    return rules.readNumber(text);
}

QString AmountText::numberText(double value, const RegionalRules& rules)
{
    return rules.numberText(value);
}

double AmountText::leadingNumberValue(const QString& text)
{
    qsizetype i = 0;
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
