#pragma once

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

// One transaction of a QIF account.
struct QifTransaction
{
    QDate date;
    double amount = 0; // money in positive, money out negative
    QString payee;
    bool cleared = false;
};

// The Quicken Interchange Format that GnuCash, HomeBank, KMyMoney and Skrooge import: one account per file, a
// "!Type:" line, then a "^"-ended record per transaction. Dates are MM/DD/YYYY, the month-first form the format
// was made with and the first these programs try, with the year in full so no century is guessed; amounts have
// "." before their two decimals whatever the machine's separator, as the format wants. The text is UTF-8.
class QifWriter
{
public:
    static QString dateText(const QDate& date);
    static QString amountText(double amount);
    // "Cash" for the ledger, "CCard" for the card statements.
    static QByteArray account(const QString& type, const QList<QifTransaction>& transactions);
};
