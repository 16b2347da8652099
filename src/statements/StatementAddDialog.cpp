#include "StatementAddDialog.h"

#include "common/Session.h"
#include "common/Widgets.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

StatementAddDialog::StatementAddDialog(Session& session, StatementModel& model, const QString& separator,
                                       QWidget* parent)
    : StatementEntry(session, model, separator,
                     {QStringLiteral("VERİEKSTRE"), QStringLiteral("ADD NEW EXTRACT"), QStringLiteral("OK"),
                      QStringLiteral("CANCEL"), QStringLiteral("Fill all boxes."),
                      QStringLiteral("Please use only numbers...")},
                     38, parent)
{
    m_sideBox = new QComboBox(this);
    m_sideBox->setObjectName(QStringLiteral("Combo1"));
    m_sideBox->addItems({QStringLiteral("NEED TO BE PAID"), QStringLiteral("PAID!")});
    m_sideBox->setCurrentIndex(0);
    m_sideBox->setGeometry(8, 8, 200, 22);
    Widgets::enterPresses(m_sideBox, okButton());
    // The side first, where the eye starts, then the boxes and the buttons. Qt 6.4's setTabOrder will not move
    // a widget in front of the ones made before it, so those join the window again, behind the list.
    for (QWidget* w : std::initializer_list<QWidget*>{descriptionBox(), amountBox(), okButton(), cancelButton()}) {
        w->setParent(nullptr);
        w->setParent(this);
    }
    descriptionBox()->setFocus();
}

StatementModel::Side StatementAddDialog::side() const
{
    return m_sideBox->currentIndex() == 0 ? StatementModel::Side::ToPay : StatementModel::Side::Paid;
}

bool StatementAddDialog::store()
{
    if (!m_model.hasWorkingCopy(side())) {
        // Nothing to add to: end like Exit, so no plain working copy stays behind.
        m_session.prompter().message(this, QStringLiteral("Data file not found..."));
        Q_EMIT endRequested();
        return false;
    }
    if (StatementFile::hasDescription(m_model.side(side()).lines, line().description)) {
        m_session.prompter().message(this,
                                     QStringLiteral("There's a record like this. Please type another description..."));
        return true;
    }
    m_changed = m_model.add(side(), line());
    return true;
}
