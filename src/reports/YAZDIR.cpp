/*
 * Defines four report windows that copy their content from other open widgets: YAZDIR from the
 * ledger, YAZDIR2 from the installments, YAZDIR3 from the statements and YAZDIR4 from the cards.
 * Each builds its widgets with the ReportWindow helpers, then fills them through textOf, which
 * reads a text from the source by object name, and copyRows, which fills each new list from the
 * source. The object names set here are the ones these lookups and the row counts use, so they
 * have to match the source's. YAZDIR and YAZDIR3 share their layouts with LedgerPrintPreview and
 * StatementPrintPreview. YAZDIR2 also paints brackets over its column groups.
 */
#include "YAZDIR.h"

#include "platform/ColumnList.h"
#include "platform/TextBox.h"
#include "platform/Twips.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>

namespace {

// Light yellow for the number and amount lists, orange for the description lists.
const QColor kYellow(255, 255, 192);
const QColor kOrange(255, 224, 192);

// Column headers stand over narrow columns; a size smaller keeps them from running into each other.
QFont headerFont(const QWidget* w)
{
    QFont f = w->font();
    f.setPointSizeF(7);
    return f;
}

// A copy of the widget's font, bold at the given point size, used for titles, group labels and
// frame captions.
QFont boldFont(const QWidget* w, double points)
{
    QFont f = w->font();
    f.setBold(true);
    f.setPointSizeF(points);
    return f;
}

} // namespace

// Same layout as LedgerPrintPreview, but every value is read from the ledger widget: the title
// from its AYADI, each list through copyRows, and each total and the difference by the box's own
// object name.
YAZDIR::YAZDIR(Context& context, const QWidget& ledger, QWidget* parent)
    : ReportWindow(context, QStringLiteral("YAZDIR"), QStringLiteral("PRINT - PREVIEW"), 10575, 8955,
                   Twips::rect(3480, 8400, 1455, 495), Twips::rect(5760, 8400, 1335, 495), parent)
{
    QLabel* title =
        addLabel(textOf(&ledger, QStringLiteral("AYADI")), Twips::rect(3480, 120, 4215, 375), this, "AYADI");
    title->setFont(boldFont(this, 9.75));

    // Per-frame positions and names only; the row data comes from the ledger through copyRows.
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
         "Label1"},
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
         "Label2"},
    };
    const char* headers[4] = {"DAY NO", "DAY NAME", "FLOW DESCRIPTION", "AMOUNT"};
    for (const Side& s : sides) {
        auto* frame = new QGroupBox(QString::fromLatin1(s.caption), this);
        frame->setObjectName(QString::fromLatin1(s.frame));
        frame->setGeometry(s.place);
        for (int c = 0; c < 4; ++c) {
            // The last header gets a fixed 1200. For the outgoing side this gives 720-120=600,
            // 1560-720=840, 3840-1560=2280, then 1200.
            const int next = c < 3 ? s.headerX[c + 1] : s.headerX[c] + 1200;
            addLabel(QString::fromLatin1(headers[c]), Twips::rect(s.headerX[c], 240, next - s.headerX[c], 240), frame,
                     s.headerNames[c])
                ->setFont(headerFont(this));
        }
        const QString prefix = QString::fromUtf8(s.prefix);
        ColumnList* lists[4] = {
            addList(prefix + QStringLiteral("NO"), Twips::rect(120, 720, 375, 6300), kYellow, frame),
            addList(prefix + QStringLiteral("ADI"), Twips::rect(480, 720, 975, 6300), kYellow, frame),
            addList(prefix + QStringLiteral("AÇIKLAMA"), Twips::rect(1440, 720, s.descriptionWidth, 6300), kOrange,
                    frame),
            addList(prefix + QStringLiteral("TOTAL"), Twips::rect(s.amountX, 720, s.amountWidth, 6300), kYellow, frame),
        };
        // Always 31 rows: days a month does not have stay empty.
        for (ColumnList* list : lists)
            copyRows(&ledger, list, 31);
        ColumnGroup::scrollTogether({lists[0], lists[1], lists[2], lists[3]});
        addLabel(QString::fromLatin1(s.totalLabel), Twips::rect(s.totalLabelX, 7080, 1695, 255), frame,
                 s.totalLabelName);
        QLineEdit* total =
            addTotal(prefix + QStringLiteral("TOPLAM"), Twips::rect(s.amountX, 7080, s.amountWidth, 285), frame);
        // The total box is named prefix + "TOPLAM", and that same name is read from the ledger, so
        // each side gets its own total.
        TextBox::showFromStart(total, textOf(&ledger, total->objectName()));
    }

    addLabel(QStringLiteral("IN - OUT"), Twips::rect(4080, 8040, 1335, 255), this, "FARKLABEL");
    QLineEdit* difference = addTotal(QStringLiteral("FARK"), Twips::rect(5280, 8040, 1215, 285), this);
    QPalette dark = difference->palette();
    // A dark base with white text sets the difference apart from the grey totals.
    dark.setColor(QPalette::Base, QColor(64, 64, 64));
    dark.setColor(QPalette::Text, Qt::white);
    difference->setPalette(dark);
    TextBox::showFromStart(difference, textOf(&ledger, QStringLiteral("FARK")));
}

