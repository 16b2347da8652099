/*
 * Exports the data set from the command line without changing anything in the data folder. run
 * checks the folder and the target, checks that the lock, journal and settings files are usable,
 * takes the lock and refuses a change that was cut short. It then lets SetOpening decide how the
 * set opens and checks the password, either against the stored password line or by unlocking with
 * a derived key. After the regional check it reads every file into an ExportSource and hands that
 * to Exporter. setRules rebuilds the rules the stored files were written with.
 */
#include "ExportCommand.h"

#include "app/RegionalSettings.h"
#include "platform/CodePage.h"
#include "platform/Places.h"
#include "store/AtRestForm.h"
#include "store/DataFileSet.h"
#include "store/LineFile.h"
#include "store/RegionalConversion.h"
#include "store/SetOpening.h"
#include "store/SetTransaction.h"

#include <QFileInfo>
#include <QLockFile>

#include <cstdio>
#include <termios.h>
#include <unistd.h>

#include <sodium.h>

namespace {

ExportCommand::Outcome failure(const QString& message)
{
    // Exit code 1 with the message, and no written files or notes.
    return {1, message, {}, {}};
}

const QString kWrongPassword = QStringLiteral("Password is incorrect... PLease check it.");

} // namespace

RegionalRules ExportCommand::setRules(const QByteArray& settingsLines, const RegionalRules& machineRules,
                                      const QStringList& purchaseRecords)
{
    const QList<QByteArray> lines = LineFile::splitLines(settingsLines);
    const QChar separator = lines.value(0) == "," ? QLatin1Char(',') : QLatin1Char('.');
    const bool dayFirst = lines.value(1) != RegionalConversion::dateOrderText(false).toLatin1();
    // When both agree with the machine, the machine's rules come back whole, date format included.
    if (separator == machineRules.decimalSeparator() && dayFirst == machineRules.dayFirst())
        return machineRules;
    // The date separator stands just before the four-digit year of a stored start date.
    QChar dateSeparator = dayFirst ? QLatin1Char('.') : QLatin1Char('/');
    // Only every fourth record from index 1 is looked at. For "12/05/2008", the size is 10 and
    // index 5 holds '/', so '/' is taken. Dates shorter than 6 characters are skipped. With no
    // date found, day-first keeps '.' and month-first keeps '/'.
    for (qsizetype i = 1; i < purchaseRecords.size(); i += 4) {
        const QString date = purchaseRecords[i].trimmed();
        if (date.size() >= 6 && !date[date.size() - 5].isDigit()) {
            dateSeparator = date[date.size() - 5];
            break;
        }
    }
    // Day-first with '/' gives "d/M/yyyy"; the single d and M let one- or two-digit days and
    // months read.
    const QString format =
        dayFirst ? QStringLiteral("d%1M%1yyyy").arg(dateSeparator) : QStringLiteral("M%1d%1yyyy").arg(dateSeparator);
    return RegionalRules(separator, dayFirst, format);
}

