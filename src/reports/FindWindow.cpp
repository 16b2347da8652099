/*
 * Runs the find dialog: a text box, a list of the records a FindIndex finds for it, and a footer
 * with their count, the sum of their amounts, a note on unreadable amounts, and CLOSE. Each change
 * of the text runs search on the window's own index. search hands the found positions to
 * FoundRecordsModel and refreshes the footer. Enter in the box, or activating a row, goes through
 * choose, which emits recordChosen with that row's record and accepts the dialog. An event filter
 * on the box moves Down and Page Down into the list.
 */
#include "FindWindow.h"

#include "common/AmountText.h"
#include "common/Colours.h"
#include "common/Logo.h"
#include "common/Session.h"
#include "common/TextBox.h"
#include "common/Widgets.h"
#include "platform/WindowPlacement.h"

#include <QAbstractTableModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

// The found records as the list's rows: a view of the index, so a new search swaps a list of numbers and the list
// asks only for the rows it shows.
class FoundRecordsModel : public QAbstractTableModel
{
public:
    // Holds a reference to the index, so the index must outlive the model. The window passes its
    // own member.
    explicit FoundRecordsModel(const FindIndex& index, QObject* parent) : QAbstractTableModel(parent), m_index(index) {}

    // A full reset, since the new positions share nothing with the old ones. An empty list simply
    // shows no rows.
    void show(QList<int> indexes)
    {
        beginResetModel();
        m_rows = std::move(indexes);
        endResetModel();
    }
    // row is a row of the list, mapped through m_rows to a position in the index. It is not
    // range-checked here.
    const FoundRecord& record(int row) const { return m_index.record(m_rows[row]); }

    // A flat table: only the invisible root has children, so the tree view never nests rows.
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(m_rows.size()); }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 3; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        // Rows past the current list give an empty value rather than indexing past m_rows.
        if (!index.isValid() || index.row() >= m_rows.size())
            return {};
        if (role == Qt::DisplayRole) {
            const FoundRecord& r = record(index.row());
            // Column 0 is where, column 1 the text, and column 2 the amount as stored, so a card's
            // amount cell is empty.
            return index.column() == 0 ? r.where : index.column() == 1 ? r.text : r.amount;
        }
        if (role == Qt::TextAlignmentRole && index.column() == 2)
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        // Header alignment follows the cells: the amount header to the right, the others to the
        // left.
        if (orientation == Qt::Horizontal && role == Qt::TextAlignmentRole)
            return QVariant::fromValue((section == 2 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return QAbstractTableModel::headerData(section, orientation, role);
        // section runs from 0 to 2 here, since columnCount gives three columns.
        static const char* const titles[] = {"WHERE", "DESCRIPTION", "AMOUNT"};
        return QString::fromLatin1(titles[section]);
    }

private:
    const FindIndex& m_index;
    QList<int> m_rows;
};

