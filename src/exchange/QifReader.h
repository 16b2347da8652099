#pragma once

#include "exchange/ImportText.h"

// A bank, cash or card account in QIF, as Quicken, GnuCash and HomeBank write it: a "!Type:Bank", "!Type:Cash" or
// "!Type:CCard" line, then records of D (date), T or U (amount), P (payee), M (memo) lines, each ended by "^".
class QifReader
{
public:
    struct Guess
    {
        DateOrder dateOrder = DateOrder::MonthDayYear;
        QChar decimal = QLatin1Char('.');
    };
    // The date order and decimal separator the records fit; 'fallback' where they fit both.
    static Guess guess(const QString& text, const Guess& fallback);
    static ImportRead read(const QString& text, const Guess& rules);
};
