/*
 * Gives each report window its fixed size, icon, PRINT and CLOSE buttons, and the helpers that
 * subclasses call from their constructors to place lists, labels and total boxes. PRINT runs
 * printPage. That takes focus and selection off the page, hides the buttons and every control
 * registered with hideWhilePrinting, and hands the window to the session's printer. It then either
 * accepts the dialog or restores everything for another try. CLOSE rejects the dialog.
 */
#include "ReportWindow.h"

#include "common/Colours.h"
#include "common/ColumnList.h"
#include "common/Logo.h"
#include "common/Session.h"
#include "common/Twips.h"
#include "common/Widgets.h"
#include "platform/Prompter.h"
#include "platform/WindowPlacement.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

ReportWindow::ReportWindow(Session& session, const QString& objectName, const QString& caption, int widthTwips,
                           int heightTwips, const QRect& printButton, const QRect& closeButton, QWidget* parent)
    : QDialog(parent, WindowPlacement::fixedDialog()), m_session(session)
{
    setObjectName(objectName);
    setWindowTitle(caption);
    setWindowIcon(Logo::icon());
    // The size is fixed because every child is placed at an absolute position.
    setFixedSize(Twips::px(widthTwips), Twips::px(heightTwips));

    m_print = Widgets::button(QStringLiteral("PRINT"), QStringLiteral("Command1"), this, printButton);
    m_close = Widgets::button(QStringLiteral("CLOSE"), QStringLiteral("Command2"), this, closeButton);
    connect(m_print, &QPushButton::clicked, this, &ReportWindow::printPage);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
}

void ReportWindow::printPage()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // No box on the page may look focused or selected: hiding PRINT would hand the focus on to the next one.
    for (QLineEdit* box : findChildren<QLineEdit*>()) {
        box->deselect();
        box->setFocusPolicy(Qt::NoFocus);
    }
    // Any focus left after the loop, on a button for example, is cleared too, so no focus frame
    // reaches the page.
    if (QWidget* focused = focusWidget())
        focused->clearFocus();
    m_print->hide();
    m_close->hide();
    for (QWidget* control : m_notPrinted)
        control->hide();
    // An empty result means nothing was printed. An absolute path means a PDF file was written
    // instead. Any other value counts as printed.
    m_printedTo = m_session.printer().printWindow(this, objectName());
    // The wait cursor ends before any message box can appear.
    QApplication::restoreOverrideCursor();
    if (m_printedTo.isEmpty()) {
        // Nothing was printed: the window stays for another try.
        m_print->show();
        m_close->show();
        for (QWidget* control : m_notPrinted)
            control->show();
        m_session.prompter().message(this, QStringLiteral("The page could not be printed, and no PDF file could be "
                                                          "written in the documents folder."));
        return;
    }
    if (QFileInfo(m_printedTo).isAbsolute())
        m_session.prompter().message(
            this, QStringLiteral("No printer was found. The page was written as a PDF file:\n%1").arg(m_printedTo));
    // The window closes only after a page went out; printedTo keeps where it went.
    accept();
}

ColumnList* ReportWindow::addList(const QString& name, const QRect& geometry, const QColor& background, QWidget* parent)
{
    auto* list = new ColumnList(name, parent);
    list->setGeometry(geometry);
    list->setBackground(background);
    list->setFocusPolicy(Qt::NoFocus);
    // The connection is tied to the list and ends with it. Clearing the selection fires the signal
    // again, and the isEmpty test makes that second call do nothing.
    connect(list, &QListWidget::itemSelectionChanged, list, [list] {
        if (!list->selectedItems().isEmpty())
            list->clearSelection();
    });
    return list;
}

QLabel* ReportWindow::addLabel(const QString& text, const QRect& geometry, QWidget* parent, const char* name)
{
    // A null name leaves the label's object name empty.
    return Widgets::label(text, parent, geometry, name ? QString::fromLatin1(name) : QString());
}

QLineEdit* ReportWindow::addTotal(const QString& name, const QRect& geometry, QWidget* parent)
{
    return Widgets::totalBox(name, parent, geometry, Colours::totalGrey);
}

void ReportWindow::fillRows(ColumnList* target, const QStringList& values, int count)
{
    // QStringList::value gives an empty string past the end, so a short list is padded and entries
    // beyond count are left out. For example, 28 values with count 31 give three empty rows.
    for (int i = 0; i < count; ++i)
        target->addItem(values.value(i));
}

QFont ReportWindow::headerFont(QFont base)
{
    base.setPointSizeF(7);
    return base;
}

QFont ReportWindow::boldFont(QFont base, double points)
{
    base.setBold(true);
    base.setPointSizeF(points);
    return base;
}
