/*
 * Builds a fixed-size window of static text labels that give usage notes and name the data files
 * to carry. It has no buttons and no state of its own, so only the window frame closes it.
 */
#include "InstructionsDialog.h"

#include "common/Logo.h"
#include "common/Widgets.h"
#include "platform/WindowPlacement.h"

#include <QLabel>

InstructionsDialog::InstructionsDialog(QWidget* parent) : QDialog(parent, WindowPlacement::fixedDialog())
{
    setObjectName(QStringLiteral("KULLANMA"));
    setWindowTitle(QStringLiteral("INSTRUCTIONS FOR USE"));
    setWindowIcon(Logo::icon());
    setFixedSize(520, 230);
    // The two heading labels below share one bold 10-point font derived from the dialog's own
    // font. Each setFont call takes its own copy, so changing this variable later does not reach
    // the labels.
    QFont heading = font();
    heading.setBold(true);
    heading.setPointSizeF(10);

    Widgets::label(QStringLiteral("There is no need to instructions for use..."), this, QRect(16, 14, 488, 20),
                   QStringLiteral("Label1"), Qt::AlignLeft | Qt::AlignVCenter, true);
    Widgets::label(QStringLiteral("Buttons are intelligent and they do what they say..."), this, QRect(16, 38, 488, 20),
                   QStringLiteral("Label4"), Qt::AlignLeft | Qt::AlignVCenter, true);
    Widgets::label(QStringLiteral("IMPORTANT    !!!!! PLEASE READ"), this, QRect(16, 80, 488, 22),
                   QStringLiteral("Label5"), Qt::AlignLeft | Qt::AlignVCenter, true)
        ->setFont(heading);
    Widgets::label(QStringLiteral("About Data Files"), this, QRect(16, 108, 488, 22), QStringLiteral("Label6"),
                   Qt::AlignLeft | Qt::AlignVCenter, true)
        ->setFont(heading);
    // The file names in this text are display only; nothing here checks that they exist.
    Widgets::label(
        QStringLiteral("Data files are DATA.MDF - TAKSIT.MDF - EKSTREODENECEK.MDF - EKSTREODENEN.MDF - KART.MDF . "
                       "If you want to carry your data files you have to take these."),
        this, QRect(16, 136, 488, 60), QStringLiteral("Label3"), Qt::AlignLeft | Qt::AlignVCenter, true);
}
