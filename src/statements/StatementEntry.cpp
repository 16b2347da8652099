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

StatementEntry::StatementEntry(Session& session, StatementTab& tab, const Captions& captions, int top, QWidget* parent)
    : QDialog(parent, WindowPlacement::fixedDialog()), m_session(session), m_tab(tab), m_fillAll(captions.fillAll),
      m_onlyNumbers(captions.onlyNumbers)
{
    setObjectName(captions.objectName);
    setWindowTitle(captions.title);
    setWindowIcon(Logo::icon());
    setFixedSize(456, top + 88);

    auto* label1 = new QLabel(QStringLiteral("EXTRACT DESCRIPTION"), this);
    label1->setGeometry(8, top, 280, 16);
    m_Text1 = new QLineEdit(this);
    m_Text1->setObjectName(QStringLiteral("Text1"));
    m_Text1->setGeometry(8, top + 18, 280, 21);
    auto* label2 = new QLabel(QStringLiteral("EXTRACT AMOUNT"), this);
    label2->setGeometry(296, top, 150, 16);
    m_Text2 = new QLineEdit(this);
    m_Text2->setObjectName(QStringLiteral("Text2"));
    m_Text2->setGeometry(296, top + 18, 150, 21);
    for (QLineEdit* box : {m_Text1, m_Text2}) {
        CodePageFilter::attach(box);
        connect(box, &QLineEdit::returnPressed, this, &StatementEntry::confirm);
    }

    auto* Command1 = Widgets::button(captions.ok, QStringLiteral("Command1"), this, QRect(176, top + 50, 130, 28));
    auto* Command2 = Widgets::button(captions.cancel, QStringLiteral("Command2"), this, QRect(316, top + 50, 130, 28));
    connect(Command1, &QPushButton::clicked, this, &StatementEntry::confirm);
    connect(Command2, &QPushButton::clicked, this, &QDialog::reject);
}

void StatementEntry::confirm()
{
    if (m_Text1->text().isEmpty() || m_Text2->text().isEmpty()) {
        m_session.prompter().message(this, m_fillAll);
    } else {
        const AmountText::EntryCheck check =
            AmountText::entryCheck(m_Text2->text(), m_tab.separator(), m_session.rules().groupSeparator());
        m_Text2->setText(check.text);
        if (!check.passed) {
            m_session.prompter().message(this, m_onlyNumbers);
            return;
        }
        if (!store())
            return;
    }
    m_tab.readBoth();
    afterRefresh();
    accept();
}
