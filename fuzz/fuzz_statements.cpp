#include "FuzzInput.h"
#include "statements/StatementFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const FuzzInput in(data, size);
    const QList<StatementLine> lines = StatementFile::parse(in.text);
    StatementFile::total(lines, in.rules());
    // Written back and read again, the lines are the same.
    if (StatementFile::parse(StatementFile::lines(lines)) != lines)
        __builtin_trap();
    if (!lines.isEmpty())
        StatementFile::hasDescription(lines, lines.last().amount);
    return 0;
}
