#include "Scrambler.h"

#include "platform/CodePage.h"

#include <array>

namespace {

struct ShiftTables
{
    std::array<unsigned char, 256> forward{};
    std::array<unsigned char, 256> backward{};

    ShiftTables()
    {
        std::array<unsigned char, 254> order{};
        int n = 0;
        for (int b = 0; b < 256; ++b) {
            if (b != '\r' && b != '\n')
                order[n++] = static_cast<unsigned char>(b);
        }
        for (int i = 0; i < 254; ++i) {
            const unsigned char from = order[i];
            const unsigned char to = order[(i + Scrambler::kOffset) % 254];
            forward[from] = to;
            backward[to] = from;
        }
        // CR and LF never occur inside a line; they map to themselves should one ever be passed.
        for (int b : {int('\r'), int('\n')}) {
            forward[b] = static_cast<unsigned char>(b);
            backward[b] = static_cast<unsigned char>(b);
        }
    }
};

const ShiftTables& tables()
{
    static const ShiftTables t;
    return t;
}

QByteArray mapLine(QByteArrayView line, const std::array<unsigned char, 256>& table)
{
    QByteArray out(line.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < line.size(); ++i)
        out[i] = static_cast<char>(table[static_cast<unsigned char>(line[i])]);
    return out;
}

} // namespace

unsigned char Scrambler::scrambleByte(unsigned char b)
{
    return tables().forward[b];
}

unsigned char Scrambler::unscrambleByte(unsigned char b)
{
    return tables().backward[b];
}

QByteArray Scrambler::scramble(QByteArrayView line)
{
    return mapLine(line, tables().forward);
}

QByteArray Scrambler::unscramble(QByteArrayView line)
{
    return mapLine(line, tables().backward);
}

QString Scrambler::scramblePassword(const QString& typed)
{
    return CodePage::decode(scramble(CodePage::encode(typed)));
}
