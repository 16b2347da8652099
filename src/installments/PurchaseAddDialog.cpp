#include "PurchaseAddDialog.h"

#include "common/Session.h"
#include "installments/InstallmentTab.h"

#include <QLineEdit>

PurchaseAddDialog::PurchaseAddDialog(Session& session, InstallmentTab& tab, QWidget* parent)
    : InstallmentEntry(session, tab,
                       {QStringLiteral("VERİGİRİŞİYENİ"), QStringLiteral("ADD NEW SHOPPING"),
                        QStringLiteral("INSTALLMENT DESCRIPTION"), QStringLiteral("O K"), QStringLiteral("C A N C E L"),
                        QStringLiteral("Please use only numbers....")},
                       parent)
{
    descriptionBox()->setFocus();
}

void PurchaseAddDialog::store()
{
    const InstallmentRecord record{descriptionBox()->text(), startDateLine(), amountBox()->text(), countBox()->text()};
    if (!m_tab.append(record)) {
        m_session.prompter().message(this,
                                     QStringLiteral("There's a record like this. Please type another description..."));
    }
}
