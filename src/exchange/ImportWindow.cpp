/*
 * Builds a dialog that reads one statement file as OFX, QIF or CSV, lets the user correct the
 * guessed layout, previews the planned rows and stores the ticked ones. loadFile reads and decodes
 * the bytes and picks a format. showGuesses fills the layout boxes from the text. refresh reads
 * the file with the boxes' choices and plans the rows against the working set, fillPreview shows
 * that plan, and importRows commits the ticked rows. m_showing is raised while the code sets boxes
 * itself, so their change signals do not re-read the file once per box; refresh then runs once at
 * the end. Preview row r always shows m_plan[r], which importRows relies on.
 */
#include "ImportWindow.h"

#include "common/Session.h"
#include "exchange/ImportFileDialog.h"
#include "exchange/OfxReader.h"
#include "platform/Prompter.h"
#include "statements/Statements.h"
#include "store/WorkingSet.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Column indexes of the preview table, in the order of its header labels; Tick and Note also bound
// the loop that paints a marked row red.
enum PreviewColumn
{
    Tick,
    Line,
    Date,
    Description,
    Amount,
    GoesTo,
    Note
};

// Creates a combo box owned by parent through Qt parenting, with an object name like every other
// widget of the dialog.
QComboBox* combo(const QString& name, QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    return box;
}

// Position of the item holding value, or 0 when no item holds it, so a guess the box does not
// offer selects its first item; for a column box that first item is "(none)", e.g. a guessed
// column 5 in a file with three column names.
int indexOfData(const QComboBox* box, const QVariant& value)
{
    const int i = box->findData(value);
    return i < 0 ? 0 : i;
}

} // namespace

