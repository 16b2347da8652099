#pragma once

#include "exchange/Exporter.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QPushButton;
class Session;
class WorkingSet;

// File, "Export...": what to export (one table, the three tables, or the card sheet after a warning), the ledger's
// months of one year or all, the format, and then the place; it reports the files written or why none could be.
class ExportWindow : public QDialog
{
    Q_OBJECT

public:
    // Asks where the export goes: a file, or a folder when 'folder' (several tables); empty when cancelled.
    using PlaceChooser = std::function<QString(QWidget* parent, bool folder, const QString& suggested)>;

    ExportWindow(Session& session, WorkingSet& workingSet, QWidget* parent = nullptr);

    // Tests answer the question of the place here instead of a file dialog.
    void setPlaceChooser(PlaceChooser chooser) { m_chooser = std::move(chooser); }

    // The export with what the window holds; true when files were written.
    bool exportNow();

private:
    QList<Exporter::Table> chosenTables() const;
    void followChoice();

    Session& m_session;
    WorkingSet& m_workingSet;
    PlaceChooser m_chooser;
    QComboBox* m_what = nullptr;
    QComboBox* m_year = nullptr;
    QComboBox* m_format = nullptr;
    QPushButton* m_exportButton = nullptr;
};
