#include "AppStyle.h"

#include <QApplication>
#include <QFont>
#include <QStyleFactory>

void AppStyle::apply()
{
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion")))
        QApplication::setStyle(fusion);
    // Liberation Sans has the metrics of Arial, close to what the layouts were drawn with.
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(8.25);
    QApplication::setFont(font);
}
