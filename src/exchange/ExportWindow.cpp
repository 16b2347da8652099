/*
 * Builds the export dialog and turns its choices into an Exporter::Request. The what box and the
 * format box both feed chosenTables, which keeps only the tables the chosen format can hold.
 * followChoice uses that list to enable the year box and the export button, and exportNow uses it
 * again to build the request. exportNow then asks the card warning where it applies, asks for the
 * place through m_chooser, takes a fresh snapshot of the working set, runs the exporter and
 * reports the result in a message.
 */
#include "ExportWindow.h"

#include "common/Logo.h"
#include "common/Session.h"
#include "exchange/ExportTables.h"
#include "store/WorkingSet.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace {

// The what box's choices, kept as int item data; ThreeTables expands to three Exporter tables in
// chosenTables.
enum class What
{
    Ledger,
    Installments,
    Statements,
    ThreeTables,
    Cards
};

// The default PlaceChooser: a folder dialog opened at the parent directory of the suggested path,
// or a save dialog offering the suggested file name.
QString chooseWithDialog(QWidget* parent, bool folder, const QString& suggested)
{
    if (folder) {
        return QFileDialog::getExistingDirectory(parent, QStringLiteral("Export into the folder"),
                                                 QFileInfo(suggested).path());
    }
    return QFileDialog::getSaveFileName(parent, QStringLiteral("Export as"), suggested);
}

} // namespace

// m_chooser starts as the dialog chooser; setPlaceChooser replaces it.
ExportWindow::ExportWindow(Session& session, WorkingSet& workingSet, QWidget* parent)
    : QDialog(parent), m_session(session), m_workingSet(workingSet), m_chooser(&chooseWithDialog)
{
    setObjectName(QStringLiteral("exportWindow"));
    setWindowTitle(QStringLiteral("Export"));
    setWindowIcon(Logo::icon());

    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_what = new QComboBox(this);
    m_what->setObjectName(QStringLiteral("exportWhat"));
    m_what->addItem(QStringLiteral("Money in & out (the ledger)"), int(What::Ledger));
    m_what->addItem(QStringLiteral("Installment shopping"), int(What::Installments));
    m_what->addItem(QStringLiteral("Card statements, to pay and paid"), int(What::Statements));
    m_what->addItem(QStringLiteral("All three, into a folder"), int(What::ThreeTables));
    m_what->addItem(QStringLiteral("Card information (numbers and passwords)"), int(What::Cards));
    form->addRow(QStringLiteral("&What:"), m_what);

    m_year = new QComboBox(this);
    m_year->setObjectName(QStringLiteral("exportYear"));
    // Data 0 stands for all months; exportNow sets a year only when the data is above 0.
    m_year->addItem(QStringLiteral("All months"), 0);
    // The years come from a snapshot taken when the window opens and are not refreshed while it
    // stays open.
    const ExportSource source = ExportSource::fromWorkingSet(workingSet, session.rules(), session.clock().today());
    for (int year : ExportTables::ledgerYears(source))
        m_year->addItem(QString::number(year), year);
    form->addRow(QStringLiteral("&Months of the ledger:"), m_year);

    m_format = new QComboBox(this);
    m_format->setObjectName(QStringLiteral("exportFormat"));
    // The items carry Exporter::Format as an int, which chosenTables and exportNow cast back.
    m_format->addItem(QStringLiteral("CSV, for spreadsheets"), int(Exporter::Format::Csv));
    m_format->addItem(QStringLiteral("QIF, for finance programs (ledger and statements)"), int(Exporter::Format::Qif));
    form->addRow(QStringLiteral("&Format:"), m_format);
    layout->addLayout(form);

    auto* buttons = new QDialogButtonBox(this);
    m_exportButton = buttons->addButton(QStringLiteral("&Export..."), QDialogButtonBox::AcceptRole);
    m_exportButton->setObjectName(QStringLiteral("exportButton"));
    QPushButton* close = buttons->addButton(QStringLiteral("Close"), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("exportClose"));
    layout->addWidget(buttons);
    // The export button does not close the window by itself: a failure leaves it open to choose again.
    connect(m_exportButton, &QPushButton::clicked, this, [this] {
        if (exportNow())
            accept();
    });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // Either box changing re-runs followChoice; the call after these connections sets the initial
    // state.
    connect(m_what, &QComboBox::currentIndexChanged, this, &ExportWindow::followChoice);
    connect(m_format, &QComboBox::currentIndexChanged, this, &ExportWindow::followChoice);
    followChoice();
}

