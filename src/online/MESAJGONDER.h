#pragma once

#include <QDialog>

struct Context;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// Sends a short message to the author: written to the file MESAJ in the work folder, uploaded by FTP under
// a name made of the date and time, then deleted.
class MESAJGONDER : public QDialog
{
    Q_OBJECT

public:
    explicit MESAJGONDER(Context& context, QWidget* parent = nullptr);

    void Command1Click(); // SEND
    static QString messagePath(const Context& context);

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void finish(const QString& error);

    Context& m_context;
    QLineEdit* m_Text1 = nullptr;
    QLineEdit* m_Text2 = nullptr;
    QPlainTextEdit* m_Text3 = nullptr;
    QPushButton* m_Command1 = nullptr;
    QLabel* m_Label4 = nullptr;
    bool m_sending = false;
};
