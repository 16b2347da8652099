/*
 * Builds a print-preview sheet for one card: two group boxes hold twelve labelled line edits from
 * a table, then seven note boxes. Every position is in twips, converted by Twips::rect. The boxes
 * read the card's fields through one running index, so table order decides which field each box
 * shows: fields 0–11 fill the table boxes and 12–18 the notes.
 */
#include "CardPrintPreview.h"

#include "common/Colours.h"
#include "common/ColumnList.h"
#include "common/TextBox.h"
#include "common/Twips.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

CardPrintPreview::CardPrintPreview(Session& session, const CardRecord& card, QWidget* parent)
    : ReportWindow(session, QStringLiteral("YAZDIR4"), QStringLiteral("PRINT PREVIEW"), 10815, 9510,
                   Twips::rect(2760, 8880, 2055, 495), Twips::rect(5880, 8880, 1575, 495), parent)
{
    auto* generalFrame = new QGroupBox(QStringLiteral("CARD GENERAL INFORMATION"), this);
    generalFrame->setObjectName(QStringLiteral("Frame3"));
    generalFrame->setGeometry(Twips::rect(1680, 360, 7455, 3255));
    auto* bankingFrame = new QGroupBox(QStringLiteral("INTERACTIVE BANKING INFORMATION"), this);
    bankingFrame->setObjectName(QStringLiteral("Frame4"));
    bankingFrame->setGeometry(Twips::rect(1680, 4080, 7455, 4575));
    for (QGroupBox* frame : {generalFrame, bankingFrame}) {
        frame->setFont(ReportWindow::boldFont(font(), 9.75));
    }

    // One table row per box. 'general' picks the frame, and x/y/width place the box inside that
    // frame.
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
    QFont labelFont = ReportWindow::boldFont(font(), 8.25);
    QFont boxFont = font();
    boxFont.setBold(false);
    // Every box gets the non-bold font and the card box colour. TextBox::showFromStart fills it,
    // so long text shows its beginning.
    const auto makeBox = [&](const QString& name, QWidget* frame, const QRect& place, const QString& text) {
        auto* box = new QLineEdit(frame);
        box->setObjectName(name);
        box->setGeometry(place);
        box->setFont(boxFont);
        QPalette p = box->palette();
        p.setColor(QPalette::Base, Colours::cardBox);
        box->setPalette(p);
        TextBox::showFromStart(box, text);
        return box;
    };
    // The boxes stand in the order of the card's fields, the seven notes last.
    int field = 0;
    for (const Box& b : boxes) {
        QWidget* frame = b.general ? generalFrame : bankingFrame;
        // All boxes are 285 twips high, and field++ ties each row to the next card field in table
        // order.
        makeBox(QString::fromUtf8(b.name), frame, Twips::rect(b.x, b.y, b.width, 285), card[field++]);
        QLabel* label =
            addLabel(QString::fromLatin1(b.label), Twips::rect(b.x, b.y - 240, 3375, 240), frame, b.labelName);
        QFont f = labelFont;
        // Only the card-name label (LBB) is also italic and underlined.
        if (QLatin1String(b.labelName) == QLatin1String("LBB")) {
            f.setItalic(true);
            f.setUnderline(true);
        }
        label->setFont(f);
    }
    QLabel* notes = addLabel(QStringLiteral("Notes - Other Entry Datas etc."), Twips::rect(120, 2400, 6975, 240),
                             bankingFrame, "Label50");
    notes->setFont(labelFont);
    // The note rows step 240 twips from 2640 but are 285 high. The seventh (i = 6) starts at 4080
    // and ends at 4365, inside the frame's 4575 height.
    for (int i = 0; i < 7; ++i)
        makeBox(QStringLiteral("KNOT%1").arg(i + 1), bankingFrame, Twips::rect(120, 2640 + i * 240, 6975, 285),
                card[field++]);
}