QList<Exporter::Table> ExportWindow::chosenTables() const
{
    const auto format = Exporter::Format(m_format->currentData().toInt());
    QList<Exporter::Table> tables;
    switch (What(m_what->currentData().toInt())) {
    case What::Ledger:
        tables = {Exporter::Table::Ledger};
        break;
    case What::Installments:
        tables = {Exporter::Table::Installments};
        break;
    case What::Statements:
        tables = {Exporter::Table::Statements};
        break;
    case What::ThreeTables:
        tables = {Exporter::Table::Ledger, Exporter::Table::Installments, Exporter::Table::Statements};
        break;
    case What::Cards:
        tables = {Exporter::Table::Cards};
        break;
    }
    // A table is kept only if Exporter::hasForm accepts it for the format, so an empty list means
    // nothing chosen can be written in that format.
    QList<Exporter::Table> withForm;
    for (Exporter::Table table : tables) {
        if (Exporter::hasForm(table, format))
            withForm.append(table);
    }
    return withForm;
}

void ExportWindow::followChoice()
{
    const QList<Exporter::Table> tables = chosenTables();
    // The year box matters only when the ledger is among the tables.
    m_year->setEnabled(tables.contains(Exporter::Table::Ledger));
    // QIF holds accounts: the installments and the card sheet have no form there.
    m_exportButton->setEnabled(!tables.isEmpty());
}

bool ExportWindow::exportNow()
{
    Exporter::Request request;
    request.format = Exporter::Format(m_format->currentData().toInt());
    request.tables = chosenTables();
    // exportNow is public and can run without the button, so the empty case is checked here too.
    if (request.tables.isEmpty()) {
        m_session.prompter().message(this, QStringLiteral("QIF holds the ledger and the card statements only; "
                                                          "export the rest as CSV."));
        return false;
    }
    // The year is ignored when the year box is disabled, even if a year stays selected in it.
    if (m_year->isEnabled() && m_year->currentData().toInt() > 0)
        request.year = m_year->currentData().toInt();

    // The card sheet needs an explicit yes; a no ends the export before any place is asked for.
    if (request.tables.contains(Exporter::Table::Cards) &&
        !m_session.prompter().question(
            this,
            QStringLiteral("The card sheet holds the card numbers, cvv2 numbers and banking passwords in the "
                           "clear: whoever can read the exported file can read them, and the data files' "
                           "password and encryption do not protect it. Keep it where only you can read it, "
                           "and remove it when you no longer need it.\n\nExport the card sheet?"),
            QStringLiteral("Warning"))) {
        return false;
    }

    // Several tables go into a folder and one table into a file. The suggestion lies in Documents,
    // or in the home folder when the system reports no Documents folder.
    const bool folder = request.tables.size() > 1;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString suggested = QDir(documents.isEmpty() ? QDir::homePath() : documents)
                                  .filePath(folder ? QStringLiteral("kesenot-export")
                                                   : Exporter::fileName(request.tables.front(), request.format));
    // An empty answer means cancelled: false keeps the window open, and nothing is written.
    request.output = m_chooser(this, folder, suggested);
    if (request.output.isEmpty())
        return false;

    // A new snapshot rather than the constructor's, so the working copies are read as they stand
    // at the moment of export.
    const ExportSource source =
        ExportSource::fromWorkingSet(m_workingSet, m_session.rules(), m_session.clock().today());
    const Exporter::Result result = Exporter::run(request, source);
    QString text;
    if (result.ok) {
        text = QStringLiteral("The export was written:\n") + result.written.join(QLatin1Char('\n'));
    } else {
        text = QStringLiteral("The export could not be written.\n\n") + result.error;
        // On failure, the files already written are still listed, so the user knows which of them
        // exist.
        if (!result.written.isEmpty())
            text += QStringLiteral("\n\nWritten before that:\n") + result.written.join(QLatin1Char('\n'));
    }
    // Notes are appended after success and after failure alike.
    if (!result.notes.isEmpty())
        text += QStringLiteral("\n\n") + result.notes.join(QLatin1Char('\n'));
    m_session.prompter().message(this, text);
    // Only a true result closes the window, through the button's clicked handler.
    return result.ok;
}
