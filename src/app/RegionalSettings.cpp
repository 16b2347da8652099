/*
 * Turns a RegionalConversion status into the message shown when the settings file stops the start,
 * and builds the yes/no question asked before amounts in carried files are converted to the
 * separator the settings file records.
 */
#include "RegionalSettings.h"

QString RegionalSettings::message(RegionalConversion::Status status)
{
    using Status = RegionalConversion::Status;
    switch (status) {
    case Status::Missing:
        return QStringLiteral("AYIRAC.MDF file not found...");
    case Status::Corrupted:
        return QStringLiteral("AYIRAC.MDF File is corrunpted .....");
    case Status::BadSeparator:
        return QStringLiteral("System decimal separator must be . or ,   ");
    // Ok, like any status not listed, falls through to an empty string.
    case Status::Ok:
        break;
    }
    return {};
}

QString RegionalSettings::carriedQuestion(const QString& found, const QString& separator)
{
    return QStringLiteral("The amounts in the data files are written with \"%1\" as the decimal separator, but "
                          "AYIRAC.MDF says \"%2\": the files were carried without their AYIRAC.MDF. Totals would "
                          "leave those amounts out.\n\nYes converts the amounts to \"%2\" (descriptions stay as "
                          "they are); No ends KESENOT without changing any file.")
        .arg(found, separator);
}
