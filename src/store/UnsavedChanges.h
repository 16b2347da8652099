#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

class WorkingCopies;
class Places;

// Changes the data folder refused, kept where they survive a log-off and a restart until the user decides:
// <state folder>/unsaved/<data folder id>-<time of the first refused change>/, owner-only. The five files are
// kept in the set's at-rest form (scrambled, or sealed with its key), so nothing lies there more readable than
// in the data folder, and they are written as one set transaction.
class UnsavedChanges
{
public:
    struct Kept
    {
        QString path;
        QDateTime since; // the first change the data folder refused
    };

    static QString root(const Places& places);
    // The name of the kept folder of 'dataFolder' for 'since'.
    static QString folderName(const QString& dataFolder, const QDateTime& since);
    // Kept sets of this data folder that wait for the user's word, oldest first.
    static QList<Kept> waiting(const Places& places);

    // Writes the working copies of the set (the at-rest file where a working copy is missing) into the kept
    // folder for 'since', replacing what an earlier keep of the same run put there.
    static bool keep(const WorkingCopies& copies, const QDateTime& since, QString* path, QString* error);

    enum class Adopt
    {
        Adopted, // the data folder holds the kept files; their folder is gone
        Refused, // a kept file is not one of this set, or not whole: nothing was written
        Failed   // the data folder refused the change: nothing was written
    };
    // Puts a kept set in the place of the data files, after checking every file as a working copy is checked.
    static Adopt adopt(WorkingCopies& copies, const Kept& kept, QString* error);
    // Keeps a set where it is without offering it again; 'path' is where it then lies.
    static bool setAside(const Kept& kept, QString* path, QString* error);
    // Removes a kept set whose changes have reached the data folder.
    static void forget(const QString& path);
};
