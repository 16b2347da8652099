#pragma once

#include "store/Backups.h"

#include <QDialog>

class Session;
class QTreeWidget;

// The list of backups, newest first, each with its day (or moment, for a set kept before a restore) and the
// size of its files; Restore takes the chosen one.
class BackupRestoreDialog : public QDialog
{
    Q_OBJECT

public:
    BackupRestoreDialog(const Session& session, const QList<Backups::Entry>& backups, QWidget* parent = nullptr);

    // The chosen row, or -1.
    int chosen() const;
    // How a backup is named to the user: its day, or its moment for a set kept before a restore.
    static QString describe(const Session& session, const Backups::Entry& backup);
    static QString sizeText(qint64 bytes);

private:
    QTreeWidget* m_list = nullptr;
};
