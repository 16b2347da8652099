/*
 * Checks Places, which picks and prepares the program's data folder and its work folder. The
 * default folders come from XDG_DATA_HOME and XDG_RUNTIME_DIR, falling back to the home folder and
 * /tmp. prepareWorkFolder and prepareDataFolder return no value on success and a message on
 * failure, which the tests match by a phrase. Each test builds its case under a TempFolders root.
 */
#include "platform/Places.h"
#include "support/TempFolders.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <unistd.h>

class TestPlaces : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void defaultFoldersFollowTheEnvironment()
    {
        // Set first and unset below to reach the fallbacks; ending unset also keeps these
        // process-wide variables away from the tests that follow.
        qputenv("XDG_DATA_HOME", "/somewhere/data");
        qputenv("XDG_RUNTIME_DIR", "/run/user/4242");
        QCOMPARE(Places::defaultDataFolder(), QStringLiteral("/somewhere/data/kesenot"));
        QCOMPARE(Places::defaultWorkFolder(), QStringLiteral("/run/user/4242/kesenot"));
        qunsetenv("XDG_DATA_HOME");
        qunsetenv("XDG_RUNTIME_DIR");
        QCOMPARE(Places::defaultDataFolder(), QDir::homePath() + QStringLiteral("/.local/share/kesenot"));
        // Without XDG_RUNTIME_DIR the name carries the real user id from getuid, so uid 1000 gives
        // /tmp/kesenot-1000.
        QCOMPARE(Places::defaultWorkFolder(), QStringLiteral("/tmp/kesenot-%1").arg(::getuid()));
    }

    void workFolderIsCreatedPrivate()
    {
        TempFolders tmp;
        // The work folder does not exist yet, so prepareWorkFolder has to create it itself.
        const Places places(tmp.dataFolder(), tmp.root() + QStringLiteral("/new-work"));
        QVERIFY(!places.prepareWorkFolder().has_value());
        // Mode 0700: only the owner may read, write or enter it.
        QCOMPARE(TempFolders::mode(places.workFolder()), 0700);
        // A second start finds it as it left it.
        QVERIFY(!places.prepareWorkFolder().has_value());
    }

    void unsafeWorkFolderIsRefused_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        // The reason column is a phrase that must appear somewhere in the returned message.
        QTest::newRow("symbolic link") << "symlink"
                                       << "symbolic link";
        QTest::newRow("a file") << "file"
                                << "not a folder";
        QTest::newRow("open to others") << "open"
                                        << "other users can open it";
    }
    void unsafeWorkFolderIsRefused()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        TempFolders tmp;
        const QString work = tmp.root() + QStringLiteral("/w");
        if (kind == QLatin1String("symlink")) {
            // The link points at a real folder, yet it is still refused as a symbolic link.
            QVERIFY(QFile::link(tmp.workFolder(), work));
        } else if (kind == QLatin1String("file")) {
            TempFolders::writeAll(work, "x");
        } else {
            QVERIFY(QDir().mkdir(work));
            // Owner gets all rights and others get read and enter, which is mode 0705.
            QFile::setPermissions(work, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                            QFileDevice::ReadOther | QFileDevice::ExeOther);
        }
        const auto problem = Places(tmp.dataFolder(), work).prepareWorkFolder();
        QVERIFY(problem.has_value());
        // QVERIFY2 prints the actual message when the phrase is missing.
        QVERIFY2(problem->contains(reason), qPrintable(*problem));
    }

    void workFolderOfAnotherUserIsRefused()
    {
        // Giving the folder a different owner needs root, so other users skip the case.
        if (::getuid() != 0)
            QSKIP("giving a folder to another user needs root");
        TempFolders tmp;
        const QString work = tmp.root() + QStringLiteral("/w");
        QVERIFY(QDir().mkdir(work));
        QFile::setPermissions(work, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // Hands the folder to uid and gid 65534, which differ from the 0 running the test, so only
        // the owner check can fail while the mode stays 0700.
        QCOMPARE(::chown(QFile::encodeName(work).constData(), 65534, 65534), 0);
        const auto problem = Places(tmp.dataFolder(), work).prepareWorkFolder();
        QVERIFY(problem.has_value());
        QVERIFY2(problem->contains(QLatin1String("belongs to another user")), qPrintable(*problem));
    }

    void dataFolderIsCreatedPrivate()
    {
        TempFolders tmp;
        // Two missing levels sit above the folder, so prepareDataFolder has to create the parents
        // as well.
        const Places places(tmp.root() + QStringLiteral("/a/b/kesenot"), tmp.workFolder());
        QVERIFY(!places.prepareDataFolder().has_value());
        QCOMPARE(TempFolders::mode(places.dataFolder()), 0700);
    }

    void dataFolderThatCannotBeMadeIsReported()
    {
        TempFolders tmp;
        TempFolders::writeAll(tmp.root() + QStringLiteral("/file"), "x");
        // The path runs through a regular file, so it can never be created, which forces the
        // creation error.
        const auto problem = Places(tmp.root() + QStringLiteral("/file/kesenot"), tmp.workFolder()).prepareDataFolder();
        QVERIFY(problem.has_value());
        QVERIFY(problem->contains(QLatin1String("cannot create its data folder")));
    }

    void readOnlyDataFolderIsReported()
    {
        // The effective id is the one that permission checks go by.
        if (::geteuid() == 0)
            QSKIP("root writes into read-only folders");
        TempFolders tmp;
        // Read and enter only, so any write into the folder fails.
        QFile::setPermissions(tmp.dataFolder(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        const auto problem = tmp.places().prepareDataFolder();
        // Write access is given back before any QVERIFY, since a failing check returns at once and
        // would leave the folder read-only.
        QFile::setPermissions(tmp.dataFolder(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QVERIFY(problem.has_value());
        QVERIFY(problem->contains(QLatin1String("cannot write to its data folder")));
    }
};

QTEST_GUILESS_MAIN(TestPlaces)
#include "TestPlaces.moc"
