#pragma once

#include "store/RegionalConversion.h"

#include <QString>

// What the user reads when the settings file AYIRAC.MDF stops the start, and the question before files carried
// without it are converted.
class RegionalSettings
{
public:
    static QString message(RegionalConversion::Status status);
    static QString carriedQuestion(const QString& found, const QString& separator);
};
