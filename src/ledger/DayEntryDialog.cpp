/*
 * Builds the fixed-size day entry window with a description box and an amount box of at most 20
 * characters, and fills both from the given entry. OK, or Enter in either box, checks the amount
 * before the edited entry is handed on. The check uses the decimal separator passed in and the
 * session's group separator, and a failed check leaves the window open.
 */
#include "DayEntryDialog.h"

#include "common/AmountText.h"
#include "common/CodePageFilter.h"
#include "common/Logo.h"
#include "common/Session.h"
#include "common/TextBox.h"
#include "common/Twips.h"
#include "common/Widgets.h"
#include "platform/WindowPlacement.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

DayEntryDialog::DayEntryDialog(Session& session, const DayEntry& entry, const QString& separator, QWidget* parent)
    : QDialog(parent, WindowPlacement::fixedDialog()), m_session(session), m_entry(entry), m_separator(separator)
{
    setObjectName(QStringLiteral("VERİGİRİŞİ"));
    setWindowTitle(QStringLiteral("DATA ENTRY"));
    setWindowIcon(Logo::icon());
    // All sizes and positions are given in twips and turned into pixels by Twips.
    setFixedSize(Twips::px(7500), Twips::px(1260));

    Widgets::label(QStringLiteral("DESCRIPTION"), this, Twips::rect(240, 120, 5295, 240), QStringLiteral("Label1"));
    m_description = new QLineEdit(this);
    m_description->setObjectName(QStringLiteral("AÇIKLAMA"));
    m_description->setGeometry(Twips::rect(240, 360, 5295, 285));
    CodePageFilter::attach(m_description);

    Widgets::label(QStringLiteral("TOTAL"), this, Twips::rect(5640, 120, 1335, 240), QStringLiteral("Label2"));
    m_amount = new QLineEdit(this);
    m_amount->setObjectName(QStringLiteral("TOTAL"));
    m_amount->setMaxLength(20);
    m_amount->setGeometry(Twips::rect(5640, 360, 1335, 285));
    CodePageFilter::attach(m_amount);

    auto* ok = Widgets::button(QStringLiteral("OK"), QStringLiteral("TAMAM"), this, Twips::rect(4200, 780, 1335, 375));
    auto* cancel =
        Widgets::button(QStringLiteral("CANCEL"), QStringLiteral("İPTAL"), this, Twips::rect(5640, 780, 1335, 375));

    connect(ok, &QPushButton::clicked, this, &DayEntryDialog::confirm);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Enter in either box works as OK, so it runs the same amount check.
    connect(m_description, &QLineEdit::returnPressed, this, &DayEntryDialog::confirm);
    connect(m_amount, &QLineEdit::returnPressed, this, &DayEntryDialog::confirm);

    m_description->setText(entry.description);
    TextBox::showFromStart(m_amount, entry.amount);
    m_description->setFocus();
}

DayEntry DayEntryDialog::entry() const
{
    // Starting from the stored entry keeps whatever else it holds; only the description and amount
    // come from the boxes.
    DayEntry edited = m_entry;
    edited.description = m_description->text();
    edited.amount = m_amount->text();
    return edited;
}

void DayEntryDialog::confirm()
{
    const AmountText::EntryCheck check =
        AmountText::entryCheck(m_amount->text(), m_separator, m_session.rules().groupSeparator());
    // The checked text goes back into the box even when the check fails, so the warning appears
    // over the text as entryCheck() left it.
    m_amount->setText(check.text);
    if (!check.passed) {
        m_session.prompter().message(this, QStringLiteral("Please use only numbers...."));
        return;
    }
    // entered() goes out before accept(), so the receiver stores the entry while the window is
    // still open.
    Q_EMIT entered(entry());
    accept();
}
