#include "RegionalConversion.h"

#include "platform/CodePage.h"
#include "store/AtRestWriter.h"
#include "store/LineFile.h"
#include "store/WorkingCopies.h"

#include <QFile>

#include <algorithm>
#include <utility>

namespace {

bool isDigit(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

} // namespace

namespace {

// A working copy's whole content converted in one pass: the password line as it is, each amount line with the new
// decimal separator, each start date of a purchase swapped when the date order changed, and every line ended by
// CR LF, as taking the file apart into lines, converting them and joining them again gives.
QByteArray convertedContent(DataFile file, QByteArrayView content, const QByteArray& oldSep, const QByteArray& newSep,
                            bool swapDates, QChar newDateSeparator)
{
    const int size = DataFileSet::recordLines(file);
    // A one-byte separator for another is changed where it lies; anything else goes through a copy of the line.
    const bool byteForByte = oldSep.size() == 1 && newSep.size() == 1;
    QByteArray out;
    out.reserve(content.size() + 2);
    const char* const p = content.data();
    const qsizetype n = content.size();
    qsizetype start = 0;
    for (qsizetype line = 0; start < n; ++line) {
        qsizetype end = start;
        while (end < n && p[end] != '\r' && p[end] != '\n')
            ++end;
        const QByteArrayView text = content.sliced(start, end - start);
        const qsizetype index = line - 1; // the record line's index; the password line is -1
        if (index >= 0 && RegionalConversion::isAmountLine(file, index)) {
            if (byteForByte) {
                const qsizetype at = out.size();
                out.append(text);
                char* const c = out.data() + at;
                for (qsizetype i = 0; i < text.size(); ++i) {
                    if (c[i] == oldSep[0])
                        c[i] = newSep[0];
                }
            } else {
                out.append(text.toByteArray().replace(oldSep, newSep));
            }
        } else if (index >= 0 && file == DataFile::TAKSIT && index % size == 1 && swapDates) {
            out.append(CodePage::encode(RegionalConversion::swapDate(CodePage::decode(text), newDateSeparator)));
        } else {
            out.append(text);
        }
        out.append("\r\n");
        if (end < n && p[end] == '\r' && end + 1 < n && p[end + 1] == '\n')
            ++end;
        start = end + 1;
    }
    return out;
}

} // namespace

QString RegionalConversion::dateOrderText(bool dayFirst)
{
    return dayFirst ? QStringLiteral("gg/aa/yyyy") : QStringLiteral("aa/gg/yyyy");
}

QString RegionalConversion::dateOrder(bool dayFirst)
{
    return dayFirst ? QStringLiteral("TUR") : QStringLiteral("ENG");
}

RegionalConversion::Check RegionalConversion::check(const Places& places, const RegionalRules& rules)
{
    Check c;
    c.AYIRAC = AmountText::machineSeparator(rules);
    c.orderText = dateOrderText(rules.dayFirst());
    c.dateOrder = dateOrder(rules.dayFirst());

    const QString path = places.dataPath(fileName());
    QByteArray content;
    if (!LineFile::readRaw(path, &content).ok()) {
        c.status = Status::Missing;
        return c;
    }
    const QList<QByteArray> lines = LineFile::splitLines(content);
    if (lines.size() < 2) {
        c.status = Status::Corrupted;
        return c;
    }
    c.storedSeparator = CodePage::decode(lines[0]);
    c.storedOrder = CodePage::decode(lines[1]);

    const auto isSeparator = [](const QString& s) {
        return s == QLatin1String(".") || s == QLatin1String(",");
    };
    // A damaged line must never pass for a change of rules: it would convert every amount or swap every date.
    if (!isSeparator(c.storedSeparator) ||
        (c.storedOrder != dateOrderText(true) && c.storedOrder != dateOrderText(false))) {
        c.status = Status::Corrupted;
        return c;
    }
    if (!isSeparator(c.AYIRAC))
        c.status = Status::BadSeparator;
    return c;
}

bool RegionalConversion::mendFromSealedRules(const AtRestForm& form, QString* told, QString* error)
{
    const std::optional<QByteArray> bound = form.boundRules();
    if (!bound)
        return true;
    const QString path = form.set().places().dataPath(fileName());
    QByteArray onDisk;
    LineFile::readRaw(path, &onDisk);
    if (DataFileSet::rulesOf(onDisk) == *bound)
        return true;
    if (!AtRestWriter::replace(path, *bound, error))
        return false;
    const QList<QByteArray> lines = LineFile::splitLines(*bound);
    *told = QStringLiteral("AYIRAC.MDF was changed outside KESENOT: the encrypted data files were written with "
                           "\"%1\" as the decimal separator and dates as %2. KESENOT goes by the data files and has "
                           "written AYIRAC.MDF again; no amount or date was converted because of the change.")
                .arg(CodePage::decode(lines.value(0)), CodePage::decode(lines.value(1)));
    return true;
}

QByteArray RegionalConversion::content(const QString& separator, const QString& order)
{
    return LineFile::joinLines({CodePage::encode(separator), CodePage::encode(order)});
}

bool RegionalConversion::write(const Places& places, const QString& separator, const QString& order, QString* error)
{
    return AtRestWriter::replace(places.dataPath(fileName()), content(separator, order), error);
}

bool RegionalConversion::writeForMachine(const Places& places, const RegionalRules& rules, QString* error)
{
    QString separator = AmountText::machineSeparator(rules);
    if (separator != QLatin1String(".") && separator != QLatin1String(","))
        separator = QStringLiteral(".");
    return write(places, separator, dateOrderText(rules.dayFirst()), error);
}

QString RegionalConversion::swapDate(const QString& line, QChar newSeparator)
{
    const qsizetype n = line.size();
    if (n < 8 || line[n - 1] != QLatin1Char(' '))
        return line;
    for (qsizetype i = n - 5; i < n - 1; ++i) {
        if (!isDigit(line[i]))
            return line;
    }
    const QChar old = line[n - 6];
    if (isDigit(old))
        return line;
    const qsizetype p1 = line.indexOf(old);
    const qsizetype p2 = line.lastIndexOf(old);
    if (p1 == p2)
        return line;
    const QString first = line.left(p1);
    const QString middle = line.mid(p1 + 1, p2 - p1 - 1);
    const QString year = line.mid(p2 + 1, 4);
    return middle + newSeparator + first + newSeparator + year + QLatin1Char(' ');
}

QChar RegionalConversion::dateSeparator(const RegionalRules& rules, const QDate& today)
{
    const QString text = rules.dateText(today);
    const qsizetype n = text.size();
    if (n >= 5 && !isDigit(text[n - 5]))
        return text[n - 5];
    // A pattern that does not end in the year: its first separator.
    for (QChar c : text) {
        if (!isDigit(c))
            return c;
    }
    return QLatin1Char('/');
}

bool RegionalConversion::isAmountLine(DataFile file, qsizetype index)
{
    const qsizetype inRecord = index % DataFileSet::recordLines(file);
    switch (file) {
    case DataFile::DATA:
        return inRecord > 0 && (inRecord - 1) % 2 == 1; // after the marker: description, amount, ...
    case DataFile::TAKSIT:
        return inRecord == 2;
    case DataFile::EKSTREODENECEK:
    case DataFile::EKSTREODENEN:
        return inRecord == 1;
    case DataFile::KART:
        break;
    }
    return false;
}

namespace {

// Whether an amount line reads as a number with '.' and with ',' as the decimal separator, as
// RegionalRules::readNumber reads it. A short ASCII line is judged where it lies: trimmed of blanks, an optional
// sign, digits with at most one separator, and up to 300 characters a number that neither overflows nor underflows;
// any other line goes through readNumber itself.
std::pair<bool, bool> readsWithPointAndComma(QByteArrayView line)
{
    static const RegionalRules point(QLatin1Char('.'), true, QStringLiteral("d.M.yyyy"));
    static const RegionalRules comma(QLatin1Char(','), true, QStringLiteral("d.M.yyyy"));
    const bool ascii =
        line.size() <= 300 && std::all_of(line.begin(), line.end(), [](char c) { return uchar(c) < 0x80; });
    if (!ascii) {
        const QString amount = CodePage::decode(line);
        return {point.readNumber(amount).has_value(), comma.readNumber(amount).has_value()};
    }
    const auto blank = [](char c) {
        return c == ' ' || (c >= '\t' && c <= '\r');
    };
    qsizetype from = 0;
    qsizetype to = line.size();
    while (from < to && blank(line[from]))
        ++from;
    while (to > from && blank(line[to - 1]))
        --to;
    if (from < to && (line[from] == '-' || line[from] == '+'))
        ++from;
    int digits = 0;
    int points = 0;
    int commas = 0;
    for (qsizetype i = from; i < to; ++i) {
        const char c = line[i];
        if (c >= '0' && c <= '9')
            ++digits;
        else if (c == '.')
            ++points;
        else if (c == ',')
            ++commas;
        else
            return {false, false};
    }
    if (digits == 0)
        return {false, false};
    return {commas == 0 && points <= 1, points == 0 && commas <= 1};
}

} // namespace

std::optional<QString> RegionalConversion::carriedSeparator(const WorkingCopies& copies, const QString& separator)
{
    int pointOnly = 0;
    int commaOnly = 0;
    for (DataFile f : {DataFile::DATA, DataFile::TAKSIT, DataFile::EKSTREODENECEK, DataFile::EKSTREODENEN}) {
        QByteArray content;
        if (!LineFile::readRaw(copies.set().workingPath(f), &content).ok())
            continue;
        // One pass over the file, its lines taken as LineFile reads them; only the amount lines are looked at.
        const char* const p = content.constData();
        const qsizetype n = content.size();
        qsizetype start = 0;
        for (qsizetype line = 0; start < n; ++line) {
            qsizetype end = start;
            while (end < n && p[end] != '\r' && p[end] != '\n')
                ++end;
            if (line > 0 && isAmountLine(f, line - 1)) {
                const auto [asPoint, asComma] = readsWithPointAndComma(QByteArrayView(p + start, end - start));
                if (asPoint && !asComma)
                    ++pointOnly;
                else if (asComma && !asPoint)
                    ++commaOnly;
            }
            if (end < n && p[end] == '\r' && end + 1 < n && p[end + 1] == '\n')
                ++end;
            start = end + 1;
        }
    }
    const QString found = pointOnly > 0 && commaOnly == 0   ? QStringLiteral(".")
                          : commaOnly > 0 && pointOnly == 0 ? QStringLiteral(",")
                                                            : QString();
    if (found.isEmpty() || found == separator)
        return std::nullopt;
    return found;
}

bool RegionalConversion::convert(WorkingCopies& copies, const Check& check, QChar newDateSeparator, QString* error)
{
    const QByteArray oldSep = CodePage::encode(check.storedSeparator);
    const QByteArray newSep = CodePage::encode(check.AYIRAC);
    const bool swapDates = check.dateOrderChanged();

    // Only amount lines change; descriptions, markers and password lines are kept as typed.
    const auto convertFile = [&](DataFile file) {
        return copies.rewriteWorkingCopyContent(
            file,
            [&](const QByteArray& content) {
                return convertedContent(file, content, oldSep, newSep, swapDates, newDateSeparator);
            },
            error);
    };

    bool ok = copies.makeWorkingCopies(error);
    for (DataFile f : {DataFile::DATA, DataFile::TAKSIT, DataFile::EKSTREODENECEK, DataFile::EKSTREODENEN}) {
        // A file missing at rest has no working copy to convert.
        if (!ok || !LineFile::exists(copies.set().workingPath(f)))
            continue;
        ok = convertFile(f);
    }
    if (!ok)
        return false;
    // The converted files and the settings that describe them change together or not at all.
    return copies.commitAll(error, {{fileName(), content(check.AYIRAC, check.orderText)}});
}
