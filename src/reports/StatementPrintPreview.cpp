/*
 * Lays out the statement page: two large titles, then the to-pay and paid sides, both built by one
 * loop from a table of names and positions. Each side gets three lists filled from its
 * StatementSide, a header over each list, a scroll link between the lists, and a labelled total
 * box showing the side's totalText. Every widget is a child of the window itself, so all positions
 * are relative to it.
 */
#include "StatementPrintPreview.h"

#include "common/Colours.h"
#include "common/ColumnList.h"
#include "common/TextBox.h"
#include "common/Twips.h"
#include "statements/StatementModel.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

StatementPrintPreview::StatementPrintPreview(Session& session, const StatementSide& toPay, const StatementSide& paid,
                                             QWidget* parent)
    : ReportWindow(session, QStringLiteral("YAZDIR3"), QStringLiteral("PRINT PREVIEW"), 11055, 9825,
                   Twips::rect(3480, 9120, 1935, 495), Twips::rect(5880, 9120, 1695, 495), parent)
{
    QFont big(QStringLiteral("Arial"));
    big.setPointSizeF(24);
    addLabel(QStringLiteral("NEED TO BE PAID"), Twips::rect(600, 120, 4215, 615), this, "Label27")->setFont(big);
    addLabel(QStringLiteral("PAID"), Twips::rect(7320, 120, 2055, 615), this, "Label28")->setFont(big);

    // Per-side differences. values refers to toPay or paid and is read only inside the loop.
    const struct
    {
        const StatementSide& values;
        const char* names[3];
        int xs[3];
        int widths[3];
        const char* headerNames[3];
        int headerXs[3];
        const char* total;
        const char* totalLabel;
        QRect totalLabelPlace;
        QRect totalPlace;
        const char* totalLabelName;
    } sides[] = {
        {toPay,
         {"KARTNO", "KARTAÇIKLAMA", "KARTTUTAR"},
         {240, 840, 4200},
         {615, 3375, 1215},
         {"Label26", "Label25", "Label24"},
         {240, 1680, 4320},
         "Text5",
         "Total Extract Amount",
         Twips::rect(1800, 8640, 1695, 255),
         Twips::rect(3600, 8640, 1215, 285),
         "Label32"},
        {paid,
         {"KARTNO2", "KARTAÇIKLAMA2", "KARTTUTAR2"},
         {5880, 6480, 9600},
         {615, 3135, 1215},
         {"Label29", "Label30", "Label31"},
         {5880, 6840, 9720},
         "Text6",
         "Total Paid Extract Amount",
         Twips::rect(6600, 8640, 2175, 255),
         Twips::rect(8880, 8640, 1215, 285),
         "Label33"},
    };
    const char* headers[3] = {"LINE NO", "EXTRACT DESCRIPTION", "EXTRACT AMOUNT"};
    // The description header sits lower than the other two, at 960 against 840.
    const int headerYs[3] = {840, 960, 840};
    for (const auto& s : sides) {
        // The row count comes from the side's lines. fillRows pads a shorter column with empty
        // rows and drops entries beyond the count.
        const int rows = int(s.values.lines.size());
        const QStringList columns[3] = {s.values.numbers(), s.values.descriptions(), s.values.amounts()};
        std::vector<ColumnList*> table;
        for (int c = 0; c < 3; ++c) {
            ColumnList* list = addList(QString::fromUtf8(s.names[c]), Twips::rect(s.xs[c], 1320, s.widths[c], 7275),
                                       c == 1 ? Colours::listOrange : Colours::listYellow, this);
            fillRows(list, columns[c], rows);
            table.push_back(list);
            // Header widths are fixed rather than taken from the columns: 2400 over the
            // description, 1500 over the number and the amount.
            const int width = c == 1 ? 2400 : 1500;
            addLabel(QString::fromLatin1(headers[c]), Twips::rect(s.headerXs[c], headerYs[c], width, 255), this,
                     s.headerNames[c])
                ->setFont(ReportWindow::headerFont(font()));
        }
        // Each side's three lists scroll as one, and the two sides scroll apart.
        ColumnGroup::scrollTogether(table);
        addLabel(QString::fromLatin1(s.totalLabel), s.totalLabelPlace, this, s.totalLabelName);
        TextBox::showFromStart(addTotal(QString::fromLatin1(s.total), s.totalPlace, this), s.values.totalText);
    }
}
