#pragma once

#include "exchange/ImportText.h"

#include <QList>
#include <QStringList>

#include <optional>

// A statement as spreadsheets and banks write it in CSV. Its delimiter, decimal separator, date order, header row
// and columns are guessed from the content; the guess is shown to the user, who may change each of them.
class CsvReader
{
public:
    struct Layout
    {
        QChar delimiter = QLatin1Char(',');
        QChar decimal = QLatin1Char('.');
        DateOrder dateOrder = DateOrder::DayMonthYear;
        bool header = false;
        // Columns from 0; -1 for none. Either one amount column, or money in and money out in two.
        int dateColumn = -1;
        int descriptionColumn = -1;
        int amountColumn = -1;
        int inColumn = -1;
        int outColumn = -1;
        bool operator==(const Layout&) const = default;
    };

    // The fields of every record with the line it starts on; an unterminated quote is refused naming its line.
    struct Table
    {
        QList<QStringList> records;
        QList<int> lines;
        QString error;
        int errorLine = 0;
    };
    static Table split(const QString& text, QChar delimiter);

    // The layout the content fits best; 'fallback' gives the decimal separator and date order where the content
    // does not tell. With a delimiter, only the rest is guessed.
    static Layout guess(const QString& text, const Layout& fallback, std::optional<QChar> delimiter = std::nullopt);
    static ImportRead read(const QString& text, const Layout& layout);
    // The column names for the window: the header's fields, or "column 1", "column 2", ...
    static QStringList columnNames(const QString& text, const Layout& layout);
};
