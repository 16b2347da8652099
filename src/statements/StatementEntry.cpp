/*
 * Builds the description and amount boxes and the OK and Cancel buttons that each statement window
 * shares, and runs the checks on OK or Enter before a subclass's store writes the line. A subclass
 * passes top, the height it keeps above the boxes for controls of its own, and everything here is
 * placed below it.
 */
#include "StatementEntry.h"

#include "common/AmountText.h"
#include "common/CodePageFilter.h"
#include "common/Logo.h"
#include "common/Session.h"
#include "common/Widgets.h"
#include "platform/WindowPlacement.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

StatementEntry::StatementEntry(Session& session, StatementModel& model, const QString& separator,
                               const Captions& captions, int top, QWidget* parent)
    : QDialog(parent, WindowPlacement::fixedDialog()), m_session(session), m_model(model), m_separator(separator),
      m_fillAll(captions.fillAll), m_onlyNumbers(captions.onlyNumbers)
{
    setObjectName(captions.objectName);
    setWindowTitle(captions.title);
    setWindowIcon(Logo::icon());
    // The window grows with top. The boxes sit 18 pixels below it, and the buttons, 28 high, end
    // 78 below it, leaving a 10-pixel margin at the bottom.
    setFixedSize(456, top + 88);

    auto* descriptionLabel = new QLabel(QStringLiteral("EXTRACT DESCRIPTION"), this);
    descriptionLabel->setGeometry(8, top, 280, 16);
    m_descriptionBox = new QLineEdit(this);
    m_descriptionBox->setObjectName(QStringLiteral("Text1"));
    m_descriptionBox->setGeometry(8, top + 18, 280, 21);
    auto* amountLabel = new QLabel(QStringLiteral("EXTRACT AMOUNT"), this);
    amountLabel->setGeometry(296, top, 150, 16);
    m_amountBox = new QLineEdit(this);
    m_amountBox->setObjectName(QStringLiteral("Text2"));
    m_amountBox->setGeometry(296, top + 18, 150, 21);
    for (QLineEdit* box : {m_descriptionBox, m_amountBox}) {
        CodePageFilter::attach(box);
        connect(box, &QLineEdit::returnPressed, this, &StatementEntry::confirm);
    }

    m_okButton = Widgets::button(captions.ok, QStringLiteral("Command1"), this, QRect(176, top + 50, 130, 28));
    m_cancelButton = Widgets::button(captions.cancel, QStringLiteral("Command2"), this, QRect(316, top + 50, 130, 28));
    connect(m_okButton, &QPushButton::clicked, this, &StatementEntry::confirm);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

StatementLine StatementEntry::line() const
{
    return {m_descriptionBox->text(), m_amountBox->text()};
}

void StatementEntry::confirm()
{
    if (m_descriptionBox->text().isEmpty() || m_amountBox->text().isEmpty()) {
        m_session.prompter().message(this, m_fillAll);
    } else {
        // The checked text goes back into the box even when the check fails, so the user sees the
        // amount as it was read.
        const AmountText::EntryCheck check =
            AmountText::entryCheck(m_amountBox->text(), m_separator, m_session.rules().groupSeparator());
        m_amountBox->setText(check.text);
        if (!check.passed) {
            m_session.prompter().message(this, m_onlyNumbers);
            return;
        }
        // store returns false only when the program is ending, and then the dialog must not be
        // accepted.
        if (!store())
            return;
    }
    accept();
}
