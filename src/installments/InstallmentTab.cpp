/*
 * The installment tab: twelve ColumnList lists side by side, one per field of InstallmentRow, with
 * headers, group titles, four total boxes and a note for unreadable purchases. refill() copies the
 * model's table into the lists column by column on every changed(). Adding, editing and removing
 * go through dialogs that call the model. When a dialog closes accepted but nothing was written,
 * the model is read again. Selection is shared through a ColumnGroup over every list but the
 * finish dates, which are kept in step by hand.
 */
#include "InstallmentTab.h"

#include "common/AmountText.h"
#include "common/Colours.h"
#include "common/ColumnList.h"
#include "common/MainState.h"
#include "common/Session.h"
#include "common/TextBox.h"
#include "common/Widgets.h"
#include "common/WrappingButton.h"
#include "installments/InstallmentModel.h"
#include "installments/PurchaseAddDialog.h"
#include "installments/PurchaseEditDialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>

namespace {

// A column of the table: the list's object name, its header, its width in pixels, and the
// InstallmentRow field it shows.
struct Column
{
    const char* name;
    const char* header;
    int width;
    // A pointer to a member, so refill() can read any column's text from a row the same way.
    QString InstallmentRow::*text;
};

// Left to right; the group titles TOTAL, PAID and LEFT stand over the pairs after the finish date.
const Column kColumns[] = {
    {"TAKSİTSIRANO", "Shopping No", 60, &InstallmentRow::number},
    {"TAKSİTAÇIKLAMA", "DESCIPTION", 150, &InstallmentRow::description},
    {"TAKSİTTARİH", "Inst. Start Date", 72, &InstallmentRow::startDate},
    {"TAKSİTBİTİŞ", "Inst. Finish Date", 72, &InstallmentRow::finishDate},
    {"TAKSİTSAYISI", "Inst. Number", 46, &InstallmentRow::count},
    {"TAKSİTTOPLAM", "Amount", 72, &InstallmentRow::total},
    {"TAKSİTÖDENEN", "Inst. Number", 46, &InstallmentRow::paidCount},
    {"TAKSİTÖDENENTUTAR", "Amount", 72, &InstallmentRow::paidAmount},
    {"TAKSİTKALANTOTAL", "Inst. Number", 46, &InstallmentRow::leftCount},
    {"TAKSİTKALAN", "Amount", 72, &InstallmentRow::leftAmount},
    {"TAKSİTAYLIK", "Monthly Inst. Amount", 72, &InstallmentRow::monthly},
    {"DEVAM", "", 50, &InstallmentRow::status},
};
constexpr int kLeft = 8;
constexpr int kHeaderTop = 76;
constexpr int kListTop = 112;
constexpr int kListHeight = 484;
// The totals sit 6 pixels under the lists: 112 + 484 + 6 = 602.
constexpr int kTotalsTop = kListTop + kListHeight + 6;

} // namespace

