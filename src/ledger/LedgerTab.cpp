/*
 * Builds the ledger tab's widgets at fixed places and keeps them in step with a LedgerModel.
 * Calendar changes, recorded-month choices and deletions reach the model through reload() or its
 * change methods. The model's changed() signal drives showModel(), which lays the day rows out
 * again when the month differs from m_laidOut, then refills the recorded months, the row texts and
 * the totals. Each side has four lists joined by a ColumnGroup, indexed by kIn or kOut and by
 * Column; only the description list answers double click, delete and the right button.
 */
#include "LedgerTab.h"

#include "common/AmountText.h"
#include "common/Colours.h"
#include "common/ColumnList.h"
#include "common/MainState.h"
#include "common/Session.h"
#include "common/TextBox.h"
#include "common/Twips.h"
#include "common/Widgets.h"
#include "common/WrappingButton.h"
#include "ledger/DayEntryDialog.h"

#include <QCalendarWidget>
#include <QCursor>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>

namespace {

// Indices of the two sides into every two-element array of the tab; index() maps a Side to them.
constexpr int kIn = 0;
constexpr int kOut = 1;
// The order of a side's four lists in m_lists, matching the order of places in buildSide.
enum Column
{
    kNo,
    kName,
    kDescription,
    kAmount
};

int index(LedgerTab::Side side)
{
    return side == LedgerTab::Side::Incoming ? kIn : kOut;
}

} // namespace

