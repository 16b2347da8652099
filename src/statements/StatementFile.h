#pragma once

#include "platform/RegionalRules.h"

#include <QList>
#include <QString>
#include <QStringList>

// One line of a card statement: a description and an Amount, two lines in the file.
struct StatementLine
{
    QString description;
    QString amount;
    bool operator==(const StatementLine&) const = default;
};

// The two statement files, EKSTREODENECEK.MDF (to pay) and EKSTREODENEN.MDF (paid).
class StatementFile
{
public:
    using Record = StatementLine;

    // The records after the password line; a last line without its amount gets an empty one.
    static QList<StatementLine> parse(const QStringList& records);
    static QStringList lines(const QList<StatementLine>& statementLines);
    // The sum of the amounts that read as numbers; the others are left out.
    static double total(const QList<StatementLine>& statementLines, const RegionalRules& rules);
    // The lines whose amount is not a number, which the total leaves out.
    static int unreadable(const QList<StatementLine>& statementLines, const RegionalRules& rules);
    static bool hasDescription(const QList<StatementLine>& statementLines, const QString& description);
};
