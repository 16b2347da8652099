#include "StatementEntry.h"

#include "app/AmountText.h"
#include "app/Context.h"
#include "app/Logo.h"
#include "app/anapencere.h"
#include "platform/CodePageFilter.h"
#include "platform/ColumnList.h"
#include "platform/TextBox.h"
#include "platform/WindowPlacement.h"
#include "store/LineFile.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

StatementEntry::StatementEntry(Context& context, StatementTab& tab, const Captions& captions, int top, QWidget* parent)
    : QDialog(parent, WindowPlacement::fixedDialog()), m_context(context), m_tab(tab), m_fillAll(captions.fillAll),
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
        connect(box, &QLineEdit::returnPressed, this, &StatementEntry::Command1Click);
    }

    auto* Command1 = new QPushButton(captions.ok, this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setAutoDefault(false);
    Command1->setGeometry(176, top + 50, 130, 28);
    auto* Command2 = new QPushButton(captions.cancel, this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setAutoDefault(false);
    Command2->setGeometry(316, top + 50, 130, 28);
    connect(Command1, &QPushButton::clicked, this, &StatementEntry::Command1Click);
    connect(Command2, &QPushButton::clicked, this, &QDialog::reject);
}

void StatementEntry::Command1Click()
{
    if (m_Text1->text().isEmpty() || m_Text2->text().isEmpty()) {
        m_context.prompter.message(this, m_fillAll);
    } else {
        const AmountText::EntryCheck check = AmountText::entryCheck(m_Text2->text(), m_tab.main().AYIRAC());
        m_Text2->setText(check.text);
        if (!check.passed) {
            m_context.prompter.message(this, m_onlyNumbers);
            return;
        }
        if (!store())
            return;
    }
    m_tab.readBoth();
    afterRefresh();
    accept();
}

VERIEKSTRE::VERIEKSTRE(Context& context, StatementTab& tab, QWidget* parent)
    : StatementEntry(context, tab,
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
    // The side first, where the eye starts, then the boxes and the buttons. Qt 6.4's setTabOrder will not move
    // a widget in front of the ones made before it, so those join the window again, behind the list.
    for (QWidget* w :
         std::initializer_list<QWidget*>{Text1(), Text2(), findChild<QPushButton*>(QStringLiteral("Command1")),
                                         findChild<QPushButton*>(QStringLiteral("Command2"))}) {
        w->setParent(nullptr);
        w->setParent(this);
    }
    Text1()->setFocus();
}

bool VERIEKSTRE::store()
{
    const StatementTab::Side side =
        m_Combo1->currentIndex() == 0 ? StatementTab::Side::ToPay : StatementTab::Side::Paid;
    if (!LineFile::exists(m_context.set.workingPath(StatementTab::file(side)))) {
        // Nothing to add to: end like Exit, so no plain working copy stays behind.
        m_context.prompter.message(this, QStringLiteral("Data file not found..."));
        m_tab.main().shutdown();
        return false;
    }
    if (StatementFile::hasDescription(m_tab.lines(side), Text1()->text())) {
        m_context.prompter.message(this,
                                   QStringLiteral("There's a record like this. Please type another description..."));
        return true;
    }
    const StatementLine added{Text1()->text(), Text2()->text()};
    m_tab.rewrite(side, [&](QList<StatementLine> lines) {
        lines.append(added);
        return lines;
    });
    return true;
}

StatementEdit::StatementEdit(Context& context, StatementTab& tab, StatementTab::Side side, const Captions& captions,
                             QWidget* parent)
    : StatementEntry(context, tab, captions, 8, parent), m_side(side)
{
    m_row = tab.descriptionList(side)->selectedRowOrFirst();
    Text1()->setText(tab.descriptionList(side)->rowText(m_row));
    TextBox::showFromStart(Text2(), tab.amountList(side)->rowText(m_row));
    Text1()->setFocus();
}

bool StatementEdit::store()
{
    // The selected row's own line: row n is the n-th line of the file, whatever its description.
    const int row = m_row;
    const StatementLine edited{Text1()->text(), Text2()->text()};
    m_rewritten = m_tab.rewrite(m_side, [&](QList<StatementLine> lines) {
        if (row < lines.size())
            lines[row] = edited;
        return lines;
    });
    return true;
}

void StatementEdit::afterRefresh()
{
    if (m_rewritten && m_row < m_tab.descriptionList(m_side)->count())
        m_tab.selectRow(m_side, m_row);
}

VERIGIRISIEKSTRE::VERIGIRISIEKSTRE(Context& context, StatementTab& tab, QWidget* parent)
    : StatementEdit(context, tab, StatementTab::Side::ToPay,
                    {QStringLiteral("VERİGİRİŞİEKSTRE"), QStringLiteral("DATE ENTRY"), QStringLiteral("O K"),
                     QStringLiteral("C A N C E L"), QStringLiteral("Fill all boxes..."),
                     QStringLiteral("Please use only numbers....")},
                    parent)
{}

VERIGIRISIEKSTRE2::VERIGIRISIEKSTRE2(Context& context, StatementTab& tab, QWidget* parent)
    : StatementEdit(context, tab, StatementTab::Side::Paid,
                    {QStringLiteral("VERİGİRİŞİEKSTRE2"), QStringLiteral("DATA ENTRY"), QStringLiteral("O K "),
                     QStringLiteral("C A N C E L"), QStringLiteral("Fill all boxes..."),
                     QStringLiteral("Please use only numbers....")},
                    parent)
{}
