/*
 * Reads the first account of a QIF file as import rows, and guesses the date order and decimal
 * separator its records use. read walks the lines once, keeping one record's fields until a "^"
 * line, where finish checks the record and appends it; a "!" line after the header ends the
 * reading. Each refusal names a line number counted from 1 over every line, blank ones included.
 */
#include "QifReader.h"

namespace {

const QStringList& accountTypes()
{
    // The accepted account types, in lower case because the header's type is lowered before the
    // check.
    static const QStringList types{QStringLiteral("bank"), QStringLiteral("cash"), QStringLiteral("ccard")};
    return types;
}

} // namespace

QifReader::Guess QifReader::guess(const QString& text, const Guess& fallback)
{
    QStringList dates;
    QStringList amounts;
    // D lines go to the dates and T or U lines to the amounts, each without its code letter.
    for (const QString& raw : text.split(u'\n')) {
        const QString line = raw.trimmed();
        if (line.startsWith(u'D'))
            dates.append(line.mid(1));
        else if (line.startsWith(u'T') || line.startsWith(u'U'))
            amounts.append(line.mid(1));
    }
    return {ImportText::guessDateOrder(dates, fallback.dateOrder), ImportText::guessDecimal(amounts, fallback.decimal)};
}

ImportRead QifReader::read(const QString& text, const Guess& rules)
{
    const QStringList lines = text.split(u'\n');
    int number = 0;
    bool typed = false;
    ImportRead read;
    ImportRow row;
    QString amountText;
    QString payee;
    QString memo;
    bool hasDate = false;
    bool hasAmount = false;
    int rowLine = 0;
    // Checks the open record and appends it, then resets every field for the next one; returns
    // false after putting a refusal in read. rowLine 0 means no field line since the last "^", so
    // repeated "^" lines add nothing.
    const auto finish = [&]() -> bool {
        if (rowLine == 0)
            return true; // an empty record
        if (!hasAmount) {
            read = ImportRead::refused(rowLine, QStringLiteral("a record without an amount (no T or U line)."));
            return false;
        }
        if (!hasDate) {
            read = ImportRead::refused(rowLine, QStringLiteral("a record without a date (no D line)."));
            return false;
        }
        row.line = rowLine;
        // Payee alone when the memo is empty or equal to it, the memo when there is no payee,
        // otherwise "payee - memo".
        row.description = payee.isEmpty() ? memo : (memo.isEmpty() || memo == payee ? payee : payee + " - " + memo);
        read.rows.append(row);
        row = ImportRow();
        payee.clear();
        memo.clear();
        hasDate = hasAmount = false;
        rowLine = 0;
        return true;
    };
    for (const QString& raw : lines) {
        ++number;
        QString line = raw;
        // A trailing '\r' from CRLF files is dropped before the code letter and value are taken.
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.trimmed().isEmpty())
            continue;
        // The first non-blank line must be the header, and its type must be one of accountTypes,
        // e.g. "!Type:Bank" is lowered to "bank".
        if (!typed) {
            const QString header = line.trimmed();
            if (!header.startsWith(QLatin1String("!Type:"), Qt::CaseInsensitive))
                return ImportRead::refused(number, QStringLiteral("this is not a QIF file: it does not start with a "
                                                                  "\"!Type:\" line."));
            const QString type = header.mid(6).trimmed().toLower();
            if (!accountTypes().contains(type))
                return ImportRead::refused(number, QStringLiteral("QIF accounts of the type \"%1\" cannot be imported; "
                                                                  "only Bank, Cash and CCard.")
                                                       .arg(header.mid(6).trimmed()));
            typed = true;
            continue;
        }
        const QChar code = line.at(0);
        const QString value = line.mid(1).trimmed();
        if (code == u'^') {
            if (!finish())
                return read;
            continue;
        }
        if (code == u'!') {
            // Another account or list may follow; only the first account's records are taken.
            if (!finish())
                return read;
            break;
        }
        // A record's line is its first field line; the missing amount or date refusals name it.
        if (rowLine == 0)
            rowLine = number;
        switch (code.unicode()) {
        case 'D': {
            const auto date = ImportText::readDate(value, rules.dateOrder);
            if (!date)
                return ImportRead::refused(number, QStringLiteral("the date \"%1\" does not exist (read as %2).")
                                                       .arg(value, ImportText::dateOrderName(rules.dateOrder)));
            row.date = *date;
            hasDate = true;
            break;
        }
        case 'T':
        case 'U': {
            // A U after a T is skipped, while a T after a U overwrites it, so the T amount wins in
            // either order.
            if (hasAmount && code == u'U')
                break; // T and U say the same; T counts
            const auto cents = ImportText::readAmount(value, rules.decimal);
            if (!cents)
                return ImportRead::refused(number, QStringLiteral("the amount \"%1\" is not a number with \"%2\" "
                                                                  "before its decimals.")
                                                       .arg(value, rules.decimal));
            row.cents = *cents;
            hasAmount = true;
            break;
        }
        case 'P':
            payee = value;
            break;
        case 'M':
            memo = value;
            break;
        default:
            break; // numbers, categories, cleared marks, addresses and splits are not kept
        }
    }
    // typed stays false only when every line is blank.
    if (!typed)
        return ImportRead::refused(1, QStringLiteral("this is not a QIF file: it is empty."));
    // A field line after the last "^", e.g. a file ending on a T line, leaves rowLine set; finish
    // reset it at every "^" and at the "!" that stops reading.
    if (rowLine != 0)
        return ImportRead::refused(rowLine, QStringLiteral("the last record is not ended by a \"^\" line: the file "
                                                           "was cut short."));
    return read;
}
