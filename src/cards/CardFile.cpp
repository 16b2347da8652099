/*
 * Converts between the flat list of record lines and cards of kFields lines each, in both
 * directions, and looks up a card by its first field.
 */
#include "CardFile.h"

QList<CardRecord> CardFile::parse(const QStringList& records)
{
    QList<CardRecord> out;
    for (qsizetype i = 0; i < records.size(); i += kFields) {
        CardRecord card;
        for (int f = 0; f < kFields; ++f)
            card[f] = records.value(i + f);
        out.append(card);
    }
    return out;
}

QStringList CardFile::lines(const QList<CardRecord>& cards)
{
    QStringList out;
    out.reserve(cards.size() * kFields);
    for (const CardRecord& card : cards) {
        for (const QString& field : card)
            out.append(field);
    }
    return out;
}

bool CardFile::hasName(const QList<CardRecord>& cards, const QString& name)
{
    for (const CardRecord& card : cards) {
        if (card[0] == name)
            return true;
    }
    return false;
}
