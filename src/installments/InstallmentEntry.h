#pragma once

#include <QDate>
#include <QDialog>

class Session;
class InstallmentTab;
class QDateEdit;
class QLineEdit;

// The fields and checks shared by the add window and the edit window of a purchase.
class InstallmentEntry : public QDialog
{
    Q_OBJECT

public:
    // "O K" or "OK", or Enter in a text box.
    void confirm();

    QLineEdit* descriptionBox() const { return m_Text1; }
    QLineEdit* amountBox() const { return m_Text2; }
    QLineEdit* countBox() const { return m_Text3; }
    QDateEdit* dateBox() const { return m_TARIH2; }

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
    InstallmentEntry(Session& session, InstallmentTab& tab, const Captions& captions, QWidget* parent);

    // Writes the checked entry; any refusal or failure has been told to the user.
    virtual void store() = 0;
    // After the table was read again.
    virtual void afterRefresh() {}
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Sets the picker without the future-date rule firing.
    void setPickerDate(const QDate& date);
    QString startDateLine() const;

    Session& m_session;
    InstallmentTab& m_tab;

private:
    void onDateChanged(const QDate& date);
    void finish();

    QString m_onlyNumbers;
    QLineEdit* m_Text1 = nullptr;
    QLineEdit* m_Text2 = nullptr;
    QLineEdit* m_Text3 = nullptr;
    QDateEdit* m_TARIH2 = nullptr;
    bool m_settingDate = false;
    // The future day just refused: a calendar click sets it twice (the selection, then the click), and the
    // user is told once. A new pick, a key in the box or a click on it (opening the calendar) starts afresh.
    QDate m_refused;
};