InstallmentTab::InstallmentTab(Session& session, InstallmentModel& model, const MainState& state, QWidget* page)
    : QWidget(page), m_session(session), m_model(model), m_state(state)
{
    setObjectName(QStringLiteral("InstallmentTab"));

    auto* addButton = new WrappingButton(QStringLiteral("ADD NEW SHOPPING"), QStringLiteral("Command1"), this);
    addButton->setGeometry(kLeft, 12, 150, 40);
    auto* printButton = new WrappingButton(QStringLiteral("PRINT PREVIEW"), QStringLiteral("Command11"), this);
    printButton->setGeometry(kLeft + 160, 12, 120, 40);
    auto* chartButton = new WrappingButton(QStringLiteral("MONTHLY GRAPHICS"), QStringLiteral("Command15"), this);
    chartButton->setGeometry(kLeft + 290, 12, 150, 40);
    connect(printButton, &QPushButton::clicked, this, &InstallmentTab::printRequested);
    connect(chartButton, &QPushButton::clicked, this, &InstallmentTab::chartRequested);
    connect(addButton, &QPushButton::clicked, this, &InstallmentTab::openAdd);

    QFont bold = font();
    bold.setBold(true);
    // Lists are placed edge to edge: the first at x = 8, the second at 8 + 60 = 68, and so on.
    int x = kLeft;
    std::vector<ColumnList*> grouped;
    for (const Column& c : kColumns) {
        auto* list = new ColumnList(QString::fromUtf8(c.name), this);
        list->setGeometry(x, kListTop, c.width, kListHeight);
        list->setBackground(QString::fromUtf8(c.name) == QStringLiteral("TAKSİTAÇIKLAMA") ? Colours::listOrange
                                                                                          : Colours::listYellow);
        // m_lists is kept in kColumns order; refill() relies on index c naming the same column in
        // both.
        m_lists.append(list);
        QLabel* header = Widgets::label(QString::fromLatin1(c.header), this, QRect(x, kHeaderTop, c.width, 34),
                                        QString(), Qt::AlignHCenter | Qt::AlignBottom, true);
        header->setFont(bold);
        x += c.width;
    }
    // list() finds a list by object name, so these names must match kColumns exactly or the result
    // is null.
    m_descriptions = list(QStringLiteral("TAKSİTAÇIKLAMA"));
    m_finishDates = list(QStringLiteral("TAKSİTBİTİŞ"));

    const auto groupTitle = [&](const char* text, const QString& first) {
        // The title spans a count column and the 72-pixel amount column after it: 46 + 72 = 118
        // pixels.
        const QRect r = list(first)->geometry();
        QLabel* title =
            Widgets::label(QString::fromLatin1(text), this, QRect(r.x(), kHeaderTop - 18, r.width() + 72, 16),
                           QString(), Qt::AlignHCenter | Qt::AlignBottom, true);
        title->setFont(bold);
        title->setFrameShape(QFrame::Box);
    };
    groupTitle("TOTAL", QStringLiteral("TAKSİTSAYISI"));
    groupTitle("PAID", QStringLiteral("TAKSİTÖDENEN"));
    groupTitle("LEFT", QStringLiteral("TAKSİTKALANTOTAL"));
    QLabel* hint = Widgets::label(QStringLiteral("double click, enter, delete"), this,
                                  QRect(m_descriptions->x(), kHeaderTop - 18, m_descriptions->width(), 16), QString(),
                                  Qt::AlignLeft | Qt::AlignBottom, true);
    QFont italic = font();
    italic.setItalic(true);
    hint->setFont(italic);

    // Every column but the finish date acts as one table; the finish date follows the description column
    // and, clicked itself, selects only its own row.
    for (ColumnList* l : m_lists) {
        // The finish-date list stays out of the group; the connections below keep it in step.
        if (l != m_finishDates)
            grouped.push_back(l);
    }
    m_group = new ColumnGroup(grouped, this);
    connect(m_group, &ColumnGroup::rowSelected, this, [this](int row) {
        // The signal blocker keeps the finish dates' own selection signals from firing. The row
        // test guards a finish-date list shorter than the row.
        if (row < m_finishDates->count()) {
            const QSignalBlocker blocker(m_finishDates);
            m_finishDates->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
            m_finishDates->scrollToItem(m_finishDates->item(row));
        }
        // After the selection moves, the finish dates scroll to the description column's position,
        // so both show the same rows.
        m_finishDates->verticalScrollBar()->setValue(m_descriptions->verticalScrollBar()->value());
    });
    connect(m_descriptions->verticalScrollBar(), &QScrollBar::valueChanged, m_finishDates->verticalScrollBar(),
            &QScrollBar::setValue);

    // Only the description column opens the edit window or asks to delete.
    connect(m_descriptions, &ColumnList::activated, this, &InstallmentTab::openEdit);
    connect(m_descriptions, &ColumnList::deleteRequested, this, &InstallmentTab::removeSelected);

    const auto totalBox = [&](const char* name, const QString& under, const char* caption) {
        // Each total box sits under its own column, with its caption just below.
        const QRect r = list(under)->geometry();
        QLineEdit* box = Widgets::totalBox(QString::fromLatin1(name), this, QRect(r.x(), kTotalsTop, r.width(), 21),
                                           Colours::totalGrey);
        Widgets::label(QString::fromLatin1(caption), this, QRect(r.x(), kTotalsTop + 23, r.width(), 44), QString(),
                       Qt::AlignHCenter | Qt::AlignTop, true);
        return box;
    };
    m_totalAmount = totalBox("Text1", QStringLiteral("TAKSİTTOPLAM"), "Total Inst. Shopping Amont");
    m_paidAmount = totalBox("Text4", QStringLiteral("TAKSİTÖDENENTUTAR"), "Total Paid Amount");
    m_leftAmount = totalBox("Text2", QStringLiteral("TAKSİTKALAN"), "Total Left Amount");
    m_monthlyAmount = totalBox("Text3", QStringLiteral("TAKSİTAYLIK"), "Total Monthly Amount");
    // The note fills the space left of the total amount box, ending 8 pixels before it.
    m_unreadable = Widgets::unreadableNote(QStringLiteral("installmentUnreadable"), this,
                                           QRect(8, kTotalsTop, m_totalAmount->x() - 16, 21));

    setGeometry(0, 0, 885, 710);
    connect(&m_model, &InstallmentModel::changed, this, &InstallmentTab::refill);
    // Filled once here, and again on every changed().
    refill();
}

