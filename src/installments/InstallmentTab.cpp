#include "InstallmentTab.h"

#include "common/AmountText.h"
#include "common/Colours.h"
#include "common/ColumnList.h"
#include "common/MainState.h"
#include "common/Session.h"
#include "common/TextBox.h"
#include "common/Widgets.h"
#include "common/WrappingButton.h"
#include "installments/PurchaseAddDialog.h"
#include "installments/PurchaseEditDialog.h"
#include "platform/CodePage.h"
#include "store/LineFile.h"
#include "store/WorkingSet.h"

#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>

namespace {

struct Column
{
    const char* name;
    const char* header;
    int width;
};

// Left to right; the group titles TOTAL, PAID and LEFT stand over the pairs after the finish date.
const Column kColumns[] = {
    {"TAKSİTSIRANO", "Shopping No", 60},         {"TAKSİTAÇIKLAMA", "DESCIPTION", 150},
    {"TAKSİTTARİH", "Inst. Start Date", 72},     {"TAKSİTBİTİŞ", "Inst. Finish Date", 72},
    {"TAKSİTSAYISI", "Inst. Number", 46},        {"TAKSİTTOPLAM", "Amount", 72},
    {"TAKSİTÖDENEN", "Inst. Number", 46},        {"TAKSİTÖDENENTUTAR", "Amount", 72},
    {"TAKSİTKALANTOTAL", "Inst. Number", 46},    {"TAKSİTKALAN", "Amount", 72},
    {"TAKSİTAYLIK", "Monthly Inst. Amount", 72}, {"DEVAM", "", 50},
};
constexpr int kLeft = 8;
constexpr int kHeaderTop = 76;
constexpr int kListTop = 112;
constexpr int kListHeight = 484;
constexpr int kTotalsTop = kListTop + kListHeight + 6;

} // namespace

InstallmentTab::InstallmentTab(Session& session, WorkingSet& workingSet, MainState& state, QWidget* page)
    : QWidget(page), m_session(session), m_workingSet(workingSet), m_purchases(workingSet, DataFile::TAKSIT),
      m_state(state)
{
    setObjectName(QStringLiteral("InstallmentTab"));

    auto* Command1 = new WrappingButton(QStringLiteral("ADD NEW SHOPPING"), QStringLiteral("Command1"), this);
    Command1->setGeometry(kLeft, 12, 150, 40);
    auto* Command11 = new WrappingButton(QStringLiteral("PRINT PREVIEW"), QStringLiteral("Command11"), this);
    Command11->setGeometry(kLeft + 160, 12, 120, 40);
    auto* Command15 = new WrappingButton(QStringLiteral("MONTHLY GRAPHICS"), QStringLiteral("Command15"), this);
    Command15->setGeometry(kLeft + 290, 12, 150, 40);
    connect(Command11, &QPushButton::clicked, this, &InstallmentTab::printRequested);
    connect(Command15, &QPushButton::clicked, this, &InstallmentTab::chartRequested);
    connect(Command1, &QPushButton::clicked, this, &InstallmentTab::openAdd);

    QFont bold = font();
    bold.setBold(true);
    int x = kLeft;
    std::vector<ColumnList*> grouped;
    for (const Column& c : kColumns) {
        auto* list = new ColumnList(QString::fromUtf8(c.name), this);
        list->setGeometry(x, kListTop, c.width, kListHeight);
        list->setBackground(QString::fromUtf8(c.name) == QStringLiteral("TAKSİTAÇIKLAMA") ? Colours::listOrange
                                                                                          : Colours::listYellow);
        m_lists.append(list);
        QLabel* header = Widgets::label(QString::fromLatin1(c.header), this, QRect(x, kHeaderTop, c.width, 34),
                                        QString(), Qt::AlignHCenter | Qt::AlignBottom, true);
        header->setFont(bold);
        x += c.width;
    }
    m_ACIKLAMA = list(QStringLiteral("TAKSİTAÇIKLAMA"));
    m_BITIS = list(QStringLiteral("TAKSİTBİTİŞ"));

    const auto groupTitle = [&](const char* text, const QString& first) {
        const QRect r = list(first)->geometry();
        QLabel* title =
            Widgets::label(QString::fromLatin1(text), this, QRect(r.x(), kHeaderTop - 18, r.width() + 72, 16),
                           QString(), Qt::AlignHCenter | Qt::AlignBottom, true);
        title->setFont(bold);
        title->setFrameShape(QFrame::Box);
    };
    groupTitle("TOTAL", QStringLiteral("TAKSİTSAYISI"));
    groupTitle("PAID", QStringLiteral("TAKSİTÖDENEN"));
    groupTitle("LEFT", QStringLiteral("TAKSİTKALANTOTAL"));
    QLabel* hint = Widgets::label(QStringLiteral("double click, enter, delete"), this,
                                  QRect(m_ACIKLAMA->x(), kHeaderTop - 18, m_ACIKLAMA->width(), 16), QString(),
                                  Qt::AlignLeft | Qt::AlignBottom, true);
    QFont italic = font();
    italic.setItalic(true);
    hint->setFont(italic);

    // Every column but the finish date acts as one table; the finish date follows the description column
    // and, clicked itself, selects only its own row.
    for (ColumnList* l : m_lists) {
        if (l != m_BITIS)
            grouped.push_back(l);
    }
    m_group = new ColumnGroup(grouped, this);
    connect(m_group, &ColumnGroup::rowSelected, this, [this](int row) {
        if (row < m_BITIS->count()) {
            const QSignalBlocker blocker(m_BITIS);
            m_BITIS->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
            m_BITIS->scrollToItem(m_BITIS->item(row));
        }
        m_BITIS->verticalScrollBar()->setValue(m_ACIKLAMA->verticalScrollBar()->value());
    });
    connect(m_ACIKLAMA->verticalScrollBar(), &QScrollBar::valueChanged, m_BITIS->verticalScrollBar(),
            &QScrollBar::setValue);

    connect(m_ACIKLAMA, &ColumnList::activated, this, &InstallmentTab::openEdit);
    connect(m_ACIKLAMA, &ColumnList::deleteRequested, this, &InstallmentTab::removeSelected);

    const auto totalBox = [&](const char* name, const QString& under, const char* caption) {
        const QRect r = list(under)->geometry();
        QLineEdit* box = Widgets::totalBox(QString::fromLatin1(name), this, QRect(r.x(), kTotalsTop, r.width(), 21),
                                           Colours::totalGrey);
        Widgets::label(QString::fromLatin1(caption), this, QRect(r.x(), kTotalsTop + 23, r.width(), 44), QString(),
                       Qt::AlignHCenter | Qt::AlignTop, true);
        return box;
    };
    m_Text1 = totalBox("Text1", QStringLiteral("TAKSİTTOPLAM"), "Total Inst. Shopping Amont");
    m_Text4 = totalBox("Text4", QStringLiteral("TAKSİTÖDENENTUTAR"), "Total Paid Amount");
    m_Text2 = totalBox("Text2", QStringLiteral("TAKSİTKALAN"), "Total Left Amount");
    m_Text3 = totalBox("Text3", QStringLiteral("TAKSİTAYLIK"), "Total Monthly Amount");
    m_unreadable = Widgets::unreadableNote(QStringLiteral("installmentUnreadable"), this,
                                           QRect(8, kTotalsTop, m_Text1->x() - 16, 21));

    setGeometry(0, 0, 885, 710);
}

