#pragma once

#include "statements/StatementEntry.h"

class QComboBox;

// "ADD NEW EXTRACT": a new line on either side.
class StatementAddDialog : public StatementEntry
{
    Q_OBJECT

public:
    StatementAddDialog(Session& session, StatementTab& tab, QWidget* parent = nullptr);
    QComboBox* cardBox() const { return m_Combo1; }

protected:
    bool store() override;

private:
    QComboBox* m_Combo1 = nullptr;
};
