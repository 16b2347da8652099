/*
 * Reads and rewrites the month ledger in one of two ways: as a list of lines after the password
 * line, or, when the content is CR LF text, straight on its bytes through LineCursor. Both ways
 * find blocks by stepping kBlockLines lines from the first record, so each block is expected to
 * start on a multiple of 125. The *Content functions split into lines instead when the content is
 * empty or not CR LF text, and saveContent() also does so when the last block is short. read() and
 * save() act on the first block with a marker, while remove() drops every block with it.
 */
#include "LedgerFile.h"

#include "common/AmountText.h"
#include "platform/CodePage.h"
#include "store/LineFile.h"

namespace {

// The lines of the block starting at 'start', completed to a whole block.
void appendWholeBlock(QList<QByteArray>& out, const QList<QByteArray>& records, qsizetype start)
{
    // When fewer than 125 lines remain, for example 40, those 40 are copied and 85 empty lines
    // follow, so the output always gains exactly kBlockLines lines.
    const qsizetype available = qMin<qsizetype>(LedgerFile::kBlockLines, records.size() - start);
    for (qsizetype i = 0; i < available; ++i)
        out.append(records[start + i]);
    for (qsizetype i = available; i < LedgerFile::kBlockLines; ++i)
        out.append(QByteArray());
}

void appendBlock(QList<QByteArray>& out, const QByteArray& marker, const MonthSlots& slots)
{
    // Writes exactly 1 + 31 × 4 = 125 lines, in the order read() expects: in description, in
    // amount, out description, out amount.
    out.append(marker);
    for (const DaySlot& s : slots) {
        out << CodePage::encode(s.inDescription) << CodePage::encode(s.inAmount) << CodePage::encode(s.outDescription)
            << CodePage::encode(s.outAmount);
    }
}

// Walks the lines of content in the program's own CR LF form without copying them.
class LineCursor
{
public:
    explicit LineCursor(const QByteArray& content) : m_content(content) {}
    qsizetype position() const { return m_pos; }
    bool atEnd() const { return m_pos >= m_content.size(); }
    QByteArrayView next()
    {
        // skipLineEnds moves past one line and its end; stop leaves the CR LF out of the view,
        // while a final line with no LF keeps all its bytes.
        const qsizetype after = LineFile::skipLineEnds(m_content, m_pos, 1, nullptr);
        // In CR LF form every line but a cut last one ends in two bytes.
        const qsizetype stop = after > 0 && m_content[after - 1] == '\n' ? after - 2 : after;
        const QByteArrayView line(m_content.constData() + m_pos, stop - m_pos);
        m_pos = after;
        return line;
    }
    // Passes over up to 'count' lines; how many there were.
    qsizetype skip(qsizetype count)
    {
        qsizetype skipped = 0;
        // skipped is smaller than count when the content ends first; saveContent() compares it to
        // find a block cut short.
        m_pos = LineFile::skipLineEnds(m_content, m_pos, count, &skipped);
        return skipped;
    }

private:
    const QByteArray& m_content;
    qsizetype m_pos = 0;
};

// The content as lines in CR LF form, when it is not already: the quick way then falls back to lines.
bool quickForm(const QByteArray& content)
{
    // Empty content and content that isCrLfText() rejects both take the line-splitting way.
    return !content.isEmpty() && LineFile::isCrLfText(content);
}

QList<QByteArray> recordsOf(const QByteArray& content)
{
    // mid(1) drops the password line, so index 0 of the result is the first block's marker.
    return LineFile::splitLines(content).mid(1);
}

} // namespace

QString LedgerFile::marker(int year, int month)
{
    // The year is padded to four digits and the month is not: 2008 and 3 give TARIH20083, 2008 and
    // 11 give TARIH200811, and 800 and 1 give TARIH08001.
    return QStringLiteral("TARIH%1%2").arg(year, 4, 10, QLatin1Char('0')).arg(month);
}

