/*
 * Builds the fixed-height lists that stand side by side as one table's columns, and the group that
 * keeps them in step. A delegate gives every row the same height and draws its text unelided, so
 * rows of different lists line up. ColumnGroup echoes a selection or click from any list to all
 * the others, guarded against its own echoes, and then emits one rowSelected. Enter, Delete,
 * double clicks and right presses become signals only while something is connected to them.
 */
#include "ColumnList.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

namespace {

class FixedRowDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        // Every row is 13 pixels high whatever the font asks for, so a row of one list sits level
        // with the same row of the next.
        size.setHeight(ColumnList::kRowHeight);
        return size;
    }

    // Narrow columns keep their whole text: a small margin and no eliding.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem o = option;
        initStyleOption(&o, index);
        const QString text = o.text;
        // The style draws background, selection and focus with no text, so it cannot elide; the
        // text is drawn below by hand, 2 pixels in from the left.
        o.text.clear();
        const QWidget* widget = o.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &o, painter, widget);
        const bool selected = o.state & QStyle::State_Selected;
        painter->save();
        painter->setPen(o.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        painter->setFont(o.font);
        painter->drawText(o.rect.adjusted(2, 0, -1, 0), Qt::AlignLeft | Qt::AlignVCenter, text);
        painter->restore();
    }
};

} // namespace

ColumnList::ColumnList(const QString& objectName, QWidget* parent) : QListWidget(parent)
{
    setObjectName(objectName);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setUniformItemSizes(true);
    setItemDelegate(new FixedRowDelegate(this));
    // Scrolling per item makes a scroll bar value count rows, so the value scrollTogether shares
    // puts the same row at the top of every list.
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
}

int ColumnList::selectedRow() const
{
    const QList<QListWidgetItem*> selected = selectedItems();
    // Single selection leaves at most one item here; -1 when nothing is selected.
    return selected.isEmpty() ? -1 : row(selected.last());
}

QString ColumnList::rowText(int r) const
{
    const QListWidgetItem* it = item(r);
    return it ? it->text() : QString();
}

void ColumnList::setRowText(int r, const QString& text)
{
    if (QListWidgetItem* it = item(r))
        it->setText(text);
}

void ColumnList::setRows(const QStringList& texts)
{
    // The selection is cleared before the rows change under it; ColumnGroup::follow ignores the -1
    // this then reports.
    clearSelection();
    setCurrentItem(nullptr);
    // Example: 5 rows and 3 texts keep 3, delete rows 4 and 3 from the end so lower indices stay
    // valid, then reset only texts that differ; 2 rows and 4 texts keep 2 and append the last two.
    const int kept = int(qMin<qsizetype>(count(), texts.size()));
    for (int r = count() - 1; r >= kept; --r)
        delete takeItem(r);
    for (int r = 0; r < kept; ++r) {
        QListWidgetItem* it = item(r);
        if (it->text() != texts[r])
            it->setText(texts[r]);
    }
    if (kept < texts.size())
        addItems(texts.mid(kept));
    scrollToTop();
}

void ColumnList::setBackground(const QColor& color)
{
    QPalette p = palette();
    p.setColor(QPalette::Base, color);
    setPalette(p);
}

ColumnGroup::ColumnGroup(std::vector<ColumnList*> lists, QObject* parent) : QObject(parent), m_lists(std::move(lists))
{
    for (ColumnList* list : m_lists) {
        // A selection, not a mere current row: focus alone must not select anything.
        connect(list, &QListWidget::itemSelectionChanged, this, [this, list] { follow(list, list->selectedRow()); });
        // A click on the row already selected changes no selection, so it is followed too and
        // rowSelected fires again.
        connect(list, &QListWidget::itemClicked, this,
                [this, list](QListWidgetItem* item) { follow(list, list->row(item)); });
    }
    scrollTogether(m_lists);
}

void ColumnGroup::scrollTogether(const std::vector<ColumnList*>& lists)
{
    for (ColumnList* list : lists) {
        // The lambda holds its own copy of 'lists', so it outlives the caller's vector. Setting
        // the value a bar already holds emits nothing, so the echo back to the list that scrolled
        // ends there.
        connect(list->verticalScrollBar(), &QScrollBar::valueChanged, list, [lists](int value) {
            for (ColumnList* other : lists)
                other->verticalScrollBar()->setValue(value);
        });
    }
}

void ColumnGroup::selectRow(int row)
{
    // The row is checked against the first list's count; with no lists nothing happens.
    if (!m_lists.empty())
        follow(m_lists.front(), row);
}

void ColumnGroup::follow(ColumnList* source, int row)
{
    // Setting rows below fires each list's itemSelectionChanged, which calls here again;
    // m_following stops those nested calls, so each list is set once and rowSelected is emitted
    // once. A row the source lacks, or -1, is ignored.
    if (m_following || row < 0 || row >= source->count())
        return;
    m_following = true;
    for (ColumnList* list : m_lists) {
        // A shorter list keeps its old selection for a row it does not have.
        if (row < list->count()) {
            list->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
            list->scrollToItem(list->item(row));
        }
    }
    m_following = false;
    Q_EMIT rowSelected(row);
}

template <typename Signal> bool ColumnList::isActedOn(Signal signal) const
{
    // True only while a slot is connected to 'signal', so an unconnected signal leaves the key or
    // click to QListWidget.
    return isSignalConnected(QMetaMethod::fromSignal(signal));
}

void ColumnList::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && isActedOn(&ColumnList::activated)) {
        Q_EMIT activated(selectedRow());
        return;
    }
    if (key == Qt::Key_Delete && isActedOn(&ColumnList::deleteRequested)) {
        Q_EMIT deleteRequested(selectedRow());
        return;
    }
    QListWidget::keyPressEvent(event);
}

void ColumnList::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && isActedOn(&ColumnList::activated)) {
        Q_EMIT activated(selectedRow());
        return;
    }
    QListWidget::mouseDoubleClickEvent(event);
}

void ColumnList::mousePressEvent(QMouseEvent* event)
{
    // Returning before QListWidget sees the press keeps the selection where it was, so the signal
    // carries the row already selected.
    if (event->button() == Qt::RightButton && isActedOn(&ColumnList::rightButtonPressed)) {
        Q_EMIT rightButtonPressed(selectedRow());
        return;
    }
    QListWidget::mousePressEvent(event);
}
