#pragma once

#include <QDialog>

struct Context;
class PasswordHolder;
class QLineEdit;

// Replaces the password of the data file set. One press of OK ends the window, whatever the outcome.
class SIFREDEGISTIR : public QDialog
{
    Q_OBJECT

public:
    SIFREDEGISTIR(Context& context, PasswordHolder& holder, QWidget* parent = nullptr);

    void Command1Click();

private:
    Context& m_context;
    PasswordHolder& m_holder;
    QLineEdit* m_Text1 = nullptr;
    QLineEdit* m_Text2 = nullptr;
    QLineEdit* m_Text3 = nullptr;
};
