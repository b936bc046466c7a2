#pragma once
// Reading back the PDFs the print jobs write (poppler's pdftotext and pdfinfo), and
// answering the PDF file dialog a print opens on a machine without a printer.
// Header-only: included by relative path from the test folders.
#include "modal_answer.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QSizeF>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTimer>

// The text of a PDF as pdftotext reads it (layout kept); empty when the tool is missing.
inline QString PdfText(const QString& pdf) {
  const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
  if (tool.isEmpty()) return QString();
  QProcess p;
  p.start(tool, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
  if (!p.waitForFinished(60000)) return QString();
  return QString::fromUtf8(p.readAllStandardOutput());
}

// The text of each page.
inline QStringList PdfPages(const QString& pdf) {
  QStringList pages = PdfText(pdf).split(QChar(u'\f'));
  if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) pages.removeLast();
  return pages;
}

// The size of a page in points (pdfinfo); empty when unknown.
inline QSizeF PdfPageSize(const QString& pdf, int page) {
  const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
  if (tool.isEmpty()) return {};
  QProcess p;
  p.start(tool, {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page), pdf});
  if (!p.waitForFinished(60000)) return {};
  static const QRegularExpression size(QStringLiteral("Page\\s+\\d+ size:\\s+([0-9.]+) x ([0-9.]+)"));
  const auto m = size.match(QString::fromUtf8(p.readAllStandardOutput()));
  return m.hasMatch() ? QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QSizeF();
}

// Types `path` into the next file dialog and accepts it.
inline void AnswerPdfDialog(const QString& path, int triesLeft = 3000) {
  AnswerModal<QFileDialog>(
      [path](QFileDialog* dlg) {
        TypePathAndAccept(dlg, path);
      },
      triesLeft, TNoDialog::Passes);
}
