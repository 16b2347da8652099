#pragma once

#include "reports/ReportWindow.h"

struct PageValues;

// Both statement lists and their totals as a page.
class StatementPrintPreview : public ReportWindow
{
    Q_OBJECT

public:
    StatementPrintPreview(Session& session, const PageValues& page, QWidget* parent = nullptr);
};
