#include "QifWriter.h"

#include <cmath>

QString QifWriter::dateText(const QDate& date)
{
    return date.toString(QStringLiteral("MM/dd/yyyy"));
}

QString QifWriter::amountText(double amount)
{
    // Rounded to the cent first, so no "-0.00" and no binary residue reaches the file.
    const double cents = std::round(amount * 100.0);
    return QString::number(cents == 0.0 ? 0.0 : cents / 100.0, 'f', 2);
}

QByteArray QifWriter::account(const QString& type, const QList<QifTransaction>& transactions)
{
    QString text = QStringLiteral("!Type:") + type + QLatin1Char('\n');
    for (const QifTransaction& t : transactions) {
        text += QLatin1Char('D') + dateText(t.date) + QLatin1Char('\n');
        text += QLatin1Char('T') + amountText(t.amount) + QLatin1Char('\n');
        if (t.cleared)
            text += QLatin1String("CX\n");
        // A line break would end the field early; the data files hold none, but the format must stay whole.
        QString payee = t.payee;
        payee.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
        if (!payee.isEmpty())
            text += QLatin1Char('P') + payee + QLatin1Char('\n');
        text += QLatin1String("^\n");
    }
    return text.toUtf8();
}
