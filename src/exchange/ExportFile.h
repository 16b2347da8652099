#pragma once

#include <QByteArray>
#include <QString>

// An exported file: it may hold card numbers and passwords, so it is readable by its owner only from the moment
// it exists, and it is written the data folder's way (a temporary file beside it, checked and synced, then renamed
// over it), so a full disk or a kill never leaves half a file under its name.
class ExportFile
{
public:
    static bool write(const QString& path, const QByteArray& content, QString* error);
};
