#include "CardModel.h"

#include "store/RecordFile.h"

CardModel::CardModel(WorkingSet& workingSet, QObject* parent) : QObject(parent), m_workingSet(workingSet) {}

void CardModel::reload()
{
    m_cards = RecordFile<CardFile>(m_workingSet, DataFile::KART).read();
    Q_EMIT changed();
}

bool CardModel::rewrite(const std::function<QList<CardRecord>(QList<CardRecord>)>& change)
{
    if (!RecordFile<CardFile>(m_workingSet, DataFile::KART).rewrite(change))
        return false;
    m_saved = m_workingSet.save();
    reload();
    return true;
}

bool CardModel::add(const CardRecord& card)
{
    return rewrite([&](QList<CardRecord> cards) { return cards << card; });
}

bool CardModel::edit(int row, const CardRecord& card)
{
    if (!isCard(row))
        return false;
    CardRecord edited = card;
    edited[0] = m_cards[row][0];
    // The row's own record: row n is the n-th card of the file.
    return rewrite([&](QList<CardRecord> cards) {
        if (row < cards.size())
            cards[row] = edited;
        return cards;
    });
}

bool CardModel::remove(int row)
{
    if (!isCard(row))
        return false;
    return rewrite([&](QList<CardRecord> cards) {
        if (row < cards.size())
            cards.removeAt(row);
        return cards;
    });
}
