#include "PasswordChangeDialog.h"

#include "common/BackgroundTask.h"
#include "common/BusyCursor.h"
#include "common/CodePageFilter.h"
#include "common/Logo.h"
#include "common/Session.h"
#include "common/Twips.h"
#include "common/Widgets.h"
#include "platform/CodePage.h"
#include "protection/PasswordHolder.h"
#include "protection/ProtectionCommands.h"
#include "store/Backups.h"
#include "store/Scrambler.h"
#include "store/WorkingSet.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

PasswordChangeDialog::PasswordChangeDialog(Session& session, WorkingSet& workingSet, PasswordHolder& holder,
                                           QWidget* parent)
    : QDialog(parent), m_session(session), m_workingSet(workingSet), m_holder(holder)
{
    setObjectName(QStringLiteral("ŞİFREDEĞİŞTİR"));
    setWindowTitle(QStringLiteral("Change Password"));
    setWindowIcon(Logo::icon());
    resize(Twips::px(5325), Twips::px(2790));

    const auto label = [this](const char* name, const char* text, QRect geometry) {
        auto* l = new QLabel(QString::fromLatin1(text), this);
        l->setObjectName(QString::fromLatin1(name));
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        l->setGeometry(geometry);
        return l;
    };
    const auto passwordBox = [this](const char* name, QRect geometry) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setEchoMode(QLineEdit::Password);
        e->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
        e->setGeometry(geometry);
        CodePageFilter::attach(e);
        return e;
    };

    label("Label1", "Your password", Twips::rect(120, 240, 1335, 375));
    m_currentPassword = passwordBox("Text1", Twips::rect(1560, 240, 3375, 285));
    label("Label2", "New Password", Twips::rect(120, 960, 1335, 375));
    m_newPassword = passwordBox("Text2", Twips::rect(1560, 960, 3375, 285));
    label("Label3", "New Pass. Again", Twips::rect(120, 1440, 1335, 375));
    m_newPasswordAgain = passwordBox("Text3", Twips::rect(1560, 1440, 3375, 285));

    auto* okButton =
        Widgets::button(QStringLiteral("OK"), QStringLiteral("Command1"), this, Twips::rect(960, 2040, 1335, 495));
    auto* cancelButton =
        Widgets::button(QStringLiteral("CANCEL"), QStringLiteral("Command2"), this, Twips::rect(2760, 2040, 1335, 495));

    // Made in the order they stand, so Tab goes down the boxes to OK and CANCEL; typing starts at once.
    m_currentPassword->setFocus();

    connect(okButton, &QPushButton::clicked, this, &PasswordChangeDialog::confirm);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    for (QLineEdit* box : {m_currentPassword, m_newPassword, m_newPasswordAgain})
        connect(box, &QLineEdit::returnPressed, this, &PasswordChangeDialog::confirm);
}

void PasswordChangeDialog::confirm()
{
    if (Scrambler::scramblePassword(m_currentPassword->text()) != m_holder.passwordLine()) {
        m_session.prompter().message(this, QStringLiteral("Your password is wrong..."));
    } else if (m_newPasswordAgain->text() != m_newPassword->text()) {
        m_session.prompter().message(this, QStringLiteral("Your new password and the repetition is not the same !!!!"));
    } else if (m_newPassword->text().isEmpty()) {
        m_session.prompter().message(this, QStringLiteral("Password can not be empty.."));
    } else if (m_workingSet.form().isEncrypted() && (m_newPassword->text() == DataFileSet::initialPassword() ||
                                                     m_newPassword->text().size() < kEncryptedMinimum)) {
        // The key of an encrypted set is only as strong as its password; the initial one is shown to everyone.
        m_session.prompter().message(
            this, QStringLiteral("The data files are encrypted with your password, so the new password must have at "
                                 "least %1 characters and may not be the initial password, which the password "
                                 "window shows to everyone. The password was not changed.")
                      .arg(kEncryptedMinimum));
    } else {
        QString error;
        const QByteArray newLine = CodePage::encode(m_newPassword->text());
        const AtRestForm& form = m_workingSet.form();
        // The key the change replaces opens the backups sealed with it, so they can be sealed with the new one.
        const std::unique_ptr<SetKey> previousKey = form.key() ? Backups::copyKey(*form.key()) : nullptr;
        // An encrypted set waits for the new password's key, made off the window thread.
        std::unique_ptr<SetKey> key;
        if (const std::optional<SealHeader> header = form.headerForNewPassword()) {
            BusyCursor busy;
            key = BackgroundTask::run([&] { return SealedFile::deriveKey(newLine, *header); });
        }
        // The backups of the old key are sealed with the new one beside them first, and take their places once
        // the set has changed: a kill anywhere leaves every backup opening with the set's password.
        int prepared = 0;
        if (previousKey && key && !m_session.hasEnded()) {
            BusyCursor busy;
            prepared = Backups::prepareResealing(m_session.places(), *previousKey, *key, newLine).sealed;
        }
        const bool changed = !m_session.hasEnded() && m_workingSet.changePassword(newLine, std::move(key), &error);
        if (previousKey)
            Backups::finishResealing(m_session.places(), nullptr);
        // The set took the new password line with its files.
        if (changed) {
            const QString backups = previousKey ? ProtectionCommands::sealOldBackups(m_session, this, m_workingSet,
                                                                                     previousKey.get(), prepared)
                                                : QString();
            m_session.prompter().message(this, QStringLiteral("Password changed successfully....") + backups);
        } else if (!m_session.hasEnded()) {
            m_session.prompter().message(
                this, QStringLiteral("The password could not be changed; every data file keeps the old password.\n\n") +
                          error);
        }
    }
    accept();
}
