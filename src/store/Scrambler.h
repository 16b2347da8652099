#pragma once

#include <QByteArray>
#include <QString>

// The shift that makes the at-rest files unreadable at a glance. It runs over the 254 byte values other
// than CR and LF, cyclically, so a scrambled line never holds a line break and unscrambling always gives
// the line back. It is obfuscation, not encryption: the offset is the same for every set.
class Scrambler
{
public:
    static constexpr int kOffset = 7;

    static unsigned char scrambleByte(unsigned char b);
    static unsigned char unscrambleByte(unsigned char b);
    static QByteArray scramble(QByteArrayView line);
    static QByteArray unscramble(QByteArrayView line);
    // A whole file at once: every line of 'content' (ended by CR LF, LF or a lone CR, or by the end) shifted
    // and ended by CR LF, as splitting it into lines, shifting each and joining them again gives, in one pass.
    static QByteArray scrambleText(QByteArrayView content);
    static QByteArray unscrambleText(QByteArrayView content);
    // Whether 'scrambled' is 'plain' scrambled byte for byte, without building the scrambled copy.
    static bool isScrambledOf(QByteArrayView scrambled, QByteArrayView plain);

    // The password scramble: the typed text in the data files' code page, shifted, as it reads at rest.
    static QString scramblePassword(const QString& typed);
};
