/*
 * Drives a three-row ColumnList in a shown window with keys and mouse clicks and watches its
 * signals through QSignalSpy, which counts as a connection to each spied signal.
 */
#include "common/ColumnList.h"

#include <QSignalSpy>
#include <QTest>

// The list's own actions: Enter, a left double click, Delete and the right button are reported where a tab acts
// on them, and left to the list where nobody does.
class TestColumnList : public QObject
{
    Q_OBJECT

private:
    // Owns the window, which owns the list. The list gets a fixed size so its rows can be clicked,
    // and focus so it receives the keys.
    struct Fixture
    {
        QWidget window;
        ColumnList* list = new ColumnList(QStringLiteral("LIST"), &window);
        Fixture()
        {
            list->addItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
            list->setGeometry(0, 0, 120, 80);
            window.show();
            list->setFocus();
        }
        QPoint rowCentre(int row) const { return list->visualItemRect(list->item(row)).center(); }
    };

private Q_SLOTS:
    void keysAndDoubleClickReportTheSelectedRow_data()
    {
        QTest::addColumn<int>("selected");
        QTest::newRow("a row selected") << 1;
        QTest::newRow("nothing selected") << -1;
    }
    // Return and Enter both emit activated, and Delete emits deleteRequested, each carrying the
    // selected row, or -1 with nothing selected.
    void keysAndDoubleClickReportTheSelectedRow()
    {
        QFETCH(int, selected);
        Fixture f;
        if (selected >= 0)
            f.list->setCurrentRow(selected);
        else
            f.list->clearSelection();
        QSignalSpy activated(f.list, &ColumnList::activated);
        QSignalSpy deleteRequested(f.list, &ColumnList::deleteRequested);

        QTest::keyClick(f.list, Qt::Key_Return);
        QTest::keyClick(f.list, Qt::Key_Enter);
        QTest::keyClick(f.list, Qt::Key_Delete);
        QCOMPARE(activated.size(), 2);
        QCOMPARE(activated.at(0).at(0).toInt(), selected);
        QCOMPARE(deleteRequested.size(), 1);
        QCOMPARE(deleteRequested.at(0).at(0).toInt(), selected);

        f.list->setCurrentRow(2);
        // A double click on a row reports that row; it is made current first, so the report
        // matches the click.
        QTest::mouseDClick(f.list->viewport(), Qt::LeftButton, {}, f.rowCentre(2));
        QCOMPARE(activated.size(), 3);
        QCOMPARE(activated.at(2).at(0).toInt(), 2);
    }

    void rightButtonActsOnTheRowAlreadySelected()
    {
        Fixture f;
        f.list->setCurrentRow(0);
        QSignalSpy right(f.list, &ColumnList::rightButtonPressed);
        // The click lands on row 2, yet the signal carries row 0, the row already selected, and
        // the selection does not move.
        QTest::mouseClick(f.list->viewport(), Qt::RightButton, {}, f.rowCentre(2));
        QCOMPARE(right.size(), 1);
        QCOMPARE(right.at(0).at(0).toInt(), 0);
        QCOMPARE(f.list->selectedRow(), 0);
    }

    void aListNobodyActsOnKeepsItsOwnBehaviour()
    {
        Fixture f;
        f.list->setCurrentRow(0);
        // Unconnected, the right button selects like any list, and Down moves the selection.
        QTest::mouseClick(f.list->viewport(), Qt::RightButton, {}, f.rowCentre(2));
        QCOMPARE(f.list->selectedRow(), 2);
        // Up from row 2 lands on row 1, so the list's own key handling still works.
        QTest::keyClick(f.list, Qt::Key_Up);
        QCOMPARE(f.list->selectedRow(), 1);
    }
};

// Widgets are needed, so this uses the full application main.
QTEST_MAIN(TestColumnList)
#include "TestColumnList.moc"