LedgerTab::LedgerTab(Session& session, LedgerModel& model, MainState& state, QWidget* page)
    : QWidget(page), m_session(session), m_model(model), m_state(state)
{
    setObjectName(QStringLiteral("LedgerTab"));

    m_calendar = new QCalendarWidget(this);
    m_calendar->setObjectName(QStringLiteral("AYLAR"));
    m_calendar->setDateRange(QDate(1753, 1, 1), QDate(9999, 12, 31));
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    m_calendar->setHorizontalHeaderFormat(QCalendarWidget::SingleLetterDayNames);
    m_calendar->setGridVisible(false);
    // English month and day names, like every other caption.
    m_calendar->setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    // Set before selectionChanged is connected below, so this starts no read.
    m_calendar->setSelectedDate(m_session.clock().today());
    m_calendar->setGeometry(Twips::rect(120, 360, 2640, 2370));

    Widgets::label(QStringLiteral("RECORDED MOTHS :"), this, Twips::rect(2880, 480, 1815, 240))
        ->setObjectName(QStringLiteral("Label3"));
    auto* recorded = new ColumnList(QStringLiteral("KAYITLIAYLAR"), this);
    // Items sort by their text, so "2008 .YEAR 12. MONTH" comes before "2008 .YEAR 3. MONTH";
    // openRecordedMonth goes by the item's text, so the order does not matter to it.
    recorded->setSortingEnabled(true);
    recorded->setGeometry(Twips::rect(2880, 720, 1875, 1230));
    recorded->setBackground(Colours::recordedMonths);
    // A size smaller and a little wider than drawn, so "2008 .YEAR 12. MONTH" fits beside a scroll bar.
    QFont small = recorded->font();
    small.setPointSizeF(7);
    recorded->setFont(small);
    m_recordedMonths = recorded;

    auto* deleteMonthButton =
        new WrappingButton(QStringLiteral("DELETE ALL MONTH DATAS"), QStringLiteral("AYSİL"), this);
    deleteMonthButton->setGeometry(Twips::rect(4800, 720, 855, 975));
    auto* printButton = new WrappingButton(QStringLiteral("PRINT PREVIEW"), QStringLiteral("Command10"), this);
    printButton->setGeometry(Twips::rect(5760, 720, 975, 975));
    auto* yearChartButton = new WrappingButton(QStringLiteral("MONTHLY GRAPHICS"), QStringLiteral("Command9"), this);
    yearChartButton->setGeometry(Twips::rect(6960, 720, 1815, 975));
    auto* monthChartButton = new WrappingButton(QStringLiteral("DAILY GRAPHICS"), QStringLiteral("Command14"), this);
    monthChartButton->setGeometry(Twips::rect(9000, 720, 1695, 975));
    // These three clicks are only passed on as signals; the tab does nothing else with them.
    connect(printButton, &QPushButton::clicked, this, &LedgerTab::printRequested);
    connect(yearChartButton, &QPushButton::clicked, this, &LedgerTab::yearChartRequested);
    connect(monthChartButton, &QPushButton::clicked, this, &LedgerTab::monthChartRequested);

    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("AYADI"));
    QFont titleFont = m_title->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(9.75);
    m_title->setFont(titleFont);
    m_title->setGeometry(Twips::rect(4800, 2280, 3615, 495));

    auto* incomingFrame = new QGroupBox(QStringLiteral("INCOMING MONEY FLOW"), this);
    incomingFrame->setObjectName(QStringLiteral("Frame1"));
    incomingFrame->setGeometry(Twips::rect(120, 2760, 6375, 7455));
    auto* outgoingFrame = new QGroupBox(QStringLiteral("OUTGOING MONEY FLOW"), this);
    outgoingFrame->setObjectName(QStringLiteral("Frame2"));
    outgoingFrame->setGeometry(Twips::rect(6720, 2760, 6375, 7455));
    buildSide(Side::Incoming, incomingFrame);
    buildSide(Side::Outgoing, outgoingFrame);

    m_incomingLine = Widgets::label(QString(), this, Twips::rect(120, 10200, 4815, 375));
    m_incomingLine->setObjectName(QStringLiteral("ALTFULL"));
    Widgets::label(QStringLiteral("IN - OUT"), this, Twips::rect(5280, 10320, 1140, 285))
        ->setObjectName(QStringLiteral("FARKLABEL"));
    m_difference = Widgets::totalBox(QStringLiteral("FARK"), this, Twips::rect(6480, 10320, 1215, 285),
                                     Colours::differenceDark, Qt::white);
    m_outgoingLine = Widgets::label(QString(), this, Twips::rect(7920, 10200, 5055, 375));
    m_outgoingLine->setObjectName(QStringLiteral("ALTFULL2"));

    // One menu per side, each with one action whose lambda keeps its side, so each calls
    // removeEntry for its own side.
    for (Side side : {Side::Incoming, Side::Outgoing}) {
        const int s = index(side);
        m_removeMenus[s] = new QMenu(this);
        m_removeMenus[s]->setObjectName(s == kIn ? QStringLiteral("SAGKLIK1") : QStringLiteral("SAGKLIK2"));
        QAction* remove = m_removeMenus[s]->addAction(QStringLiteral("Remove Record"));
        remove->setObjectName(s == kIn ? QStringLiteral("sil1") : QStringLiteral("sil2"));
        connect(remove, &QAction::triggered, this, [this, side] { removeEntry(side); });
    }

    connect(deleteMonthButton, &QPushButton::clicked, this, &LedgerTab::deleteMonth);
    // Every change of the selected date, even within the same month, runs reload(), which lays the
    // rows out again and so drops the row selection.
    connect(m_calendar, &QCalendarWidget::selectionChanged, this, &LedgerTab::reload);
    // Paging moves the selection in onCalendarPageChanged, which then reaches reload() through
    // selectionChanged.
    connect(m_calendar, &QCalendarWidget::currentPageChanged, this, &LedgerTab::onCalendarPageChanged);
    connect(m_calendar, &QCalendarWidget::clicked, this, &LedgerTab::onCalendarClicked);
    // m_refilling is set while showModel() clears and refills this list, so any selection change
    // that causes does not open a month.
    connect(m_recordedMonths, &QListWidget::itemSelectionChanged, this, [this] {
        if (!m_refilling && !m_recordedMonths->selectedItems().isEmpty())
            openRecordedMonth();
    });
    connect(&m_model, &LedgerModel::changed, this, &LedgerTab::showModel);

    setGeometry(0, 0, Twips::px(13200), Twips::px(10680));
}

