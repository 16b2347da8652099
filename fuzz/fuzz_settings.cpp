// The settings file and the conversion of a whole set that it can start, on files made of the input.
#include "FuzzInput.h"
#include "store/AtRestForm.h"
#include "store/RegionalConversion.h"
#include "store/Scrambler.h"
#include "store/WorkingCopies.h"

#include <QDir>
#include <QTemporaryDir>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const FuzzInput in(data, size);
    static QTemporaryDir root;
    const Places places(root.path() + QStringLiteral("/data"), root.path() + QStringLiteral("/work"));
    QDir(root.path()).removeRecursively();
    QDir().mkpath(places.dataFolder());
    QDir().mkpath(places.workFolder());

    // The first line or two decide the settings; the whole input is every data file as well.
    LineFile::write(places.dataPath(RegionalConversion::fileName()), in.lines.mid(0, 3), nullptr);
    DataFileSet set(places);
    QList<QByteArray> scrambled;
    for (const QByteArray& line : in.lines)
        scrambled.append(Scrambler::scramble(line));
    for (DataFile f : DataFileSet::files())
        LineFile::write(set.atRestPath(f), scrambled, nullptr);

    const RegionalConversion::Check check = RegionalConversion::check(places, in.rules());
    if (check.status == RegionalConversion::Status::Ok && check.needsConversion()) {
        QString error;
        AtRestForm form(set);
        WorkingCopies copies(set, form);
        RegionalConversion::convert(copies, check, QLatin1Char('/'), &error);
        // Converted or not, every file keeps its number of lines.
        for (DataFile f : DataFileSet::files()) {
            if (LineFile::read(set.atRestPath(f)).lines.size() != in.lines.size())
                __builtin_trap();
        }
    }
    for (const QString& line : in.text)
        RegionalConversion::swapDate(line, QLatin1Char('.'));
    return 0;
}
