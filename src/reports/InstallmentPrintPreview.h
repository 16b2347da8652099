#pragma once

#include "reports/ReportWindow.h"

struct PageValues;

// The installment table as a page, without the finish dates.
class InstallmentPrintPreview : public ReportWindow
{
    Q_OBJECT

public:
    InstallmentPrintPreview(Session& session, const PageValues& page, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
