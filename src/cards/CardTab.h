#pragma once

#include "cards/CardFile.h"
#include "store/RecordFile.h"

#include "common/PageValues.h"

#include <QWidget>

#include <array>

class Session;
class ColumnGroup;
class ColumnList;
class QLineEdit;
class QPushButton;

// The fourth tab, "CARD INFORMATIONS": the stored cards by number and name, and nineteen boxes that
// show and take one card's details.
class CardTab : public QWidget
{
    Q_OBJECT

public:
    CardTab(Session& session, WorkingSet& workingSet, QWidget* page);

    void reload();
    void showCard();
    void addCard();    // ADD NEW CARD
    void saveCard();   // SAVE
    void deleteCard(); // DELETE
    void resetBoxes(); // Reset Boxes

    QLineEdit* box(int field) const { return m_boxes[field]; }
    ColumnList* nameList() const { return m_KACIKLAMA; }
    ColumnList* numberList() const { return m_KSIRA; }
    QPushButton* saveButton() const { return m_Command6; }

    // What the tab shows, for its printed page.
    PageValues page() const;

Q_SIGNALS:
    // PRINT PREVIEW was clicked.
    void printRequested();

private:
    void updateSaveVisibility();
    CardRecord boxTexts() const;
    void clearBoxes();

    Session& m_session;
    WorkingSet& m_workingSet;
    RecordFile<CardFile> m_cards;
    ColumnList* m_KSIRA = nullptr;
    ColumnList* m_KACIKLAMA = nullptr;
    ColumnGroup* m_group = nullptr;
    std::array<QLineEdit*, CardFile::kFields> m_boxes = {};
    QPushButton* m_Command5 = nullptr;
    QPushButton* m_Command6 = nullptr;
};