void LedgerTab::buildSide(Side side, QWidget* frame)
{
    const int s = index(side);
    const bool in = side == Side::Incoming;
    const QString prefix = in ? QStringLiteral("GİREN") : QStringLiteral("ÇIKAN");
    struct ColumnPlace
    {
        const char* name;
        int x;
        int width;
        QColor color;
    };
    // Both sides end at the same place: incoming 5160 + 1095 and outgoing 5040 + 1215 both give
    // 6255, with the outgoing description 120 narrower.
    const ColumnPlace places[4] = {
        {"NO", 120, 375, Colours::listYellow},
        {"ADI", 480, 975, Colours::listYellow},
        {"AÇIKLAMA", 1440, in ? 3735 : 3615, Colours::listOrange},
        {"TOTAL", in ? 5160 : 5040, in ? 1095 : 1215, Colours::listYellow},
    };
    std::vector<ColumnList*> lists;
    for (int c = 0; c < 4; ++c) {
        auto* list = new ColumnList(prefix + QString::fromUtf8(places[c].name), frame);
        list->setGeometry(Twips::rect(places[c].x, 720, places[c].width, 6300));
        list->setBackground(places[c].color);
        m_lists[s][c] = list;
        lists.push_back(list);
    }
    // Selecting a row in a side's group writes that row's full line under the side.
    m_groups[s] = new ColumnGroup(lists, this);
    connect(m_groups[s], &ColumnGroup::rowSelected, this, [this, side](int row) { showFullLine(side, row); });

    ColumnList* description = m_lists[s][kDescription];
    connect(description, &ColumnList::activated, this, [this, side] { openEntry(side); });
    connect(description, &ColumnList::deleteRequested, this, [this, side] { removeEntry(side); });
    // A negative row means no row was under the button, so a message is shown instead of the menu.
    connect(description, &ColumnList::rightButtonPressed, this, [this, side](int row) {
        if (row >= 0) {
            m_removeMenus[index(side)]->popup(QCursor::pos());
        } else {
            m_session.prompter().message(window(), QStringLiteral("Please select a record to action..."),
                                         QStringLiteral("KESENOT"), Prompter::Icon::Information);
        }
    });

    QFont headingFont = font();
    headingFont.setBold(true);
    const auto heading = [&](const QString& text, const QRect& geometry) {
        QLabel* l = Widgets::label(text, frame, geometry);
        l->setFont(headingFont);
        l->setWordWrap(true);
        l->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
        return l;
    };
    heading(QStringLiteral("DAY NO"), Twips::rect(120, 240, 360, 465));
    heading(QStringLiteral("DAY NAME"), Twips::rect(480, 480, 975, 225));
    heading(QStringLiteral("FLOW DESCRIPTION"), Twips::rect(1440, 480, 2400, 225));
    heading(QStringLiteral("AMOUNT"), Twips::rect(places[kAmount].x, 480, places[kAmount].width, 225));
    QLabel* hint =
        Widgets::label(QStringLiteral("double click, enter, delete"), frame, Twips::rect(1440, 240, 3615, 225));
    QFont italic = hint->font();
    italic.setItalic(true);
    hint->setFont(italic);

    // The total label ends 120 before the amount column: for incoming it starts at 5160 - 2055 =
    // 3105 and, being 1935 wide, ends at 5040.
    const int totalX = places[kAmount].x;
    QLabel* totalLabel = Widgets::label(in ? QStringLiteral("INCOMING TOTAL") : QStringLiteral("OUTGOING TOTAL"), frame,
                                        Twips::rect(totalX - 2055, 7080, 1935, 285));
    totalLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QLineEdit* total =
        Widgets::totalBox(in ? QStringLiteral("GİRENTOPLAM") : QStringLiteral("ÇIKANTOPLAM"), frame,
                          Twips::rect(totalX, 7080, places[kAmount].width, 285), Colours::totalGrey, Qt::black);
    (in ? m_incomingTotal : m_outgoingTotal) = total;
    m_unreadable[s] =
        Widgets::unreadableNote(in ? QStringLiteral("incomingUnreadable") : QStringLiteral("outgoingUnreadable"), frame,
                                Twips::rect(120, 7080, totalX - 2055 + 240, 285));
}

QDate LedgerTab::selectedDate() const
{
    return m_calendar->selectedDate();
}

