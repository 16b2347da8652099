/*
 * Runs each decoded input line through the amount and date readers under rules picked by the first
 * byte. It traps when running the entry check again on its own output changes the verdict or the
 * text.
 */
#include "FuzzInput.h"
#include "common/AmountText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const FuzzInput in(data, size);
    const RegionalRules rules = in.rules();
    const QString separator(rules.decimalSeparator());
    for (const QString& text : in.text) {
        const AmountText::EntryCheck once = AmountText::entryCheck(text, separator, rules.groupSeparator());
        const AmountText::EntryCheck twice = AmountText::entryCheck(once.text, separator, rules.groupSeparator());
        // The check is settled after one run.
        if (twice.passed != once.passed || twice.text != once.text)
            __builtin_trap();
        // The calls from here on are made only to exercise the readers; their results are not
        // used.
        AmountText::leadingNumberValue(text);
        if (const auto value = AmountText::read(text, rules))
            AmountText::numberText(*value, rules);
        rules.readDate(text);
    }
    return 0;
}
