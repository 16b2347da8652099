#pragma once

#include "exchange/CsvReader.h"
#include "exchange/ImportPlan.h"
#include "exchange/QifReader.h"

#include <QDialog>

#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;
class Session;
class WorkingSet;

// The import of a bank's statement: the file, its format and the guesses made about it (each changeable), where
// the rows go, and a preview of every row with a tick. Rows that match what the set holds are shown unticked.
// IMPORT stores the ticked rows in one change of the set; a file that cannot be read stores nothing.
class ImportWindow : public QDialog
{
    Q_OBJECT

public:
    ImportWindow(Session& session, WorkingSet& workingSet, QWidget* parent = nullptr);

    // How many rows the last import stored.
    int importedRows() const { return m_imported; }

private:
    void chooseFile();
    bool loadFile(const QString& path);
    // The guesses for the file just loaded, shown in the boxes; with a delimiter, the rest is guessed for it.
    void showGuesses(std::optional<QChar> delimiter = std::nullopt);
    // Reads the file by the boxes' choices and plans its rows again.
    void refresh();
    void fillPreview();
    void importRows();
    CsvReader::Layout csvLayout() const;
    QifReader::Guess qifRules() const;
    ImportFormat format() const;
    ImportTarget target() const;

    Session& m_session;
    WorkingSet& m_workingSet;
    QString m_path;
    QString m_text;
    QByteArray m_bytes;
    QString m_fileError;
    ImportRead m_read;
    QList<PlannedRow> m_plan;
    int m_imported = 0;
    bool m_showing = false;

    QLabel* m_fileLabel = nullptr;
    QComboBox* m_format = nullptr;
    QComboBox* m_target = nullptr;
    QComboBox* m_delimiter = nullptr;
    QComboBox* m_decimal = nullptr;
    QComboBox* m_dateOrder = nullptr;
    QCheckBox* m_header = nullptr;
    QWidget* m_columns = nullptr;
    QComboBox* m_dateColumn = nullptr;
    QComboBox* m_descriptionColumn = nullptr;
    QComboBox* m_amountColumn = nullptr;
    QComboBox* m_inColumn = nullptr;
    QComboBox* m_outColumn = nullptr;
    QTableWidget* m_preview = nullptr;
    QLabel* m_summary = nullptr;
    QPushButton* m_import = nullptr;
};