QString LedgerFile::recordedMonthEntry(const QString& marker)
{
    // Positions are fixed: characters 5 to 8 are the year and the rest is the month, so
    // TARIH200811 gives 2008 .YEAR 11. MONTH.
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
    // For 2008 .YEAR 3. MONTH, from is 4, the year mark has 7 characters and to is 12, so the
    // month text is the single character at 11, which is 3.
    const int month = entry.mid(from + yearMark.size(), to - from - yearMark.size()).toInt(&monthOk);
    // A month outside 1 to 12 or a year below 1 gives nothing, as does any text whose numbers do
    // not parse.
    if (!monthOk || month < 1 || month > 12 || year < 1)
        return std::nullopt;
    return std::make_pair(year, month);
}

LedgerFile::Month LedgerFile::read(const QList<QByteArray>& records, const QString& marker, const RegionalRules& rules)
{
    Month result;
    const QByteArray wanted = CodePage::encode(marker);
    result.recordedMonths = recordedMonths(records);
    for (qsizetype start = 0; start < records.size(); start += kBlockLines) {
        const QByteArray& blockMarker = records[start];
        // Only the first block with the marker is taken; once slots is set, later blocks with the
        // same marker are passed over, though the loop still visits every block.
        if (blockMarker != wanted || result.slots)
            continue;
        MonthSlots slots;
        for (int d = 0; d < kDays; ++d) {
            const qsizetype at = start + 1 + d * kSlotLines;
            const auto line = [&](qsizetype i) {
                // records.value() gives an empty line past the end, so the missing lines of a
                // block cut short read as empty strings.
                return CodePage::decode(records.value(at + i));
            };
            slots[d] = {line(0), line(1), line(2), line(3)};
        }
        result.slots = slots;
    }
    sum(result, rules);
    return result;
}

void LedgerFile::sum(Month& month, const RegionalRules& rules)
{
    const auto add = [&rules](double& sum, int& unreadable, const QString& amount) {
        // An empty amount adds nothing and is not counted as unreadable; a text that readNumber()
        // rejects adds nothing but raises the unreadable count.
        if (amount.isEmpty())
            return;
        if (const auto value = rules.readNumber(amount))
            sum += *value;
        else
            ++unreadable;
    };
    // The totals are reset first, so summing a Month again does not add twice, and a Month without
    // slots ends with zeros.
    month.incoming = 0;
    month.outgoing = 0;
    month.unreadableIn = 0;
    month.unreadableOut = 0;
    if (!month.slots)
        return;
    for (const DaySlot& s : *month.slots) {
        add(month.incoming, month.unreadableIn, s.inAmount);
        add(month.outgoing, month.unreadableOut, s.outAmount);
    }
}

QList<QByteArray> LedgerFile::save(const QList<QByteArray>& records, const QString& marker, const MonthSlots& slots)
{
    const QByteArray wanted = CodePage::encode(marker);
    QList<QByteArray> out;
    out.reserve(records.size() + kBlockLines);
    bool written = false;
    for (qsizetype start = 0; start < records.size(); start += kBlockLines) {
        // Only the first block with the marker is replaced; any later block with the same marker
        // is copied on unchanged.
        if (!written && records[start] == wanted) {
            appendBlock(out, wanted, slots);
            written = true;
        } else {
            appendWholeBlock(out, records, start);
        }
    }
    // A new month goes at the end, which keeps the blocks in the order of first saving.
    if (!written)
        appendBlock(out, wanted, slots);
    return out;
}

QList<QByteArray> LedgerFile::remove(const QList<QByteArray>& records, const QString& marker)
{
    const QByteArray wanted = CodePage::encode(marker);
    QList<QByteArray> out;
    out.reserve(records.size());
    for (qsizetype start = 0; start < records.size(); start += kBlockLines) {
        // Every block with the marker is dropped, not just the first; the others, cut short or
        // not, go on as whole blocks.
        if (records[start] != wanted)
            appendWholeBlock(out, records, start);
    }
    return out;
}

