/*
 * Lays out one ledger month as a printable page on top of ReportWindow, which supplies PRINT,
 * CLOSE and the helpers used here. A bold title comes first. The incoming and outgoing frames are
 * then built from one table of positions and names, so both sides go through the same loop. Each
 * side gets four header labels, four lists filled with 31 rows from the month view, scrolling
 * together, and a labelled total box. Under the frames a dark box shows the month's difference.
 */
#include "LedgerPrintPreview.h"

#include "common/Colours.h"
#include "common/ColumnList.h"
#include "common/TextBox.h"
#include "common/Twips.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

LedgerPrintPreview::LedgerPrintPreview(Session& session, const LedgerMonthView& month, QWidget* parent)
    : ReportWindow(session, QStringLiteral("YAZDIR"), QStringLiteral("PRINT - PREVIEW"), 10575, 8955,
                   Twips::rect(3480, 8400, 1455, 495), Twips::rect(5760, 8400, 1335, 495), parent)
{
    QLabel* title = addLabel(month.title, Twips::rect(3480, 120, 4215, 375), this, "AYADI");
    title->setFont(ReportWindow::boldFont(font(), 9.75));

    // Everything that differs between the incoming and outgoing frame; positions are in the units
    // Twips::rect takes and are relative to the frame.
    struct Side
    {
        const char* frame;
        const char* caption;
        QRect place;
        const char* prefix;
        int headerX[4];
        int descriptionWidth;
        int amountX;
        int amountWidth;
        const char* totalLabel;
        int totalLabelX;
        const char* headerNames[4];
        const char* totalLabelName;
        // Refers to month.incoming or month.outgoing and is read only inside the loop below, while
        // month is in scope.
        const LedgerSideView& rows;
    };
    const Side sides[2] = {
        {"Frame1",
         "INCOMING MONEY FLOW",
         Twips::rect(120, 480, 5175, 7455),
         "GİREN",
         {120, 720, 1800, 3960},
         2535,
         3960,
         1095,
         "INCOMING TOTAL",
         1920,
         {"Label4", "Label5", "Label6", "Label7"},
         "Label1",
         month.incoming},
        {"Frame2",
         "OUTGOING MONEY FLOW",
         Twips::rect(5400, 480, 5055, 7455),
         "ÇIKAN",
         {120, 720, 1560, 3840},
         2295,
         3720,
         1215,
         "OUTGOING TOTAL",
         2040,
         {"Label11", "Label10", "Label9", "Label8"},
         "Label2",
         month.outgoing},
    };
    const char* headers[4] = {"DAY NO", "DAY NAME", "FLOW DESCRIPTION", "AMOUNT"};
    for (const Side& s : sides) {
        auto* frame = new QGroupBox(QString::fromLatin1(s.caption), this);
        frame->setObjectName(QString::fromLatin1(s.frame));
        frame->setGeometry(s.place);
        for (int c = 0; c < 4; ++c) {
            // Each header runs up to the next header's x, and the last one, over the amount, gets
            // a fixed 1200. Incoming gives 720-120=600, 1800-720=1080, 3960-1800=2160, then 1200.
            const int next = c < 3 ? s.headerX[c + 1] : s.headerX[c] + 1200;
            addLabel(QString::fromLatin1(headers[c]), Twips::rect(s.headerX[c], 240, next - s.headerX[c], 240), frame,
                     s.headerNames[c])
                ->setFont(ReportWindow::headerFont(font()));
        }
        // The prefix keeps the object names of the two sides' lists and total boxes apart, as
        // prefix + "NO" or prefix + "TOPLAM".
        const QString prefix = QString::fromUtf8(s.prefix);
        ColumnList* lists[4] = {
            addList(prefix + QStringLiteral("NO"), Twips::rect(120, 720, 375, 6300), Colours::listYellow, frame),
            addList(prefix + QStringLiteral("ADI"), Twips::rect(480, 720, 975, 6300), Colours::listYellow, frame),
            addList(prefix + QStringLiteral("AÇIKLAMA"), Twips::rect(1440, 720, s.descriptionWidth, 6300),
                    Colours::listOrange, frame),
            addList(prefix + QStringLiteral("TOTAL"), Twips::rect(s.amountX, 720, s.amountWidth, 6300),
                    Colours::listYellow, frame),
        };
        // Always 31 rows: days a month does not have stay empty.
        fillRows(lists[0], month.dayNumbers, 31);
        fillRows(lists[1], month.dayNames, 31);
        fillRows(lists[2], s.rows.descriptions, 31);
        fillRows(lists[3], s.rows.amounts, 31);
        // Linked so that scrolling any one column keeps the four cells of a day side by side.
        ColumnGroup::scrollTogether({lists[0], lists[1], lists[2], lists[3]});
        addLabel(QString::fromLatin1(s.totalLabel), Twips::rect(s.totalLabelX, 7080, 1695, 255), frame,
                 s.totalLabelName);
        QLineEdit* total =
            addTotal(prefix + QStringLiteral("TOPLAM"), Twips::rect(s.amountX, 7080, s.amountWidth, 285), frame);
        TextBox::showFromStart(total, s.rows.total);
    }

    addLabel(QStringLiteral("IN - OUT"), Twips::rect(4080, 8040, 1335, 255), this, "FARKLABEL");
    QLineEdit* difference = addTotal(QStringLiteral("FARK"), Twips::rect(5280, 8040, 1215, 285), this);
    // Only the difference box is recoloured: a dark base with white text sets it apart from the
    // grey that addTotal gives the two totals.
    QPalette dark = difference->palette();
    dark.setColor(QPalette::Base, Colours::differenceDark);
    dark.setColor(QPalette::Text, Qt::white);
    difference->setPalette(dark);
    TextBox::showFromStart(difference, month.difference);
}
