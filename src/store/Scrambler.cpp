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
    // Through plain pointers: the checked index of a QByteArray costs more than the mapping itself.
    const auto* in = reinterpret_cast<const unsigned char*>(line.data());
    auto* at = reinterpret_cast<unsigned char*>(out.data());
    for (qsizetype i = 0; i < line.size(); ++i)
        at[i] = table[in[i]];
    return out;
}

// The lines of 'content' mapped and ended by CR LF. Line ends map to themselves, so content already in that form
// (what this program writes) is mapped as it lies; any other line ends are made CR LF on the way.
QByteArray mapText(QByteArrayView content, const std::array<unsigned char, 256>& table)
{
    const auto* const in = reinterpret_cast<const unsigned char*>(content.data());
    const qsizetype n = content.size();
    qsizetype bareEnds = 0; // LF or CR alone: each grows by one byte
    for (qsizetype i = 0; i < n; ++i) {
        if (in[i] == '\n')
            bareEnds += i == 0 || in[i - 1] != '\r';
        else if (in[i] == '\r')
            bareEnds += i + 1 == n || in[i + 1] != '\n';
    }
    const bool openLast = n > 0 && in[n - 1] != '\n' && in[n - 1] != '\r';
    QByteArray out(n + bareEnds + (openLast ? 2 : 0), Qt::Uninitialized);
    auto* at = reinterpret_cast<unsigned char*>(out.data());
    if (bareEnds == 0) {
        for (qsizetype i = 0; i < n; ++i)
            at[i] = table[in[i]];
        at += n;
    } else {
        for (qsizetype i = 0; i < n; ++i) {
            const unsigned char c = in[i];
            if (c == '\r' || c == '\n') {
                if (c == '\r' && i + 1 < n && in[i + 1] == '\n')
                    ++i;
                *at++ = '\r';
                *at++ = '\n';
            } else {
                *at++ = table[c];
            }
        }
    }
    if (openLast) {
        *at++ = '\r';
        *at++ = '\n';
    }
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

QByteArray Scrambler::scrambleText(QByteArrayView content)
{
    return mapText(content, tables().forward);
}

QByteArray Scrambler::unscrambleText(QByteArrayView content)
{
    return mapText(content, tables().backward);
}

bool Scrambler::isScrambledOf(QByteArrayView scrambled, QByteArrayView plain)
{
    if (scrambled.size() != plain.size())
        return false;
    const auto& forward = tables().forward;
    const auto* s = reinterpret_cast<const unsigned char*>(scrambled.data());
    const auto* p = reinterpret_cast<const unsigned char*>(plain.data());
    for (qsizetype i = 0; i < plain.size(); ++i) {
        if (s[i] != forward[p[i]])
            return false;
    }
    return true;
}

QString Scrambler::scramblePassword(const QString& typed)
{
    return CodePage::decode(scramble(CodePage::encode(typed)));
}
