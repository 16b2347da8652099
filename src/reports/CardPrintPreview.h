#pragma once

#include "reports/ReportWindow.h"

struct PageValues;

// The card shown in the card editor as a sheet. Typing here changes only the page.
class CardPrintPreview : public ReportWindow
{
    Q_OBJECT

public:
    CardPrintPreview(Session& session, const PageValues& page, QWidget* parent = nullptr);
};
