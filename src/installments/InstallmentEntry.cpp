#include "InstallmentEntry.h"

#include "app/AmountText.h"
#include "app/Context.h"
#include "app/Logo.h"
#include "app/anapencere.h"
#include "installments/InstallmentTab.h"
#include "platform/CodePageFilter.h"
#include "platform/ColumnList.h"
#include "platform/TextBox.h"
#include "platform/WindowPlacement.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

InstallmentEntry::InstallmentEntry(Context& context, InstallmentTab& tab, const Captions& captions, QWidget* parent)
    : QDialog(parent, WindowPlacement::fixedDialog()), m_context(context), m_tab(tab),
      m_onlyNumbers(captions.onlyNumbers)
{
    setObjectName(captions.objectName);
    setWindowTitle(captions.title);
    setWindowIcon(Logo::icon());
    setFixedSize(600, 100);

    const auto label = [this](const QString& text, const QRect& geometry) {
        auto* l = new QLabel(text, this);
        l->setGeometry(geometry);
        return l;
    };
    const auto box = [this](const char* name, const QRect& geometry) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setGeometry(geometry);
        CodePageFilter::attach(e);
        connect(e, &QLineEdit::returnPressed, this, &InstallmentEntry::Command1Click);
        return e;
    };

    label(captions.descriptionLabel, QRect(8, 8, 260, 16));
    m_Text1 = box("Text1", QRect(8, 26, 260, 21));
    label(QStringLiteral("Start Date"), QRect(276, 8, 100, 16));
    m_TARIH2 = new QDateEdit(this);
    m_TARIH2->setObjectName(QStringLiteral("TARIH2"));
    m_TARIH2->setGeometry(276, 26, 100, 21);
    m_TARIH2->setCalendarPopup(true);
    m_TARIH2->setDisplayFormat(m_context.rules.shortDateFormat());
    m_TARIH2->setDateRange(QDate(1753, 1, 1), QDate(9999, 12, 31));
    label(QStringLiteral("Total Amount"), QRect(384, 8, 100, 16));
    m_Text2 = box("Text2", QRect(384, 26, 100, 21));
    label(QStringLiteral("Total Inst. Number"), QRect(492, 8, 104, 16));
    m_Text3 = box("Text3", QRect(492, 26, 60, 21));

    auto* Command1 = new QPushButton(captions.ok, this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setAutoDefault(false);
    Command1->setGeometry(300, 60, 120, 28);
    auto* Command2 = new QPushButton(captions.cancel, this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setAutoDefault(false);
    Command2->setGeometry(430, 60, 120, 28);

    connect(Command1, &QPushButton::clicked, this, &InstallmentEntry::Command1Click);
    connect(Command2, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_TARIH2, &QDateEdit::dateChanged, this, &InstallmentEntry::onDateChanged);
    // The drop-down calendar is made only when it is first opened: making it here would cost every window.
    m_TARIH2->installEventFilter(this);

    setPickerDate(m_context.clock.today());
}

void InstallmentEntry::setPickerDate(const QDate& date)
{
    m_settingDate = true;
    m_TARIH2->setDate(date);
    m_settingDate = false;
}

QString InstallmentEntry::startDateLine() const
{
    return InstallmentFile::startDateLine(m_TARIH2->date(), m_context.rules);
}

void InstallmentEntry::onDateChanged(const QDate& date)
{
    const QDate today = m_context.clock.today();
    if (m_settingDate)
        return;
    if (date <= today) {
        m_refused = QDate();
        return;
    }
    setPickerDate(today);
    if (date == m_refused)
        return;
    m_refused = date;
    m_context.prompter.message(this, QStringLiteral("İleri bir tarih girmeyiniz"));
}

bool InstallmentEntry::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_TARIH2 && (event->type() == QEvent::KeyPress || event->type() == QEvent::MouseButtonPress))
        m_refused = QDate();
    return QDialog::eventFilter(watched, event);
}

void InstallmentEntry::Command1Click()
{
    if (m_Text1->text().isEmpty() || m_Text2->text().isEmpty() || m_Text3->text().isEmpty()) {
        m_context.prompter.message(this, QStringLiteral("Fill all boxes..."));
        finish();
        return;
    }
    m_Text2->setText(AmountText::twoPlaceCut(m_Text2->text()));
    if (m_Text3->text().contains(QLatin1Char(',')) || m_Text3->text().contains(QLatin1Char('.'))) {
        m_context.prompter.message(this, QStringLiteral("Installment number must be a whole number..."));
        finish();
        return;
    }
    if (!AmountText::characterTest(m_Text2->text())) {
        m_context.prompter.message(this, m_onlyNumbers);
        return;
    }
    m_Text2->setText(AmountText::DUZELT(m_Text2->text(), m_tab.main().AYIRAC()));
    store();
    finish();
}

void InstallmentEntry::finish()
{
    m_tab.OKU2();
    afterRefresh();
    accept();
}

VERIGIRISIYENI::VERIGIRISIYENI(Context& context, InstallmentTab& tab, QWidget* parent)
    : InstallmentEntry(context, tab,
                       {QStringLiteral("VERİGİRİŞİYENİ"), QStringLiteral("ADD NEW SHOPPING"),
                        QStringLiteral("INSTALLMENT DESCRIPTION"), QStringLiteral("O K"), QStringLiteral("C A N C E L"),
                        QStringLiteral("Please use only numbers....")},
                       parent)
{
    Text1()->setFocus();
}

void VERIGIRISIYENI::store()
{
    const InstallmentRecord record{Text1()->text(), startDateLine(), Text2()->text(), Text3()->text()};
    if (!m_tab.append(record)) {
        m_context.prompter.message(this,
                                   QStringLiteral("There's a record like this. Please type another description..."));
    }
}

VERIGIRISI2::VERIGIRISI2(Context& context, InstallmentTab& tab, QWidget* parent)
    : InstallmentEntry(context, tab,
                       {QStringLiteral("VERİGİRİŞİ2"), QStringLiteral("DATA ENTRY"), QStringLiteral("DESCRIPTION"),
                        QStringLiteral("OK"), QStringLiteral("CANCEL"), QStringLiteral("Please use only numbers...")},
                       parent)
{
    m_selectedWhenOpened = tab.selectedRow();
    m_row = m_selectedWhenOpened < 0 ? 0 : m_selectedWhenOpened;
    Text1()->setText(tab.list(QStringLiteral("TAKSİTAÇIKLAMA"))->rowText(m_row));
    const QString start = tab.list(QStringLiteral("TAKSİTTARİH"))->rowText(m_row);
    setPickerDate(start.isEmpty() ? context.clock.today()
                                  : context.rules.readDate(start).value_or(context.clock.today()));
    TextBox::showFromStart(Text2(), tab.list(QStringLiteral("TAKSİTTOPLAM"))->rowText(m_row));
    Text3()->setText(tab.list(QStringLiteral("TAKSİTSAYISI"))->rowText(m_row));
    Text1()->setFocus();
}

void VERIGIRISI2::store()
{
    // The selected row's own record: row n is the n-th record, whatever its description.
    const int row = m_row;
    if (row >= m_tab.rowCount())
        return;
    const InstallmentRecord record{Text1()->text(), startDateLine(), Text2()->text(), Text3()->text()};
    m_tab.rewrite([&](QList<InstallmentRecord> records) {
        if (row < records.size())
            records[row] = record;
        return records;
    });
}

void VERIGIRISI2::afterRefresh()
{
    if (m_selectedWhenOpened >= 0 && m_selectedWhenOpened < m_tab.rowCount())
        m_tab.selectRow(m_selectedWhenOpened);
}
