/*
 * Builds the list for choosing a backup to restore. It shows one row for each entry, in the order
 * given. Each row holds the text from describe, sizeText and formText. The caller runs the dialog,
 * then reads chosen() as an index into the same list it passed in.
 */
#include "BackupRestoreDialog.h"

#include "common/Logo.h"
#include "common/Session.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

BackupRestoreDialog::BackupRestoreDialog(const Session& session, const QList<Backups::Entry>& backups, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("backupRestore"));
    setWindowTitle(QStringLiteral("Restore a Backup"));
    setWindowIcon(Logo::icon());

    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(QStringLiteral("Choose the backup to put in place of the data files:"), this);
    label->setObjectName(QStringLiteral("backupsLabel"));
    layout->addWidget(label);

    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("backups"));
    m_list->setRootIsDecorated(false);
    m_list->setHeaderLabels({QStringLiteral("Backup"), QStringLiteral("Size"), QStringLiteral("Form")});
    // Size is right-aligned in the header and in each row, so sizes of different lengths line up.
    m_list->headerItem()->setTextAlignment(1, Qt::AlignRight);
    // Rows are appended in list order, so the row index equals the index of the entry in backups.
    for (const Backups::Entry& backup : backups) {
        auto* row = new QTreeWidgetItem(m_list, {describe(session, backup), sizeText(backup.bytes), formText(backup)});
        row->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    }
    m_list->header()->setStretchLastSection(false);
    // The description takes the spare width; the size and form columns only fit their contents.
    m_list->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_list->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    m_list->header()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    // With no backups, topLevelItem(0) is null, so no row is current and chosen() gives -1.
    m_list->setCurrentItem(m_list->topLevelItem(0));
    layout->addWidget(m_list);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* restore = buttons->addButton(QStringLiteral("Restore"), QDialogButtonBox::AcceptRole);
    restore->setObjectName(QStringLiteral("restore"));
    QPushButton* cancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cancel"));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // A double-click on a row accepts it, the same as Restore.
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, &QDialog::accept);

    resize(460, 300);
}

int BackupRestoreDialog::chosen() const
{
    // indexOfTopLevelItem gives -1 when there is no current item.
    return m_list->indexOfTopLevelItem(m_list->currentItem());
}

QString BackupRestoreDialog::describe(const Session& session, const Backups::Entry& backup)
{
    // The date follows the machine's short date pattern, through the session's regional rules.
    QString text = session.rules().dateText(backup.when.date());
    // The time is added only when the entry records it.
    if (backup.timeKnown)
        text += backup.when.time().toString(QStringLiteral(" HH:mm:ss"));
    if (backup.keptBeforeRestore)
        text += QStringLiteral(", kept before a restore");
    return text;
}

// 1,023 bytes shows as "1023 bytes"; 1,536 bytes is 1536 / 1024 = 1.5, shown as "1.5 KB". The
// number is written by QString::number, with a point and no grouping, whatever the regional rules
// say.
QString BackupRestoreDialog::sizeText(qint64 bytes)
{
    // Rounded to the nearest tenth, so 1,028 bytes is not shown as twice 1,017.
    return bytes < 1024 ? QStringLiteral("%1 bytes").arg(bytes)
                        : QStringLiteral("%1 KB").arg(QString::number(double(bytes) / 1024.0, 'f', 1));
}

QString BackupRestoreDialog::formText(const Backups::Entry& backup)
{
    // Any backup that is not encrypted is named "scrambled".
    return backup.encrypted ? QStringLiteral("encrypted") : QStringLiteral("scrambled");
}