// Installment table page: eleven columns laid out from one table, each given the row count of the
// source's TAKSİTSIRANO list. Group titles then go over the amount columns, with four total boxes
// below the lists and a caption under each box.
YAZDIR2::YAZDIR2(Context& context, const QWidget& installments, QWidget* parent)
    : ReportWindow(context, QStringLiteral("YAZDIR2"), QStringLiteral("PRINT PREVIEW"), 11085, 9930,
                   Twips::rect(3480, 9360, 1455, 495), Twips::rect(5400, 9360, 1455, 495), parent)
{
    struct Column
    {
        const char* name;
        int x;
        int width;
        const char* header;
        const char* headerName;
    };
    // DEVAM has no header: its header and headerName are null, and the loop skips the label for
    // it.
    const Column columns[] = {
        {"TAKSİTSIRANO", 120, 615, "Shopping NO", "Label12"},
        {"TAKSİTAÇIKLAMA", 720, 2295, "Shopping DESCRIPTION", "Label13"},
        {"TAKSİTTARİH", 3000, 1215, "Inst. Start Date", "Label20"},
        {"TAKSİTTOPLAM", 4200, 1215, "Amount", "Label14"},
        {"TAKSİTSAYISI", 5400, 855, "Inst. Number", "Label15"},
        {"TAKSİTÖDENEN", 6240, 855, "Inst. Number", "LABELL"},
        {"TAKSİTÖDENENTUTAR", 7080, 855, "Amount", "Label34"},
        {"TAKSİTKALANTOTAL", 7920, 855, "Inst. Number", "Label18"},
        {"TAKSİTKALAN", 8760, 855, "Amount", "Label16"},
        {"TAKSİTAYLIK", 9600, 735, "Monthly Inst. Amount", "Label17"},
        {"DEVAM", 10320, 735, nullptr, nullptr},
    };
    // The row count comes from this one list. If the source has no such list, every column is
    // built empty.
    const auto* source = installments.findChild<const QListWidget*>(QStringLiteral("TAKSİTSIRANO"));
    const int rows = source ? source->count() : 0;
    std::vector<ColumnList*> table;
    for (const Column& c : columns) {
        const QString name = QString::fromUtf8(c.name);
        // Only the description column is orange; all others are yellow.
        ColumnList* list = addList(name, Twips::rect(c.x, 960, c.width, 7080),
                                   name == QStringLiteral("TAKSİTAÇIKLAMA") ? kOrange : kYellow, this);
        copyRows(&installments, list, rows);
        table.push_back(list);
        if (c.header) {
            QLabel* header =
                addLabel(QString::fromLatin1(c.header), Twips::rect(c.x, 360, c.width, 585), this, c.headerName);
            // Headers wrap and sit at the bottom of their 585-high box, so one-line and two-line
            // headers both end just above the lists (360 + 585 = 945, lists start at 960).
            header->setWordWrap(true);
            header->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
            header->setFont(headerFont(this));
        }
    }
    ColumnGroup::scrollTogether(table);
    const struct
    {
        const char* text;
        int x;
        const char* name;
    } groups[] = {{"TOTAL", 4680, "Label37"}, {"PAID", 6600, "Label35"}, {"LEFT", 8400, "Label36"}};
    // The titles TOTAL, PAID and LEFT sit at the top edge, 1200 wide, above the brackets drawn in
    // paintEvent.
    for (const auto& g : groups)
        addLabel(QString::fromLatin1(g.text), Twips::rect(g.x, 0, 1200, 345), this, g.name)
            ->setFont(boldFont(this, 9.75));

    // Each total shares x and width with the list it sits under. The box is at 8040, just below
    // the lists' bottom (960 + 7080 = 8040), and its caption is below that at 8400.
    const struct
    {
        const char* box;
        int x;
        int width;
        const char* label;
        const char* labelName;
    } totals[] = {{"Text1", 4200, 1215, "Total Inst. Shopping Amount", "Label21"},
                  {"Text4", 7080, 855, "Total Paid Amount", "Label19"},
                  {"Text2", 8760, 855, "Total Left Amount", "Label22"},
                  {"Text3", 9600, 735, "Total Monthly Inst. Amount", "Label23"}};
    for (const auto& t : totals) {
        QLineEdit* box = addTotal(QString::fromLatin1(t.box), Twips::rect(t.x, 8040, t.width, 285), this);
        // Each box shows the source's text of the same object name, such as Text1.
        TextBox::showFromStart(box, textOf(&installments, box->objectName()));
        QLabel* label = addLabel(QString::fromLatin1(t.label), Twips::rect(t.x, 8400, t.width, 720), this, t.labelName);
        label->setFont(headerFont(this));
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    }
}

