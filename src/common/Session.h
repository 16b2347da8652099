#pragma once

#include "platform/Clock.h"
#include "platform/DesktopShell.h"
#include "platform/Network.h"
#include "platform/Places.h"
#include "platform/Printer.h"
#include "platform/Prompter.h"
#include "platform/RegionalRules.h"

#include <functional>
#include <map>

// The services one run shares: the places, the machine's rules, the clock, the message boxes, the printer,
// the network and the desktop, and the way the run ends. Every service is there from construction on.
class Session
{
public:
    Session(Places places, RegionalRules rules, Clock& clock, Prompter& prompter, Printer& printer, Network& network,
            DesktopShell& shell, std::function<void(int)> endProgram)
        : m_places(std::move(places)), m_rules(std::move(rules)), m_clock(clock), m_prompter(prompter),
          m_printer(printer), m_network(network), m_shell(shell), m_endProgram(std::move(endProgram))
    {}
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    const Places& places() const { return m_places; }
    const RegionalRules& rules() const { return m_rules; }
    Clock& clock() const { return m_clock; }
    Prompter& prompter() const { return m_prompter; }
    Printer& printer() const { return m_printer; }
    Network& network() const { return m_network; }
    DesktopShell& shell() const { return m_shell; }

    // Ends the run at once; what was asked to happen at the end happens first. From here on no data file
    // is written.
    void endProgram(int exitCode)
    {
        if (m_ended)
            return;
        m_ended = true;
        for (const auto& [id, action] : m_atEnd)
            action();
        if (m_endProgram)
            m_endProgram(exitCode);
    }
    bool hasEnded() const { return m_ended; }

    // An action for the end of the run, until forgotten by its number.
    int atEnd(std::function<void()> action)
    {
        m_atEnd.emplace(++m_lastId, std::move(action));
        return m_lastId;
    }
    void forget(int id) { m_atEnd.erase(id); }

private:
    Places m_places;
    RegionalRules m_rules;
    Clock& m_clock;
    Prompter& m_prompter;
    Printer& m_printer;
    Network& m_network;
    DesktopShell& m_shell;
    std::function<void(int)> m_endProgram;
    std::map<int, std::function<void()>> m_atEnd;
    int m_lastId = 0;
    bool m_ended = false;
};