// setSelectedDate emits selectionChanged when the date differs, which reloads and lays the rows
// out synchronously through changed(), so the row selection below lands on the new rows;
// setCurrentPage then finds the selection already on that page, and onCalendarPageChanged returns
// at once.
void LedgerTab::showDay(const QDate& date, Side side)
{
    if (!date.isValid())
        return;
    m_calendar->setSelectedDate(date);
    m_calendar->setCurrentPage(date.year(), date.month());
    // As a click on the day does.
    onCalendarClicked(date);
    descriptionList(side)->setFocus();
}

ColumnList* LedgerTab::descriptionList(Side side) const
{
    return m_lists[index(side)][kDescription];
}

ColumnList* LedgerTab::amountList(Side side) const
{
    return m_lists[index(side)][kAmount];
}

QString LedgerTab::difference() const
{
    return m_difference->text();
}

// Clearing m_laidOut to (0, 0), which no calendar month matches, makes the next showModel() lay
// the rows out again, even for the month already shown.
void LedgerTab::reload()
{
    m_laidOut = {};
    const QDate selected = selectedDate();
    m_model.selectMonth(selected.year(), selected.month());
}

// Both sides get the same day numbers and names; the description and amount rows start empty and
// showModel() writes their texts by row.
void LedgerTab::layOutDays(const LedgerMonthView& month)
{
    for (auto& side : m_lists) {
        for (ColumnList* list : side)
            list->clear();
    }
    m_title->setText(month.title);
    for (auto& side : m_lists) {
        for (int d = 0; d < month.dayNumbers.size(); ++d) {
            side[kNo]->addItem(month.dayNumbers[d]);
            side[kDescription]->addItem(QString());
            side[kAmount]->addItem(QString());
            side[kName]->addItem(month.dayNames[d]);
        }
    }
    m_laidOut = {month.year, month.month};
}

void LedgerTab::showModel()
{
    const LedgerMonthView month = m_model.view();
    if (m_laidOut != std::make_pair(month.year, month.month))
        layOutDays(month);

    m_refilling = true;
    m_recordedMonths->clear();
    m_recordedMonths->addItems(m_model.recordedMonths());
    m_refilling = false;

    for (Side side : {Side::Incoming, Side::Outgoing}) {
        const LedgerSideView& rows = month.side(side);
        // The view holds one row per day of the month, the same count the rows were laid out with,
        // so the row indices line up.
        for (int d = 0; d < rows.descriptions.size(); ++d) {
            m_lists[index(side)][kDescription]->setRowText(d, rows.descriptions[d]);
            m_lists[index(side)][kAmount]->setRowText(d, rows.amounts[d]);
        }
    }
    showTotals(month);
    showSelectedLines();
}

void LedgerTab::showTotals(const LedgerMonthView& month)
{
    m_unreadable[kIn]->setText(AmountText::unreadableNote(month.incoming.unreadable));
    m_unreadable[kOut]->setText(AmountText::unreadableNote(month.outgoing.unreadable));
    TextBox::showFromStart(m_incomingTotal, month.incoming.total);
    TextBox::showFromStart(m_outgoingTotal, month.outgoing.total);
    TextBox::showFromStart(m_difference, month.difference);
}

void LedgerTab::deleteMonth()
{
    if (!m_session.prompter().question(window(),
                                       QStringLiteral("All records about this month will be deleted are you sure ?"),
                                       QStringLiteral("Important !!!")))
        return;
    const bool ok = m_model.deleteMonth();
    // If the session has ended during the model's work, no widget is touched.
    if (m_session.hasEnded())
        return;
    // A failed rewrite has told the user already.
    if (ok)
        m_session.prompter().message(window(), QStringLiteral("All records about this month deleted..."));
    // The month is laid out anew, with no row selected.
    m_laidOut = {};
    // showModel() runs here even though changed() has already shown the model, so the rows are
    // rebuilt after m_laidOut was cleared.
    showModel();
}

