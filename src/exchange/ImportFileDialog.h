#pragma once

#include <QString>

#include <functional>

class QWidget;

// The file dialog of the import. Tests answer it instead of a user: while an answer is set, it is asked in place
// of the dialog.
class ImportFileDialog
{
public:
    using Answer = std::function<QString(QWidget* parent)>;
    // The chosen file, or empty when the user cancelled.
    static QString choose(QWidget* parent);
    static void setAnswer(Answer answer);
};
