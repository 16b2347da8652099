#include "PurchaseAddDialog.h"

#include "common/AmountText.h"
#include "common/CodePageFilter.h"
#include "common/ColumnList.h"
#include "common/Logo.h"
#include "common/Session.h"
#include "common/TextBox.h"
#include "installments/InstallmentTab.h"
#include "platform/WindowPlacement.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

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
