/*
 * Reads one month from the input lines under a fixed marker, saves it back into those lines and
 * reads it again. It traps unless the saved lines form whole blocks, the second read finds slots,
 * and those slots equal the first read's whenever the first read had any.
 */
#include "FuzzInput.h"
#include "ledger/LedgerFile.h"
#include "reports/ChartData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const FuzzInput in(data, size);
    const QString marker = QStringLiteral("TARIH20083");
    const LedgerFile::Month month = LedgerFile::read(in.lines, marker, in.rules());
    const QList<QByteArray> saved = LedgerFile::save(in.lines, marker, month.slots.value_or(MonthSlots{}));
    // Saving what was read and reading it again gives the same month.
    const LedgerFile::Month again = LedgerFile::read(saved, marker, in.rules());
    if (saved.size() % LedgerFile::kBlockLines != 0 || !again.slots || (month.slots && *again.slots != *month.slots))
        __builtin_trap();
    LedgerFile::remove(in.lines, marker);
    ChartData::monthly(in.lines, 2008);
    for (const QString& entry : month.recordedMonths)
        LedgerFile::parseRecordedMonthEntry(entry);
    return 0;
}
