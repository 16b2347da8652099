/*
 * Builds the statements tab from fixed-position widgets: for each side three column lists (line
 * number, description, amount) held by one column group, a total box and a note on unreadable
 * amounts, with the add, print and two move buttons between the sides. Every action goes to the
 * StatementModel, and the tab redraws from the model's changed() signal. So a change that was
 * written has already shown itself, and where the model answers false the tab calls showModel
 * itself. Either way, both sides come back fresh with no row selected. The add and edit dialogs
 * receive the model and change it themselves; afterwards the tab only chooses between redrawing
 * and reselecting.
 */
#include "StatementTab.h"

#include "common/Colours.h"
#include "common/ColumnList.h"
#include "common/MainState.h"
#include "common/Session.h"
#include "common/TextBox.h"
#include "common/Widgets.h"
#include "common/WrappingButton.h"
#include "statements/StatementAddDialog.h"
#include "statements/StatementEditDialog.h"

#include <QLabel>
#include <QLineEdit>

namespace {

// The lists' top edge and height place everything around them: headers end 2 px above kListTop,
// and the total box and label start at 134 + 450 + 6 = 590, with the unreadable note at 134 + 450
// + 29 = 613.
constexpr int kListTop = 134;
constexpr int kListHeight = 450;

// Maps a side to its slot in the tab's two-element arrays: ToPay is 0, any other side 1.
int index(StatementTab::Side side)
{
    return side == StatementTab::Side::ToPay ? 0 : 1;
}

} // namespace

StatementTab::StatementTab(Session& session, StatementModel& model, MainState& state, QWidget* page)
    : QWidget(page), m_session(session), m_model(model), m_state(state)
{
    setObjectName(QStringLiteral("StatementTab"));

    auto* addButton = new WrappingButton(QStringLiteral("ADD NEW EXTRACT"), QStringLiteral("Command4"), this);
    addButton->setGeometry(8, 12, 160, 40);
    auto* printButton = new WrappingButton(QStringLiteral("PRINT PEVIEW"), QStringLiteral("Command12"), this);
    printButton->setGeometry(178, 12, 120, 40);
    connect(printButton, &QPushButton::clicked, this, &StatementTab::printRequested);
    connect(addButton, &QPushButton::clicked, this, &StatementTab::openAdd);

    QFont bold = font();
    bold.setBold(true);
    QFont title = bold;
    title.setPointSizeF(11);
    QFont italic = font();
    italic.setItalic(true);

    // One loop builds both sides, s 0 being to pay and s 1 paid; the paid side starts at x 500,
    // right of the move buttons that span x 400 to 486.
    const int sideX[2] = {8, 500};
    const char* names[2][3] = {{"KARTNO", "KARTAÇIKLAMA", "KARTTUTAR"}, {"KARTNO2", "KARTAÇIKLAMA2", "KARTTUTAR2"}};
    // The three widths add up to 378 (48 + 230 + 100), the width of the side title above them.
    const int widths[3] = {48, 230, 100};
    const char* headers[3] = {"LINE NO", "EXTRACT DESCRIPTION", "EXTRACT AMOUNT"};
    for (int s = 0; s < 2; ++s) {
        QLabel* sideTitle =
            Widgets::label(s == 0 ? QStringLiteral("NEED TO BE PAID") : QStringLiteral("PAID"), this,
                           QRect(sideX[s], 60, 378, 20), QString(), Qt::AlignHCenter | Qt::AlignVCenter);
        sideTitle->setFont(title);
        // x advances by each column's width, so the to-pay columns start at 8, 56 and 286, and the
        // paid ones at 500, 548 and 778.
        int x = sideX[s];
        std::vector<ColumnList*> group;
        for (int c = 0; c < 3; ++c) {
            auto* list = new ColumnList(QString::fromUtf8(names[s][c]), this);
            list->setGeometry(x, kListTop, widths[c], kListHeight);
            list->setBackground(c == 1 ? Colours::listOrange : Colours::listYellow);
            m_lists[s][c] = list;
            group.push_back(list);
            // Each header is 30 px tall and ends 2 px above its list, from y 102 to 132.
            QLabel* header =
                Widgets::label(QString::fromLatin1(headers[c]), this, QRect(x, kListTop - 32, widths[c], 30), QString(),
                               Qt::AlignHCenter | Qt::AlignBottom);
            header->setFont(bold);
            header->setWordWrap(true);
            x += widths[c];
        }
        // The hint sits over the description column only, 16 px tall at y 86, above the headers.
        Widgets::label(QStringLiteral("double click, enter, delete"), this,
                       QRect(m_lists[s][1]->x(), kListTop - 48, widths[1], 16), QString(),
                       Qt::AlignLeft | Qt::AlignBottom)
            ->setFont(italic);
        m_groups[s] = new ColumnGroup(group, this);
        const Side side = s == 0 ? Side::ToPay : Side::Paid;
        // Only the description list's activation and delete request are connected. The side is
        // captured by value, so each lambda acts on the side it was made for.
        connect(m_lists[s][1], &ColumnList::activated, this, [this, side] { openEdit(side); });
        connect(m_lists[s][1], &ColumnList::deleteRequested, this, [this, side] { removeSelected(side); });

        // The total box lines up under the amount column, and its label ends 6 px before it (x -
        // 200 + 194).
        const QRect amount = m_lists[s][2]->geometry();
        m_totals[s] =
            Widgets::totalBox(s == 0 ? QStringLiteral("Text5") : QStringLiteral("Text6"), this,
                              QRect(amount.x(), kListTop + kListHeight + 6, amount.width(), 21), Colours::totalGrey);
        Widgets::label(s == 0 ? QStringLiteral("Total Extract Amount") : QStringLiteral("Total Paid Extract Amount"),
                       this, QRect(amount.x() - 200, kListTop + kListHeight + 6, 194, 21), QString(),
                       Qt::AlignRight | Qt::AlignVCenter);
        // The note spans the label and the box together: 194 + the amount column's width, 294 px
        // with a width of 100.
        m_unreadable[s] =
            Widgets::unreadableNote(s == 0 ? QStringLiteral("toPayUnreadable") : QStringLiteral("paidUnreadable"), this,
                                    QRect(amount.x() - 200, kListTop + kListHeight + 29, 194 + amount.width(), 18));
    }

    QFont big = font();
    big.setPointSizeF(20);
    big.setBold(true);
    auto* toPaidButton = new QPushButton(QStringLiteral(">"), this);
    toPaidButton->setObjectName(QStringLiteral("Command2"));
    toPaidButton->setFont(big);
    toPaidButton->setGeometry(400, 240, 86, 70);
    auto* toPayButton = new QPushButton(QStringLiteral("<"), this);
    toPayButton->setObjectName(QStringLiteral("Command3"));
    toPayButton->setFont(big);
    toPayButton->setGeometry(400, 330, 86, 70);
    // ">" moves from the to-pay side, "<" from the paid side; both act on the selection in that
    // side's description list.
    connect(toPaidButton, &QPushButton::clicked, this, [this] { move(Side::ToPay); });
    connect(toPayButton, &QPushButton::clicked, this, [this] { move(Side::Paid); });

    setGeometry(0, 0, 885, 710);
    // The connection is made once all lists exist, and the first showModel fills them from
    // whatever the model already holds.
    connect(&m_model, &StatementModel::changed, this, &StatementTab::showModel);
    showModel();
}

