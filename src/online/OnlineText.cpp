/*
 * Pure text helpers for the online dialogs. They pick the version out of the version file, compare
 * versions, lay out the message file and build the time stamp used as its name. Nothing here
 * touches the network or files.
 */
#include "OnlineText.h"

#include "platform/RegionalRules.h"

#include <QRegularExpression>

std::optional<QString> OnlineText::publishedVersion(const QString& document)
{
    if (!document.startsWith(QLatin1String("VERSIYON")))
        return std::nullopt;
    // Example: "VERSIYON1.8\n" gives "1.8". A shorter text gives fewer characters, so "VERSIYON"
    // alone gives an empty string, not nullopt.
    return document.mid(8, 3);
}

bool OnlineText::isNewer(const QString& published, const QString& running)
{
    // Compares UTF-16 units lexically: published "1.8" against running "1.7" is newer, and equal
    // texts are not.
    return running < published;
}

QStringList OnlineText::messageLines(const QString& sender, const QString& mail, const QString& message)
{
    QStringList lines = {QStringLiteral("SENDER      :  ") + sender, QStringLiteral("MAIL ADRESS :  ") + mail,
                         QStringLiteral("-------------MESAJ---------------")};
    QString text = message;
    // CRLF is folded first, so the lone-CR pass cannot turn one line break into two.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // Each typed line is a line of the file; an empty message is one empty line.
    lines += text.split(QLatin1Char('\n'));
    return lines;
}

QString OnlineText::stamp(const QDateTime& now, const RegionalRules& rules)
{
    const QString date = rules.dateText(now.date());
    const QString time = now.time().toString(QStringLiteral("HH:mm:ss"));
    static const QRegularExpression dateShape(QStringLiteral("^\\d\\d\\D\\d\\d\\D\\d{4}$"));
    static const QRegularExpression timeShape(QStringLiteral("^\\d\\d\\D\\d\\d\\D\\d\\d$"));
    // Example: the date 05.03.2024 and the time 14:07:09 match both shapes, giving 05 + 03 + 20 +
    // 14 + 07 + 09 = 050320140709. Only the first two digits of the year are kept.
    if (dateShape.match(date).hasMatch() && timeShape.match(time).hasMatch()) {
        return date.mid(0, 2) + date.mid(3, 2) + date.mid(6, 2) + time.mid(0, 2) + time.mid(3, 2) + time.mid(6, 2);
    }
    // The fallback builds the same layout from the QDateTime itself: day and month, the first two
    // digits of the year, then hours, minutes and seconds.
    return now.toString(QStringLiteral("ddMM")) + QString::number(now.date().year()).left(2) +
           now.toString(QStringLiteral("HHmmss"));
}
