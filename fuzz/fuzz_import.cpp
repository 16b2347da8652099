#include "FuzzInput.h"
#include "exchange/CsvReader.h"
#include "exchange/ImportPlan.h"
#include "exchange/QifReader.h"

namespace {

// A read file gives rows or a refusal, never both, and every row has a date that exists.
void checkRead(const ImportRead& read)
{
    if (!read.ok() && !read.rows.isEmpty())
        __builtin_trap();
    for (const ImportRow& row : read.rows) {
        if (!row.date.isValid() || row.line < 1)
            __builtin_trap();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const FuzzInput in(data, size);
    const RegionalRules rules = in.rules();
    ImportText::refuseBinary(in.bytes);
    const QString text = ImportText::decode(in.bytes);
    ImportText::guessFormat(text);

    CsvReader::Layout fallback;
    fallback.decimal = rules.decimalSeparator();
    fallback.dateOrder = rules.dayFirst() ? DateOrder::DayMonthYear : DateOrder::MonthDayYear;
    const CsvReader::Layout layout = CsvReader::guess(text, fallback);
    CsvReader::columnNames(text, layout);
    const ImportRead csv = CsvReader::read(text, layout);
    checkRead(csv);
    const ImportRead qif = QifReader::read(text, QifReader::guess(text, {fallback.dateOrder, fallback.decimal}));
    checkRead(qif);

    // Planned into an empty ledger, every row ticked, the ledger stays whole month blocks.
    QList<PlannedRow> plan = ImportPlan::plan(csv.rows, ImportTarget::Ledger, "kuzgun\r\n", {}, {}, rules);
    for (PlannedRow& row : plan)
        row.include = true;
    QString error;
    if (const auto ledger = ImportPlan::applyToLedger("kuzgun\r\n", plan, rules, &error)) {
        if ((LineFile::splitLines(*ledger).size() - 1) % 125 != 0)
            __builtin_trap();
    }
    return 0;
}
