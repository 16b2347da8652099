#include "StatementAddDialog.h"

#include "common/Session.h"
#include "common/Widgets.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

StatementAddDialog::StatementAddDialog(Session& session, StatementTab& tab, QWidget* parent)
    : StatementEntry(session, tab,
                     {QStringLiteral("VERİEKSTRE"), QStringLiteral("ADD NEW EXTRACT"), QStringLiteral("OK"),
                      QStringLiteral("CANCEL"), QStringLiteral("Fill all boxes."),
                      QStringLiteral("Please use only numbers...")},
                     38, parent)
{
    m_Combo1 = new QComboBox(this);
    m_Combo1->setObjectName(QStringLiteral("Combo1"));
    m_Combo1->addItems({QStringLiteral("NEED TO BE PAID"), QStringLiteral("PAID!")});
    m_Combo1->setCurrentIndex(0);
    m_Combo1->setGeometry(8, 8, 200, 22);
    Widgets::enterPresses(m_Combo1, findChild<QPushButton*>(QStringLiteral("Command1")));
    // The side first, where the eye starts, then the boxes and the buttons. Qt 6.4's setTabOrder will not move
    // a widget in front of the ones made before it, so those join the window again, behind the list.
    for (QWidget* w : std::initializer_list<QWidget*>{descriptionBox(), amountBox(),
                                                      findChild<QPushButton*>(QStringLiteral("Command1")),
                                                      findChild<QPushButton*>(QStringLiteral("Command2"))}) {
        w->setParent(nullptr);
        w->setParent(this);
    }
    descriptionBox()->setFocus();
}

bool StatementAddDialog::store()
{
    const StatementTab::Side side =
        m_Combo1->currentIndex() == 0 ? StatementTab::Side::ToPay : StatementTab::Side::Paid;
    if (!m_tab.hasWorkingCopy(side)) {
        // Nothing to add to: end like Exit, so no plain working copy stays behind.
        m_session.prompter().message(this, QStringLiteral("Data file not found..."));
        Q_EMIT m_tab.endRequested();
        return false;
    }
    if (StatementFile::hasDescription(m_tab.lines(side), descriptionBox()->text())) {
        m_session.prompter().message(this,
                                     QStringLiteral("There's a record like this. Please type another description..."));
        return true;
    }
    const StatementLine added{descriptionBox()->text(), amountBox()->text()};
    m_tab.rewrite(side, [&](QList<StatementLine> lines) {
        lines.append(added);
        return lines;
    });
    return true;
}