ColumnList* InstallmentTab::list(const QString& name) const
{
    for (ColumnList* l : m_lists) {
        if (l->objectName() == name)
            return l;
    }
    return nullptr;
}

QString InstallmentTab::totalText(const QString& name) const
{
    const QLineEdit* box = findChild<QLineEdit*>(name);
    return box ? box->text() : QString();
}

int InstallmentTab::rowCount() const
{
    return m_ACIKLAMA->count();
}

int InstallmentTab::selectedRow() const
{
    return m_ACIKLAMA->selectedRow();
}

void InstallmentTab::selectRow(int row)
{
    m_group->selectRow(row);
}

QList<InstallmentRecord> InstallmentTab::records() const
{
    return m_purchases.read();
}

bool InstallmentTab::rewrite(const std::function<QList<InstallmentRecord>(QList<InstallmentRecord>)>& change)
{
    return m_purchases.rewrite(change);
}

bool InstallmentTab::append(const InstallmentRecord& record)
{
    const auto content = m_workingSet.content(DataFile::TAKSIT);
    const int size = DataFileSet::recordLines(DataFile::TAKSIT);
    if (content && LineFile::hasRecordKey(*content, CodePage::encode(record.description), size))
        return false;
    const QList<QByteArray> lines = CodePage::encodeLines(InstallmentFile::lines({record}));
    m_workingSet.rewriteContent(
        DataFile::TAKSIT, [&](const QByteArray& current) { return LineFile::appendRecord(current, lines, size); });
    return true;
}

void InstallmentTab::reload(const QDate& reference)
{
    m_workingSet.save();
    for (QLineEdit* box : {m_Text1, m_Text2, m_Text3, m_Text4})
        box->clear();
    m_unreadable->clear();

    const auto lines = m_workingSet.records(DataFile::TAKSIT);
    if (!lines) {
        for (ColumnList* l : m_lists)
            l->clear();
        return;
    }
    const InstallmentTable table = InstallmentFile::compute(
        InstallmentFile::parse(*lines), reference.isValid() ? reference : m_session.clock().today(), m_session.rules());
    // Column by column in one go: far quicker than a row at a time for long tables.
    QList<QStringList> columns(m_lists.size());
    for (const InstallmentRow& r : table.rows) {
        const QString* texts[] = {&r.number,    &r.description, &r.startDate, &r.finishDate, &r.count,   &r.total,
                                  &r.paidCount, &r.paidAmount,  &r.leftCount, &r.leftAmount, &r.monthly, &r.status};
        for (int c = 0; c < m_lists.size(); ++c)
            columns[c].append(*texts[c]);
    }
    for (int c = 0; c < m_lists.size(); ++c)
        m_lists[c]->setRows(columns[c]);
    TextBox::showFromStart(m_Text1, table.totalAmount);
    TextBox::showFromStart(m_Text2, table.leftAmount);
    TextBox::showFromStart(m_Text3, table.monthlyAmount);
    TextBox::showFromStart(m_Text4, table.paidAmount);
    m_unreadable->setText(AmountText::unreadableNote(table.unreadable));
}

void InstallmentTab::openAdd()
{
    PurchaseAddDialog dialog(m_session, *this, window());
    dialog.exec();
}

void InstallmentTab::openEdit()
{
    PurchaseEditDialog dialog(m_session, *this, window());
    dialog.exec();
}

void InstallmentTab::removeSelected()
{
    if (!m_session.prompter().question(window(), QStringLiteral("This record will be deleted. Are you sure ?"),
                                       QStringLiteral("Important !!!")))
        return;
    // The selected row's own record, so a purchase sharing its description is never touched.
    const int row = selectedRow() < 0 ? 0 : selectedRow();
    if (row < rowCount()) {
        rewrite([row](QList<InstallmentRecord> records) {
            if (row < records.size())
                records.removeAt(row);
            return records;
        });
    }
    reload();
}

PageValues InstallmentTab::page() const
{
    return PageValues::of(*this);
}

QString InstallmentTab::separator() const
{
    return m_state.separator;
}
