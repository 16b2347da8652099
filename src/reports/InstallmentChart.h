#pragma once

#include "installments/InstallmentFile.h"
#include "reports/ChartWindow.h"

// What is paid, left and due monthly for the current month and the eleven after it.
class InstallmentChart : public ChartWindow
{
    Q_OBJECT

public:
    InstallmentChart(Session& session, const QList<InstallmentRecord>& purchases, QWidget* parent = nullptr);
};
