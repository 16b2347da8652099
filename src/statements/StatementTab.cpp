#include "StatementTab.h"

#include "common/AmountText.h"
#include "common/Colours.h"
#include "common/ColumnList.h"
#include "common/MainState.h"
#include "common/Session.h"
#include "common/TextBox.h"
#include "common/Widgets.h"
#include "common/WrappingButton.h"
#include "statements/StatementAddDialog.h"
#include "statements/StatementEditDialog.h"
#include "store/WorkingSet.h"

#include <QLabel>
#include <QLineEdit>

namespace {

constexpr int kListTop = 134;
constexpr int kListHeight = 450;

int index(StatementTab::Side side)
{
    return side == StatementTab::Side::ToPay ? 0 : 1;
}

} // namespace

StatementTab::StatementTab(Session& session, WorkingSet& workingSet, MainState& state, QWidget* page)
    : QWidget(page), m_session(session), m_workingSet(workingSet), m_statements(workingSet), m_state(state)
{
    setObjectName(QStringLiteral("StatementTab"));

    auto* Command4 = new WrappingButton(QStringLiteral("ADD NEW EXTRACT"), QStringLiteral("Command4"), this);
    Command4->setGeometry(8, 12, 160, 40);
    auto* Command12 = new WrappingButton(QStringLiteral("PRINT PEVIEW"), QStringLiteral("Command12"), this);
    Command12->setGeometry(178, 12, 120, 40);
    connect(Command12, &QPushButton::clicked, this, &StatementTab::printRequested);
    connect(Command4, &QPushButton::clicked, this, &StatementTab::openAdd);

    QFont bold = font();
    bold.setBold(true);
    QFont title = bold;
    title.setPointSizeF(11);
    QFont italic = font();
    italic.setItalic(true);

    const int sideX[2] = {8, 500};
    const char* names[2][3] = {{"KARTNO", "KARTAÇIKLAMA", "KARTTUTAR"}, {"KARTNO2", "KARTAÇIKLAMA2", "KARTTUTAR2"}};
    const int widths[3] = {48, 230, 100};
    const char* headers[3] = {"LINE NO", "EXTRACT DESCRIPTION", "EXTRACT AMOUNT"};
    for (int s = 0; s < 2; ++s) {
        QLabel* sideTitle =
            Widgets::label(s == 0 ? QStringLiteral("NEED TO BE PAID") : QStringLiteral("PAID"), this,
                           QRect(sideX[s], 60, 378, 20), QString(), Qt::AlignHCenter | Qt::AlignVCenter);
        sideTitle->setFont(title);
        int x = sideX[s];
        std::vector<ColumnList*> group;
        for (int c = 0; c < 3; ++c) {
            auto* list = new ColumnList(QString::fromUtf8(names[s][c]), this);
            list->setGeometry(x, kListTop, widths[c], kListHeight);
            list->setBackground(c == 1 ? Colours::listOrange : Colours::listYellow);
            m_lists[s][c] = list;
            group.push_back(list);
            QLabel* header =
                Widgets::label(QString::fromLatin1(headers[c]), this, QRect(x, kListTop - 32, widths[c], 30), QString(),
                               Qt::AlignHCenter | Qt::AlignBottom);
            header->setFont(bold);
            header->setWordWrap(true);
            x += widths[c];
        }
        Widgets::label(QStringLiteral("double click, enter, delete"), this,
                       QRect(m_lists[s][1]->x(), kListTop - 48, widths[1], 16), QString(),
                       Qt::AlignLeft | Qt::AlignBottom)
            ->setFont(italic);
        m_groups[s] = new ColumnGroup(group, this);
        const Side side = s == 0 ? Side::ToPay : Side::Paid;
        connect(m_lists[s][1], &ColumnList::activated, this, [this, side] { openEdit(side); });
        connect(m_lists[s][1], &ColumnList::deleteRequested, this, [this, side] { removeSelected(side); });

        const QRect amount = m_lists[s][2]->geometry();
        m_totals[s] =
            Widgets::totalBox(s == 0 ? QStringLiteral("Text5") : QStringLiteral("Text6"), this,
                              QRect(amount.x(), kListTop + kListHeight + 6, amount.width(), 21), Colours::totalGrey);
        Widgets::label(s == 0 ? QStringLiteral("Total Extract Amount") : QStringLiteral("Total Paid Extract Amount"),
                       this, QRect(amount.x() - 200, kListTop + kListHeight + 6, 194, 21), QString(),
                       Qt::AlignRight | Qt::AlignVCenter);
        m_unreadable[s] =
            Widgets::unreadableNote(s == 0 ? QStringLiteral("toPayUnreadable") : QStringLiteral("paidUnreadable"), this,
                                    QRect(amount.x() - 200, kListTop + kListHeight + 29, 194 + amount.width(), 18));
    }

    QFont big = font();
    big.setPointSizeF(20);
    big.setBold(true);
    auto* Command2 = new QPushButton(QStringLiteral(">"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setFont(big);
    Command2->setGeometry(400, 240, 86, 70);
    auto* Command3 = new QPushButton(QStringLiteral("<"), this);
    Command3->setObjectName(QStringLiteral("Command3"));
    Command3->setFont(big);
    Command3->setGeometry(400, 330, 86, 70);
    connect(Command2, &QPushButton::clicked, this, [this] { move(Side::ToPay); });
    connect(Command3, &QPushButton::clicked, this, [this] { move(Side::Paid); });

    setGeometry(0, 0, 885, 710);
}

DataFile StatementTab::file(Side side)
{
    return Statements::file(side);
}

ColumnList* StatementTab::descriptionList(Side side) const
{
    return m_lists[index(side)][1];
}

ColumnList* StatementTab::amountList(Side side) const
{
    return m_lists[index(side)][2];
}

ColumnList* StatementTab::list(const QString& name) const
{
    return findChild<ColumnList*>(name);
}

void StatementTab::selectRow(Side side, int row)
{
    m_groups[index(side)]->selectRow(row);
}

QString StatementTab::total(Side side) const
{
    return m_totals[index(side)]->text();
}

QList<StatementLine> StatementTab::lines(Side side) const
{
    return m_statements.lines(side);
}

bool StatementTab::rewrite(Side side, const std::function<QList<StatementLine>(QList<StatementLine>)>& change)
{
    return m_statements.rewrite(side, change);
}

void StatementTab::read(Side side)
{
    m_workingSet.save();
    const int s = index(side);
    m_totals[s]->clear();
    m_unreadable[s]->clear();
    const auto records = m_workingSet.records(file(side));
    if (!records) {
        for (ColumnList* l : m_lists[s])
            l->clear();
        return;
    }
    const QList<StatementLine> lines = StatementFile::parse(*records);
    QStringList numbers, descriptions, amounts;
    int n = 0;
    for (const StatementLine& line : lines) {
        numbers.append(QString::number(++n));
        descriptions.append(line.description);
        amounts.append(line.amount);
    }
    m_lists[s][0]->setRows(numbers);
    m_lists[s][1]->setRows(descriptions);
    m_lists[s][2]->setRows(amounts);
    TextBox::showFromStart(m_totals[s],
                           AmountText::numberText(StatementFile::total(lines, m_session.rules()), m_session.rules()));
    m_unreadable[s]->setText(AmountText::unreadableNote(StatementFile::unreadable(lines, m_session.rules())));
}

void StatementTab::reloadToPay()
{
    read(Side::ToPay);
}

void StatementTab::reloadPaid()
{
    read(Side::Paid);
}

void StatementTab::readBoth()
{
    reloadToPay();
    reloadPaid();
}

void StatementTab::move(Side from)
{
    // A refresh follows whatever happened: it brings both files into the data folder in one set transaction.
    m_statements.move(from, descriptionList(from)->selectedRow());
    readBoth();
}

void StatementTab::removeSelected(Side side)
{
    if (!m_session.prompter().question(window(), QStringLiteral("This record will be deleted. Are you sure ?"),
                                       QStringLiteral("Important !!!")))
        return;
    // The selected row's own line, so a line sharing its description is never touched.
    const int row = descriptionList(side)->selectedRowOrFirst();
    if (row < descriptionList(side)->count()) {
        rewrite(side, [row](QList<StatementLine> own) {
            if (row < own.size())
                own.removeAt(row);
            return own;
        });
    }
    readBoth();
}

void StatementTab::openAdd()
{
    StatementAddDialog dialog(m_session, *this, window());
    dialog.exec();
}

void StatementTab::openEdit(Side side)
{
    StatementEditDialog dialog(m_session, *this, side, window());
    dialog.exec();
}

PageValues StatementTab::page() const
{
    return PageValues::of(*this);
}

QString StatementTab::separator() const
{
    return m_state.separator;
}

bool StatementTab::hasWorkingCopy(Side side) const
{
    return m_statements.hasWorkingCopy(side);
}
