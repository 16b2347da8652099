#pragma once

#include "cards/CardFile.h"

#include <QObject>

#include <functional>

class WorkingSet;

// The card file as values, between its working copy and the card tab. Every change is made by card on the
// working copy and saved into the data folder at once; the values follow it from the card written, without reading
// the file again, and stay what the file holds.
class CardModel : public QObject
{
    Q_OBJECT

public:
    explicit CardModel(WorkingSet& workingSet, QObject* parent = nullptr);

    // Reads the cards from the working copy. It writes nothing.
    void reload();

    // The cards in file order; none when the working copy cannot be read.
    const QList<CardRecord>& cards() const { return m_cards; }

    // The changes, by card. Each rewrites the working copy, saves the set into the data folder and signals
    // changed(). False when nothing was written: the row does not exist, or the working copy could not be
    // rewritten (the working set has told the user why); the values stay as they were.
    bool add(const CardRecord& card);
    // Card 'row' takes the fields of 'card' in its place, but keeps its name: the name is what tells the cards
    // apart, so it is never changed.
    bool edit(int row, const CardRecord& card);
    bool remove(int row);
    // Whether the last change reached the data folder; while it did not, the working set reports the data
    // folder as behind.
    bool lastChangeSaved() const { return m_saved; }

Q_SIGNALS:
    // The values changed: read anew or changed by the model.
    void changed();

private:
    void read();
    // A card's change on the working copy by record, which 'show' then makes on the values.
    bool rewrite(const std::function<void(QList<CardRecord>&)>& change, const std::function<void()>& show);
    // Brings a change into the data folder; then 'show' makes it on the values, or the cards are read again when
    // the working copy may hold something else.
    void afterChange(const std::function<void()>& show);
    bool isCard(int row) const { return row >= 0 && row < m_cards.size(); }

    WorkingSet& m_workingSet;
    QList<CardRecord> m_cards;
    bool m_saved = true;
    // The working copy may no longer hold what the values say: it was not read, or the working set has had to
    // bring a working copy back from the data folder since.
    bool m_mayDiffer = true;
};
