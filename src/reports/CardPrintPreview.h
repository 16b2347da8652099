#pragma once

#include "cards/CardFile.h"
#include "reports/ReportWindow.h"

// A card as a sheet: the card editor's boxes as they stand. Typing here changes only the page.
class CardPrintPreview : public ReportWindow
{
    Q_OBJECT

public:
    CardPrintPreview(Session& session, const CardRecord& card, QWidget* parent = nullptr);
};
