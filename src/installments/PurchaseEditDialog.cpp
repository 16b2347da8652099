#include "PurchaseEditDialog.h"

#include "common/ColumnList.h"
#include "common/Session.h"
#include "common/TextBox.h"
#include "installments/InstallmentTab.h"

#include <QLineEdit>

PurchaseEditDialog::PurchaseEditDialog(Session& session, InstallmentTab& tab, QWidget* parent)
    : InstallmentEntry(session, tab,
                       {QStringLiteral("VERİGİRİŞİ2"), QStringLiteral("DATA ENTRY"), QStringLiteral("DESCRIPTION"),
                        QStringLiteral("OK"), QStringLiteral("CANCEL"), QStringLiteral("Please use only numbers...")},
                       parent)
{
    m_selectedWhenOpened = tab.selectedRow();
    m_row = m_selectedWhenOpened < 0 ? 0 : m_selectedWhenOpened;
    descriptionBox()->setText(tab.list(QStringLiteral("TAKSİTAÇIKLAMA"))->rowText(m_row));
    const QString start = tab.list(QStringLiteral("TAKSİTTARİH"))->rowText(m_row);
    setPickerDate(start.isEmpty() ? session.clock().today()
                                  : session.rules().readDate(start).value_or(session.clock().today()));
    TextBox::showFromStart(amountBox(), tab.list(QStringLiteral("TAKSİTTOPLAM"))->rowText(m_row));
    countBox()->setText(tab.list(QStringLiteral("TAKSİTSAYISI"))->rowText(m_row));
    descriptionBox()->setFocus();
}

void PurchaseEditDialog::store()
{
    // The selected row's own record: row n is the n-th record, whatever its description.
    const int row = m_row;
    if (row >= m_tab.rowCount())
        return;
    const InstallmentRecord record{descriptionBox()->text(), startDateLine(), amountBox()->text(), countBox()->text()};
    m_tab.rewrite([&](QList<InstallmentRecord> records) {
        if (row < records.size())
            records[row] = record;
        return records;
    });
}

void PurchaseEditDialog::afterRefresh()
{
    if (m_selectedWhenOpened >= 0 && m_selectedWhenOpened < m_tab.rowCount())
        m_tab.selectRow(m_selectedWhenOpened);
}
