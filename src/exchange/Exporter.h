#pragma once

#include "exchange/ExportSource.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// What an export writes, where, and what came of it. One table goes to the file named; several go into the folder
// named (made when it is not there), as ledger.csv, installments.csv, statements.csv and cards.csv, or ledger.qif
// and statements.qif.
class Exporter
{
public:
    enum class Format
    {
        Csv,
        Qif
    };
    enum class Table
    {
        Ledger,
        Installments,
        Statements,
        Cards
    };

    struct Request
    {
        Format format = Format::Csv;
        QList<Table> tables;
        std::optional<int> year; // the ledger's months of one year only
        QString output;
    };
    struct Result
    {
        bool ok = false;
        QStringList written; // the files written, also those written before a failure
        QString error;       // why the export stopped, with the system's reason
        QStringList notes;   // what the files leave out
    };

    // Whether a table has a form in a format: QIF holds accounts, so only the ledger and the statements.
    static bool hasForm(Table table, Format format);
    static QString fileName(Table table, Format format);
    // The tables the command line's --what names ("ledger", "installments", "statements", "all"); "all" leaves out
    // the card sheet, which only the window exports after its warning, and what the format has no form for.
    static std::optional<QList<Table>> tablesNamed(const QString& what, Format format);

    static Result run(const Request& request, const ExportSource& source);
};
