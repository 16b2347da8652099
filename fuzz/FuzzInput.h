#pragma once

#include "platform/CodePage.h"
#include "platform/RegionalRules.h"
#include "store/LineFile.h"

#include <QByteArray>
#include <QStringList>

#include <cstddef>
#include <cstdint>

// The fuzzer's bytes as the lines of a file, and a machine picked by the first byte.
struct FuzzInput
{
    FuzzInput(const uint8_t* data, size_t size)
        : bytes(reinterpret_cast<const char*>(data), qsizetype(size)), lines(LineFile::splitLines(bytes)),
          text(CodePage::decodeLines(lines))
    {}

    RegionalRules rules() const
    {
        const bool comma = !bytes.isEmpty() && (bytes[0] & 1);
        const bool dayFirst = !bytes.isEmpty() && (bytes[0] & 2);
        return RegionalRules(comma ? ',' : '.', dayFirst,
                             dayFirst ? QStringLiteral("dd.MM.yyyy") : QStringLiteral("M/d/yyyy"));
    }

    QByteArray bytes;
    QList<QByteArray> lines;
    QStringList text;
};
