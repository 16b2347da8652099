/*
 * A frameless password check shown before the main window. load() ends the program if a data file
 * is missing or the files' passwords differ. Otherwise it asks the loader callback for the main
 * window and hands it the stored password line. OK, or Enter in the password box, scrambles the
 * typed text and compares it with that line; a match shows the main window. CANCEL, or any close
 * before a match, deletes the working copies and ends the program. m_done makes sure only one
 * outcome ever runs, and OK does nothing until load() has produced a main window.
 */
#include "SIFREKONTROL.h"

#include "app/Context.h"
#include "app/Logo.h"
#include "platform/CodePage.h"
#include "platform/CodePageFilter.h"
#include "platform/Twips.h"
#include "store/PasswordHolder.h"
#include "store/Scrambler.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

// The loader is only called from load(), so building the dialog creates no main window.
SIFREKONTROL::SIFREKONTROL(Context& context, std::function<PasswordHolder*()> loadMainWindow, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_context(context),
      m_loadMainWindow(std::move(loadMainWindow))
{
    setObjectName(QStringLiteral("ŞİFREKONTROL"));
    setWindowTitle(QStringLiteral("KESENOT"));
    setWindowIcon(Logo::icon());
    setFixedSize(Twips::px(6465), Twips::px(2175));

    auto* frame = new QGroupBox(QStringLiteral("KESENOT - PASSWORD CHECK"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    QFont bold = frame->font();
    bold.setBold(true);
    frame->setFont(bold);
    frame->setGeometry(Twips::rect(360, 240, 5775, 1695));
    QFont normal = font();
    normal.setBold(false);

    m_Label2 = new QLabel(QStringLiteral("First password is (kuzgun)"), frame);
    m_Label2->setObjectName(QStringLiteral("Label2"));
    m_Label2->setFont(normal);
    m_Label2->setGeometry(Twips::rect(240, 360, 4335, 255));

    auto* Label1 = new QLabel(QStringLiteral("Please enter your password..."), frame);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(normal);
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label1->setGeometry(Twips::rect(240, 720, 1695, 495));

    m_Text1 = new QLineEdit(frame);
    m_Text1->setObjectName(QStringLiteral("Text1"));
    m_Text1->setFont(normal);
    m_Text1->setEchoMode(QLineEdit::Password);
    m_Text1->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    m_Text1->setGeometry(Twips::rect(2040, 720, 2535, 285));
    CodePageFilter::attach(m_Text1);

    auto* Command1 = new QPushButton(QStringLiteral("OK"), frame);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setFont(normal);
    // No button is the dialog's default, so Enter in the password box reaches Command1Click only
    // through returnPressed and cannot also press a button.
    Command1->setAutoDefault(false);
    Command1->setGeometry(Twips::rect(720, 1200, 2175, 375));

    auto* Command2 = new QPushButton(QStringLiteral("CANCEL"), frame);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setFont(normal);
    Command2->setAutoDefault(false);
    Command2->setGeometry(Twips::rect(3240, 1200, 2175, 375));

    setTabOrder(m_Text1, Command1);
    setTabOrder(Command1, Command2);

    connect(Command1, &QPushButton::clicked, this, &SIFREKONTROL::Command1Click);
    connect(Command2, &QPushButton::clicked, this, &SIFREKONTROL::Command2Click);
    // Enter in the password box checks the password, like OK.
    connect(m_Text1, &QLineEdit::returnPressed, this, &SIFREKONTROL::Command1Click);
}

// Returns false, with m_done set, whenever the dialog must not be used; after that, clicks and
// closes do nothing here.
bool SIFREKONTROL::load()
{
    const DataFileSet::SetCheck check = m_context.set.checkSet();
    if (check.missing) {
        m_context.prompter.message(
            this, DataFileSet::fileName(*check.missing) +
                      QStringLiteral(" File is not found. If there is a file missing of 5, it can not work..."));
        // m_done is set before the program ends, so a close that the ending causes does not also
        // take the CANCEL path and delete working copies.
        m_done = true;
        m_context.endProgram(1);
        return false;
    }
    if (!check.passwordsEqual()) {
        m_context.prompter.message(
            this,
            QStringLiteral(
                "The passwords of the 5 files are not the same. You have to carry all 5 *.mdf files everytime..."));
        m_done = true;
        m_context.endProgram(1);
        return false;
    }

    // All files' passwords agree at this point, so the first file's first line stands for the set.
    const QString firstLine = CodePage::decode(check.firstLines[0]);
    m_main = m_loadMainWindow();
    // The loader may itself have ended the program, so both a null window and an ended context
    // stop here.
    if (!m_main || m_context.hasEnded()) {
        m_done = true;
        return false;
    }
    m_main->setOKUNANSIFRE(firstLine);

    // The hint label stays visible only while the stored line equals the scrambled initial
    // password.
    if (firstLine != Scrambler::scramblePassword(DataFileSet::initialPassword()))
        m_Label2->hide();
    m_Text1->setFocus();
    return true;
}

void SIFREKONTROL::Command1Click()
{
    if (m_done || !m_main)
        return;
    // Both sides are in scrambled form, so the stored line is never turned back into the typed
    // password.
    if (Scrambler::scramblePassword(m_Text1->text()) == m_main->OKUNANSIFRE()) {
        // Set before close(), so closeEvent does not read the close as a cancel.
        m_done = true;
        m_main->showMainWindow();
        close();
        return;
    }
    // A wrong password keeps the dialog open with an empty box, ready for another try.
    m_context.prompter.message(this, QStringLiteral("Password is incorrect... PLease check it."));
    m_Text1->clear();
    m_Text1->setFocus();
}

void SIFREKONTROL::Command2Click()
{
    // Runs at most once, whether it is reached from the button or from closeEvent.
    if (m_done)
        return;
    m_done = true;
    m_context.set.deleteWorkingCopies();
    // Hidden rather than closed; any later closeEvent finds m_done already set.
    hide();
    m_context.endProgram(0);
}

void SIFREKONTROL::closeEvent(QCloseEvent* event)
{
    // A close that is not the right password (the desktop closing the window, a log-off) acts as CANCEL,
    // so no plain working copy is left and no hidden main window stays running.
    if (!m_done)
        Command2Click();
    event->accept();
}

void SIFREKONTROL::reject()
{
    // Escape is no way out of the check: it neither accepts nor cancels.
}

void SIFREKONTROL::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    QPainter p(this);
    p.setPen(palette().color(QPalette::WindowText));
    // Draws a border line that the frameless window otherwise lacks, inset 120 twips from its
    // top-left corner.
    p.drawRect(QRect(QPoint(Twips::px(120), Twips::px(120)), QPoint(Twips::px(6360), Twips::px(2040))));
}
