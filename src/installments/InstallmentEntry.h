#pragma once

#include <QDate>
#include <QDialog>

struct Context;
class InstallmentTab;
class QDateEdit;
class QLineEdit;

// The fields and checks shared by the add window and the edit window of a purchase.
class InstallmentEntry : public QDialog
{
    Q_OBJECT

public:
    // "O K" or "OK", or Enter in a text box.
    void Command1Click();

    QLineEdit* Text1() const { return m_Text1; }
    QLineEdit* Text2() const { return m_Text2; }
    QLineEdit* Text3() const { return m_Text3; }
    QDateEdit* TARIH2() const { return m_TARIH2; }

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
    InstallmentEntry(Context& context, InstallmentTab& tab, const Captions& captions, QWidget* parent);

    // Writes the checked entry; any refusal or failure has been told to the user.
    virtual void store() = 0;
    // After the table was read again.
    virtual void afterRefresh() {}
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Sets the picker without the future-date rule firing.
    void setPickerDate(const QDate& date);
    QString startDateLine() const;

    Context& m_context;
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

// "ADD NEW SHOPPING".
class VERIGIRISIYENI : public InstallmentEntry
{
    Q_OBJECT

public:
    VERIGIRISIYENI(Context& context, InstallmentTab& tab, QWidget* parent = nullptr);

protected:
    void store() override;
};

// "DATA ENTRY": edits the selected purchase in its place.
class VERIGIRISI2 : public InstallmentEntry
{
    Q_OBJECT

public:
    VERIGIRISI2(Context& context, InstallmentTab& tab, QWidget* parent = nullptr);

protected:
    void store() override;
    void afterRefresh() override;

private:
    int m_row = 0;
    int m_selectedWhenOpened = -1;
};
