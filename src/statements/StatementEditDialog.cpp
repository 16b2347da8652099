/*
 * Edits one existing statement line through the shared entry dialog. editCaptions picks the
 * window's texts by side, the constructor fills the boxes from the line, and store hands the
 * checked line to the model by its row.
 */
#include "StatementEditDialog.h"

#include "common/TextBox.h"

#include <QLineEdit>

namespace {

// "DATE ENTRY" edits a line of the to-pay side, "DATA ENTRY" one of the paid side.
StatementEntry::Captions editCaptions(StatementModel::Side side)
{
    const bool toPay = side == StatementModel::Side::ToPay;
    // Only the object name, title and OK text differ between the sides; the cancel text and the
    // two messages are shared.
    return {toPay ? QStringLiteral("VERİGİRİŞİEKSTRE") : QStringLiteral("VERİGİRİŞİEKSTRE2"),
            toPay ? QStringLiteral("DATE ENTRY") : QStringLiteral("DATA ENTRY"),
            toPay ? QStringLiteral("O K") : QStringLiteral("O K "),
            QStringLiteral("C A N C E L"),
            QStringLiteral("Fill all boxes..."),
            QStringLiteral("Please use only numbers....")};
}

} // namespace

StatementEditDialog::StatementEditDialog(Session& session, StatementModel& model, const QString& separator,
                                         StatementModel::Side side, int row, const StatementLine& line, QWidget* parent)
    : StatementEntry(session, model, separator, editCaptions(side), 8, parent), m_side(side), m_row(row)
{
    descriptionBox()->setText(line.description);
    TextBox::showFromStart(amountBox(), line.amount);
    descriptionBox()->setFocus();
}

bool StatementEditDialog::store()
{
    // Returning true lets confirm close the window. Whether the model changed is kept in
    // m_changed, which hasChanged reports.
    m_changed = m_model.edit(m_side, m_row, line());
    return true;
}
