#pragma once

#include "exchange/ImportText.h"

// A bank's statement in OFX, 1.x (SGML) or 2.x (XML), read through libofx. The text is first checked line by line,
// so a transaction without an amount or with a date that does not exist is refused naming its line, and every
// transaction libofx gives is matched to the line it starts on.
class OfxReader
{
public:
    static ImportRead read(const QByteArray& bytes);
};
