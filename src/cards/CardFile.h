#pragma once

#include "store/DataFileSet.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>

// One card of KART.MDF: nineteen one-line fields, the card name first.
using CardRecord = std::array<QString, RecordLines::card>;

class CardFile
{
public:
    using Record = CardRecord;
    static constexpr int kFields = RecordLines::card;

    // The records after the password line; a last card cut short gets empty fields.
    static QList<CardRecord> parse(const QStringList& records);
    static QStringList lines(const QList<CardRecord>& cards);
    static bool hasName(const QList<CardRecord>& cards, const QString& name);
};
