#pragma once

#include <QDialog>

// The instructions: a few fixed lines, closed by the title bar.
class InstructionsDialog : public QDialog
{
    Q_OBJECT

public:
    explicit InstructionsDialog(QWidget* parent = nullptr);
};
