/*
 * Asks for the file to import with an open-file dialog that starts in the user's download folder,
 * unless setAnswer has stored a function, which is then called in its place. The stored function
 * is one function-local static shared by every call, so it stays in force until replaced.
 */
#include "ImportFileDialog.h"

#include <QFileDialog>
#include <QStandardPaths>

namespace {

ImportFileDialog::Answer& answer()
{
    static ImportFileDialog::Answer stored;
    return stored;
}

} // namespace

QString ImportFileDialog::choose(QWidget* parent)
{
    if (answer())
        return answer()(parent);
    return QFileDialog::getOpenFileName(parent, QStringLiteral("Import a Statement"),
                                        QStandardPaths::writableLocation(QStandardPaths::DownloadLocation),
                                        QStringLiteral("Statements (*.ofx *.qfx *.qif *.csv *.txt);;All files (*)"));
}

void ImportFileDialog::setAnswer(Answer a)
{
    answer() = std::move(a);
}
