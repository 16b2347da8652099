#pragma once

#include "statements/StatementEntry.h"

// Edits the selected line of one side in its place: "DATE ENTRY" on the to-pay side, "DATA ENTRY" on the paid side.
class StatementEditDialog : public StatementEntry
{
    Q_OBJECT

public:
    StatementEditDialog(Session& session, StatementTab& tab, StatementTab::Side side, QWidget* parent = nullptr);

protected:
    bool store() override;
    void afterRefresh() override;

private:
    StatementTab::Side m_side;
    int m_row = 0;
    bool m_rewritten = false;
};
