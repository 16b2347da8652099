#pragma once

#include "reports/ReportWindow.h"

// The month open on the ledger tab as a page: both sides, 31 rows each, the totals and their difference.
class YAZDIR : public ReportWindow
{
    Q_OBJECT

public:
    YAZDIR(Context& context, const QWidget& ledger, QWidget* parent = nullptr);
};

// The installment table as a page, without the finish dates.
class YAZDIR2 : public ReportWindow
{
    Q_OBJECT

public:
    YAZDIR2(Context& context, const QWidget& installments, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// Both statement lists and their totals as a page.
class YAZDIR3 : public ReportWindow
{
    Q_OBJECT

public:
    YAZDIR3(Context& context, const QWidget& statements, QWidget* parent = nullptr);
};

// The card shown in the card editor as a sheet. Typing here changes only the page.
class YAZDIR4 : public ReportWindow
{
    Q_OBJECT

public:
    YAZDIR4(Context& context, const QWidget& cards, QWidget* parent = nullptr);
};
