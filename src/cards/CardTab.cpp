/*
 * Lays out the card tab at fixed positions and keeps it in step with a CardModel. A click on a row
 * of the number and name columns fills the nineteen boxes from the model's card at that row. The
 * add, save and delete buttons ask for approval through the session's prompter, then call the
 * model's add, edit or remove. While one of them runs, m_inOperation holds back the redraw the
 * model's changed signal would cause. The handler then redraws the lists and clears the boxes
 * itself, after its messages.
 */
#include "CardTab.h"

#include "common/CodePageFilter.h"
#include "common/Colours.h"
#include "common/ColumnList.h"
#include "common/Session.h"
#include "common/Widgets.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// A box's object name and the caption shown above it; a null caption marks a note line, which gets
// no label of its own.
struct Field
{
    const char* name;
    const char* label;
};

// Listed in record field order: box f shows and takes field f of a CardRecord, so the name must
// stay first.
const Field kFields[CardFile::kFields] = {
    {"KİSMİ", "CARD NAME"},
    {"KBANKA", "BANK NAME"},
    {"KNO", "CARD NO"},
    {"KSAHİBİ", "Card Owner"},
    {"KHESAP", "Account ID (if exist)"},
    {"KSONKULLANMA", "Expiration Date"},
    {"KCVV2", "cvv2 number"},
    {"KTİPİ", "Card Type (visa-master) etc."},
    {"KMÜŞTERİNO", "Customer No"},
    {"KTELŞİFRE", "Phone Banking Password"},
    {"KPAROLA", "Entry User Name"},
    {"KŞİFRE", "Entry Password"},
    {"KNOT1", nullptr},
    {"KNOT2", nullptr},
    {"KNOT3", nullptr},
    {"KNOT4", nullptr},
    {"KNOT5", nullptr},
    {"KNOT6", nullptr},
    {"KNOT7", nullptr},
};

} // namespace

