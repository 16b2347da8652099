#pragma once

#include "cards/CardModel.h"

#include <QWidget>

#include <array>

class Session;
class ColumnGroup;
class ColumnList;
class QLineEdit;
class QPushButton;

// The fourth tab, "CARD INFORMATIONS": the stored cards by number and name, and nineteen boxes that
// show and take one card's details. It shows its model and changes it.
class CardTab : public QWidget
{
    Q_OBJECT

public:
    CardTab(Session& session, CardModel& model, QWidget* page);

    void showCard();
    void addCard();    // ADD NEW CARD
    void saveCard();   // SAVE
    void deleteCard(); // DELETE
    void resetBoxes(); // Reset Boxes

    QLineEdit* box(int field) const { return m_boxes[field]; }
    ColumnList* nameList() const { return m_nameList; }
    ColumnList* numberList() const { return m_numberList; }
    QPushButton* saveButton() const { return m_saveButton; }
    // The card as the boxes hold it, typed or not: what the card sheet shows.
    CardRecord shownCard() const;
    // Selects a card's row, which shows the card as a click on its name does.
    void selectRow(int row);

Q_SIGNALS:
    // PRINT PREVIEW was clicked.
    void printRequested();

private:
    // The cards as the model holds them, and the editor blank: no row selected, empty boxes, SAVE hidden.
    void showModel();
    void onModelChanged();
    void updateSaveVisibility();
    void clearBoxes();

    Session& m_session;
    CardModel& m_model;
    // While ADD NEW CARD, SAVE or DELETE runs: its change is shown at its end, after its messages.
    bool m_inOperation = false;
    ColumnList* m_numberList = nullptr;
    ColumnList* m_nameList = nullptr;
    ColumnGroup* m_group = nullptr;
    std::array<QLineEdit*, CardFile::kFields> m_boxes = {};
    QPushButton* m_addButton = nullptr;
    QPushButton* m_saveButton = nullptr;
};
