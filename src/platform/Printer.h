#pragma once

#include <QString>

class QWidget;

// Prints the image of a window's inside on one A4 portrait page, at its on-screen size (one pixel is
// 1/96 inch), from the top left of the printable area.
class Printer
{
public:
    virtual ~Printer() = default;
    // Where the page went (a printer's name or a file), or an empty text when it could not be printed.
    virtual QString printWindow(QWidget* window, const QString& name) = 0;
};

// The default printer; with none, a PDF file in a folder, named after the window (in ASCII letters) and the time.
class SystemPrinter : public Printer
{
public:
    // 'pdfFolder' empty: the user's documents folder.
    explicit SystemPrinter(QString pdfFolder = QString());
    QString printWindow(QWidget* window, const QString& name) override;

    static bool renderToPdf(QWidget* window, const QString& path);

private:
    QString m_pdfFolder;
};