void YAZDIR2::paintEvent(QPaintEvent* event)
{
    ReportWindow::paintEvent(event);
    // Brackets over the groups TOTAL, PAID and LEFT.
    QPainter p(this);
    p.setPen(QPen(QColor(192, 64, 0), 2));
    const int top = Twips::px(360);
    const int bottom = Twips::px(960);
    // These are the x positions of the TAKSİTTOPLAM, TAKSİTÖDENEN, TAKSİTKALANTOTAL and
    // TAKSİTAYLIK columns. One line runs from 4200 to 9600 at the header top (360), with a drop at
    // each x down to the list top (960), forming three brackets.
    const int xs[] = {4200, 6240, 7920, 9600};
    p.drawLine(Twips::px(xs[0]), top, Twips::px(xs[3]), top);
    for (int x : xs)
        p.drawLine(Twips::px(x), top, Twips::px(x), bottom);
}

// Same layout as StatementPrintPreview, but rows and totals are read from the statements widget.
// Each side's row count comes from the source list named like its first column, and each total
// from the source box named like its own, Text5 or Text6.
YAZDIR3::YAZDIR3(Context& context, const QWidget& statements, QWidget* parent)
    : ReportWindow(context, QStringLiteral("YAZDIR3"), QStringLiteral("PRINT PREVIEW"), 11055, 9825,
                   Twips::rect(3480, 9120, 1935, 495), Twips::rect(5880, 9120, 1695, 495), parent)
{
    QFont big(QStringLiteral("Arial"));
    big.setPointSizeF(24);
    addLabel(QStringLiteral("NEED TO BE PAID"), Twips::rect(600, 120, 4215, 615), this, "Label27")->setFont(big);
    addLabel(QStringLiteral("PAID"), Twips::rect(7320, 120, 2055, 615), this, "Label28")->setFont(big);

    const struct
    {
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
        {{"KARTNO", "KARTAÇIKLAMA", "KARTTUTAR"},
         {240, 840, 4200},
         {615, 3375, 1215},
         {"Label26", "Label25", "Label24"},
         {240, 1680, 4320},
         "Text5",
         "Total Extract Amount",
         Twips::rect(1800, 8640, 1695, 255),
         Twips::rect(3600, 8640, 1215, 285),
         "Label32"},
        {{"KARTNO2", "KARTAÇIKLAMA2", "KARTTUTAR2"},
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
    const int headerYs[3] = {840, 960, 840};
    for (const auto& s : sides) {
        // A missing source list gives 0 rows for all three columns of that side.
        const auto* source = statements.findChild<const QListWidget*>(QString::fromUtf8(s.names[0]));
        const int rows = source ? source->count() : 0;
        std::vector<ColumnList*> table;
        for (int c = 0; c < 3; ++c) {
            ColumnList* list = addList(QString::fromUtf8(s.names[c]), Twips::rect(s.xs[c], 1320, s.widths[c], 7275),
                                       c == 1 ? kOrange : kYellow, this);
            copyRows(&statements, list, rows);
            table.push_back(list);
            const int width = c == 1 ? 2400 : 1500;
            addLabel(QString::fromLatin1(headers[c]), Twips::rect(s.headerXs[c], headerYs[c], width, 255), this,
                     s.headerNames[c])
                ->setFont(headerFont(this));
        }
        ColumnGroup::scrollTogether(table);
        addLabel(QString::fromLatin1(s.totalLabel), s.totalLabelPlace, this, s.totalLabelName);
        TextBox::showFromStart(addTotal(QString::fromLatin1(s.total), s.totalPlace, this),
                               textOf(&statements, QString::fromLatin1(s.total)));
    }
}

// Card page: two bold frames, one for general information and one for interactive banking, holding
// twelve labelled boxes and seven note boxes. Each box shows the cards widget's text of the same
// object name.
YAZDIR4::YAZDIR4(Context& context, const QWidget& cards, QWidget* parent)
    : ReportWindow(context, QStringLiteral("YAZDIR4"), QStringLiteral("PRINT PREVIEW"), 10815, 9510,
                   Twips::rect(2760, 8880, 2055, 495), Twips::rect(5880, 8880, 1575, 495), parent)
{
    auto* Frame3 = new QGroupBox(QStringLiteral("CARD GENERAL INFORMATION"), this);
    Frame3->setObjectName(QStringLiteral("Frame3"));
    Frame3->setGeometry(Twips::rect(1680, 360, 7455, 3255));
    auto* Frame4 = new QGroupBox(QStringLiteral("INTERACTIVE BANKING INFORMATION"), this);
    Frame4->setObjectName(QStringLiteral("Frame4"));
    Frame4->setGeometry(Twips::rect(1680, 4080, 7455, 4575));
    for (QGroupBox* frame : {Frame3, Frame4}) {
        frame->setFont(boldFont(this, 9.75));
    }

    // general chooses the frame, true for the general-information frame and false for the banking
    // frame; x and y place the box inside that frame.
    struct Box
    {
        const char* name;
        const char* label;
        const char* labelName;
        int x;
        int y;
        int width;
        bool general;
    };
    const Box boxes[] = {
        {"KİSMİ", "CARD NAME", "LBB", 120, 600, 3375, true},
        {"KBANKA", "BANK NAME", "Label39", 120, 1200, 3375, true},
        {"KNO", "CARD NO", "Label40", 3840, 1200, 3375, true},
        {"KSAHİBİ", "Card Owner", "Label43", 120, 1920, 3375, true},
        {"KHESAP", "Account ID (if exist)", "Label45", 3840, 1920, 3375, true},
        {"KSONKULLANMA", "Expiration Date", "Label41", 120, 2640, 2175, true},
        {"KCVV2", "cvv2 number", "Label42", 2640, 2640, 1335, true},
        {"KTİPİ", "Card Type (visa-master) etc.", "Label49", 4320, 2640, 2535, true},
        {"KMÜŞTERİNO", "Customer No", "Label44", 120, 720, 2535, false},
        {"KTELŞİFRE", "Phone Banking Password", "Label48", 3000, 720, 2535, false},
        {"KPAROLA", "Entry User Name", "Label46", 120, 1560, 2535, false},
        {"KŞİFRE", "Entry Password", "Label47", 3000, 1560, 2535, false},
    };
    // Captions are bold at 8.25. Boxes take the window font with bold off, so they do not inherit
    // the bold set on the frames.
    QFont labelFont = boldFont(this, 8.25);
    QFont boxFont = font();
    boxFont.setBold(false);
    // These boxes are plain QLineEdits with an orange base rather than addTotal boxes. Each is
    // given the cards widget's text under the box's own name.
    const auto makeBox = [&](const QString& name, QWidget* frame, const QRect& place) {
        auto* box = new QLineEdit(frame);
        box->setObjectName(name);
        box->setGeometry(place);
        box->setFont(boxFont);
        QPalette p = box->palette();
        p.setColor(QPalette::Base, QColor(255, 192, 128));
        box->setPalette(p);
        TextBox::showFromStart(box, textOf(&cards, name));
        return box;
    };
    for (const Box& b : boxes) {
        QWidget* frame = b.general ? Frame3 : Frame4;
        makeBox(QString::fromUtf8(b.name), frame, Twips::rect(b.x, b.y, b.width, 285));
        QLabel* label =
            addLabel(QString::fromLatin1(b.label), Twips::rect(b.x, b.y - 240, 3375, 240), frame, b.labelName);
        QFont f = labelFont;
        // Only the card-name caption, LBB, is italic and underlined.
        if (QLatin1String(b.labelName) == QLatin1String("LBB")) {
            f.setItalic(true);
            f.setUnderline(true);
        }
        label->setFont(f);
    }
    QLabel* notes = addLabel(QStringLiteral("Notes - Other Entry Datas etc."), Twips::rect(120, 2400, 6975, 240),
                             Frame4, "Label50");
    notes->setFont(labelFont);
    // Seven note lines, KNOT1 to KNOT7, run 240 apart under the notes caption: the first at 2640,
    // the last at 2640 + 6 × 240 = 4080.
    for (int i = 0; i < 7; ++i)
        makeBox(QStringLiteral("KNOT%1").arg(i + 1), Frame4, Twips::rect(120, 2640 + i * 240, 6975, 285));
}