FindWindow::FindWindow(Session& session, FindIndex index, QWidget* parent)
    : QDialog(parent, WindowPlacement::fixedDialog()), m_session(session), m_index(std::move(index))
{
    setObjectName(QStringLiteral("findWindow"));
    setWindowTitle(QStringLiteral("FIND"));
    setWindowIcon(Logo::icon());

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(
        Widgets::label(QStringLiteral("TEXT OR AMOUNT TO FIND (Enter or double click: show the record)"), this, {}));
    m_text = new QLineEdit(this);
    m_text->setObjectName(QStringLiteral("findText"));
    layout->addWidget(m_text);

    // The model is made after m_index has been moved in, so it refers to the window's copy and not
    // to the constructor's argument.
    m_model = new FoundRecordsModel(m_index, this);
    m_results = new QTreeView(this);
    m_results->setObjectName(QStringLiteral("findResults"));
    m_results->setModel(m_model);
    m_results->setRootIsDecorated(false);
    m_results->setUniformRowHeights(true);
    m_results->setItemsExpandable(false);
    m_results->setAllColumnsShowFocus(true);
    m_results->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_results->setSelectionMode(QAbstractItemView::SingleSelection);
    m_results->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QPalette yellow = m_results->palette();
    yellow.setColor(QPalette::Base, Colours::listYellow);
    m_results->setPalette(yellow);
    QHeaderView* header = m_results->header();
    header->setStretchLastSection(false);
    header->setSectionsMovable(false);
    // Only the description column stretches. Where and amount keep fixed widths of 190 and 120
    // pixels.
    header->setSectionResizeMode(0, QHeaderView::Fixed);
    header->setSectionResizeMode(1, QHeaderView::Stretch);
    header->setSectionResizeMode(2, QHeaderView::Fixed);
    header->resizeSection(0, 190);
    header->resizeSection(2, 120);
    layout->addWidget(m_results, 1);

    auto* bottom = new QHBoxLayout;
    m_count = Widgets::label(QString(), this, {}, QStringLiteral("findCount"));
    bottom->addWidget(m_count);
    bottom->addStretch(1);
    m_unreadable = Widgets::unreadableNote(QStringLiteral("findUnreadable"), this, {});
    // Room for the longest note, so that it never waits for the layout to be read whole.
    m_unreadable->setFixedWidth(m_unreadable->fontMetrics().horizontalAdvance(AmountText::unreadableNote(99)) + 8);
    bottom->addWidget(m_unreadable);
    bottom->addWidget(Widgets::label(QStringLiteral("TOTAL"), this, {}));
    m_sum = Widgets::totalBox(QStringLiteral("findSum"), this, {}, Colours::totalGrey);
    m_sum->setFixedWidth(140);
    m_sum->setAlignment(Qt::AlignRight);
    bottom->addWidget(m_sum);
    QPushButton* close = Widgets::button(QStringLiteral("CLOSE"), QStringLiteral("findClose"), this, {});
    // CLOSE takes focus by Tab only, so clicking it does not pull focus out of the text box.
    close->setFocusPolicy(Qt::TabFocus);
    bottom->addWidget(close);
    layout->addLayout(bottom);

    // Closing rejects, so the dialog ends as accepted only through choose.
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_text, &QLineEdit::textChanged, this, &FindWindow::search);
    // Enter opens the current row, which search sets to the first found row, so typing and then
    // pressing Enter opens the first match. With no rows, nothing happens.
    connect(m_text, &QLineEdit::returnPressed, this, [this] {
        const QModelIndex current = m_results->currentIndex();
        if (m_model->rowCount() > 0)
            choose(current.isValid() ? current.row() : 0);
    });
    // activated comes from a double click or from Enter in the list, whichever the platform style
    // uses.
    connect(m_results, &QTreeView::activated, this, [this](const QModelIndex& index) { choose(index.row()); });
    m_text->installEventFilter(this);

    setFixedSize(760, 500);
    // Runs the empty search once, so the footer shows the count and sum of an empty result before
    // anything is typed.
    search(QString());
    m_text->setFocus();
}

FindWindow::~FindWindow() = default;

int FindWindow::rowCount() const
{
    return m_model->rowCount();
}

const FoundRecord& FindWindow::recordAt(int row) const
{
    return m_model->record(row);
}

// Rows outside the list are ignored, so a call with -1, or with a row from before the list shrank,
// does nothing.
void FindWindow::choose(int row)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    // A copy, not a reference into the index, so the value handed out does not depend on this
    // window living on.
    const FoundRecord record = m_model->record(row);
    Q_EMIT recordChosen(record);
    // Accepts only after emitting, so the dialog ends as accepted exactly when a record has been
    // handed out.
    accept();
}

void FindWindow::search(const QString& typed)
{
    const FindIndex::Result result = m_index.search(typed);
    m_model->show(result.indexes);
    const qsizetype n = result.indexes.size();
    // One record reads in the singular. Zero or many use the plural, e.g. "0 RECORDS FOUND".
    m_count->setText(n == 1 ? QStringLiteral("1 RECORD FOUND") : QStringLiteral("%1 RECORDS FOUND").arg(n));
    TextBox::showFromStart(m_sum, m_index.sumText(result));
    m_unreadable->setText(AmountText::unreadableNote(result.unreadable));
    if (n > 0)
        m_results->setCurrentIndex(m_model->index(0, 0));
}

bool FindWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Down and Page Down in the text box go on into the list, where Enter opens the row.
    if (watched == m_text && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Only when there is a row to go to. Otherwise the key reaches the text box as usual.
        if ((key == Qt::Key_Down || key == Qt::Key_PageDown) && m_model->rowCount() > 0) {
            m_results->setFocus();
            // Returning true keeps the key from the text box, so its cursor does not move as well.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
