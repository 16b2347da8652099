#pragma once

#include "online/OnlineSettings.h"
#include "platform/Clock.h"
#include "platform/Places.h"
#include "platform/Printer.h"
#include "platform/Prompter.h"
#include "platform/RegionalRules.h"
#include "store/DataFileSet.h"

#include <functional>

// What every window of one run shares: the places, the machine's rules, the clock, the message boxes, the
// printer, the data file set, and the way the program ends.
struct Context
{
    Context(Places places, RegionalRules rules, Clock& clock, Prompter& prompter, Printer& printer,
            std::function<void(int)> endProgram)
        : places(places), rules(std::move(rules)), clock(clock), prompter(prompter), printer(printer), set(places),
          m_endProgram(std::move(endProgram))
    {}

    Places places;
    RegionalRules rules;
    Clock& clock;
    Prompter& prompter;
    Printer& printer;
    DataFileSet set;
    // The online services; set up by whoever starts the run.
    class Network* network = nullptr;
    class DesktopShell* shell = nullptr;
    OnlineSettings online;

    // Ends the run at once. From here on no data file is written.
    void endProgram(int exitCode)
    {
        if (m_ended)
            return;
        m_ended = true;
        set.seal();
        if (m_endProgram)
            m_endProgram(exitCode);
    }
    bool hasEnded() const { return m_ended; }

private:
    std::function<void(int)> m_endProgram;
    bool m_ended = false;
};
