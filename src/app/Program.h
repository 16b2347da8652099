#pragma once

#include <QStringList>

class Clock;
class Prompter;

// Everything main() does: the command line, the folders, the one running copy, the first start, and the
// start-up chain up to the end of the run.
class Program
{
public:
    static int run(const QStringList& arguments, Prompter& prompter, Clock& clock);
};
