#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

class RegionalRules;

// The texts of the online services: the version file and the message file.
class OnlineText
{
public:
    // Characters 9 to 11 of a version file that starts with "VERSIYON"; nothing otherwise.
    static std::optional<QString> publishedVersion(const QString& document);
    // Newer by a plain comparison of the texts, character by character.
    static bool isNewer(const QString& published, const QString& running);

    // The lines of the message file.
    static QStringList messageLines(const QString& sender, const QString& mail, const QString& message);
    // Twelve characters naming the moment to the second: from the machine's date and time text when they
    // have the shape NN.NN.NNNN and NN:NN:NN, otherwise day, month, century, hours, minutes, seconds.
    static QString stamp(const QDateTime& now, const RegionalRules& rules);
};