QStringList LedgerFile::recordedMonths(const QList<QByteArray>& records)
{
    QStringList months;
    // There is one entry per block start, read from its first line whatever that holds.
    for (qsizetype start = 0; start < records.size(); start += kBlockLines)
        months.append(recordedMonthEntry(CodePage::decode(records[start])));
    return months;
}

LedgerFile::Month LedgerFile::readContent(const QByteArray& content, const QString& marker, const RegionalRules& rules)
{
    // The slow way splits every line; the fast way below decodes only the marker lines and the one
    // wanted block.
    if (!quickForm(content))
        return read(recordsOf(content), marker, rules);
    const QByteArray wanted = CodePage::encode(marker);
    Month result;
    QList<QByteArray> block;
    LineCursor cursor(content);
    cursor.next(); // the password line
    while (!cursor.atEnd()) {
        const QByteArrayView blockMarker = cursor.next();
        result.recordedMonths.append(recordedMonthEntry(CodePage::decode(blockMarker)));
        // block.isEmpty() keeps the first matching block only; later blocks with the same marker
        // are skipped like any other block.
        const bool mine = block.isEmpty() && blockMarker == wanted;
        if (!mine) {
            // This skips the block's other 124 lines, or stops at the end of the content if it
            // comes first.
            cursor.skip(kBlockLines - 1);
            continue;
        }
        block.append(blockMarker.toByteArray());
        for (int i = 1; i < kBlockLines && !cursor.atEnd(); ++i)
            block.append(cursor.next().toByteArray());
    }
    // With no such block, the result holds only the recorded months, with no slots and zero sums,
    // as read() would give.
    if (block.isEmpty())
        return result;
    // The month itself is read the ordinary way; the other blocks were only counted.
    Month month = read(block, marker, rules);
    // read() on a single block lists only that block, so the full list gathered above replaces it.
    month.recordedMonths = result.recordedMonths;
    return month;
}

QMap<QString, LedgerFile::Month> LedgerFile::readAllContent(const QByteArray& content, const RegionalRules& rules)
{
    QMap<QString, Month> months;
    if (!quickForm(content)) {
        const QList<QByteArray> records = recordsOf(content);
        // Each entry is turned back into a marker and entries that do not parse are left out; each
        // read() scans all blocks again for its month.
        for (const QString& entry : recordedMonths(records)) {
            if (const auto month = parseRecordedMonthEntry(entry)) {
                const QString wanted = marker(month->first, month->second);
                if (!months.contains(wanted)) {
                    Month read = LedgerFile::read(records, wanted, rules);
                    read.recordedMonths.clear();
                    months.insert(wanted, std::move(read));
                }
            }
        }
        return months;
    }
    LineCursor cursor(content);
    cursor.next(); // the password line
    while (!cursor.atEnd()) {
        const QByteArrayView blockMarker = cursor.next();
        // Here the key is the marker line as text, whatever it holds, so every block start yields
        // a key.
        const QString key = CodePage::decode(blockMarker);
        // A marker met before keeps its first block, and the repeat is stepped over.
        if (months.contains(key)) {
            cursor.skip(kBlockLines - 1);
            continue;
        }
        QList<QByteArray> block{blockMarker.toByteArray()};
        for (int i = 1; i < kBlockLines && !cursor.atEnd(); ++i)
            block.append(cursor.next().toByteArray());
        Month month = read(block, key, rules);
        month.recordedMonths.clear();
        months.insert(key, std::move(month));
    }
    return months;
}

