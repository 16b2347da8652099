#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTest>

// A server of servers.py on 127.0.0.1, stopped with this object.
class LocalServer
{
public:
    LocalServer(const QString& kind, const QString& root, const QStringList& account = {})
    {
        // Debian's Python, which sees Debian's python3-pyftpdlib whatever python3 comes first on the path.
        m_process.start(
            QStringLiteral("/usr/bin/python3"),
            QStringList{qEnvironmentVariable("KESENOT_TEST_SUPPORT") + QStringLiteral("/servers.py"), kind, root} +
                account);
        if (m_process.waitForStarted(10000) && m_process.waitForReadyRead(20000))
            m_port = m_process.readLine().trimmed().toInt();
    }
    ~LocalServer()
    {
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(3000)) {
            m_process.kill();
            m_process.waitForFinished(3000);
        }
    }
    int port() const { return m_port; }
    bool isRunning() const { return m_port > 0; }

private:
    QProcess m_process;
    int m_port = 0;
};
