#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>

#include <memory>

// A file system of its own over a folder, for faults a test cannot make with permissions as root: a small tmpfs
// that fills up, a read-only bind mount. Released when it goes.
class Mount
{
public:
    Mount(const QString& folder, const QStringList& options)
    {
        QDir().mkpath(folder);
        m_folder = folder;
        m_mounted = QProcess::execute(QStringLiteral("mount"), options + QStringList{folder}) == 0;
    }
    ~Mount() { release(); }
    Mount(const Mount&) = delete;
    Mount& operator=(const Mount&) = delete;

    // A tmpfs of 'size' (as mount takes it: "64k").
    static QStringList tmpfs(const QString& size)
    {
        return {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                QStringLiteral("size=%1,mode=0700").arg(size), QStringLiteral("tmpfs")};
    }
    // The folder over itself, then made read-only.
    static std::unique_ptr<Mount> readOnly(const QString& folder)
    {
        auto mount = std::make_unique<Mount>(folder, QStringList{QStringLiteral("--bind"), folder});
        if (!mount->isMounted() || !mount->run({QStringLiteral("-o"), QStringLiteral("remount,bind,ro")}))
            return nullptr;
        return mount;
    }

    bool isMounted() const { return m_mounted; }
    bool run(const QStringList& options) const
    {
        return QProcess::execute(QStringLiteral("mount"), options + QStringList{m_folder}) == 0;
    }
    void release()
    {
        if (m_mounted)
            QProcess::execute(QStringLiteral("umount"), {m_folder});
        m_mounted = false;
    }

    // Fills the file system until it has no room left, through the file at 'path'.
    static void fill(const QString& path)
    {
        QFile filler(path);
        filler.open(QIODevice::WriteOnly);
        const QByteArray block(512, 'x');
        while (filler.write(block) == block.size() && filler.flush()) {
        }
    }

private:
    QString m_folder;
    bool m_mounted = false;
};
