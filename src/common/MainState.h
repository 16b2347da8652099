#pragma once

#include <QString>

// The main window's hidden state fields, which the tabs and the password windows read and set.
struct MainState
{
    QString separator;          // AYIRAÇ: the machine's decimal separator
    QString dateOrder;          // TARIHCI: "TUR" (day first) or "ENG"
    QString side;               // HANGİSİ: "GIREN" or "CIKAN", the ledger side being entered
    bool updateCheckDue = true; // GÜNCELKONTROLU: the automatic update check has not run yet
};
