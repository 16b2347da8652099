#include "Printer.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPicture>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>
#include <QWidget>

namespace {

void setUpPage(QPrinter& printer)
{
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Portrait);
    // The printable area starts where the printer allows; nothing is scaled to fit it.
    printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

bool render(QWidget* window, QPrinter& printer)
{
    // The window is recorded as drawing commands, not as an image, so the page keeps its text as text (it can be
    // searched and copied) and its lines sharp; it stands at its on-screen size (one pixel is 1/96 inch).
    QPicture picture;
    QPainter recorder(&picture);
    window->render(&recorder, QPoint(0, 0), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    recorder.end();

    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    // drawPicture scales from the picture's resolution (the screen's) to the printer's by itself.
    painter.drawPicture(0, 0, picture);
    return painter.end();
}

// Some tools mangle names outside ASCII: Turkish letters lose their marks (GRAFİK2 becomes GRAFIK2), the
// dotless i becomes i, anything else that is not a plain letter, digit, "-" or "_" becomes "_".
QString asciiFileName(const QString& name)
{
    QString out;
    for (QChar c : name.normalized(QString::NormalizationForm_KD)) {
        if (c.unicode() < 128 && (c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('_')))
            out.append(c);
        else if (c == QChar(0x0131))
            out.append(QLatin1Char('i'));
        else if (c.category() != QChar::Mark_NonSpacing)
            out.append(QLatin1Char('_'));
    }
    return out;
}

} // namespace

SystemPrinter::SystemPrinter(QString pdfFolder) : m_pdfFolder(std::move(pdfFolder)) {}

bool SystemPrinter::renderToPdf(QWidget* window, const QString& path)
{
    // A page can hold card numbers and passwords: the file is the user's alone from the start.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return false;
    file.close();

    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    setUpPage(printer);
    return render(window, printer);
}

QString SystemPrinter::printWindow(QWidget* window, const QString& name)
{
    const QPrinterInfo defaultPrinter = QPrinterInfo::defaultPrinter();
    if (!defaultPrinter.isNull()) {
        QPrinter printer(defaultPrinter, QPrinter::HighResolution);
        printer.setColorMode(QPrinter::Color);
        setUpPage(printer);
        if (render(window, printer))
            return defaultPrinter.printerName();
    }
    QString folder = m_pdfFolder;
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return QString();
    const QString stem =
        QDir(folder).filePath(asciiFileName(name) + QLatin1Char('-') +
                              QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")));
    // Two pages in one second keep both files.
    QString path = stem + QStringLiteral(".pdf");
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = stem + QStringLiteral("-%1.pdf").arg(n);
    return renderToPdf(window, path) ? path : QString();
}
