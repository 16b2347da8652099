#pragma once

#include "installments/InstallmentFile.h"

#include <QDate>
#include <QDialog>

class Session;
class QDateEdit;
class QLineEdit;

// The fields and checks shared by the add window and the edit window of a purchase. The window hands the
// purchase it checked to whoever writes it, by entered(), and closes once that is done.
class InstallmentEntry : public QDialog
{
    Q_OBJECT

public:
    // "O K" or "OK", or Enter in a text box.
    void confirm();

    // The purchase as the boxes hold it now.
    InstallmentRecord purchase() const;

    QLineEdit* descriptionBox() const { return m_description; }
    QLineEdit* amountBox() const { return m_totalAmount; }
    QLineEdit* countBox() const { return m_count; }
    QDateEdit* dateBox() const { return m_startDate; }

Q_SIGNALS:
    // The entry passed its checks: the purchase to write, before the window closes. A refusal the receiver
    // tells the user over this window.
    void entered(const InstallmentRecord& purchase);

protected:
    struct Captions
    {
        QString objectName;
        QString title;
        QString descriptionLabel;
        QString ok;
        QString cancel;
        QString onlyNumbers;
    };
    // 'separator' is the machine's decimal separator, as the main window holds it.
    InstallmentEntry(Session& session, const QString& separator, const Captions& captions, QWidget* parent);

    bool eventFilter(QObject* watched, QEvent* event) override;
    // Sets the picker without the future-date rule firing.
    void setPickerDate(const QDate& date);

    Session& m_session;

private:
    void onDateChanged(const QDate& date);

    QString m_separator;
    QString m_onlyNumbers;
    QLineEdit* m_description = nullptr;
    QLineEdit* m_totalAmount = nullptr;
    QLineEdit* m_count = nullptr;
    QDateEdit* m_startDate = nullptr;
    bool m_settingDate = false;
    // The future day just refused: a calendar click sets it twice (the selection, then the click), and the
    // user is told once. A new pick, a key in the box or a click on it (opening the calendar) starts afresh.
    QDate m_refused;
};