void LedgerTab::openEntry(Side side)
{
    // m_state.side is written and then read back below to choose the side, so the side the dialog
    // gets is whatever m_state.side names.
    m_state.side = side == Side::Incoming ? QStringLiteral("GIREN") : QStringLiteral("CIKAN");
    {
        // Only "GIREN" names the incoming side; any other text is the outgoing one.
        const Side named = m_state.side == QLatin1String("GIREN") ? Side::Incoming : Side::Outgoing;
        // The side's selected day, day 1 when none is selected.
        const int day = descriptionList(named)->selectedRowOrFirst() + 1;
        DayEntryDialog dialog(m_session, m_model.entry(day, named), m_state.separator, window());
        // The window disappears only once the entry is in the data folder (or its failure was shown).
        bool saved = false;
        // The lambda holds saved by reference, which stays valid because exec() runs the dialog to
        // its end inside this block; setEntry's result is not looked at, so saved becomes true
        // even when the rewrite was refused.
        connect(&dialog, &DayEntryDialog::entered, this, [&](const DayEntry& entry) {
            m_model.setEntry(entry);
            saved = true;
        });
        dialog.exec();
        // Returning here skips saveMonth, whose write setEntry has already done; the block's end
        // destroys the dialog before saveMonth runs.
        if (saved)
            return;
    }
    // Every close of the window saves the month, even when nothing changed.
    m_model.saveMonth();
}

void LedgerTab::removeEntry(Side side)
{
    if (!m_session.prompter().question(window(), QStringLiteral("This record will be deleted. Are you sure ?"),
                                       QStringLiteral("Important !!!")))
        return;
    // The selected row plus one gives the day; clearEntry is setEntry with empty texts, so a day
    // past the month's end is refused.
    m_model.clearEntry(descriptionList(side)->selectedRowOrFirst() + 1, side);
}

void LedgerTab::openRecordedMonth()
{
    const QList<QListWidgetItem*> selected = m_recordedMonths->selectedItems();
    // With several items selected the last one counts, with none the first item; an empty list
    // returns.
    const QListWidgetItem* item = selected.isEmpty() ? m_recordedMonths->item(0) : selected.last();
    if (!item)
        return;
    const auto month = LedgerFile::parseRecordedMonthEntry(item->text());
    // A text LedgerFile cannot parse leaves everything as it was.
    if (!month)
        return;
    // The day of month stays, as far as the chosen month has it.
    const QDate current = selectedDate();
    const QDate first(month->first, month->second, 1);
    // The day is clamped to the new month's length: on 31 January, choosing February 2008 gives 29
    // February 2008.
    const QDate target(month->first, month->second, qMin(current.day(), first.daysInMonth()));
    {
        // Blocking the calendar's signals keeps selectionChanged and currentPageChanged from
        // reloading here, so reload() below runs only once.
        const QSignalBlocker blocker(m_calendar);
        m_calendar->setSelectedDate(target);
        m_calendar->setCurrentPage(target.year(), target.month());
    }
    reload();
    descriptionList(Side::Incoming)->setFocus();
}

void LedgerTab::onCalendarPageChanged(int year, int month)
{
    // Moving to another month or year moves the selection with it, like a month view does.
    const QDate current = selectedDate();
    // When the selection is already on the new page, as after showDay or openRecordedMonth,
    // nothing moves.
    if (current.year() == year && current.month() == month)
        return;
    const QDate first(year, month, 1);
    // This new selection emits selectionChanged and so reloads the month; from 31 March, paging to
    // April selects 30 April.
    m_calendar->setSelectedDate(QDate(year, month, qMin(current.day(), first.daysInMonth())));
}

void LedgerTab::onCalendarClicked(const QDate& date)
{
    for (Side side : {Side::Incoming, Side::Outgoing}) {
        // Day 1 is row 0; a day past the laid-out rows selects nothing on that side.
        if (date.day() - 1 < descriptionList(side)->count())
            m_groups[index(side)]->selectRow(date.day() - 1);
    }
}

void LedgerTab::showFullLine(Side side, int row)
{
    // The description, sixteen spaces, then the amount, on one line.
    const QString text =
        descriptionList(side)->rowText(row) + QString(16, QLatin1Char(' ')) + amountList(side)->rowText(row);
    (side == Side::Incoming ? m_incomingLine : m_outgoingLine)->setText(text);
}

// After a relayout no row is selected, so both lines are cleared.
void LedgerTab::showSelectedLines()
{
    for (Side side : {Side::Incoming, Side::Outgoing}) {
        const int row = descriptionList(side)->selectedRow();
        if (row >= 0)
            showFullLine(side, row);
        else
            (side == Side::Incoming ? m_incomingLine : m_outgoingLine)->clear();
    }
}
