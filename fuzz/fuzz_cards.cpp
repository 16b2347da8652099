/*
 * Parses the input as card records and traps unless writing them out and parsing that again gives
 * equal records.
 */
#include "FuzzInput.h"
#include "cards/CardFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const FuzzInput in(data, size);
    const QList<CardRecord> cards = CardFile::parse(in.text);
    if (CardFile::parse(CardFile::lines(cards)) != cards)
        __builtin_trap();
    if (!cards.isEmpty())
        CardFile::hasName(cards, cards.first()[1]);
    return 0;
}