// Builds every widget, wires each choice to refresh, and ends with one refresh so the preview asks
// for a file before any is chosen.
ImportWindow::ImportWindow(Session& session, WorkingSet& workingSet, QWidget* parent)
    : QDialog(parent), m_session(session), m_workingSet(workingSet)
{
    setObjectName(QStringLiteral("importWindow"));
    setWindowTitle(QStringLiteral("IMPORT A STATEMENT"));
    auto* layout = new QVBoxLayout(this);

    auto* fileRow = new QHBoxLayout;
    auto* choose = new QPushButton(QStringLiteral("Choose File..."), this);
    choose->setObjectName(QStringLiteral("importChooseFile"));
    m_fileLabel = new QLabel(QStringLiteral("No file chosen."), this);
    m_fileLabel->setObjectName(QStringLiteral("importFile"));
    fileRow->addWidget(choose);
    fileRow->addWidget(m_fileLabel, 1);
    layout->addLayout(fileRow);

    auto* form = new QFormLayout;
    m_format = combo(QStringLiteral("importFormat"), this);
    m_format->addItem(QStringLiteral("OFX (a bank's statement)"), int(ImportFormat::Ofx));
    m_format->addItem(QStringLiteral("QIF (Quicken, GnuCash, HomeBank)"), int(ImportFormat::Qif));
    m_format->addItem(QStringLiteral("CSV (a spreadsheet or a bank's list)"), int(ImportFormat::Csv));
    form->addRow(QStringLiteral("Format"), m_format);
    m_target = combo(QStringLiteral("importTarget"), this);
    m_target->addItem(QStringLiteral("MONEY IN & OUT: each row on its day"), int(ImportTarget::Ledger));
    m_target->addItem(QStringLiteral("EXTRACT RECORDS: statement lines to pay"), int(ImportTarget::Statements));
    form->addRow(QStringLiteral("Put the rows into"), m_target);
    m_delimiter = combo(QStringLiteral("importDelimiter"), this);
    m_delimiter->addItem(QStringLiteral("; (semicolon)"), QStringLiteral(";"));
    m_delimiter->addItem(QStringLiteral(", (comma)"), QStringLiteral(","));
    m_delimiter->addItem(QStringLiteral("Tab"), QStringLiteral("\t"));
    m_delimiter->addItem(QStringLiteral("| (bar)"), QStringLiteral("|"));
    form->addRow(QStringLiteral("Between fields"), m_delimiter);
    m_decimal = combo(QStringLiteral("importDecimal"), this);
    m_decimal->addItem(QStringLiteral(", (12,50)"), QStringLiteral(","));
    m_decimal->addItem(QStringLiteral(". (12.50)"), QStringLiteral("."));
    form->addRow(QStringLiteral("Decimal separator"), m_decimal);
    m_dateOrder = combo(QStringLiteral("importDateOrder"), this);
    for (DateOrder order : {DateOrder::DayMonthYear, DateOrder::MonthDayYear, DateOrder::YearMonthDay})
        m_dateOrder->addItem(ImportText::dateOrderName(order), int(order));
    form->addRow(QStringLiteral("Dates"), m_dateOrder);
    m_header = new QCheckBox(QStringLiteral("The first row names the columns"), this);
    m_header->setObjectName(QStringLiteral("importHeader"));
    form->addRow(QString(), m_header);
    m_columns = new QWidget(this);
    m_columns->setObjectName(QStringLiteral("importColumns"));
    // Three to a row, so a column's name shows whole.
    auto* columns = new QGridLayout(m_columns);
    columns->setContentsMargins(0, 0, 0, 0);
    int placed = 0;
    // Each call puts a label and its box in the next of three slots per grid row: slot placed goes
    // to row placed/3 and grid column placed%3*2. Amount, the third, lands in row 0 at columns 4
    // and 5, and Money in, the fourth, in row 1 at columns 0 and 1; only the box columns stretch.
    const auto column = [&](const QString& name, const QString& label) {
        const int row = placed / 3;
        const int at = placed % 3 * 2;
        ++placed;
        columns->addWidget(new QLabel(label, m_columns), row, at);
        QComboBox* box = combo(name, m_columns);
        columns->addWidget(box, row, at + 1);
        columns->setColumnStretch(at + 1, 1);
        return box;
    };
    m_dateColumn = column(QStringLiteral("importDateColumn"), QStringLiteral("Date"));
    m_descriptionColumn = column(QStringLiteral("importDescriptionColumn"), QStringLiteral("Description"));
    m_amountColumn = column(QStringLiteral("importAmountColumn"), QStringLiteral("Amount"));
    m_inColumn = column(QStringLiteral("importInColumn"), QStringLiteral("Money in"));
    m_outColumn = column(QStringLiteral("importOutColumn"), QStringLiteral("Money out"));
    form->addRow(QStringLiteral("Columns"), m_columns);
    layout->addLayout(form);

    // Seven columns, matching PreviewColumn; editing is off, so the user only changes the Tick
    // items' check boxes.
    m_preview = new QTableWidget(0, 7, this);
    m_preview->setObjectName(QStringLiteral("importPreview"));
    m_preview->setHorizontalHeaderLabels({QStringLiteral("Import"), QStringLiteral("Line"), QStringLiteral("Date"),
                                          QStringLiteral("Description"), QStringLiteral("Amount"),
                                          QStringLiteral("Goes to"), QStringLiteral("Note")});
    m_preview->horizontalHeader()->setStretchLastSection(true);
    m_preview->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_preview->setSelectionBehavior(QAbstractItemView::SelectRows);
    layout->addWidget(m_preview, 1);
    m_summary = new QLabel(this);
    m_summary->setObjectName(QStringLiteral("importSummary"));
    m_summary->setWordWrap(true);
    layout->addWidget(m_summary);

    auto* buttons = new QHBoxLayout;
    m_import = new QPushButton(QStringLiteral("IMPORT"), this);
    m_import->setObjectName(QStringLiteral("importOk"));
    // IMPORT stays off until fillPreview has a successful read with at least one row.
    m_import->setEnabled(false);
    m_import->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("CANCEL"), this);
    cancel->setObjectName(QStringLiteral("importCancel"));
    buttons->addStretch(1);
    buttons->addWidget(m_import);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    resize(900, 600);

    connect(choose, &QPushButton::clicked, this, &ImportWindow::chooseFile);
    connect(m_import, &QPushButton::clicked, this, &ImportWindow::importRows);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Any choice changes how the file reads, so each box re-runs refresh; refresh returns at once
    // while m_showing is set.
    for (QComboBox* box : {m_format, m_target, m_delimiter, m_decimal, m_dateOrder, m_dateColumn, m_descriptionColumn,
                           m_amountColumn, m_inColumn, m_outColumn})
        connect(box, &QComboBox::currentIndexChanged, this, [this] { refresh(); });
    connect(m_header, &QCheckBox::toggled, this, [this] { refresh(); });
    // A new delimiter splits the fields anew: the columns are guessed again.
    connect(m_delimiter, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_showing && format() == ImportFormat::Csv)
            showGuesses(m_delimiter->currentData().toString().at(0));
    });
    // No path is set yet, so this read is refused and the summary asks for a file.
    refresh();
}

