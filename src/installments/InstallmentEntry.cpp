/*
 * A dialog that lays out four boxes for a purchase (description, start date, total amount, number
 * of installments), checks them when the user confirms, and emits entered() with the purchase
 * before it closes. The start-date picker never keeps a day after today: onDateChanged() sets it
 * back to today and tells the user once per refused day. setPickerDate() and m_settingDate keep
 * that rule from firing on the dialog's own changes. m_refused and eventFilter() decide when the
 * same refused day is told again.
 */
#include "InstallmentEntry.h"

#include "common/AmountText.h"
#include "common/CodePageFilter.h"
#include "common/Logo.h"
#include "common/Session.h"
#include "common/Widgets.h"
#include "platform/WindowPlacement.h"

#include <QDateEdit>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

InstallmentEntry::InstallmentEntry(Session& session, const QString& separator, const Captions& captions,
                                   QWidget* parent)
    : QDialog(parent, WindowPlacement::fixedDialog()), m_session(session), m_separator(separator),
      m_onlyNumbers(captions.onlyNumbers)
{
    setObjectName(captions.objectName);
    setWindowTitle(captions.title);
    setWindowIcon(Logo::icon());
    setFixedSize(600, 100);

    // Every widget is made with this dialog as its parent, so the dialog owns it.
    const auto label = [this](const QString& text, const QRect& geometry) {
        auto* l = new QLabel(text, this);
        l->setGeometry(geometry);
        return l;
    };
    // Each text box gets the code page filter, and Enter in any of them runs the same checks as
    // the OK button.
    const auto box = [this](const char* name, const QRect& geometry) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setGeometry(geometry);
        CodePageFilter::attach(e);
        connect(e, &QLineEdit::returnPressed, this, &InstallmentEntry::confirm);
        return e;
    };

    label(captions.descriptionLabel, QRect(8, 8, 260, 16));
    m_description = box("Text1", QRect(8, 26, 260, 21));
    label(QStringLiteral("Start Date"), QRect(276, 8, 100, 16));
    m_startDate = new QDateEdit(this);
    m_startDate->setObjectName(QStringLiteral("TARIH2"));
    m_startDate->setGeometry(276, 26, 100, 21);
    m_startDate->setCalendarPopup(true);
    m_startDate->setDisplayFormat(m_session.rules().shortDateFormat());
    m_startDate->setDateRange(QDate(1753, 1, 1), QDate(9999, 12, 31));
    label(QStringLiteral("Total Amount"), QRect(384, 8, 100, 16));
    m_totalAmount = box("Text2", QRect(384, 26, 100, 21));
    label(QStringLiteral("Total Inst. Number"), QRect(492, 8, 104, 16));
    m_count = box("Text3", QRect(492, 26, 60, 21));

    auto* okButton = Widgets::button(captions.ok, QStringLiteral("Command1"), this, QRect(300, 60, 120, 28));
    auto* cancelButton = Widgets::button(captions.cancel, QStringLiteral("Command2"), this, QRect(430, 60, 120, 28));

    // Enter in the date box presses OK, as Enter does in the text boxes.
    Widgets::enterPresses(m_startDate, okButton);
    connect(okButton, &QPushButton::clicked, this, &InstallmentEntry::confirm);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_startDate, &QDateEdit::dateChanged, this, &InstallmentEntry::onDateChanged);
    // The drop-down calendar is made only when it is first opened: making it here would cost every window.
    m_startDate->installEventFilter(this);

    // The picker starts on today through setPickerDate(), so the dateChanged this raises is
    // ignored by the future-date rule.
    setPickerDate(m_session.clock().today());
}

void InstallmentEntry::setPickerDate(const QDate& date)
{
    // The flag is raised only for the length of setDate(), so any dateChanged that setDate()
    // raises returns at once in onDateChanged().
    m_settingDate = true;
    m_startDate->setDate(date);
    m_settingDate = false;
}

InstallmentRecord InstallmentEntry::purchase() const
{
    // The start date goes out in its stored form, the short date with one trailing blank. The
    // other three boxes go out exactly as typed.
    return {m_description->text(), InstallmentFile::startDateLine(m_startDate->date(), m_session.rules()),
            m_totalAmount->text(), m_count->text()};
}

void InstallmentEntry::onDateChanged(const QDate& date)
{
    const QDate today = m_session.clock().today();
    if (m_settingDate)
        return;
    // A day up to today is kept, and it clears the refusal, so a later pick of the same future day
    // is told again.
    if (date <= today) {
        m_refused = QDate();
        return;
    }
    // The picker goes back to today before the check. A calendar click on tomorrow raises
    // dateChanged(tomorrow) twice: the first sets m_refused and shows the message, and the second
    // finds it equal and stays silent.
    setPickerDate(today);
    if (date == m_refused)
        return;
    m_refused = date;
    m_session.prompter().message(this, QStringLiteral("İleri bir tarih girmeyiniz"));
}

bool InstallmentEntry::eventFilter(QObject* watched, QEvent* event)
{
    // A key or mouse press on the date box starts afresh. The event is still passed on to QDialog,
    // so it is not swallowed.
    if (watched == m_startDate && (event->type() == QEvent::KeyPress || event->type() == QEvent::MouseButtonPress))
        m_refused = QDate();
    return QDialog::eventFilter(watched, event);
}

void InstallmentEntry::confirm()
{
    // An empty box is told and the window is closed as accepted without entered(), so nothing is
    // written. The add and edit callers read the file again in that case.
    if (m_description->text().isEmpty() || m_totalAmount->text().isEmpty() || m_count->text().isEmpty()) {
        m_session.prompter().message(this, QStringLiteral("Fill all boxes..."));
        accept();
        return;
    }
    // Only ',' and '.' are refused here; a count that is not a whole number for other reasons is
    // left for the table to treat as unreadable.
    if (m_count->text().contains(QLatin1Char(',')) || m_count->text().contains(QLatin1Char('.'))) {
        m_session.prompter().message(this, QStringLiteral("Installment number must be a whole number..."));
        accept();
        return;
    }
    // The box takes the checked text even when the check fails. A failed amount leaves the window
    // open for another try.
    const AmountText::EntryCheck amount =
        AmountText::entryCheck(m_totalAmount->text(), m_separator, m_session.rules().groupSeparator());
    m_totalAmount->setText(amount.text);
    if (!amount.passed) {
        m_session.prompter().message(this, m_onlyNumbers);
        return;
    }
    // entered() comes before accept(), so the receiver can still show a refusal over this window.
    // accept() then closes the window whether or not the receiver wrote the purchase.
    Q_EMIT entered(purchase());
    accept();
}
