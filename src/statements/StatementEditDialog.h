#pragma once

#include "statements/StatementEntry.h"

// Edits one line of one side in its place: "DATE ENTRY" on the to-pay side, "DATA ENTRY" on the paid side.
class StatementEditDialog : public StatementEntry
{
    Q_OBJECT

public:
    // 'line' is line 'row' of the side as shown.
    StatementEditDialog(Session& session, StatementModel& model, const QString& separator, StatementModel::Side side,
                        int row, const StatementLine& line, QWidget* parent = nullptr);

protected:
    bool store() override;

private:
    StatementModel::Side m_side;
    int m_row = 0;
};
