#pragma once
// Reading back the PDFs the print jobs write (poppler's pdftotext and pdfinfo), and
// answering the PDF file dialog a print opens on a machine without a printer.
#include <QRegularExpression>
#include <QSizeF>
#include <QString>
#include <QStringList>

// The text of a PDF as pdftotext reads it (layout kept); empty when the tool is missing.
QString PdfText(const QString& pdf);
// The text of each page.
QStringList PdfPages(const QString& pdf);
// The size of a page in points (pdfinfo); empty when unknown.
QSizeF PdfPageSize(const QString& pdf, int page);
// Types `path` into the next file dialog and accepts it.
void AnswerPdfDialog(const QString& path, int triesLeft = 3000);
