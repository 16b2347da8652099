#pragma once

#include "platform/RegionalRules.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <limits>
#include <optional>

class CardModel;
class InstallmentModel;
class StatementModel;
class WorkingSet;

// Where a found record lives, so the main window can bring it up.
enum class FoundPlace
{
    LedgerIncoming,
    LedgerOutgoing,
    Installment,
    StatementToPay,
    StatementPaid,
    Card
};

// One record of any tab as the find window lists it.
struct FoundRecord
{
    FoundPlace place = FoundPlace::LedgerIncoming;
    QDate date;   // a ledger entry's day
    int row = -1; // a tab's row, in file order
    QString where;
    QString text;
    QString amount; // as stored; empty for a card
    bool operator==(const FoundRecord&) const = default;
};

// Every record of the set with its text folded once, so that each key typed in the find window is one pass over
// prepared texts. It only reads.
class FindIndex
{
public:
    explicit FindIndex(const RegionalRules& rules) : m_rules(rules) {}

    // Every ledger entry of every recorded month (read through a ledger model of its own, so the tab's month stays
    // as it is), every purchase, the statement lines of both sides and the cards.
    static FindIndex build(WorkingSet& workingSet, const RegionalRules& rules, const InstallmentModel& installments,
                           const StatementModel& statements, const CardModel& cards);

    // A record and the texts it is found by.
    void add(const FoundRecord& record, const QStringList& searched);

    int size() const { return int(m_records.size()); }
    const FoundRecord& record(int index) const { return m_records[index]; }

    struct Result
    {
        QList<int> indexes; // into the index, in its order
        double sum = 0;     // of the amounts that read as numbers
        int unreadable = 0; // amounts that do not, so not in the sum
    };
    // The records whose text holds the typed text (see SearchText), and those whose amount is the amount the
    // typed text reads as ("1500", or "1.500,00" on a machine with the decimal comma). Nothing typed finds nothing.
    Result search(const QString& typed) const;
    QString sumText(const Result& result) const;

private:
    static constexpr qint64 kNoAmount = std::numeric_limits<qint64>::min();
    // An amount in hundredths, so that "1500" and "1500,00" are one amount.
    std::optional<qint64> hundredths(const QString& amount) const;

    RegionalRules m_rules;
    QList<FoundRecord> m_records;
    QStringList m_folded;
    // Each record's amount read once: in hundredths to compare, as a number to add up.
    QList<qint64> m_hundredths;
    QList<double> m_values;
    QList<bool> m_unreadable;
};
