#pragma once

#include "store/Backups.h"

#include <QDialog>

class Session;
class QTreeWidget;

// The list of backups, newest first, each with its day (or moment, for a set kept before a restore), the
// size of its files and its form, encrypted or scrambled; Restore takes the chosen one.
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
    static QString formText(const Backups::Entry& backup);

private:
    QTreeWidget* m_list = nullptr;
};
