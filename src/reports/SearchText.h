#pragma once

#include <QString>

// Text compared the way a Turkish reader compares it without regard to case: "i" and "İ" are one letter, "ı" and
// "I" another, and the other letters by their ordinary small form ("Ş" is "ş", "Ç" is "ç"). Letters are never
// stripped of their marks: "s" and "ş" are different letters in Turkish, as "c" and "ç", "g" and "ğ", "o" and
// "ö", "u" and "ü" are.
class SearchText
{
public:
    // The text with every letter in the small form it is compared in. One character gives one character, so
    // positions in the folded text are positions in the original.
    static QString fold(const QString& text);
    // Whether 'text' holds 'typed', both compared folded.
    static bool contains(const QString& text, const QString& typed);
};
