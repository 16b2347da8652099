/*
 * Converts between bytes and text with a single-byte code page. Bytes below 0x80 map to
 * themselves, 0x80..0x9F go through kHigh80, six bytes in 0xA0..0xFF become the letters in the
 * switch, and the rest keep their Latin-1 value. Encoding inverts this, using a lazily built
 * reverse table for characters above 0xFF, and writes '?' for anything the page lacks. The line
 * helpers filter or round-trip text so that it fits one stored line.
 */
#include "CodePage.h"

#include <array>

namespace {

// 0x80..0x9F; the unassigned bytes carry their own value.
constexpr std::array<char16_t, 32> kHigh80 = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x008E, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x009E, 0x0178,
};

char16_t decodeByte(unsigned char b)
{
    if (b < 0x80)
        return b;
    if (b < 0xA0)
        return kHigh80[b - 0x80];
    switch (b) {
    case 0xD0:
        return 0x011E; // Ğ
    case 0xDD:
        return 0x0130; // İ
    case 0xDE:
        return 0x015E; // Ş
    case 0xF0:
        return 0x011F; // ğ
    case 0xFD:
        return 0x0131; // ı
    case 0xFE:
        return 0x015F; // ş
    default:
        return b; // the rest of 0xA0..0xFF is Latin-1
    }
}

// Built by decoding every high byte and keeping those whose character lies above 0xFF. Only the
// first count slots of the fixed array are filled.
struct ReverseTable
{
    // Unicode values above 0xFF that the code page holds, with their bytes.
    std::array<std::pair<char16_t, unsigned char>, 64> entries{};
    int count = 0;

    ReverseTable()
    {
        for (int b = 0x80; b <= 0xFF; ++b) {
            const char16_t u = decodeByte(static_cast<unsigned char>(b));
            if (u > 0xFF)
                entries[count++] = {u, static_cast<unsigned char>(b)};
        }
    }
};

// Function-local static: it is built once, on the first lookup of a character above 0xFF, with
// thread-safe initialisation guaranteed by the language.
const ReverseTable& reverseTable()
{
    static const ReverseTable table;
    return table;
}

// Returns the byte for a character, or -1 when the code page has none.
int encodeChar(char16_t u)
{
    if (u < 0x80)
        return u;
    // Example: U+00E9 encodes as byte 0xE9 because that byte decodes back to it. U+00D0 gives -1,
    // because byte 0xD0 decodes to Ğ instead.
    if (u <= 0xFF) {
        // A Latin-1 value holds only where the code page keeps that byte for the same character.
        return decodeByte(static_cast<unsigned char>(u)) == u ? int(u) : -1;
    }
    const auto& t = reverseTable();
    // A linear search of the few filled slots.
    for (int i = 0; i < t.count; ++i) {
        if (t.entries[i].first == u)
            return t.entries[i].second;
    }
    return -1;
}

} // namespace

char16_t CodePage::toUnicode(unsigned char byte)
{
    return decodeByte(byte);
}

QString CodePage::decode(QByteArrayView bytes)
{
    QString out;
    // One QChar per byte, so the decoded text has the byte count as its length.
    out.resize(bytes.size());
    QChar* d = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i)
        d[i] = QChar(decodeByte(static_cast<unsigned char>(bytes[i])));
    return out;
}

QByteArray CodePage::encode(QStringView text)
{
    QByteArray out;
    // One byte per UTF-16 unit, so a character outside the BMP becomes two '?' bytes; surrogate
    // values are never in the table.
    out.resize(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int b = encodeChar(text[i].unicode());
        out[i] = static_cast<char>(b < 0 ? '?' : b);
    }
    return out;
}

bool CodePage::canEncode(QChar c)
{
    return encodeChar(c.unicode()) >= 0;
}

QString CodePage::filterLineText(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || !canEncode(c))
            continue;
        out.append(c);
    }
    return out;
}

std::optional<QString> CodePage::storedLine(const QString& text)
{
    bool whole = true;
    for (QChar c : text) {
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            return std::nullopt;
        whole = whole && canEncode(c);
    }
    return whole ? text : decode(encode(text));
}

QStringList CodePage::decodeLines(const QList<QByteArray>& lines)
{
    QStringList out;
    out.reserve(lines.size());
    for (const auto& line : lines)
        out.append(decode(line));
    return out;
}

QList<QByteArray> CodePage::encodeLines(const QStringList& lines)
{
    QList<QByteArray> out;
    out.reserve(lines.size());
    for (const auto& line : lines)
        out.append(encode(line));
    return out;
}
