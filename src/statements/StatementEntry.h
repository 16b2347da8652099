#pragma once

#include "statements/StatementTab.h"

#include <QDialog>

struct Context;
class QComboBox;
class QLineEdit;

// The description and amount boxes shared by the three statement windows.
class StatementEntry : public QDialog
{
    Q_OBJECT

public:
    // OK, or Enter in a box.
    void Command1Click();

    QLineEdit* Text1() const { return m_Text1; }
    QLineEdit* Text2() const { return m_Text2; }

protected:
    struct Captions
    {
        QString objectName;
        QString title;
        QString ok;
        QString cancel;
        QString fillAll;
        QString onlyNumbers;
    };
    StatementEntry(Context& context, StatementTab& tab, const Captions& captions, int top, QWidget* parent);

    // Stores the checked entry; any refusal has been told to the user. False when the program ended.
    virtual bool store() = 0;
    virtual void afterRefresh() {}

    Context& m_context;
    StatementTab& m_tab;

private:
    QString m_fillAll;
    QString m_onlyNumbers;
    QLineEdit* m_Text1 = nullptr;
    QLineEdit* m_Text2 = nullptr;
};

// "ADD NEW EXTRACT": a new line on either side.
class VERIEKSTRE : public StatementEntry
{
    Q_OBJECT

public:
    VERIEKSTRE(Context& context, StatementTab& tab, QWidget* parent = nullptr);
    QComboBox* Combo1() const { return m_Combo1; }

protected:
    bool store() override;

private:
    QComboBox* m_Combo1 = nullptr;
};

// Edits the selected line of one side in its place.
class StatementEdit : public StatementEntry
{
    Q_OBJECT

protected:
    StatementEdit(Context& context, StatementTab& tab, StatementTab::Side side, const Captions& captions,
                  QWidget* parent);
    bool store() override;
    void afterRefresh() override;

private:
    StatementTab::Side m_side;
    int m_row = 0;
    bool m_rewritten = false;
};

// "DATE ENTRY": a line of the to-pay side.
class VERIGIRISIEKSTRE : public StatementEdit
{
    Q_OBJECT

public:
    VERIGIRISIEKSTRE(Context& context, StatementTab& tab, QWidget* parent = nullptr);
};

// "DATA ENTRY": a line of the paid side.
class VERIGIRISIEKSTRE2 : public StatementEdit
{
    Q_OBJECT

public:
    VERIGIRISIEKSTRE2(Context& context, StatementTab& tab, QWidget* parent = nullptr);
};
