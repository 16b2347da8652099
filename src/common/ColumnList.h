#pragma once

#include <QListWidget>
#include <QObject>

#include <vector>

// One column of a table shown as single-column lists side by side. Rows have a fixed height, so lists of
// one table line up row for row.
class ColumnList : public QListWidget
{
    Q_OBJECT

public:
    static constexpr int kRowHeight = 13;

    explicit ColumnList(const QString& objectName, QWidget* parent = nullptr);

    // The last selected row, or -1.
    int selectedRow() const;
    // The selected row, or row 0 when none is selected.
    int selectedRowOrFirst() const { return selectedRow() < 0 ? 0 : selectedRow(); }
    QString rowText(int row) const;
    void setRowText(int row, const QString& text);
    // The column's rows become 'texts', as after clear() and addItems(), but the rows already there are reused:
    // a refresh after one change touches one row, not the whole table.
    void setRows(const QStringList& texts);
    void setBackground(const QColor& color);

Q_SIGNALS:
    // Enter or a left double click on the list: the selected row (-1 when none) is to be opened.
    void activated(int row);
    // The Delete key: the selected row (-1 when none) is to be removed.
    void deleteRequested(int row);
    // The right button, which then selects nothing: it acts on the row already selected (-1 when none).
    void rightButtonPressed(int row);

protected:
    // Each of the three is taken from the list only where someone acts on it.
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    template <typename Signal> bool isActedOn(Signal signal) const;
};

// The lists of one table: selecting a row in any of them selects it in all, and they scroll together.
class ColumnGroup : public QObject
{
    Q_OBJECT

public:
    explicit ColumnGroup(std::vector<ColumnList*> lists, QObject* parent = nullptr);

    const std::vector<ColumnList*>& lists() const { return m_lists; }
    void selectRow(int row);
    // Lists that scroll as one, for tables whose rows are never selected (the print previews).
    static void scrollTogether(const std::vector<ColumnList*>& lists);

Q_SIGNALS:
    // A row was selected, by the user or by the program: the table's click.
    void rowSelected(int row);

private:
    void follow(ColumnList* source, int row);

    std::vector<ColumnList*> m_lists;
    bool m_following = false;
};