void ImportWindow::chooseFile()
{
    // An empty path leaves the loaded file and its preview as they were.
    const QString path = ImportFileDialog::choose(this);
    if (!path.isEmpty())
        loadFile(path);
}

// Clears all earlier file state first, so a failed load never keeps the previous file's bytes or
// text. A load or binary error goes to m_fileError, which refresh shows instead of reading.
// Returns true only when neither happened.
bool ImportWindow::loadFile(const QString& path)
{
    m_path = path;
    m_fileLabel->setText(QFileInfo(path).fileName());
    m_bytes.clear();
    m_text.clear();
    m_fileError.clear();
    QString error;
    const auto bytes = ImportText::load(path, &error);
    if (!bytes) {
        m_fileError = error;
    } else if (const auto binary = ImportText::refuseBinary(*bytes)) {
        m_fileError = binary->message();
    } else {
        m_bytes = *bytes;
        m_text = ImportText::decode(m_bytes);
    }
    // The format is guessed from the decoded text, which is empty after an error. m_showing keeps
    // this change from refreshing before showGuesses has set the boxes for the new format.
    m_showing = true;
    m_format->setCurrentIndex(indexOfData(m_format, int(ImportText::guessFormat(m_text))));
    m_showing = false;
    showGuesses();
    return m_fileError.isEmpty();
}

// CSV sets every layout box and rebuilds the five column boxes; QIF sets only the decimal and date
// order boxes; OFX sets none. Each path ends in a single refresh.
void ImportWindow::showGuesses(std::optional<QChar> delimiter)
{
    const RegionalRules& rules = m_session.rules();
    // The machine's regional rules give the fallback handed to CsvReader::guess; QIF uses its own
    // fixed fallback below.
    CsvReader::Layout fallback;
    fallback.decimal = rules.decimalSeparator();
    fallback.dateOrder = rules.dayFirst() ? DateOrder::DayMonthYear : DateOrder::MonthDayYear;
    m_showing = true;
    if (format() == ImportFormat::Csv) {
        const CsvReader::Layout layout = CsvReader::guess(m_text, fallback, delimiter);
        m_delimiter->setCurrentIndex(indexOfData(m_delimiter, QString(layout.delimiter)));
        m_decimal->setCurrentIndex(indexOfData(m_decimal, QString(layout.decimal)));
        m_dateOrder->setCurrentIndex(indexOfData(m_dateOrder, int(layout.dateOrder)));
        m_header->setChecked(layout.header);
        const QStringList names = CsvReader::columnNames(m_text, layout);
        for (QComboBox* box : {m_dateColumn, m_descriptionColumn, m_amountColumn, m_inColumn, m_outColumn}) {
            // Each box restarts with "(none)" carrying -1, so column c sits at index c+1. Clearing
            // and refilling fire currentIndexChanged, which m_showing keeps from reading with
            // half-filled boxes.
            box->clear();
            box->addItem(QStringLiteral("(none)"), -1);
            for (int c = 0; c < names.size(); ++c)
                box->addItem(names[c], c);
        }
        m_dateColumn->setCurrentIndex(indexOfData(m_dateColumn, layout.dateColumn));
        m_descriptionColumn->setCurrentIndex(indexOfData(m_descriptionColumn, layout.descriptionColumn));
        m_amountColumn->setCurrentIndex(indexOfData(m_amountColumn, layout.amountColumn));
        m_inColumn->setCurrentIndex(indexOfData(m_inColumn, layout.inColumn));
        m_outColumn->setCurrentIndex(indexOfData(m_outColumn, layout.outColumn));
    } else if (format() == ImportFormat::Qif) {
        // QIF was made month first with a decimal point, as Quicken, GnuCash, HomeBank and our export write it;
        // only the file's own dates and amounts say otherwise, never the machine's rules.
        const QifReader::Guess guess = QifReader::guess(m_text, {DateOrder::MonthDayYear, QLatin1Char('.')});
        m_decimal->setCurrentIndex(indexOfData(m_decimal, QString(guess.decimal)));
        m_dateOrder->setCurrentIndex(indexOfData(m_dateOrder, int(guess.dateOrder)));
    }
    m_showing = false;
    refresh();
}

