/*
 * Collects a sender, a mail address and the message text, writes them as lines to the work file
 * MESAJ, and uploads that file through the session's network under a name built from the current
 * time stamp. While the upload runs, m_sending blocks a second send and every way of closing the
 * window. The upload callback, finish, reports the outcome, removes the file, clears the flag and
 * accepts the dialog.
 */
#include "MessageDialog.h"

#include "common/Logo.h"
#include "common/Session.h"
#include "common/Widgets.h"
#include "online/OnlineText.h"
#include "platform/CodePage.h"
#include "platform/Network.h"
#include "store/LineFile.h"

#include <QCloseEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

MessageDialog::MessageDialog(Session& session, const OnlineSettings& online, QWidget* parent)
    : QDialog(parent), m_session(session), m_online(online)
{
    setObjectName(QStringLiteral("MESAJGONDER"));
    setWindowTitle(QStringLiteral("SEND MESSAGE TO Mr.Velvan"));
    setWindowIcon(Logo::icon());
    resize(480, 330);

    Widgets::label(QStringLiteral("SENDER"), this, QRect(12, 14, 90, 21), QStringLiteral("Label1"));
    m_sender = new QLineEdit(this);
    m_sender->setObjectName(QStringLiteral("Text1"));
    m_sender->setGeometry(110, 14, 358, 21);
    Widgets::label(QStringLiteral("MAIL ADRESS"), this, QRect(12, 42, 90, 21), QStringLiteral("Label2"));
    m_mailAddress = new QLineEdit(this);
    m_mailAddress->setObjectName(QStringLiteral("Text2"));
    m_mailAddress->setGeometry(110, 42, 358, 21);
    Widgets::label(QStringLiteral("MESSAGE"), this, QRect(12, 72, 200, 18), QStringLiteral("Label3"));
    m_message = new QPlainTextEdit(this);
    m_message->setObjectName(QStringLiteral("Text3"));
    m_message->setGeometry(12, 92, 456, 180);

    m_send = Widgets::button(QStringLiteral("SEND"), QStringLiteral("Command1"), this, QRect(180, 284, 120, 32));
    // The wait line covers the send button's place, and the two swap visibility during a send.
    m_wait = Widgets::statusLine(QStringLiteral("..............PLEASE WAIT................"), this,
                                 QRect(90, 284, 300, 32), QStringLiteral("Label4"));
    m_wait->hide();

    connect(m_send, &QPushButton::clicked, this, &MessageDialog::send);
}

QString MessageDialog::messagePath(const Places& places)
{
    return places.workPath(QStringLiteral("MESAJ"));
}

void MessageDialog::send()
{
    // Guards against re-entry once an upload has started; the flag is set only after the file has
    // been written.
    if (m_sending)
        return;
    m_wait->show();
    m_send->hide();

    const QString path = messagePath(m_session.places());
    QString error;
    const QStringList lines =
        OnlineText::messageLines(m_sender->text(), m_mailAddress->text(), m_message->toPlainText());
    // Characters that the code page cannot hold are written as '?' by CodePage::encode. If the
    // write fails, the buttons are restored and the flag stays false, so the window can still
    // close.
    if (!LineFile::write(path, CodePage::encodeLines(lines), &error)) {
        // Nothing was sent; the typed message stays for another try.
        m_wait->hide();
        m_send->show();
        m_session.prompter().message(this, QStringLiteral("The message could not be prepared for sending:\n") + error);
        return;
    }
    m_sending = true;
    const QString stamp = OnlineText::stamp(m_session.clock().now(), m_session.rules());
    // The stamp names the remote file. Example: on 05.03.2024 at 14:07:09 it is 050320140709, so
    // the upload goes to <message server>/httpdocs/KESENOT/050320140709.txt.
    m_session.network().upload(path, m_online.messageFile(stamp), m_online.messageUser, m_online.messagePassword, 40000,
                               this, [this](const QString& uploadError) { finish(uploadError); });
}

void MessageDialog::finish(const QString& error)
{
    m_session.prompter().message(this, error.isEmpty() ? QStringLiteral("MESSAGE SENT...")
                                                       : QStringLiteral("ERROR -- PLEASE TRY AGAIN LATER..."));
    // Only now that the transfer has ended.
    QFile::remove(messagePath(m_session.places()));
    m_sending = false;
    accept();
}

void MessageDialog::closeEvent(QCloseEvent* event)
{
    // While the message travels, the window waits for the outcome.
    if (m_sending) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void MessageDialog::reject()
{
    // Escape and every other reject are dropped while an upload is in flight; finish always ends
    // with accept.
    if (!m_sending)
        QDialog::reject();
}