// Column 1 of a side; its selected row is the one that move, remove and edit act on.
ColumnList* StatementTab::descriptionList(Side side) const
{
    return m_lists[index(side)][1];
}

void StatementTab::selectRow(Side side, int row)
{
    m_groups[index(side)]->selectRow(row);
}

QString StatementTab::total(Side side) const
{
    return m_totals[index(side)]->text();
}

// Reads the model's side anew on every call. A side whose working copy could not be read has an
// empty totalText, so its box shows nothing rather than a zero.
void StatementTab::showSide(Side side)
{
    const int s = index(side);
    const StatementSide& values = m_model.side(side);
    m_lists[s][0]->setRows(values.numbers());
    m_lists[s][1]->setRows(values.descriptions());
    m_lists[s][2]->setRows(values.amounts());
    TextBox::showFromStart(m_totals[s], values.totalText);
    m_unreadable[s]->setText(values.unreadableNote);
}

void StatementTab::showModel()
{
    showSide(Side::ToPay);
    showSide(Side::Paid);
}

void StatementTab::move(Side from)
{
    // Every operation ends with both sides shown afresh, with no row selected, whether it changed a file or not;
    // a change has shown them already.
    if (!m_model.move(from, descriptionList(from)->selectedRow()))
        showModel();
}

void StatementTab::removeSelected(Side side)
{
    // Declining returns without redrawing, so the selection stays as it was.
    if (!m_session.prompter().question(window(), QStringLiteral("This record will be deleted. Are you sure ?"),
                                       QStringLiteral("Important !!!")))
        return;
    if (!m_model.remove(side, descriptionList(side)->selectedRowOrFirst()))
        showModel();
}

void StatementTab::openAdd()
{
    // The dialog lives on the stack for the length of exec(); its endRequested is passed straight
    // on as the tab's own.
    StatementAddDialog dialog(m_session, m_model, m_state.separator, window());
    connect(&dialog, &StatementAddDialog::endRequested, this, &StatementTab::endRequested);
    // An accepted dialog that changed nothing triggers no changed() signal, so the tab redraws
    // itself to end as every operation does.
    if (dialog.exec() == QDialog::Accepted && !dialog.hasChanged())
        showModel();
}

void StatementTab::openEdit(Side side)
{
    // Row and line are taken before the dialog opens; QList::value gives a default StatementLine
    // when the row is out of range.
    const int row = descriptionList(side)->selectedRowOrFirst();
    StatementEditDialog dialog(m_session, m_model, m_state.separator, side, row, m_model.side(side).lines.value(row),
                               window());
    if (dialog.exec() != QDialog::Accepted)
        return;
    // After a change, changed() has already redrawn the lists with no selection. The row is
    // selected again only if it still exists in the redrawn list.
    if (!dialog.hasChanged())
        showModel();
    else if (row < descriptionList(side)->count())
        selectRow(side, row); // the edited line stays selected
}
