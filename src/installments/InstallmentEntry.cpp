#include "InstallmentEntry.h"

#include "common/AmountText.h"
#include "common/CodePageFilter.h"
#include "common/Logo.h"
#include "common/Session.h"
#include "common/Widgets.h"
#include "installments/InstallmentTab.h"
#include "platform/WindowPlacement.h"

#include <QDateEdit>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

InstallmentEntry::InstallmentEntry(Session& session, InstallmentTab& tab, const Captions& captions, QWidget* parent)
    : QDialog(parent, WindowPlacement::fixedDialog()), m_session(session), m_tab(tab),
      m_onlyNumbers(captions.onlyNumbers)
{
    setObjectName(captions.objectName);
    setWindowTitle(captions.title);
    setWindowIcon(Logo::icon());
    setFixedSize(600, 100);

    const auto label = [this](const QString& text, const QRect& geometry) {
        auto* l = new QLabel(text, this);
        l->setGeometry(geometry);
        return l;
    };
    const auto box = [this](const char* name, const QRect& geometry) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setGeometry(geometry);
        CodePageFilter::attach(e);
        connect(e, &QLineEdit::returnPressed, this, &InstallmentEntry::confirm);
        return e;
    };

    label(captions.descriptionLabel, QRect(8, 8, 260, 16));
    m_Text1 = box("Text1", QRect(8, 26, 260, 21));
    label(QStringLiteral("Start Date"), QRect(276, 8, 100, 16));
    m_TARIH2 = new QDateEdit(this);
    m_TARIH2->setObjectName(QStringLiteral("TARIH2"));
    m_TARIH2->setGeometry(276, 26, 100, 21);
    m_TARIH2->setCalendarPopup(true);
    m_TARIH2->setDisplayFormat(m_session.rules().shortDateFormat());
    m_TARIH2->setDateRange(QDate(1753, 1, 1), QDate(9999, 12, 31));
    label(QStringLiteral("Total Amount"), QRect(384, 8, 100, 16));
    m_Text2 = box("Text2", QRect(384, 26, 100, 21));
    label(QStringLiteral("Total Inst. Number"), QRect(492, 8, 104, 16));
    m_Text3 = box("Text3", QRect(492, 26, 60, 21));

    auto* Command1 = Widgets::button(captions.ok, QStringLiteral("Command1"), this, QRect(300, 60, 120, 28));
    auto* Command2 = Widgets::button(captions.cancel, QStringLiteral("Command2"), this, QRect(430, 60, 120, 28));

    Widgets::enterPresses(m_TARIH2, Command1);
    connect(Command1, &QPushButton::clicked, this, &InstallmentEntry::confirm);
    connect(Command2, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_TARIH2, &QDateEdit::dateChanged, this, &InstallmentEntry::onDateChanged);
    // The drop-down calendar is made only when it is first opened: making it here would cost every window.
    m_TARIH2->installEventFilter(this);

    setPickerDate(m_session.clock().today());
}

void InstallmentEntry::setPickerDate(const QDate& date)
{
    m_settingDate = true;
    m_TARIH2->setDate(date);
    m_settingDate = false;
}

QString InstallmentEntry::startDateLine() const
{
    return InstallmentFile::startDateLine(m_TARIH2->date(), m_session.rules());
}

void InstallmentEntry::onDateChanged(const QDate& date)
{
    const QDate today = m_session.clock().today();
    if (m_settingDate)
        return;
    if (date <= today) {
        m_refused = QDate();
        return;
    }
    setPickerDate(today);
    if (date == m_refused)
        return;
    m_refused = date;
    m_session.prompter().message(this, QStringLiteral("İleri bir tarih girmeyiniz"));
}

bool InstallmentEntry::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_TARIH2 && (event->type() == QEvent::KeyPress || event->type() == QEvent::MouseButtonPress))
        m_refused = QDate();
    return QDialog::eventFilter(watched, event);
}

void InstallmentEntry::confirm()
{
    if (m_Text1->text().isEmpty() || m_Text2->text().isEmpty() || m_Text3->text().isEmpty()) {
        m_session.prompter().message(this, QStringLiteral("Fill all boxes..."));
        finish();
        return;
    }
    if (m_Text3->text().contains(QLatin1Char(',')) || m_Text3->text().contains(QLatin1Char('.'))) {
        m_session.prompter().message(this, QStringLiteral("Installment number must be a whole number..."));
        finish();
        return;
    }
    const AmountText::EntryCheck amount =
        AmountText::entryCheck(m_Text2->text(), m_tab.separator(), m_session.rules().groupSeparator());
    m_Text2->setText(amount.text);
    if (!amount.passed) {
        m_session.prompter().message(this, m_onlyNumbers);
        return;
    }
    store();
    finish();
}

void InstallmentEntry::finish()
{
    m_tab.reload();
    afterRefresh();
    accept();
}