QByteArray LedgerFile::saveContent(const QByteArray& content, const QString& marker, const MonthSlots& slots)
{
    // The slow way keeps the first line as the password line, empty when there are no lines, and
    // saves the rest through save().
    const auto byLines = [&] {
        QList<QByteArray> lines = LineFile::splitLines(content);
        const QByteArray first = lines.value(0);
        QList<QByteArray> out = save(lines.mid(1), marker, slots);
        out.prepend(first);
        return LineFile::joinLines(out);
    };
    if (!quickForm(content))
        return byLines();
    const QByteArray wanted = CodePage::encode(marker);
    LineCursor cursor(content);
    cursor.next();
    qsizetype from = -1;
    qsizetype to = -1;
    while (!cursor.atEnd()) {
        const qsizetype start = cursor.position();
        // from < 0 makes the first block with the marker the only one replaced.
        const bool mine = cursor.next() == wanted && from < 0;
        const qsizetype lines = 1 + cursor.skip(kBlockLines - 1);
        // Only the last block can be this short; save() then pads it with empty lines, so the
        // blocks after a new month stay in step.
        if (lines < kBlockLines)
            return byLines(); // a block cut short is completed the ordinary way
        if (mine) {
            from = start;
            // from and to are the byte offsets of the block's marker line and of the line after
            // its last, line ends included.
            to = cursor.position();
        }
    }
    if (from >= 0) {
        QList<QByteArray> block;
        appendBlock(block, wanted, slots);
        const QByteArray written = LineFile::joinLines(block);
        // Put together in one buffer: the file is large and the block small.
        QByteArray out;
        out.reserve(content.size() - (to - from) + written.size());
        // The result is the bytes before the block, then the new 125 lines, then every byte after
        // the old block, unchanged.
        out.append(QByteArrayView(content).first(from)).append(written).append(QByteArrayView(content).sliced(to));
        return out;
    }
    QList<QByteArray> block;
    appendBlock(block, wanted, slots);
    // A new month is added after the existing bytes, at the end, where save() also puts it.
    return content + LineFile::joinLines(block);
}

std::array<LedgerFile::MonthSums, 12> LedgerFile::yearSums(const QList<QByteArray>& records, int year)
{
    std::array<MonthSums, 12> months{};
    for (qsizetype start = 0; start < records.size(); start += kBlockLines) {
        for (int m = 1; m <= 12; ++m) {
            // Each block's marker is compared with all twelve markers of the year, each one
            // encoded anew.
            if (records[start] != CodePage::encode(marker(year, m)))
                continue;
            MonthSums sums;
            for (int d = 0; d < kDays; ++d) {
                const qsizetype at = start + 1 + d * kSlotLines;
                // at + 1 and at + 3 are the incoming and outgoing amount lines; value() gives
                // empty lines past the end of a short block.
                sums.incoming += AmountText::leadingNumberValue(CodePage::decode(records.value(at + 1)));
                sums.outgoing += AmountText::leadingNumberValue(CodePage::decode(records.value(at + 3)));
            }
            // When two blocks share a marker, the later block's sums overwrite the earlier ones.
            months[m - 1] = sums;
        }
    }
    return months;
}

std::array<LedgerFile::MonthSums, 12> LedgerFile::yearSumsContent(const QByteArray& content, int year)
{
    if (!quickForm(content))
        return yearSums(recordsOf(content), year);
    // marker(year, 1) is TARIH<year>1, and chopping the last character leaves TARIH<year>, for
    // example TARIH2008, which begins all twelve month markers of that year.
    const QByteArray yearMarker = CodePage::encode(marker(year, 1).chopped(1));
    QList<QByteArray> blocks;
    LineCursor cursor(content);
    cursor.next(); // the password line
    while (!cursor.atEnd()) {
        const QByteArrayView blockMarker = cursor.next();
        // Blocks whose markers only begin like the year's are passed on too; yearSums() counts
        // only exact matches.
        if (!blockMarker.startsWith(yearMarker)) {
            cursor.skip(kBlockLines - 1);
            continue;
        }
        // A block of the year, cut short or not, is taken the way yearSums() takes it.
        blocks.append(blockMarker.toByteArray());
        int taken = 1;
        for (; taken < kBlockLines && !cursor.atEnd(); ++taken)
            blocks.append(cursor.next().toByteArray());
        // Padding a short block to 125 lines keeps each gathered block on a multiple of
        // kBlockLines, the steps yearSums() takes.
        for (; taken < kBlockLines; ++taken)
            blocks.append(QByteArray());
    }
    // The records passed on hold only this year's blocks and no password line, which is the form
    // yearSums() reads.
    return yearSums(blocks, year);
}
