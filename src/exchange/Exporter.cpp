/*
 * Writes chosen tables of an ExportSource to disk as CSV or QIF. tablesNamed turns a command-line
 * word into a table list. run checks each table with hasForm and builds its path with fileName: a
 * folder is used when more than one table is chosen. For CSV, run gathers rows from ExportTables
 * and passes them to CsvWriter. For QIF, it builds an account with QifWriter and writes it with
 * ExportFile. The first failed write stops the run, and the files already written stay listed in
 * the result.
 */
#include "Exporter.h"

#include "exchange/CsvWriter.h"
#include "exchange/ExportFile.h"
#include "exchange/ExportTables.h"

#include <QDir>
#include <QFileInfo>

bool Exporter::hasForm(Table table, Format format)
{
    // CSV holds every table, but QIF holds only these two; for example, Cards with Qif gives
    // false.
    return format == Format::Csv || table == Table::Ledger || table == Table::Statements;
}

QString Exporter::fileName(Table table, Format format)
{
    // Any format other than Csv gets the QIF suffix.
    const QString suffix = format == Format::Csv ? QStringLiteral(".csv") : QStringLiteral(".qif");
    switch (table) {
    case Table::Ledger:
        return QStringLiteral("ledger") + suffix;
    case Table::Installments:
        return QStringLiteral("installments") + suffix;
    case Table::Statements:
        return QStringLiteral("statements") + suffix;
    case Table::Cards:
        return QStringLiteral("cards") + suffix;
    }
    // Reached only for a Table value outside the four cases, and gives an empty name.
    return QString();
}

std::optional<QList<Exporter::Table>> Exporter::tablesNamed(const QString& what, Format format)
{
    QList<Table> tables;
    if (what == QLatin1String("ledger"))
        tables = {Table::Ledger};
    else if (what == QLatin1String("installments"))
        tables = {Table::Installments};
    else if (what == QLatin1String("statements"))
        tables = {Table::Statements};
    else if (what == QLatin1String("all")) {
        // For Csv this yields ledger, installments and statements; for Qif only ledger and
        // statements. Cards is never part of "all".
        for (Table table : {Table::Ledger, Table::Installments, Table::Statements}) {
            if (hasForm(table, format))
                tables.append(table);
        }
        // Returns here, so the check below, which looks only at the first table, never applies to
        // "all".
        return tables;
    } else
        return std::nullopt;
    // A single named table with no form in the format, such as installments as QIF, refuses the
    // whole word rather than giving an empty list.
    if (!hasForm(tables.front(), format))
        return std::nullopt;
    return tables;
}

Exporter::Result Exporter::run(const Request& request, const ExportSource& source)
{
    Result result;
    // With nothing chosen, nothing is written and ok stays false.
    if (request.tables.isEmpty()) {
        result.error = QStringLiteral("Nothing was chosen to export.");
        return result;
    }
    // With one table, output is the file itself; with several, it is the folder the files go into.
    const bool intoFolder = request.tables.size() > 1;
    if (intoFolder && !QFileInfo(request.output).isDir()) {
        // Private like the files it will hold.
        if (!QDir().mkpath(request.output)) {
            result.error = QStringLiteral("The folder %1 could not be made.").arg(request.output);
            return result;
        }
        QFile::setPermissions(request.output, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    // Worked out once from the source's decimal separator and shared by every CSV file of the run.
    const QChar delimiter = CsvWriter::delimiterFor(source.rules.decimalSeparator());
    for (Table table : request.tables) {
        // Checked for each table because a request need not come from tablesNamed; the message
        // names the CSV file, for example "cards.csv has no QIF form".
        if (!hasForm(table, request.format)) {
            result.error = QStringLiteral("%1 has no QIF form; export it as CSV.").arg(fileName(table, Format::Csv));
            return result;
        }
        // For example, folder "out" with the ledger as QIF gives "out/ledger.qif".
        const QString path =
            intoFolder ? QDir(request.output).filePath(fileName(table, request.format)) : request.output;
        QString error;
        bool written = false;
        if (request.format == Format::Csv) {
            ExportTable rows;
            switch (table) {
            case Table::Ledger:
                // Only the ledger is narrowed by request.year; the other tables take the whole
                // source.
                rows = ExportTables::ledger(source, request.year);
                break;
            case Table::Installments:
                rows = ExportTables::installments(source);
                break;
            case Table::Statements:
                rows = ExportTables::statements(source);
                break;
            case Table::Cards:
                rows = ExportTables::cards(source);
                break;
            }
            written = CsvWriter::writeTable(path, rows.header, rows.rows, delimiter, &error);
        } else {
            int leftOut = 0;
            // The ledger becomes a Cash account, and anything else that passed hasForm (only the
            // statements) becomes a CCard account. leftOut counts the entries the transaction
            // lists skipped.
            const QByteArray qif =
                table == Table::Ledger
                    ? QifWriter::account(QStringLiteral("Cash"),
                                         ExportTables::ledgerTransactions(source, request.year, &leftOut))
                    : QifWriter::account(QStringLiteral("CCard"),
                                         ExportTables::statementTransactions(source, &leftOut));
            if (leftOut > 0) {
                // Gives, for example, "ledger.qif: 3 entries left out, …", or "1 entry" for a
                // single one.
                result.notes.append(
                    QStringLiteral("%1: %2 left out, as their amount is not a number.")
                        .arg(fileName(table, request.format),
                             leftOut == 1 ? QStringLiteral("1 entry") : QStringLiteral("%1 entries").arg(leftOut)));
            }
            written = ExportFile::write(path, qif, &error);
        }
        // Stops at the first failed write: the writer's message becomes the error and ok stays
        // false, while written keeps the paths already done.
        if (!written) {
            result.error = error;
            return result;
        }
        result.written.append(path);
    }
    // Set only once every chosen table has been written.
    result.ok = true;
    return result;
}