ExportCommand::Outcome ExportCommand::run(const Options& options, const RegionalRules& machineRules, const QDate& today,
                                          const std::function<QByteArray()>& readPassword)
{
    // Only the data folder can be chosen; the work and state folders are always the defaults.
    const Places places(options.dataFolder.isEmpty() ? Places::defaultDataFolder() : options.dataFolder,
                        Places::defaultWorkFolder(), Places::defaultStateFolder());
    if (!QFileInfo(places.dataFolder()).isDir())
        return failure(QStringLiteral("There is no data folder %1.").arg(places.dataFolder()));

    // The data folder holds the set's files only: an export there would change it.
    const QString target =
        options.request.tables.size() > 1 ? options.request.output : QFileInfo(options.request.output).absolutePath();
    // Compared both canonically and absolutely. A target that does not exist yet has an empty
    // canonical path, so the absolute comparison still catches it; the data folder exists by now,
    // so its canonical path is not empty.
    if (QFileInfo(target).canonicalFilePath() == QFileInfo(places.dataFolder()).canonicalFilePath() ||
        QFileInfo(target).absoluteFilePath() == QFileInfo(places.dataFolder()).absoluteFilePath()) {
        return failure(QStringLiteral("The export cannot be written into the data folder %1; choose another place.")
                           .arg(places.dataFolder()));
    }

    // Nothing is read before it is checked, as at a start.
    for (const QString& name :
         {QStringLiteral(".kesenot.lock"), SetTransaction::journalName(), DataFileSet::settingsFileName()}) {
        // All three are checked before the lock is taken, so an unusable lock file is reported
        // with its reason rather than as a failed lock.
        if (const auto why = LineFile::whyNotReadable(places.dataPath(name))) {
            return failure(QStringLiteral("KESENOT cannot use the data folder %1: %2 there cannot be used: %3. Remove "
                                          "it, then start KESENOT again. No data file was read or changed.")
                               .arg(places.dataFolder(), name, *why));
        }
    }
    QLockFile dataLock(places.dataPath(QStringLiteral(".kesenot.lock")));
    // tryLock(0) does not wait. LockFailedError means another process holds the lock; any other
    // error means the lock file could not be written. The lock is held until run returns, since
    // dataLock is local.
    if (!dataLock.tryLock(0)) {
        if (dataLock.error() == QLockFile::LockFailedError) {
            return failure(QStringLiteral("Another copy of KESENOT is working on the data folder %1. Export when it "
                                          "has ended.")
                               .arg(places.dataFolder()));
        }
        return failure(QStringLiteral("KESENOT cannot write its lock file in the data folder %1; the folder may be "
                                      "full or read-only. No data file was read or changed.")
                           .arg(places.dataFolder()));
    }
    // A change cut short is finished only by a start of the program, which may write; an export only reads.
    if (QFileInfo::exists(places.dataPath(SetTransaction::journalName()))) {
        return failure(QStringLiteral("A change of the data files in %1 was cut short. Start KESENOT once, so that it "
                                      "finishes it, then export. No data file was read or changed.")
                           .arg(places.dataFolder()));
    }

    const DataFileSet set(places);
    // Refuse and End stop the export with the refusal's message, or with the decision's own text
    // when there is no refusal.
    const SetOpening::Decision decision = SetOpening::decide(set);
    if (decision.action == SetOpening::Decision::Action::Refuse ||
        decision.action == SetOpening::Decision::Action::End) {
        return failure(decision.refusal ? SetOpening::message(*decision.refusal, places.dataFolder())
                                        : decision.message);
    }

    // The password is asked for only now that the folder has passed its checks. It is encoded with
    // CodePage so it compares with the stored bytes.
    QByteArray typed = CodePage::encode(QString::fromUtf8(readPassword()));
    AtRestForm form(set);
    if (decision.action == SetOpening::Decision::Action::AskForKey) {
        // For an encrypted set the key is derived from the typed bytes and the header SetOpening
        // found; unlocking with that key tells whether the password was right.
        std::unique_ptr<SetKey> key = SealedFile::deriveKey(typed, *decision.header);
        const DataFileSet::UnlockResult unlocked = form.unlock(typed, std::move(key));
        const SetOpening::Decision opened = SetOpening::afterUnlock(unlocked, typed);
        // The typed bytes are wiped before any of the returns below.
        sodium_memzero(typed.data(), size_t(typed.size()));
        switch (opened.action) {
        case SetOpening::Decision::Action::WrongPassword:
            return failure(kWrongPassword);
        case SetOpening::Decision::Action::Refuse:
        case SetOpening::Decision::Action::End:
            return failure(opened.refusal ? SetOpening::message(*opened.refusal, places.dataFolder()) : opened.message);
        case SetOpening::Decision::Action::Open:
        // Open and AskForKey both go on to read the files.
        case SetOpening::Decision::Action::AskForKey:
            break;
        }
    } else {
        // For a plain set the typed bytes must equal the password line exactly.
        const bool right = typed == decision.passwordLine;
        sodium_memzero(typed.data(), size_t(typed.size()));
        if (!right)
            return failure(kWrongPassword);
    }

    // This check comes after the password, so a wrong password is reported before a regional
    // problem.
    const RegionalConversion::Check regional = RegionalConversion::check(places, machineRules);
    if (regional.status != RegionalConversion::Status::Ok)
        return failure(RegionalSettings::message(regional.status));

    // The machine's rules are placed here for now and replaced after the files are read; contents
    // is filled file by file.
    ExportSource source{{}, machineRules, today};
    for (DataFile file : DataFileSet::files()) {
        QByteArray atRest;
        const LineFile::ReadResult read = LineFile::readRaw(set.atRestPath(file), &atRest);
        QString why = read.error;
        std::optional<QByteArray> plain;
        // plainOf turns the at-rest bytes into the plain content and sets why when it cannot.
        if (read.ok())
            plain = form.plainOf(file, atRest, &why);
        // One file that cannot be read stops the whole export, and the message names that file.
        if (!plain) {
            return failure(QStringLiteral("%1 in the data folder %2 cannot be read: %3")
                               .arg(DataFileSet::fileName(file), places.dataFolder(), why));
        }
        source.contents[size_t(DataFileSet::indexOf(file))] = std::move(*plain);
    }
    // An encrypted set's amounts follow the rules sealed in it, whatever its settings file says.
    const QByteArray settings =
        form.boundRules().value_or(RegionalConversion::content(regional.storedSeparator, regional.storedOrder));
    // The purchase records give the date separator that setRules looks for in their start dates.
    source.rules = setRules(settings, machineRules, source.records(DataFile::TAKSIT));

    const Exporter::Result result = Exporter::run(options.request, source);
    // On failure the files already written are named in the message and returned as well, with
    // exit code 1.
    if (!result.ok) {
        QString message = QStringLiteral("The export could not be written: ") + result.error;
        if (!result.written.isEmpty())
            message += QStringLiteral("\nWritten before that: ") + result.written.join(QStringLiteral(", "));
        return {1, message, result.written, result.notes};
    }
    return {0, QString(), result.written, result.notes};
}

QByteArray ExportCommand::readPasswordFromStandardInput()
{
    termios saved{};
    // Echo is turned off only when standard input is a terminal whose attributes could be read, so
    // they can be put back afterwards.
    const bool terminal = ::isatty(STDIN_FILENO) == 1 && ::tcgetattr(STDIN_FILENO, &saved) == 0;
    if (terminal) {
        std::fputs("Password: ", stderr);
        std::fflush(stderr);
        termios quiet = saved;
        // TCSAFLUSH also drops input typed before the change.
        quiet.c_lflag &= ~tcflag_t(ECHO);
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
    QByteArray line;
    // Reads up to the first newline or the end of input. A last line without a newline is still
    // returned, and empty input gives an empty password.
    for (int c = std::fgetc(stdin); c != EOF && c != '\n'; c = std::fgetc(stdin))
        line.append(char(c));
    // A carriage return left by a CRLF line end is dropped.
    if (line.endsWith('\r'))
        line.chop(1);
    if (terminal) {
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
        // The saved attributes come back first. The newline goes to stderr because the typed Enter
        // was not echoed.
        std::fputc('\n', stderr);
    }
    return line;
}
