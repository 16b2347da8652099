#include "Logo.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

// The SVG is compiled into the windows library; a static library needs its resources brought in by hand.
static const QIcon& svgIcon()
{
    static const QIcon icon = [] {
        Q_INIT_RESOURCE(kesenot);
        return QIcon(QStringLiteral(":/icons/kesenot.svg"));
    }();
    return icon;
}

QPixmap Logo::pixmap(int size)
{
    const QIcon& svg = svgIcon();
    const QPixmap fromSvg = svg.pixmap(size, size);
    if (!fromSvg.isNull())
        return fromSvg;

    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;

    // A green ledger book with a gold coin: money kept in a book.
    QLinearGradient cover(0, 0, s, s);
    cover.setColorAt(0, QColor(0x2e, 0x8b, 0x57));
    cover.setColorAt(1, QColor(0x1b, 0x5e, 0x3a));
    p.setPen(Qt::NoPen);
    p.setBrush(cover);
    p.drawRoundedRect(QRectF(s * 0.10, s * 0.08, s * 0.70, s * 0.84), s * 0.06, s * 0.06);
    p.setBrush(QColor(0xf4, 0xf1, 0xe6));
    p.drawRect(QRectF(s * 0.18, s * 0.16, s * 0.54, s * 0.68));
    p.setPen(QPen(QColor(0x9a, 0xa5, 0xb1), qMax(1.0, s * 0.02)));
    for (int i = 0; i < 5; ++i) {
        const qreal y = s * (0.28 + i * 0.11);
        p.drawLine(QPointF(s * 0.24, y), QPointF(s * 0.66, y));
    }
    p.setPen(QPen(QColor(0x8a, 0x6d, 0x1f), qMax(1.0, s * 0.025)));
    p.setBrush(QColor(0xf2, 0xc1, 0x2e));
    p.drawEllipse(QPointF(s * 0.72, s * 0.70), s * 0.20, s * 0.20);
    QFont f;
    f.setBold(true);
    f.setPixelSize(qMax(6, int(s * 0.24)));
    p.setFont(f);
    p.setPen(QColor(0x5a, 0x44, 0x0c));
    p.drawText(QRectF(s * 0.52, s * 0.50, s * 0.40, s * 0.40), Qt::AlignCenter, QStringLiteral("K"));
    return pm;
}

QIcon Logo::icon()
{
    // The program's SVG icon, the one the desktop entry shows; drawn here where no SVG support is installed.
    const QIcon& svg = svgIcon();
    if (!svg.availableSizes().isEmpty() || !svg.pixmap(32).isNull())
        return svg;
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128})
        icon.addPixmap(pixmap(size));
    return icon;
}
