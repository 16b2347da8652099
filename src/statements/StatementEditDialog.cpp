#include "StatementEditDialog.h"

#include "common/ColumnList.h"
#include "common/TextBox.h"

#include <QLineEdit>

namespace {

// "DATE ENTRY" edits a line of the to-pay side, "DATA ENTRY" one of the paid side.
StatementEntry::Captions editCaptions(StatementTab::Side side)
{
    const bool toPay = side == StatementTab::Side::ToPay;
    return {toPay ? QStringLiteral("VERİGİRİŞİEKSTRE") : QStringLiteral("VERİGİRİŞİEKSTRE2"),
            toPay ? QStringLiteral("DATE ENTRY") : QStringLiteral("DATA ENTRY"),
            toPay ? QStringLiteral("O K") : QStringLiteral("O K "),
            QStringLiteral("C A N C E L"),
            QStringLiteral("Fill all boxes..."),
            QStringLiteral("Please use only numbers....")};
}

} // namespace

StatementEditDialog::StatementEditDialog(Session& session, StatementTab& tab, StatementTab::Side side, QWidget* parent)
    : StatementEntry(session, tab, editCaptions(side), 8, parent), m_side(side)
{
    m_row = tab.descriptionList(side)->selectedRowOrFirst();
    descriptionBox()->setText(tab.descriptionList(side)->rowText(m_row));
    TextBox::showFromStart(amountBox(), tab.amountList(side)->rowText(m_row));
    descriptionBox()->setFocus();
}

bool StatementEditDialog::store()
{
    // The selected row's own line: row n is the n-th line of the file, whatever its description.
    const int row = m_row;
    const StatementLine edited{descriptionBox()->text(), amountBox()->text()};
    m_rewritten = m_tab.rewrite(m_side, [&](QList<StatementLine> lines) {
        if (row < lines.size())
            lines[row] = edited;
        return lines;
    });
    return true;
}

void StatementEditDialog::afterRefresh()
{
    if (m_rewritten && m_row < m_tab.descriptionList(m_side)->count())
        m_tab.selectRow(m_side, m_row);
}
