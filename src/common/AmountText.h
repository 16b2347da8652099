#pragma once

#include "platform/RegionalRules.h"

#include <QString>

#include <optional>

// Money amounts are text everywhere: typed into amount boxes, stored one per line, added up into totals.
// These are the rules every window shares for that text.
class AmountText
{
public:
    // The machine's decimal separator as the main window holds it: the second character of the number
    // text of 4/3 when that is "." or ",", otherwise the whole text (which the settings check refuses).
    static QString machineSeparator(const RegionalRules& rules);

    // Cuts after two characters past the first "," and then past the first "."; never rounds. Only for
    // computed figures: a typed amount is never cut.
    static QString twoPlaceCut(const QString& text);

    struct EntryCheck
    {
        bool passed = false;
        // What the amount box holds afterwards: the stored Amount, or the text as typed when the check failed.
        QString text;
    };
    // A typed amount passes as a plain number (digits with at most one "," or "." and at most two digits
    // after it; empty is a day without an entry) or grouped in threes by the machine's group separator
    // ("1,234.56" on a point machine, "125.000,75" on a comma machine). It is stored with the machine's
    // separator and two decimals when it has any.
    static EntryCheck entryCheck(const QString& text, const QString& separator, QChar groupSeparator);

    // An Amount read as a number, the machine's separator being the decimal point.
    static std::optional<double> read(const QString& text, const RegionalRules& rules);
    static QString numberText(double value, const RegionalRules& rules);
    // Digits with at most one "." after leading blanks; anything else ends the number; nothing gives 0.
    static double leadingNumberValue(const QString& text);

    // Beside a total: how many amounts shown in its rows could not be read and are not in it; empty for none.
    static QString unreadableNote(int count);
};
