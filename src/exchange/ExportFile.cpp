/*
 * Hands the whole export to AtRestWriter::replace and returns its result unchanged.
 */
#include "ExportFile.h"

#include "store/AtRestWriter.h"

bool ExportFile::write(const QString& path, const QByteArray& content, QString* error)
{
    return AtRestWriter::replace(path, content, error);
}
