#pragma once

#include "platform/CodePage.h"

#include <QByteArray>
#include <QList>
#include <QString>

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

// The files of a set with every line moved from UTF-8, as fixtures are written, to the code page the set holds.
inline QList<QList<QByteArray>> inCodePage(QList<QList<QByteArray>> set)
{
    for (QList<QByteArray>& file : set) {
        for (QByteArray& line : file)
            line = CodePage::encode(QString::fromUtf8(line));
    }
    return set;
}
