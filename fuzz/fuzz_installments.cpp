/*
 * Parses the input as installment records and computes their table for a middle date and for two
 * extreme dates. It traps only when the table for the first date has a different number of rows
 * than there are records.
 */
#include "FuzzInput.h"
#include "installments/InstallmentFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const FuzzInput in(data, size);
    const QList<InstallmentRecord> records = InstallmentFile::parse(in.text);
    const InstallmentTable table = InstallmentFile::compute(records, QDate(2008, 5, 10), in.rules());
    if (table.rows.size() != records.size())
        __builtin_trap();
    InstallmentFile::compute(records, QDate(1753, 1, 1), in.rules());
    InstallmentFile::compute(records, QDate(9999, 12, 1), in.rules());
    for (const QString& line : in.text)
        InstallmentFile::wholeNumberForm(line);
    InstallmentFile::lines(records);
    return 0;
}
