#include "LedgerFile.h"

namespace {

// The lines of the block starting at 'start', completed to a whole block.
QStringList wholeBlock(const QStringList& records, qsizetype start)
{
    QStringList block = records.mid(start, LedgerFile::kBlockLines);
    while (block.size() < LedgerFile::kBlockLines)
        block.append(QString());
    return block;
}

void appendSlots(QStringList& out, const MonthSlots& slots)
{
    for (const DaySlot& s : slots)
        out << s.inDescription << s.inAmount << s.outDescription << s.outAmount;
}

} // namespace

QString LedgerFile::marker(int year, int month)
{
    return QStringLiteral("TARIH%1%2").arg(year, 4, 10, QLatin1Char('0')).arg(month);
}

QString LedgerFile::recordedMonthEntry(const QString& marker)
{
    return marker.mid(5, 4) + QStringLiteral(" .YEAR ") + marker.mid(9) + QStringLiteral(". MONTH");
}

std::optional<std::pair<int, int>> LedgerFile::parseRecordedMonthEntry(const QString& entry)
{
    const QString yearMark = QStringLiteral(" .YEAR ");
    const QString monthMark = QStringLiteral(". MONTH");
    bool yearOk = false;
    const int year = entry.left(4).toInt(&yearOk);
    const qsizetype from = entry.indexOf(yearMark);
    const qsizetype to = entry.indexOf(monthMark, from < 0 ? 0 : from + yearMark.size());
    if (!yearOk || from < 0 || to < 0)
        return std::nullopt;
    bool monthOk = false;
    const int month = entry.mid(from + yearMark.size(), to - from - yearMark.size()).toInt(&monthOk);
    if (!monthOk || month < 1 || month > 12 || year < 1)
        return std::nullopt;
    return std::make_pair(year, month);
}

LedgerFile::Month LedgerFile::read(const QStringList& records, const QString& marker, const RegionalRules& rules)
{
    Month result;
    const auto add = [&rules](double& sum, const QString& amount) {
        if (!amount.isEmpty())
            sum += rules.readNumber(amount).value_or(0.0);
    };
    for (qsizetype start = 0; start < records.size(); start += kBlockLines) {
        const QString& blockMarker = records[start];
        result.recordedMonths.append(recordedMonthEntry(blockMarker));
        if (blockMarker != marker || result.slots)
            continue;
        const QStringList block = wholeBlock(records, start);
        MonthSlots slots;
        for (int d = 0; d < kDays; ++d) {
            const qsizetype at = 1 + d * kSlotLines;
            slots[d] = {block[at], block[at + 1], block[at + 2], block[at + 3]};
        }
        result.slots = slots;
    }
    if (result.slots) {
        for (const DaySlot& s : *result.slots) {
            add(result.incoming, s.inAmount);
            add(result.outgoing, s.outAmount);
        }
    }
    return result;
}

QStringList LedgerFile::save(const QStringList& records, const QString& marker, const MonthSlots& slots)
{
    QStringList out;
    out.reserve(records.size() + kBlockLines);
    bool written = false;
    for (qsizetype start = 0; start < records.size(); start += kBlockLines) {
        if (!written && records[start] == marker) {
            out.append(marker);
            appendSlots(out, slots);
            written = true;
        } else {
            out += wholeBlock(records, start);
        }
    }
    if (!written) {
        out.append(marker);
        appendSlots(out, slots);
    }
    return out;
}

QStringList LedgerFile::remove(const QStringList& records, const QString& marker)
{
    QStringList out;
    out.reserve(records.size());
    for (qsizetype start = 0; start < records.size(); start += kBlockLines) {
        if (records[start] != marker)
            out += wholeBlock(records, start);
    }
    return out;
}
