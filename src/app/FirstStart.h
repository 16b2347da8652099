#pragma once

#include "platform/RegionalRules.h"

#include <QString>

class WorkingSet;

// A data folder that holds none of the six files of a set gets the set as supplied with the program: five
// at-rest files holding only the scrambled initial password, and AYIRAC.MDF with this machine's separator
// and date order. Any other state of the folder is left to the start-up checks.
class FirstStart
{
public:
    // True when it wrote a new set; false with 'error' set when writing failed; false otherwise.
    static bool createSuppliedSetIfEmpty(WorkingSet& workingSet, const RegionalRules& rules, QString* error);
};