ImportFormat ImportWindow::format() const
{
    return ImportFormat(m_format->currentData().toInt());
}

ImportTarget ImportWindow::target() const
{
    return ImportTarget(m_target->currentData().toInt());
}

// Reads the boxes back into a layout. Each column box's data is the column index, or -1 for
// "(none)".
CsvReader::Layout ImportWindow::csvLayout() const
{
    CsvReader::Layout layout;
    layout.delimiter = m_delimiter->currentData().toString().at(0);
    layout.decimal = m_decimal->currentData().toString().at(0);
    layout.dateOrder = DateOrder(m_dateOrder->currentData().toInt());
    layout.header = m_header->isChecked();
    const auto columnOf = [](const QComboBox* box) {
        // A box that is still empty, as before any CSV file was guessed, counts as no column.
        return box->count() ? box->currentData().toInt() : -1;
    };
    layout.dateColumn = columnOf(m_dateColumn);
    layout.descriptionColumn = columnOf(m_descriptionColumn);
    layout.amountColumn = columnOf(m_amountColumn);
    layout.inColumn = columnOf(m_inColumn);
    layout.outColumn = columnOf(m_outColumn);
    return layout;
}

// The same two boxes as for CSV, handed to QifReader::read as its rules.
QifReader::Guess ImportWindow::qifRules() const
{
    return {DateOrder(m_dateOrder->currentData().toInt()), m_decimal->currentData().toString().at(0)};
}

void ImportWindow::refresh()
{
    if (m_showing)
        return;
    const bool csv = format() == ImportFormat::Csv;
    const bool ofx = format() == ImportFormat::Ofx;
    m_delimiter->setEnabled(csv);
    m_header->setEnabled(csv);
    m_columns->setEnabled(csv);
    // OfxReader::read takes no decimal separator or date order, so those two boxes are off for
    // OFX.
    m_decimal->setEnabled(!ofx);
    m_dateOrder->setEnabled(!ofx);

    m_read = ImportRead();
    if (m_path.isEmpty())
        m_read = ImportRead::refused(0, QStringLiteral("Choose the file to import."));
    else if (!m_fileError.isEmpty())
        m_read = ImportRead::refused(0, m_fileError);
    else if (ofx)
        m_read = OfxReader::read(m_bytes);
    else if (format() == ImportFormat::Qif)
        m_read = QifReader::read(m_text, qifRules());
    else
        m_read = CsvReader::read(m_text, csvLayout());

    m_plan.clear();
    if (m_read.ok()) {
        // The rows are planned against the ledger's content, an empty array when the set holds
        // none, against the statement lines on both sides, and with the session's rules.
        const QByteArray ledger = m_workingSet.content(DataFile::DATA).value_or(QByteArray());
        const Statements statements(m_workingSet);
        m_plan = ImportPlan::plan(m_read.rows, target(), ledger, statements.lines(Statements::Side::ToPay),
                                  statements.lines(Statements::Side::Paid), m_session.rules());
    }
    fillPreview();
}

