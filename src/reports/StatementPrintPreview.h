#pragma once

#include "reports/ReportWindow.h"

struct StatementSide;

// Both statement lists and their totals as a page.
class StatementPrintPreview : public ReportWindow
{
    Q_OBJECT

public:
    StatementPrintPreview(Session& session, const StatementSide& toPay, const StatementSide& paid,
                          QWidget* parent = nullptr);
};
