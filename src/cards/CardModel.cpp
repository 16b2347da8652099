#include "CardModel.h"

#include "platform/CodePage.h"
#include "store/LineFile.h"
#include "store/RecordFile.h"

namespace {

// The card as the working copy gives it back once written; nothing when a field would not stay one line.
std::optional<CardRecord> storedCard(const CardRecord& card)
{
    CardRecord stored;
    for (std::size_t f = 0; f < card.size(); ++f) {
        const std::optional<QString> field = CodePage::storedLine(card[f]);
        if (!field)
            return std::nullopt;
        stored[f] = *field;
    }
    return stored;
}

} // namespace

CardModel::CardModel(WorkingSet& workingSet, QObject* parent) : QObject(parent), m_workingSet(workingSet)
{
    // Whatever the working set has to report may come with a working copy brought back from the data folder.
    connect(&m_workingSet, &WorkingSet::problem, this, [this] { m_mayDiffer = true; });
}

void CardModel::reload()
{
    read();
    Q_EMIT changed();
}

void CardModel::read()
{
    const auto records = m_workingSet.records(DataFile::KART);
    m_mayDiffer = !records;
    m_cards = CardFile::parse(records.value_or(QStringList()));
}

void CardModel::afterChange(const std::function<void()>& show)
{
    m_saved = m_workingSet.save();
    if (m_mayDiffer)
        read();
    else
        show();
    Q_EMIT changed();
}

bool CardModel::rewrite(const std::function<void(QList<CardRecord>&)>& change, const std::function<void()>& show)
{
    const qsizetype count = m_cards.size();
    if (!RecordFile<CardFile>(m_workingSet, DataFile::KART).rewrite([&](QList<CardRecord> cards) {
            if (cards.size() != count)
                m_mayDiffer = true;
            change(cards);
            return cards;
        }))
        return false;
    afterChange(show);
    return true;
}

bool CardModel::add(const CardRecord& card)
{
    const std::optional<CardRecord> stored = storedCard(card);
    if (!stored)
        m_mayDiffer = true;
    // Appended on the file's bytes: the cards before it are not taken apart.
    const QList<QByteArray> lines = CodePage::encodeLines(CardFile::lines({card}));
    if (!m_workingSet.rewriteContent(DataFile::KART, [&](const QByteArray& content) {
            return LineFile::appendRecord(content, lines, CardFile::kFields);
        }))
        return false;
    afterChange([&] { m_cards.append(*stored); });
    return true;
}

bool CardModel::edit(int row, const CardRecord& card)
{
    if (!isCard(row))
        return false;
    CardRecord edited = card;
    edited[0] = m_cards[row][0];
    const std::optional<CardRecord> stored = storedCard(edited);
    if (!stored)
        m_mayDiffer = true;
    // The row's own record: row n is the n-th card of the file.
    return rewrite(
        [&](QList<CardRecord>& cards) {
            if (row < cards.size())
                cards[row] = edited;
        },
        [&] { m_cards[row] = *stored; });
}

bool CardModel::remove(int row)
{
    if (!isCard(row))
        return false;
    return rewrite(
        [&](QList<CardRecord>& cards) {
            if (row < cards.size())
                cards.removeAt(row);
        },
        [&] { m_cards.removeAt(row); });
}
