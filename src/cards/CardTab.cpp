#include "CardTab.h"

#include "common/CodePageFilter.h"
#include "common/Colours.h"
#include "common/ColumnList.h"
#include "common/Session.h"
#include "common/Widgets.h"
#include "store/WorkingSet.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

struct Field
{
    const char* name;
    const char* label;
};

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

CardTab::CardTab(Session& session, WorkingSet& workingSet, QWidget* page)
    : QWidget(page), m_session(session), m_workingSet(workingSet), m_cards(workingSet, DataFile::KART)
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
    m_KSIRA = new ColumnList(QStringLiteral("KSIRA"), this);
    m_KSIRA->setGeometry(8, 58, 36, 540);
    m_KSIRA->setBackground(Colours::listYellow);
    m_KACIKLAMA = new ColumnList(QStringLiteral("KAÇIKLAMA"), this);
    m_KACIKLAMA->setGeometry(44, 58, 200, 540);
    m_KACIKLAMA->setBackground(Colours::listOrange);
    m_group = new ColumnGroup({m_KSIRA, m_KACIKLAMA}, this);
    connect(m_group, &ColumnGroup::rowSelected, this, &CardTab::showCard);
    connect(m_KACIKLAMA, &ColumnList::deleteRequested, this, &CardTab::deleteCard);

    auto* Frame3 = new QGroupBox(QStringLiteral("CARD GENERAL INFORMATION"), this);
    Frame3->setObjectName(QStringLiteral("Frame3"));
    Frame3->setGeometry(262, 16, 612, 196);
    auto* Frame4 = new QGroupBox(QStringLiteral("INTERACTIVE BANKING INFORMATION"), this);
    Frame4->setObjectName(QStringLiteral("Frame4"));
    Frame4->setGeometry(262, 222, 612, 376);

    // Two columns of labelled boxes in each frame; the seven note lines under one label.
    for (int f = 0; f < CardFile::kFields; ++f) {
        QWidget* frame = f < 8 ? Frame3 : Frame4;
        QRect geometry;
        if (f < 12) {
            const int i = f < 8 ? f : f - 8;
            const int column = i % 2;
            const int row = i / 2;
            const int x = 12 + column * 300;
            const int y = 24 + row * 42;
            auto* label = new QLabel(QString::fromLatin1(kFields[f].label), frame);
            label->setGeometry(x, y, 288, 16);
            geometry = QRect(x, y + 16, 288, 21);
        } else {
            const int line = f - 12;
            geometry = QRect(12, 134 + line * 30, 588, 21);
        }
        auto* edit = new QLineEdit(frame);
        edit->setObjectName(QString::fromUtf8(kFields[f].name));
        edit->setGeometry(geometry);
        CodePageFilter::attach(edit);
        m_boxes[f] = edit;
    }
    auto* notes = new QLabel(QStringLiteral("Notes - Other Entry Datas etc."), Frame4);
    notes->setGeometry(12, 114, 588, 16);
    connect(m_boxes[0], &QLineEdit::textChanged, this, &CardTab::updateSaveVisibility);

    m_Command5 =
        Widgets::button(QStringLiteral("ADD NEW CARD"), QStringLiteral("Command5"), this, QRect(262, 608, 120, 32));
    m_Command6 = Widgets::button(QStringLiteral("SAVE"), QStringLiteral("Command6"), this, QRect(390, 608, 100, 32));
    auto* Command7 =
        Widgets::button(QStringLiteral("DELETE"), QStringLiteral("Command7"), this, QRect(498, 608, 100, 32));
    auto* Command8 =
        Widgets::button(QStringLiteral("Reset Boxes"), QStringLiteral("Command8"), this, QRect(606, 608, 100, 32));
    connect(
        Widgets::button(QStringLiteral("PRINT PREVIEW"), QStringLiteral("Command13"), this, QRect(774, 608, 100, 32)),
        &QPushButton::clicked, this, &CardTab::printRequested);
    m_Command6->hide();
    connect(m_Command5, &QPushButton::clicked, this, &CardTab::addCard);
    connect(m_Command6, &QPushButton::clicked, this, &CardTab::saveCard);
    connect(Command7, &QPushButton::clicked, this, &CardTab::deleteCard);
    connect(Command8, &QPushButton::clicked, this, &CardTab::resetBoxes);

    auto* warning = new QLabel(QStringLiteral("UYARI: All security responsibility is belongs to you."), this);
    warning->setObjectName(QStringLiteral("UYARI"));
    warning->setFont(bold);
    warning->setGeometry(8, 660, 600, 18);

    setGeometry(0, 0, 885, 710);
}

