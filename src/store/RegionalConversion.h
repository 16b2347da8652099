#pragma once

#include "common/AmountText.h"
#include "platform/Places.h"
#include "platform/RegionalRules.h"
#include "store/DataFileSet.h"

class AtRestForm;
class WorkingCopies;

#include <QDate>
#include <QString>

#include <optional>

// The settings file AYIRAC.MDF remembers the decimal separator and the date order the data files were
// written with, so the data can follow the machine when its regional settings change: its check, and the
// conversion of the data files to the machine's rules. What the user reads about it is the start's (app/).
class RegionalConversion
{
public:
    static QString fileName() { return DataFileSet::settingsFileName(); }
    static QString dateOrderText(bool dayFirst);
    static QString dateOrder(bool dayFirst);

    enum class Status
    {
        Ok,
        Missing,
        Corrupted,
        BadSeparator
    };

    struct Check
    {
        Status status = Status::Ok;
        QString storedSeparator;
        QString storedOrder;
        QString AYIRAC;    // the machine's separator as derived
        QString orderText; // the machine's date order, "gg/aa/yyyy" or "aa/gg/yyyy"
        QString dateOrder; // "TUR" or "ENG"
        bool dateOrderChanged() const { return orderText != storedOrder; }
        bool separatorChanged() const { return AYIRAC != storedSeparator; }
        bool needsConversion() const { return dateOrderChanged() || separatorChanged(); }
    };
    static Check check(const Places& places, const RegionalRules& rules);

    // The settings file's two lines.
    static QByteArray content(const QString& separator, const QString& order);
    // An encrypted set carries the rules it was written with, sealed: a settings file that says otherwise was
    // changed outside KESENOT and is written again from them, so that it never converts the set. What the user
    // should read about it, or nothing when the file agrees (or the set carries no rules); false on a failed write.
    static bool mendFromSealedRules(const AtRestForm& form, QString* told, QString* error);
    // Rewrites AYIRAC.MDF as two lines.
    static bool write(const Places& places, const QString& separator, const QString& order, QString* error);
    // The settings file of a new set: this machine's separator and date order.
    static bool writeForMachine(const Places& places, const RegionalRules& rules, QString* error);

    // Day and month of a start-date line swapped, with the new date separator; lines not of the form
    // "<field><sep><field><sep><four-digit year><blank>" stay as they are.
    static QString swapDate(const QString& line, QChar newSeparator);
    // The machine's date separator: the character before the four-digit year of today's short date text.
    static QChar dateSeparator(const RegionalRules& rules, const QDate& today);

    // Whether a line of a data file's records (the lines after its password line) is an amount: the slot
    // amounts of the ledger, the total of each purchase, the amount of each statement line.
    static bool isAmountLine(DataFile file, qsizetype index);

    // The separator the working copies' amounts are written with when it is the other one of "." and ","
    // than 'separator' (files carried without their AYIRAC.MDF): every amount that reads with one of them
    // and not with the other decides, and all that decide must agree. Nothing otherwise.
    static std::optional<QString> carriedSeparator(const WorkingCopies& copies, const QString& separator);

    // Converts the amount lines (and the installment dates when the date order changed) of the data files
    // to the machine's rules and records the new rules in AYIRAC.MDF, all in one set transaction. On
    // failure AYIRAC.MDF and the at-rest files are as they were.
    static bool convert(WorkingCopies& copies, const Check& check, QChar newDateSeparator, QString* error);
};
