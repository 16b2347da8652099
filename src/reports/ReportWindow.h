#pragma once

#include <QDialog>
#include <QStringList>

class Session;
class ColumnList;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// What the seven report windows share: a fixed window, PRINT that prints the window's own image and
// closes it, CLOSE, and lists whose rows never stay highlighted.
class ReportWindow : public QDialog
{
    Q_OBJECT

public:
    // PRINT: the page, then the window closes. Where it went, for the curious.
    void printPage();
    QString printedTo() const { return m_printedTo; }

protected:
    ReportWindow(Session& session, const QString& objectName, const QString& caption, int widthTwips, int heightTwips,
                 const QRect& printButton, const QRect& closeButton, QWidget* parent);

    // A list whose clicked rows are unselected at once, so no highlight reaches the page.
    ColumnList* addList(const QString& name, const QRect& geometry, const QColor& background, QWidget* parent);
    QLabel* addLabel(const QString& text, const QRect& geometry, QWidget* parent, const char* name = nullptr);
    QLineEdit* addTotal(const QString& name, const QRect& geometry, QWidget* parent);
    // 'count' rows of 'values', empty ones where it has fewer.
    static void fillRows(ColumnList* target, const QStringList& values, int count);
    // Column headers stand over narrow columns; a size smaller keeps them from running into each other.
    static QFont headerFont(QFont base);
    static QFont boldFont(QFont base, double points);
    QPushButton* printButton() const { return m_print; }
    QPushButton* closeButton() const { return m_close; }
    // A control of the window that has no place on the printed page, like PRINT and CLOSE.
    void hideWhilePrinting(QWidget* control) { m_notPrinted.append(control); }

    Session& m_session;

private:
    QPushButton* m_print = nullptr;
    QPushButton* m_close = nullptr;
    QList<QWidget*> m_notPrinted;
    QString m_printedTo;
};
