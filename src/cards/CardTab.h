#pragma once

#include "cards/CardFile.h"

#include <QWidget>

#include <array>

struct Context;
class anapencere;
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
    CardTab(Context& context, anapencere& main, QWidget* page);

    void OKU5();
    void showCard();
    void Command5Click(); // ADD NEW CARD
    void Command6Click(); // SAVE
    void Command7Click(); // DELETE
    void Command8Click(); // Reset Boxes

    QLineEdit* box(int field) const { return m_boxes[field]; }
    ColumnList* KACIKLAMA() const { return m_KACIKLAMA; }
    ColumnList* KSIRA() const { return m_KSIRA; }
    QPushButton* saveButton() const { return m_Command6; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateSaveVisibility();
    CardRecord boxTexts() const;
    void clearBoxes();

    Context& m_context;
    anapencere& m_main;
    ColumnList* m_KSIRA = nullptr;
    ColumnList* m_KACIKLAMA = nullptr;
    ColumnGroup* m_group = nullptr;
    std::array<QLineEdit*, CardFile::kFields> m_boxes = {};
    QPushButton* m_Command5 = nullptr;
    QPushButton* m_Command6 = nullptr;
};
