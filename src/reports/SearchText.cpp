#include "SearchText.h"

namespace {

constexpr char16_t kCapitalDottedI = u'\u0130'; // İ
constexpr char16_t kSmallDotlessI = u'\u0131';  // ı

QChar foldChar(QChar c)
{
    // The two pairs of i the general rules would join wrongly: "I" is the capital of "ı", and "İ" of "i".
    if (c == QLatin1Char('I'))
        return QChar(kSmallDotlessI);
    if (c == QChar(kCapitalDottedI))
        return QLatin1Char('i');
    return c.toLower();
}

} // namespace

QString SearchText::fold(const QString& text)
{
    QString folded(text.size(), Qt::Uninitialized);
    QChar* out = folded.data();
    for (qsizetype i = 0; i < text.size(); ++i)
        out[i] = foldChar(text[i]);
    return folded;
}

bool SearchText::contains(const QString& text, const QString& typed)
{
    return fold(text).contains(fold(typed));
}