ColumnList* InstallmentTab::list(const QString& name) const
{
    for (ColumnList* l : m_lists) {
        if (l->objectName() == name)
            return l;
    }
    return nullptr;
}

// Looks a total box up by object name, such as "Text1"; empty when no box has that name.
QString InstallmentTab::totalText(const QString& name) const
{
    for (const QLineEdit* box : {m_totalAmount, m_leftAmount, m_monthlyAmount, m_paidAmount}) {
        if (box->objectName() == name)
            return box->text();
    }
    return QString();
}

int InstallmentTab::rowCount() const
{
    // The description list holds one entry per row, like every list refill() fills.
    return m_descriptions->count();
}

int InstallmentTab::selectedRow() const
{
    return m_descriptions->selectedRow();
}

void InstallmentTab::selectRow(int row)
{
    m_group->selectRow(row);
}

void InstallmentTab::refill()
{
    const InstallmentTable& table = m_model.table();
    // Column by column in one go: far quicker than a row at a time for long tables.
    for (int c = 0; c < m_lists.size(); ++c) {
        QStringList texts;
        texts.reserve(table.rows.size());
        for (const InstallmentRow& r : table.rows)
            texts.append(r.*kColumns[c].text);
        m_lists[c]->setRows(texts);
    }
    TextBox::showFromStart(m_totalAmount, table.totalAmount);
    TextBox::showFromStart(m_leftAmount, table.leftAmount);
    TextBox::showFromStart(m_monthlyAmount, table.monthlyAmount);
    TextBox::showFromStart(m_paidAmount, table.paidAmount);
    // The note's text comes from the number of purchases that cannot be read.
    m_unreadable->setText(AmountText::unreadableNote(table.unreadable));
}

void InstallmentTab::openAdd()
{
    PurchaseAddDialog dialog(m_session, separator(), window());
    bool written = false;
    // The dialog is the connection's context, so the connection ends with it. A duplicate
    // description is told over the dialog and not written. The dialog still closes as accepted,
    // which leads to the reload below.
    connect(&dialog, &InstallmentEntry::entered, &dialog, [&](const InstallmentRecord& purchase) {
        if (m_model.hasDescription(purchase.description)) {
            m_session.prompter().message(
                &dialog, QStringLiteral("There's a record like this. Please type another description..."));
            return;
        }
        written = m_model.add(purchase);
    });
    // Whatever closed the window but CANCEL leaves the table read afresh.
    if (dialog.exec() == QDialog::Accepted && !written)
        m_model.reload();
}

void InstallmentTab::openEdit()
{
    const int selected = selectedRow();
    // With no selection, row 0 is edited. record() gives empty lines when there is no row at all.
    const int row = selected < 0 ? 0 : selected;
    PurchaseEditDialog dialog(m_session, separator(), m_model.record(row), window());
    bool written = false;
    // The selected row's own record: row n is the n-th record, whatever its description.
    connect(&dialog, &InstallmentEntry::entered, &dialog,
            [&](const InstallmentRecord& purchase) { written = row < m_model.count() && m_model.edit(row, purchase); });
    // A cancelled dialog changes nothing and keeps the selection.
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (!written)
        m_model.reload();
    // The selection is put back after the refill that the change caused, only while that row still
    // exists.
    if (selected >= 0 && selected < rowCount())
        selectRow(selected);
}

void InstallmentTab::removeSelected()
{
    // Nothing is removed unless the user agrees.
    if (!m_session.prompter().question(window(), QStringLiteral("This record will be deleted. Are you sure ?"),
                                       QStringLiteral("Important !!!")))
        return;
    // The selected row's own record, so a purchase sharing its description is never touched.
    const int row = selectedRow() < 0 ? 0 : selectedRow();
    // A failed remove, or one with no such row, reads the file again, so the tab shows what the
    // working copy holds.
    if (!m_model.remove(row))
        m_model.reload();
}

QString InstallmentTab::separator() const
{
    return m_state.separator;
}