CardTab::CardTab(Session& session, CardModel& model, QWidget* page) : QWidget(page), m_session(session), m_model(model)
{
    setObjectName(QStringLiteral("CardTab"));
    QFont bold = font();
    bold.setBold(true);
    QFont italic = font();
    italic.setItalic(true);

    auto* heading = new QLabel(QStringLiteral("CARD NAME"), this);
    heading->setFont(bold);
    heading->setGeometry(44, 40, 200, 16);
    auto* hint = new QLabel(QStringLiteral("click, delete"), this);
    hint->setFont(italic);
    hint->setGeometry(44, 22, 200, 16);
    m_numberList = new ColumnList(QStringLiteral("KSIRA"), this);
    m_numberList->setGeometry(8, 58, 36, 540);
    m_numberList->setBackground(Colours::listYellow);
    m_nameList = new ColumnList(QStringLiteral("KAÇIKLAMA"), this);
    m_nameList->setGeometry(44, 58, 200, 540);
    m_nameList->setBackground(Colours::listOrange);
    m_group = new ColumnGroup({m_numberList, m_nameList}, this);
    connect(m_group, &ColumnGroup::rowSelected, this, &CardTab::showCard);
    connect(m_nameList, &ColumnList::deleteRequested, this, &CardTab::deleteCard);

    auto* generalFrame = new QGroupBox(QStringLiteral("CARD GENERAL INFORMATION"), this);
    generalFrame->setObjectName(QStringLiteral("Frame3"));
    generalFrame->setGeometry(262, 16, 612, 196);
    auto* bankingFrame = new QGroupBox(QStringLiteral("INTERACTIVE BANKING INFORMATION"), this);
    bankingFrame->setObjectName(QStringLiteral("Frame4"));
    bankingFrame->setGeometry(262, 222, 612, 376);

    // Two columns of labelled boxes in each frame; the seven note lines under one label.
    for (int f = 0; f < CardFile::kFields; ++f) {
        // Fields 0 to 7 go into the general frame and fields 8 to 18 into the banking frame.
        QWidget* frame = f < 8 ? generalFrame : bankingFrame;
        QRect geometry;
        if (f < 12) {
            // Example: field 9 is i = 1 in the banking frame, so column 1 and row 0; its label
            // sits at (312, 24) and its box at (312, 40).
            const int i = f < 8 ? f : f - 8;
            const int column = i % 2;
            const int row = i / 2;
            const int x = 12 + column * 300;
            const int y = 24 + row * 42;
            auto* label = new QLabel(QString::fromLatin1(kFields[f].label), frame);
            label->setGeometry(x, y, 288, 16);
            geometry = QRect(x, y + 16, 288, 21);
        } else {
            // The seven note lines stack at 30-pixel steps: field 12 at y 134, field 18 at 134 + 6
            // × 30 = 314, all under the one notes label at y 114.
            const int line = f - 12;
            geometry = QRect(12, 134 + line * 30, 588, 21);
        }
        auto* edit = new QLineEdit(frame);
        edit->setObjectName(QString::fromUtf8(kFields[f].name));
        edit->setGeometry(geometry);
        CodePageFilter::attach(edit);
        m_boxes[f] = edit;
    }
    auto* notes = new QLabel(QStringLiteral("Notes - Other Entry Datas etc."), bankingFrame);
    notes->setGeometry(12, 114, 588, 16);
    // SAVE is shown only while the name box still holds the selected row's name, so editing the
    // name hides it.
    connect(m_boxes[0], &QLineEdit::textChanged, this, &CardTab::updateSaveVisibility);

    m_addButton =
        Widgets::button(QStringLiteral("ADD NEW CARD"), QStringLiteral("Command5"), this, QRect(262, 608, 120, 32));
    m_saveButton = Widgets::button(QStringLiteral("SAVE"), QStringLiteral("Command6"), this, QRect(390, 608, 100, 32));
    auto* deleteButton =
        Widgets::button(QStringLiteral("DELETE"), QStringLiteral("Command7"), this, QRect(498, 608, 100, 32));
    auto* resetButton =
        Widgets::button(QStringLiteral("Reset Boxes"), QStringLiteral("Command8"), this, QRect(606, 608, 100, 32));
    // PRINT PREVIEW only re-emits printRequested; the tab builds no report itself.
    connect(
        Widgets::button(QStringLiteral("PRINT PREVIEW"), QStringLiteral("Command13"), this, QRect(774, 608, 100, 32)),
        &QPushButton::clicked, this, &CardTab::printRequested);
    // SAVE stays hidden until a card is shown.
    m_saveButton->hide();
    connect(m_addButton, &QPushButton::clicked, this, &CardTab::addCard);
    connect(m_saveButton, &QPushButton::clicked, this, &CardTab::saveCard);
    connect(deleteButton, &QPushButton::clicked, this, &CardTab::deleteCard);
    connect(resetButton, &QPushButton::clicked, this, &CardTab::resetBoxes);

    auto* warning = new QLabel(QStringLiteral("UYARI: All security responsibility is belongs to you."), this);
    warning->setObjectName(QStringLiteral("UYARI"));
    warning->setFont(bold);
    warning->setGeometry(8, 660, 600, 18);

    setGeometry(0, 0, 885, 710);
    connect(&m_model, &CardModel::changed, this, &CardTab::onModelChanged);
    showModel();
}

CardRecord CardTab::shownCard() const
{
    CardRecord card;
    for (int f = 0; f < CardFile::kFields; ++f)
        card[f] = m_boxes[f]->text();
    return card;
}

void CardTab::clearBoxes()
{
    for (QLineEdit* b : m_boxes)
        b->clear();
}

void CardTab::showModel()
{
    m_saveButton->hide();
    m_addButton->show();
    m_numberList->clear();
    m_nameList->clear();
    clearBoxes();
    QStringList numbers, names;
    for (const CardRecord& card : m_model.cards()) {
        // Numbers are 1-based file positions: the first card is 1.
        numbers.append(QString::number(numbers.size() + 1));
        names.append(card[0]);
    }
    m_numberList->addItems(numbers);
    m_nameList->addItems(names);
    m_saveButton->hide();
}

