#include "DayEntryDialog.h"

#include "common/AmountText.h"
#include "common/CodePageFilter.h"
#include "common/ColumnList.h"
#include "common/Logo.h"
#include "common/Session.h"
#include "common/TextBox.h"
#include "common/Twips.h"
#include "common/Widgets.h"
#include "platform/WindowPlacement.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

DayEntryDialog::DayEntryDialog(Session& session, LedgerTab& ledger, LedgerTab::Side side, const QString& separator,
                               QWidget* parent)
    : QDialog(parent, WindowPlacement::fixedDialog()), m_session(session), m_ledger(ledger), m_side(side),
      m_separator(separator)
{
    setObjectName(QStringLiteral("VERİGİRİŞİ"));
    setWindowTitle(QStringLiteral("DATA ENTRY"));
    setWindowIcon(Logo::icon());
    setFixedSize(Twips::px(7500), Twips::px(1260));

    Widgets::label(QStringLiteral("DESCRIPTION"), this, Twips::rect(240, 120, 5295, 240), QStringLiteral("Label1"));
    m_ACIKLAMA = new QLineEdit(this);
    m_ACIKLAMA->setObjectName(QStringLiteral("AÇIKLAMA"));
    m_ACIKLAMA->setGeometry(Twips::rect(240, 360, 5295, 285));
    CodePageFilter::attach(m_ACIKLAMA);

    Widgets::label(QStringLiteral("TOTAL"), this, Twips::rect(5640, 120, 1335, 240), QStringLiteral("Label2"));
    m_TOTAL = new QLineEdit(this);
    m_TOTAL->setObjectName(QStringLiteral("TOTAL"));
    m_TOTAL->setMaxLength(20);
    m_TOTAL->setGeometry(Twips::rect(5640, 360, 1335, 285));
    CodePageFilter::attach(m_TOTAL);

    auto* TAMAM =
        Widgets::button(QStringLiteral("OK"), QStringLiteral("TAMAM"), this, Twips::rect(4200, 780, 1335, 375));
    auto* IPTAL =
        Widgets::button(QStringLiteral("CANCEL"), QStringLiteral("İPTAL"), this, Twips::rect(5640, 780, 1335, 375));

    connect(TAMAM, &QPushButton::clicked, this, &DayEntryDialog::TAMAMClick);
    connect(IPTAL, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_ACIKLAMA, &QLineEdit::returnPressed, this, &DayEntryDialog::TAMAMClick);
    connect(m_TOTAL, &QLineEdit::returnPressed, this, &DayEntryDialog::TAMAMClick);

    // Load: the side's selected row, day 1 when none is selected.
    const int row = m_ledger.descriptionList(m_side)->selectedRowOrFirst();
    m_ACIKLAMA->setText(m_ledger.descriptionList(m_side)->rowText(row));
    TextBox::showFromStart(m_TOTAL, m_ledger.amountList(m_side)->rowText(row));
    m_ACIKLAMA->setFocus();
}

void DayEntryDialog::TAMAMClick()
{
    const AmountText::EntryCheck check =
        AmountText::entryCheck(m_TOTAL->text(), m_separator, m_session.rules().groupSeparator());
    m_TOTAL->setText(check.text);
    if (!check.passed) {
        m_session.prompter().message(this, QStringLiteral("Please use only numbers...."));
        return;
    }
    const int row = m_ledger.descriptionList(m_side)->selectedRowOrFirst();
    m_ledger.descriptionList(m_side)->setRowText(row, m_ACIKLAMA->text());
    m_ledger.amountList(m_side)->setRowText(row, m_TOTAL->text());
    Q_EMIT entered();
    accept();
}