CardRecord CardTab::boxTexts() const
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

void CardTab::reload()
{
    m_workingSet.save();
    m_Command6->hide();
    m_Command5->show();
    m_KSIRA->clear();
    m_KACIKLAMA->clear();
    clearBoxes();
    QStringList numbers, names;
    for (const CardRecord& card : m_cards.read()) {
        numbers.append(QString::number(numbers.size() + 1));
        names.append(card[0]);
    }
    m_KSIRA->addItems(numbers);
    m_KACIKLAMA->addItems(names);
    m_Command6->hide();
}

void CardTab::showCard()
{
    m_Command6->show();
    const int row = m_KACIKLAMA->selectedRowOrFirst();
    clearBoxes();
    m_boxes[0]->setText(m_KACIKLAMA->rowText(row));
    // The row's own record: row n is the n-th card of the file.
    const QList<CardRecord> cards = m_cards.read();
    if (row < cards.size() && cards[row][0] == m_boxes[0]->text()) {
        for (int f = 1; f < CardFile::kFields; ++f)
            m_boxes[f]->setText(cards[row][f]);
    }
}

void CardTab::updateSaveVisibility()
{
    const bool shown =
        m_KACIKLAMA->count() > 0 && m_boxes[0]->text() == m_KACIKLAMA->rowText(m_KACIKLAMA->selectedRowOrFirst());
    m_Command6->setVisible(shown);
}

void CardTab::addCard()
{
    if (m_session.prompter().question(window(), QStringLiteral("Datas will be added as a new record ?"),
                                      QStringLiteral("Approve !!!"))) {
        const CardRecord card = boxTexts();
        const QList<CardRecord> cards = m_cards.read();
        if (card[0].isEmpty()) {
            m_session.prompter().message(window(), QStringLiteral("Card name can not be empty...."));
        } else if (CardFile::hasName(cards, card[0])) {
            m_session.prompter().message(
                window(), QStringLiteral("There is already a record like this. Please type another discription... "));
        } else if (m_cards.rewrite([&](QList<CardRecord> cards) { return cards << card; }) && m_workingSet.save()) {
            // Said only once the card is in the data folder.
            m_session.prompter().message(window(), QStringLiteral("Save complete...."));
        }
    }
    reload();
}

void CardTab::saveCard()
{
    if (m_session.prompter().question(window(), QStringLiteral("Do you want to save changes ?"),
                                      QStringLiteral("Approval !!!"))) {
        const int row = m_KACIKLAMA->selectedRowOrFirst();
        // The name stays the list's: saving never renames a card.
        CardRecord card = boxTexts();
        card[0] = m_KACIKLAMA->rowText(row);
        if (row < m_KACIKLAMA->count()) {
            m_cards.rewrite([&](QList<CardRecord> cards) {
                if (row < cards.size())
                    cards[row] = card;
                return cards;
            });
        }
    }
    reload();
}

void CardTab::deleteCard()
{
    const int row = m_KACIKLAMA->selectedRow();
    if (row < 0) {
        m_session.prompter().message(window(), QStringLiteral("Please select a record."));
    } else if (m_session.prompter().question(window(), QStringLiteral("Do you want to delete this record ?"),
                                             QStringLiteral("Approval !!!"))) {
        m_cards.rewrite([&](QList<CardRecord> cards) {
            if (row < cards.size())
                cards.removeAt(row);
            return cards;
        });
    }
    reload();
}

void CardTab::resetBoxes()
{
    clearBoxes();
}

PageValues CardTab::page() const
{
    return PageValues::of(*this);
}