void CardTab::onModelChanged()
{
    // During add, save or delete, the handler redraws at its own end, after its message boxes.
    if (!m_inOperation)
        showModel();
}

void CardTab::selectRow(int row)
{
    m_group->selectRow(row);
    m_nameList->setFocus();
}

void CardTab::showCard()
{
    // Shown first; clearing and then setting the name box below re-runs updateSaveVisibility,
    // which settles the final state.
    m_saveButton->show();
    const int row = m_nameList->selectedRowOrFirst();
    clearBoxes();
    m_boxes[0]->setText(m_nameList->rowText(row));
    // The row's own record: row n is the n-th card of the file.
    const QList<CardRecord>& cards = m_model.cards();
    // The other boxes are filled only when the model's card at this row still has the listed name;
    // otherwise only the name box is filled.
    if (row < cards.size() && cards[row][0] == m_boxes[0]->text()) {
        for (int f = 1; f < CardFile::kFields; ++f)
            m_boxes[f]->setText(cards[row][f]);
    }
}

void CardTab::updateSaveVisibility()
{
    // With an empty list there is no row to save to, so SAVE stays hidden.
    const bool shown =
        m_nameList->count() > 0 && m_boxes[0]->text() == m_nameList->rowText(m_nameList->selectedRowOrFirst());
    m_saveButton->setVisible(shown);
}

void CardTab::addCard()
{
    // ADD NEW CARD, SAVE and DELETE end in the blank editor whatever the answer or the outcome, so typing that was
    // not stored is gone.
    m_inOperation = true;
    // Nothing is added when the question is declined; the boxes are cleared either way at the end.
    if (m_session.prompter().question(window(), QStringLiteral("Datas will be added as a new record ?"),
                                      QStringLiteral("Approve !!!"))) {
        const CardRecord card = shownCard();
        // An empty name is refused, since the name is what tells the cards apart.
        if (card[0].isEmpty()) {
            m_session.prompter().message(window(), QStringLiteral("Card name can not be empty...."));
        } else if (CardFile::hasName(m_model.cards(), card[0])) {
            // Names must be unique; the comparison is exact, so names that differ only in case
            // count as different.
            m_session.prompter().message(
                window(), QStringLiteral("There is already a record like this. Please type another discription... "));
        } else if (m_model.add(card) && m_model.lastChangeSaved()) {
            // Said only once the card is in the data folder.
            m_session.prompter().message(window(), QStringLiteral("Save complete...."));
        }
    }
    // Cleared before showModel, so the redraw below is the only one, whatever the answer or the
    // outcome.
    m_inOperation = false;
    showModel();
}

void CardTab::saveCard()
{
    m_inOperation = true;
    // The row comes from selectedRowOrFirst; edit keeps the stored name whatever the name box
    // holds.
    if (m_session.prompter().question(window(), QStringLiteral("Do you want to save changes ?"),
                                      QStringLiteral("Approval !!!")))
        m_model.edit(m_nameList->selectedRowOrFirst(), shownCard()); // the card keeps its name
    m_inOperation = false;
    showModel();
}

void CardTab::deleteCard()
{
    m_inOperation = true;
    // Unlike SAVE, DELETE needs a row that is actually selected; a negative row asks the user to
    // pick one.
    const int row = m_nameList->selectedRow();
    if (row < 0) {
        m_session.prompter().message(window(), QStringLiteral("Please select a record."));
    } else if (m_session.prompter().question(window(), QStringLiteral("Do you want to delete this record ?"),
                                             QStringLiteral("Approval !!!"))) {
        // The redraw below shows whatever the model holds afterwards, whether or not the removal
        // succeeded.
        m_model.remove(row);
    }
    m_inOperation = false;
    showModel();
}

void CardTab::resetBoxes()
{
    // Clearing the name box fires its textChanged, so SAVE hides unless the selected row's name is
    // itself empty.
    clearBoxes();
}
