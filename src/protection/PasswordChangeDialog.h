#pragma once

#include <QDialog>

class Session;
class WorkingSet;
class PasswordHolder;
class QLineEdit;

// Replaces the password of the data file set. One press of OK ends the window, whatever the outcome.
class PasswordChangeDialog : public QDialog
{
    Q_OBJECT

public:
    PasswordChangeDialog(Session& session, WorkingSet& workingSet, PasswordHolder& holder, QWidget* parent = nullptr);

    void confirm();

    // The shortest new password an encrypted set takes.
    static constexpr int kEncryptedMinimum = 8;

private:
    Session& m_session;
    WorkingSet& m_workingSet;
    PasswordHolder& m_holder;
    QLineEdit* m_currentPassword = nullptr;
    QLineEdit* m_newPassword = nullptr;
    QLineEdit* m_newPasswordAgain = nullptr;
};
