#pragma once

#include <QDialog>

struct Context;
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
    void Command1Click();
    QString printedTo() const { return m_printedTo; }

protected:
    ReportWindow(Context& context, const QString& objectName, const QString& caption, int widthTwips, int heightTwips,
                 const QRect& printButton, const QRect& closeButton, QWidget* parent);

    // A list whose clicked rows are unselected at once, so no highlight reaches the page.
    ColumnList* addList(const QString& name, const QRect& geometry, const QColor& background, QWidget* parent);
    QLabel* addLabel(const QString& text, const QRect& geometry, QWidget* parent, const char* name = nullptr);
    QLineEdit* addTotal(const QString& name, const QRect& geometry, QWidget* parent);
    // The rows of a list of the same name on the main window, and the text of a box.
    static void copyRows(const QWidget* source, ColumnList* target, int rows = -1);
    static QString textOf(const QWidget* source, const QString& name);

    Context& m_context;

private:
    QPushButton* m_print = nullptr;
    QPushButton* m_close = nullptr;
    QString m_printedTo;
};
