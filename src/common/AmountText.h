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

    // Cuts after two characters past the first "," and then past the first "."; never rounds.
    static QString twoPlaceCut(const QString& text);
    // Only the digits 0 to 9, "," and "." pass; an empty text passes.
    static bool characterTest(const QString& text);
    // The first "," or "." becomes the machine's separator, later ones are dropped, and a single digit
    // after the separator gets a "0".
    static QString withSeparator(const QString& text, const QString& separator);

    struct EntryCheck
    {
        bool passed = false;
        // What the amount box holds afterwards: the stored Amount, or the cut text when the check failed.
        QString text;
    };
    static EntryCheck entryCheck(const QString& text, const QString& separator);

    // An Amount read as a number, the machine's separator being the decimal point.
    static std::optional<double> read(const QString& text, const RegionalRules& rules);
    static QString numberText(double value, const RegionalRules& rules);
    // Digits with at most one "." after leading blanks; anything else ends the number; nothing gives 0.
    static double leadingNumberValue(const QString& text);
};
