#pragma once

class QLineEdit;

// Keeps a text box to what one line of a data file can hold: no line break and no character outside the
// data files' code page, whether typed or pasted.
class CodePageFilter
{
public:
    static void attach(QLineEdit* edit);
};
