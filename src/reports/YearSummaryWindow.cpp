/*
 * Shows a YearSummary as a fixed fourteen-row table under a centred title, with buttons and arrow
 * keys that step the year and a button that exports the table shown. The window computes no
 * figures itself: the Compute callback builds the summary for a year, and showYear refills the
 * title, cells and unreadable note from it. The TableWriter and the place chooser carry the
 * export. m_summary is the state that navigation and export share, and its year is what the arrows
 * step from.
 */
#include "YearSummaryWindow.h"

#include "common/AmountText.h"
#include "common/Colours.h"
#include "common/Session.h"
#include "common/Twips.h"
#include "common/Widgets.h"
#include "platform/Prompter.h"

#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableWidget>

namespace {

constexpr int kColumns = 5;
constexpr int kRows = 14; // twelve months, the total and the average
constexpr int kRowHeight = 22;
constexpr int kNameWidth = 150;
constexpr int kFigureWidth = 128;

} // namespace

// m_summary is built by calling m_compute in the initializer list. That works only because
// m_compute is declared before m_summary in the header; reordering those members would call an
// empty function.
YearSummaryWindow::YearSummaryWindow(Session& session, int year, Compute compute, TableWriter writeTable,
                                     QWidget* parent)
    : ReportWindow(session, QStringLiteral("yearSummaryWindow"), QStringLiteral("YEAR SUMMARY"), 10980, 7170,
                   Twips::rect(2550, 6510, 1455, 495), Twips::rect(7110, 6510, 1335, 495), parent),
      m_compute(std::move(compute)), m_writeTable(std::move(writeTable)),
      m_chooser([](QWidget* parent, const QString& suggested) {
          return QFileDialog::getSaveFileName(parent, QStringLiteral("Export as"), suggested,
                                              QStringLiteral("CSV (*.csv)"));
      }),
      m_summary(m_compute(year))
{
    printButton()->setObjectName(QStringLiteral("yearSummaryPrint"));
    auto* exportButton = Widgets::button(QStringLiteral("EXPORT CSV..."), QStringLiteral("yearSummaryExport"), this,
                                         Twips::rect(4410, 6510, 2295, 495));
    // The export, previous and next buttons are hidden while printing, so they do not appear on
    // the printed page.
    hideWhilePrinting(exportButton);
    connect(exportButton, &QPushButton::clicked, this, &YearSummaryWindow::exportTable);

    auto* previous = Widgets::button(QStringLiteral("<"), QStringLiteral("yearSummaryPrevious"), this,
                                     Twips::rect(2640, 150, 615, 405));
    auto* next =
        Widgets::button(QStringLiteral(">"), QStringLiteral("yearSummaryNext"), this, Twips::rect(7725, 150, 615, 405));
    previous->setToolTip(QStringLiteral("The year before (left arrow key)"));
    next->setToolTip(QStringLiteral("The year after (right arrow key)"));
    hideWhilePrinting(previous);
    hideWhilePrinting(next);
    connect(previous, &QPushButton::clicked, this, [this] { showYear(m_summary.year() - 1); });
    connect(next, &QPushButton::clicked, this, [this] { showYear(m_summary.year() + 1); });

    m_title = addLabel(QString(), Twips::rect(3375, 150, 4230, 405), this, "yearSummaryTitle");
    m_title->setFont(ReportWindow::boldFont(font(), 9.75));
    m_title->setAlignment(Qt::AlignCenter);

    m_table = new QTableWidget(kRows, kColumns, this);
    m_table->setObjectName(QStringLiteral("yearSummaryTable"));
    m_table->setFocusPolicy(Qt::NoFocus);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_table->verticalHeader()->setDefaultSectionSize(kRowHeight);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_table->horizontalHeader()->setFixedHeight(kRowHeight + 2);
    m_table->horizontalHeader()->setHighlightSections(false);
    // The headers stand over their figures, as far from the column's edge as the figures.
    m_table->horizontalHeader()->setStyleSheet(QStringLiteral("QHeaderView::section { padding: 0 3px; }"));
    m_table->setColumnWidth(0, kNameWidth);
    for (int c = 1; c < kColumns; ++c)
        m_table->setColumnWidth(c, kFigureWidth);
    // The table is exactly as wide as its columns plus the frame (150 + 4 × 128 = 662 pixels
    // before the frame), so no horizontal scrolling is needed. It is centred across the window.
    const int width = kNameWidth + (kColumns - 1) * kFigureWidth + 2 * m_table->frameWidth();
    // Fourteen rows of 22 pixels plus the header's 24 (row height + 2, as set above) give 332
    // pixels before the frame.
    const int height = kRowHeight * kRows + kRowHeight + 2 + 2 * m_table->frameWidth();
    m_table->setGeometry((this->width() - width) / 2, Twips::px(720), width, height);
    m_table->setHorizontalHeaderLabels(m_summary.header());
    for (int c = 0; c < kColumns; ++c) {
        // Header items exist only after setHorizontalHeaderLabels, hence the check. The name
        // column aligns left and the figures right, matching the cells.
        if (QTableWidgetItem* item = m_table->horizontalHeaderItem(c))
            item->setTextAlignment(c == 0 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignRight | Qt::AlignVCenter);
    }

    // The note sits 6 pixels under the table's bottom edge, at the table's left and width.
    m_unreadable = Widgets::unreadableNote(QStringLiteral("yearSummaryUnreadable"), this,
                                           QRect(m_table->x(), m_table->geometry().bottom() + 6, width, 20));
    // The year equals the one just computed, so this fills the table without computing again.
    showYear(year);
}

