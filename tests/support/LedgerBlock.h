#pragma once

#include <QByteArray>
#include <QList>

// One month block of DATA.MDF as plain lines: the marker, then 31 day slots of four lines; days not given,
// and lines missing from a given day, are empty.
inline QList<QByteArray> ledgerBlock(const QByteArray& marker, const QList<QList<QByteArray>>& days = {})
{
    QList<QByteArray> lines{marker};
    for (int d = 0; d < 31; ++d) {
        QList<QByteArray> slot = days.value(d);
        slot.resize(4);
        lines += slot;
    }
    return lines;
}
