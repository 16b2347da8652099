#include "ReportWindow.h"

#include "app/Context.h"
#include "app/Logo.h"
#include "platform/ColumnList.h"
#include "platform/Prompter.h"
#include "platform/Twips.h"
#include "platform/WindowPlacement.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

ReportWindow::ReportWindow(Context& context, const QString& objectName, const QString& caption, int widthTwips,
                           int heightTwips, const QRect& printButton, const QRect& closeButton, QWidget* parent)
    : QDialog(parent, WindowPlacement::fixedDialog()), m_context(context)
{
    setObjectName(objectName);
    setWindowTitle(caption);
    setWindowIcon(Logo::icon());
    setFixedSize(Twips::px(widthTwips), Twips::px(heightTwips));

    m_print = new QPushButton(QStringLiteral("PRINT"), this);
    m_print->setObjectName(QStringLiteral("Command1"));
    m_print->setAutoDefault(false);
    m_print->setGeometry(printButton);
    m_close = new QPushButton(QStringLiteral("CLOSE"), this);
    m_close->setObjectName(QStringLiteral("Command2"));
    m_close->setAutoDefault(false);
    m_close->setGeometry(closeButton);
    connect(m_print, &QPushButton::clicked, this, &ReportWindow::Command1Click);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
}

void ReportWindow::Command1Click()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // No box on the page may look focused or selected: hiding PRINT would hand the focus on to the next one.
    for (QLineEdit* box : findChildren<QLineEdit*>()) {
        box->deselect();
        box->setFocusPolicy(Qt::NoFocus);
    }
    if (QWidget* focused = focusWidget())
        focused->clearFocus();
    m_print->hide();
    m_close->hide();
    m_printedTo = m_context.printer.printWindow(this, objectName());
    QApplication::restoreOverrideCursor();
    if (m_printedTo.isEmpty()) {
        // Nothing was printed: the window stays for another try.
        m_print->show();
        m_close->show();
        m_context.prompter.message(this, QStringLiteral("The page could not be printed, and no PDF file could be "
                                                        "written in the documents folder."));
        return;
    }
    if (QFileInfo(m_printedTo).isAbsolute())
        m_context.prompter.message(
            this, QStringLiteral("No printer was found. The page was written as a PDF file:\n%1").arg(m_printedTo));
    accept();
}

ColumnList* ReportWindow::addList(const QString& name, const QRect& geometry, const QColor& background, QWidget* parent)
{
    auto* list = new ColumnList(name, parent);
    list->setGeometry(geometry);
    list->setBackground(background);
    list->setFocusPolicy(Qt::NoFocus);
    connect(list, &QListWidget::itemSelectionChanged, list, [list] {
        if (!list->selectedItems().isEmpty())
            list->clearSelection();
    });
    return list;
}

QLabel* ReportWindow::addLabel(const QString& text, const QRect& geometry, QWidget* parent, const char* name)
{
    auto* label = new QLabel(text, parent);
    if (name)
        label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(geometry);
    return label;
}

QLineEdit* ReportWindow::addTotal(const QString& name, const QRect& geometry, QWidget* parent)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setReadOnly(true);
    box->setGeometry(geometry);
    QPalette p = box->palette();
    p.setColor(QPalette::Base, QColor(192, 192, 192));
    box->setPalette(p);
    return box;
}

void ReportWindow::copyRows(const QWidget* source, ColumnList* target, int rows)
{
    const auto* from = source->findChild<const QListWidget*>(target->objectName());
    const int count = rows >= 0 ? rows : (from ? from->count() : 0);
    for (int i = 0; i < count; ++i) {
        const QListWidgetItem* item = from ? from->item(i) : nullptr;
        target->addItem(item ? item->text() : QString());
    }
}

QString ReportWindow::textOf(const QWidget* source, const QString& name)
{
    if (const auto* box = source->findChild<const QLineEdit*>(name))
        return box->text();
    if (const auto* label = source->findChild<const QLabel*>(name))
        return label->text();
    return QString();
}
