#pragma once

#include "statements/StatementModel.h"

#include <QDialog>

class Session;
class QLineEdit;
class QPushButton;

// The description and amount boxes shared by the three statement windows. A window stores its line through the
// model before it closes, so it disappears only once the line is in the data folder or its failure was told.
class StatementEntry : public QDialog
{
    Q_OBJECT

public:
    // OK, or Enter in a box.
    void confirm();

    QLineEdit* descriptionBox() const { return m_descriptionBox; }
    QLineEdit* amountBox() const { return m_amountBox; }
    QPushButton* okButton() const { return m_okButton; }
    QPushButton* cancelButton() const { return m_cancelButton; }
    // The line as the boxes hold it.
    StatementLine line() const;
    // Whether the window's OK changed the statements.
    bool hasChanged() const { return m_changed; }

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
    // 'separator' is the machine's decimal separator, as the main window holds it.
    StatementEntry(Session& session, StatementModel& model, const QString& separator, const Captions& captions, int top,
                   QWidget* parent);

    // Stores the checked line; any refusal has been told to the user. False when the program ended.
    virtual bool store() = 0;

    Session& m_session;
    StatementModel& m_model;
    bool m_changed = false;

private:
    QString m_separator;
    QString m_fillAll;
    QString m_onlyNumbers;
    QLineEdit* m_descriptionBox = nullptr;
    QLineEdit* m_amountBox = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
};
