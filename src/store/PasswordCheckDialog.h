#pragma once

#include <QDialog>

#include <functional>

class Session;
class WorkingSet;
class PasswordHolder;
class QLabel;
class QLineEdit;
class QPushButton;

// The password window of the start-up chain. Before it is shown it checks the data file set and hands the
// stored password line to the main window, which loads it (hidden). The right password shows the main
// window; CANCEL, or any other close, removes the working copies and ends the program.
class PasswordCheckDialog : public QDialog
{
    Q_OBJECT

public:
    // 'loadMainWindow' creates the main window and runs its Load; it returns null when that ended the program.
    PasswordCheckDialog(Session& session, WorkingSet& workingSet, std::function<PasswordHolder*()> loadMainWindow,
                        QWidget* parent = nullptr);

    // The set check; false when it ended the program, and the window must not be shown then.
    bool load();

    void confirm();
    void cancel();

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    void paintEvent(QPaintEvent* event) override;

private:
    Session& m_session;
    WorkingSet& m_workingSet;
    std::function<PasswordHolder*()> m_loadMainWindow;
    PasswordHolder* m_main = nullptr;
    bool m_done = false;

    QLabel* m_Label2 = nullptr;
    QLineEdit* m_Text1 = nullptr;
};