void ImportWindow::fillPreview()
{
    // Reset to zero rows first, so no item from an earlier plan outlives it, including on a
    // refused read.
    m_preview->setRowCount(0);
    if (!m_read.ok()) {
        m_summary->setText(m_read.message());
        m_import->setEnabled(false);
        return;
    }
    m_preview->setRowCount(int(m_plan.size()));
    int marked = 0;
    for (int r = 0; r < m_plan.size(); ++r) {
        const PlannedRow& p = m_plan[r];
        auto* tick = new QTableWidgetItem;
        // A row that cannot be imported gets only the selectable flag, so its box cannot be
        // ticked; importRows also checks importable again.
        tick->setFlags(p.importable ? Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable
                                    : Qt::ItemIsSelectable);
        tick->setCheckState(p.include ? Qt::Checked : Qt::Unchecked);
        m_preview->setItem(r, Tick, tick);
        m_preview->setItem(r, Line, new QTableWidgetItem(QString::number(p.row.line)));
        m_preview->setItem(r, Date, new QTableWidgetItem(p.row.date.toString(QStringLiteral("yyyy-MM-dd"))));
        m_preview->setItem(r, Description, new QTableWidgetItem(p.description));
        // The sign comes from cents and is put in front of the plan's amount text.
        m_preview->setItem(r, Amount,
                           new QTableWidgetItem((p.row.cents < 0 ? QStringLiteral("-") : QString()) + p.amount));
        m_preview->setItem(r, GoesTo, new QTableWidgetItem(p.where));
        m_preview->setItem(r, Note, new QTableWidgetItem(p.note));
        // Colliding and unimportable rows are painted red and counted for the summary.
        if (p.collides || !p.importable) {
            ++marked;
            for (int c = Tick; c <= Note; ++c)
                m_preview->item(r, c)->setForeground(QColor(0xb0, 0, 0));
        }
    }
    m_preview->resizeColumnsToContents();
    m_summary->setText(QStringLiteral("%1 rows read; %2 marked in red, left out unless you tick them.")
                           .arg(m_plan.size())
                           .arg(marked));
    // A successful read with zero rows leaves IMPORT off.
    m_import->setEnabled(!m_plan.isEmpty());
}

// Works on a copy of the plan, so a failed commit leaves m_plan as it was previewed. A row is
// included only when it is importable and its box is ticked. No ticked row means no commit; commit
// errors are shown and the dialog stays open.
void ImportWindow::importRows()
{
    if (!m_read.ok()) {
        m_session.prompter().message(this, m_read.message());
        return;
    }
    // Row r of the copy pairs with preview row r, because fillPreview filled the table in plan
    // order.
    QList<PlannedRow> rows = m_plan;
    int ticked = 0;
    for (int r = 0; r < rows.size(); ++r) {
        rows[r].include = rows[r].importable && m_preview->item(r, Tick)->checkState() == Qt::Checked;
        ticked += rows[r].include ? 1 : 0;
    }
    if (ticked == 0) {
        m_session.prompter().message(this, QStringLiteral("No row is ticked; nothing was imported."));
        return;
    }
    QString error;
    // commit receives every row with its include flag; on failure its error text follows the fixed
    // message.
    if (!ImportPlan::commit(m_workingSet, target(), rows, m_session.rules(), &error)) {
        m_session.prompter().message(
            this, QStringLiteral("The statement was not imported; the data files are as they were.\n\n") + error);
        return;
    }
    // Set only after a commit succeeded, so importedRows() reads 0 after a cancel or a failure.
    m_imported = ticked;
    m_session.prompter().message(this, ticked == 1 ? QStringLiteral("1 row was imported.")
                                                   : QStringLiteral("%1 rows were imported.").arg(ticked));
    accept();
}
