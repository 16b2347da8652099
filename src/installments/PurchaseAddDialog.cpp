/*
 * Opens the add window as an InstallmentEntry with its own object name, title, labels and number
 * warning, and starts with the cursor in the description box.
 */
#include "PurchaseAddDialog.h"

#include <QLineEdit>

PurchaseAddDialog::PurchaseAddDialog(Session& session, const QString& separator, QWidget* parent)
    : InstallmentEntry(session, separator,
                       {QStringLiteral("VERİGİRİŞİYENİ"), QStringLiteral("ADD NEW SHOPPING"),
                        QStringLiteral("INSTALLMENT DESCRIPTION"), QStringLiteral("O K"), QStringLiteral("C A N C E L"),
                        QStringLiteral("Please use only numbers....")},
                       parent)
{
    descriptionBox()->setFocus();
}
