/*
 * Opens the edit window as an InstallmentEntry with its own titles and warning, and fills its
 * boxes from the stored purchase.
 */
#include "PurchaseEditDialog.h"

#include "common/Session.h"
#include "common/TextBox.h"

#include <QLineEdit>

PurchaseEditDialog::PurchaseEditDialog(Session& session, const QString& separator, const InstallmentRecord& purchase,
                                       QWidget* parent)
    : InstallmentEntry(session, separator,
                       {QStringLiteral("VERİGİRİŞİ2"), QStringLiteral("DATA ENTRY"), QStringLiteral("DESCRIPTION"),
                        QStringLiteral("OK"), QStringLiteral("CANCEL"), QStringLiteral("Please use only numbers...")},
                       parent)
{
    descriptionBox()->setText(purchase.description);
    // Today is read once and serves both fallbacks, so an empty and an unreadable start date show
    // the same day.
    const QDate today = session.clock().today();
    setPickerDate(purchase.startDate.isEmpty() ? today : session.rules().readDate(purchase.startDate).value_or(today));
    TextBox::showFromStart(amountBox(), purchase.total);
    // The count goes in as stored text; nothing here checks it.
    countBox()->setText(purchase.count);
    descriptionBox()->setFocus();
}
