#pragma once

#include "statements/StatementTab.h"

#include <QDialog>

class Session;
class QComboBox;
class QLineEdit;

// The description and amount boxes shared by the three statement windows.
class StatementEntry : public QDialog
{
    Q_OBJECT

public:
    // OK, or Enter in a box.
    void confirm();

    QLineEdit* descriptionBox() const { return m_Text1; }
    QLineEdit* amountBox() const { return m_Text2; }

public:
    struct Captions
    {
        QString objectName;
        QString title;
        QString ok;
        QString cancel;
        QString fillAll;
        QString onlyNumbers;
    };

protected:
    StatementEntry(Session& session, StatementTab& tab, const Captions& captions, int top, QWidget* parent);

    // Stores the checked entry; any refusal has been told to the user. False when the program ended.
    virtual bool store() = 0;
    virtual void afterRefresh() {}

    Session& m_session;
    StatementTab& m_tab;

private:
    QString m_fillAll;
    QString m_onlyNumbers;
    QLineEdit* m_Text1 = nullptr;
    QLineEdit* m_Text2 = nullptr;
};
