#pragma once

#include "installments/InstallmentFile.h"
#include "reports/ReportWindow.h"

// The installment table as the tab shows it, as a page, without the finish dates.
class InstallmentPrintPreview : public ReportWindow
{
    Q_OBJECT

public:
    InstallmentPrintPreview(Session& session, const InstallmentTable& table, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
