/*
 * Lists the backups it is given, in that order, and lets the user pick one; the caller reads
 * chosen() once exec returns. Restore or a double click on an entry accepts, and Cancel rejects.
 */
#include "BackupRestoreDialog.h"

#include "common/Logo.h"
#include "common/Session.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

BackupRestoreDialog::BackupRestoreDialog(const Session& session, const QList<Backups::Entry>& backups,
                                         QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("backupRestore"));
    setWindowTitle(QStringLiteral("Restore a Backup"));
    setWindowIcon(Logo::icon());

    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(QStringLiteral("Choose the backup to put in place of the data files:"), this);
    label->setObjectName(QStringLiteral("backupsLabel"));
    layout->addWidget(label);

    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("backups"));
    for (const Backups::Entry& backup : backups)
        m_list->addItem(describe(session, backup));
    // The first backup is preselected, so Restore with no click takes it; with no backups at all
    // there is no current row, and chosen() gives -1.
    m_list->setCurrentRow(0);
    layout->addWidget(m_list);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* restore = buttons->addButton(QStringLiteral("Restore"), QDialogButtonBox::AcceptRole);
    restore->setObjectName(QStringLiteral("restore"));
    QPushButton* cancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cancel"));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &QDialog::accept);

    resize(460, 300);
}

int BackupRestoreDialog::chosen() const
{
    // The index follows the order of the list passed to the constructor.
    return m_list->currentRow();
}

// Each entry shows its date in the regional format. The time is added only for backups kept before
// a restore, and the size is rounded up to whole KB: 1 byte shows 1 KB, 2048 shows 2 KB, 2049
// shows 3 KB.
QString BackupRestoreDialog::describe(const Session& session, const Backups::Entry& backup)
{
    QString text = session.rules().dateText(backup.when.date());
    if (backup.keptBeforeRestore)
        text += backup.when.time().toString(QStringLiteral(" HH:mm:ss")) + QStringLiteral(", kept before a restore");
    return text + QStringLiteral("    %1 KB").arg((backup.bytes + 1023) / 1024);
}