void YearSummaryWindow::showYear(int year)
{
    // A summary is recomputed only when the year changes; showing the same year again only redraws
    // from the stored one.
    if (year != m_summary.year())
        m_summary = m_compute(year);
    m_title->setText(m_summary.title());
    const QList<QStringList> rows = m_summary.rows();
    QFont bold = m_table->font();
    bold.setBold(true);
    for (int r = 0; r < kRows; ++r) {
        const bool figureRow = r >= 12;
        for (int c = 0; c < kColumns; ++c) {
            // Each refill makes fresh items, and setItem gives the table ownership of them.
            // value() yields an empty text for any cell the rows do not cover.
            auto* item = new QTableWidgetItem(rows.value(r).value(c));
            item->setTextAlignment(c == 0 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignRight | Qt::AlignVCenter);
            // The total and average rows are grey and bold; the month rows are orange in the name
            // column and yellow in the figures.
            item->setBackground(figureRow ? Colours::totalGrey : c == 0 ? Colours::listOrange : Colours::listYellow);
            if (figureRow)
                item->setFont(bold);
            m_table->setItem(r, c, item);
        }
    }
    m_unreadable->setText(AmountText::unreadableNote(m_summary.unreadable()));
}

bool YearSummaryWindow::exportTable()
{
    // Suggests a file named after the shown year in the documents folder, or in the home folder
    // when the platform reports none.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString suggested = QDir(documents.isEmpty() ? QDir::homePath() : documents)
                                  .filePath(QStringLiteral("year-summary-%1.csv").arg(m_summary.year()));
    const QString path = m_chooser(this, suggested);
    // An empty path means the chooser was cancelled: nothing is written and no message is shown.
    if (path.isEmpty())
        return false;
    QString error;
    if (!m_writeTable(path, m_summary.header(), m_summary.csvRows(), &error)) {
        m_session.prompter().message(this, QStringLiteral("The year summary could not be exported: %1").arg(error));
        return false;
    }
    m_session.prompter().message(this, QStringLiteral("The year summary was exported to %1.").arg(path));
    return true;
}

void YearSummaryWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right) {
        // The left and right arrows are handled here and never reach the base class; every other
        // key goes on to it.
        showYear(m_summary.year() + (event->key() == Qt::Key_Left ? -1 : 1));
        return;
    }
    ReportWindow::keyPressEvent(event);
}
