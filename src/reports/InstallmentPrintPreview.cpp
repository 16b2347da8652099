/*
 * Lays out a print preview of an installment table as side-by-side column lists, one per field,
 * most with a header label above. Group labels sit over the headers, total boxes with captions sit
 * below the lists, and brackets are painted over the grouped columns. All positions are given in
 * twips through Twips::rect. The lists are linked so they scroll together and their rows stay side
 * by side.
 */
#include "InstallmentPrintPreview.h"

#include "common/Colours.h"
#include "common/ColumnList.h"
#include "common/TextBox.h"
#include "common/Twips.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>

InstallmentPrintPreview::InstallmentPrintPreview(Session& session, const InstallmentTable& table, QWidget* parent)
    : ReportWindow(session, QStringLiteral("YAZDIR2"), QStringLiteral("PRINT PREVIEW"), 11085, 9930,
                   Twips::rect(3480, 9360, 1455, 495), Twips::rect(5400, 9360, 1455, 495), parent)
{
    struct Column
    {
        const char* name;
        int x;
        int width;
        const char* header;
        const char* headerName;
        // A pointer to the row's field, so one loop can fill every list from the same rows.
        QString InstallmentRow::*text;
    };
    const Column columns[] = {
        {"TAKSİTSIRANO", 120, 615, "Shopping NO", "Label12", &InstallmentRow::number},
        {"TAKSİTAÇIKLAMA", 720, 2295, "Shopping DESCRIPTION", "Label13", &InstallmentRow::description},
        {"TAKSİTTARİH", 3000, 1215, "Inst. Start Date", "Label20", &InstallmentRow::startDate},
        {"TAKSİTTOPLAM", 4200, 1215, "Amount", "Label14", &InstallmentRow::total},
        {"TAKSİTSAYISI", 5400, 855, "Inst. Number", "Label15", &InstallmentRow::count},
        {"TAKSİTÖDENEN", 6240, 855, "Inst. Number", "LABELL", &InstallmentRow::paidCount},
        {"TAKSİTÖDENENTUTAR", 7080, 855, "Amount", "Label34", &InstallmentRow::paidAmount},
        {"TAKSİTKALANTOTAL", 7920, 855, "Inst. Number", "Label18", &InstallmentRow::leftCount},
        {"TAKSİTKALAN", 8760, 855, "Amount", "Label16", &InstallmentRow::leftAmount},
        {"TAKSİTAYLIK", 9600, 735, "Monthly Inst. Amount", "Label17", &InstallmentRow::monthly},
        {"DEVAM", 10320, 735, nullptr, nullptr, &InstallmentRow::status},
    };
    const int rows = int(table.rows.size());
    std::vector<ColumnList*> lists;
    for (const Column& c : columns) {
        const QString name = QString::fromUtf8(c.name);
        // The description list is orange and every other list yellow. All lists share the top at
        // 960 and the height of 7080.
        ColumnList* list =
            addList(name, Twips::rect(c.x, 960, c.width, 7080),
                    name == QStringLiteral("TAKSİTAÇIKLAMA") ? Colours::listOrange : Colours::listYellow, this);
        QStringList texts;
        texts.reserve(rows);
        // Each list gets one text per table row, in table order, so row i is the same purchase in
        // every column.
        for (const InstallmentRow& row : table.rows)
            texts.append(row.*c.text);
        fillRows(list, texts, rows);
        lists.push_back(list);
        // DEVAM has no header, so it gets a list but no label.
        if (c.header) {
            QLabel* header =
                addLabel(QString::fromLatin1(c.header), Twips::rect(c.x, 360, c.width, 585), this, c.headerName);
            header->setWordWrap(true);
            header->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
            header->setFont(ReportWindow::headerFont(font()));
        }
    }
    // Linked only once every list exists, so scrolling any one of them moves the rest.
    ColumnGroup::scrollTogether(lists);
    const struct
    {
        const char* text;
        int x;
        const char* name;
    } groups[] = {{"TOTAL", 4680, "Label37"}, {"PAID", 6600, "Label35"}, {"LEFT", 8400, "Label36"}};
    for (const auto& g : groups)
        addLabel(QString::fromLatin1(g.text), Twips::rect(g.x, 0, 1200, 345), this, g.name)
            ->setFont(ReportWindow::boldFont(font(), 9.75));

    const struct
    {
        const char* box;
        int x;
        int width;
        const char* label;
        const char* labelName;
        // text refers into table, which outlives this constructor call.
        const QString& text;
    } totals[] = {{"Text1", 4200, 1215, "Total Inst. Shopping Amount", "Label21", table.totalAmount},
                  {"Text4", 7080, 855, "Total Paid Amount", "Label19", table.paidAmount},
                  {"Text2", 8760, 855, "Total Left Amount", "Label22", table.leftAmount},
                  {"Text3", 9600, 735, "Total Monthly Inst. Amount", "Label23", table.monthlyAmount}};
    for (const auto& t : totals) {
        // Each total box sits just under its column's list (960 + 7080 = 8040), with its caption
        // below at 8400. Its x and width match the column above.
        QLineEdit* box = addTotal(QString::fromLatin1(t.box), Twips::rect(t.x, 8040, t.width, 285), this);
        TextBox::showFromStart(box, t.text);
        QLabel* label = addLabel(QString::fromLatin1(t.label), Twips::rect(t.x, 8400, t.width, 720), this, t.labelName);
        label->setFont(ReportWindow::headerFont(font()));
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    }
}

void InstallmentPrintPreview::paintEvent(QPaintEvent* event)
{
    // The base paint runs first, so the brackets are drawn over it.
    ReportWindow::paintEvent(event);
    // Brackets over the groups TOTAL, PAID and LEFT.
    QPainter p(this);
    p.setPen(QPen(Colours::bracket, 2));
    const int top = Twips::px(360);
    const int bottom = Twips::px(960);
    // These are the left edges of the amount, paid count, left count and monthly columns. The
    // three spans, 4200 to 6240, 6240 to 7920 and 7920 to 9600, bracket TOTAL, PAID and LEFT. The
    // lines run from the header top at 360 down to the list top at 960.
    const int xs[] = {4200, 6240, 7920, 9600};
    p.drawLine(Twips::px(xs[0]), top, Twips::px(xs[3]), top);
    for (int x : xs)
        p.drawLine(Twips::px(x), top, Twips::px(x), bottom);
}
