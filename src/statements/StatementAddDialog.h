#pragma once

#include "statements/StatementEntry.h"

class QComboBox;

// "ADD NEW EXTRACT": a new line on either side.
class StatementAddDialog : public StatementEntry
{
    Q_OBJECT

public:
    StatementAddDialog(Session& session, StatementModel& model, const QString& separator, QWidget* parent = nullptr);
    // The side the line goes to.
    QComboBox* sideBox() const { return m_sideBox; }
    StatementModel::Side side() const;

Q_SIGNALS:
    // The side's working copy is gone: the program has to end the way Exit ends it.
    void endRequested();

protected:
    bool store() override;

private:
    QComboBox* m_sideBox = nullptr;
};
