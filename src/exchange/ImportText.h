#pragma once

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// One money movement read from a bank's or another program's file: positive money came in, negative went out.
// Amounts are whole cents, so nothing is lost between the file and the text the set stores.
struct ImportRow
{
    int line = 0; // where the row starts in the file, from 1
    QDate date;
    QString description;
    qint64 cents = 0;
    bool operator==(const ImportRow&) const = default;
};

// What a reader gives: the rows, or why the file was refused and at which line (0 when it is the whole file).
struct ImportRead
{
    QList<ImportRow> rows;
    QString error;
    int errorLine = 0;
    bool ok() const { return error.isEmpty(); }
    // The refusal as the user reads it.
    QString message() const;
    static ImportRead refused(int line, const QString& why);
};

enum class ImportFormat
{
    Ofx,
    Qif,
    Csv
};

// The order of day, month and year in a date with numbers only.
enum class DateOrder
{
    DayMonthYear,
    MonthDayYear,
    YearMonthDay
};

// The shared rules of the readers: the file's bound and its text, the guesses, and dates and amounts as banks and
// programs write them.
class ImportText
{
public:
    // Statements of many years are well under this; anything larger is refused before it is read.
    static constexpr qint64 kMaxSize = 8 * 1024 * 1024;

    // The file's bytes, or why it cannot be imported: not a plain file, larger than the bound, unreadable.
    static std::optional<QByteArray> load(const QString& path, QString* error);
    // Refuses what is not text: a NUL byte or a run of control characters names the line it is on.
    static std::optional<ImportRead> refuseBinary(const QByteArray& bytes);
    // The bytes as text: UTF-8 when they are (a byte-order mark is dropped), otherwise the data files' code page.
    static QString decode(const QByteArray& bytes);
    // The format the content looks like.
    static ImportFormat guessFormat(const QString& text);
    static QString formatName(ImportFormat format);

    // The numbers of a date in the file's order; nothing when it is not a date or does not exist (31/02). Years
    // of two digits are this century's below 70; Quicken's apostrophe ("1/5'06") is a separator.
    static std::optional<QDate> readDate(const QString& text, DateOrder order);
    // The order the dates fit: a first number above 12 means the day comes first, a second one the month.
    // 'fallback' when every date fits both.
    static DateOrder guessDateOrder(const QStringList& dates, DateOrder fallback);
    static QString dateOrderName(DateOrder order);

    // An amount as banks write it, in cents: an optional sign (or parentheses, or a trailing minus), digits
    // grouped or not, and at most two decimals after 'decimal'. Currency signs and blanks around it are allowed.
    static std::optional<qint64> readAmount(const QString& text, QChar decimal);
    // The decimal separator the amounts fit: "," or "."; 'fallback' when none tells.
    static QChar guessDecimal(const QStringList& amounts, QChar fallback);
};
