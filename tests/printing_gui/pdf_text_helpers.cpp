/*
 * Runs the poppler tools as child processes and parses what they print, and answers a modal file
 * dialog from a timer. A missing tool or a timeout gives an empty result.
 */
#include "pdf_text.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <QApplication>

QString PdfText(const QString& pdf) {
  const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
  if (tool.isEmpty()) return QString();
  QProcess p;
  p.start(tool, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
  if (!p.waitForFinished(60000)) return QString();
  return QString::fromUtf8(p.readAllStandardOutput());
}

QStringList PdfPages(const QString& pdf) {
  QStringList pages = PdfText(pdf).split(QChar(u'\f'));
  // pdftotext ends each page with a form feed, so "a\fb\f" splits into three pieces and the last
  // goes; a blank final page still counts.
  if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) pages.removeLast();
  return pages;
}

QSizeF PdfPageSize(const QString& pdf, int page) {
  const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
  if (tool.isEmpty()) return {};
  QProcess p;
  p.start(tool, {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page), pdf});
  if (!p.waitForFinished(60000)) return {};
  const QString out = QString::fromUtf8(p.readAllStandardOutput());
  // Given -f and -l, pdfinfo puts the page number inside the label, "Page    1 size:", hence the
  // \d+.
  static const QRegularExpression size(QStringLiteral("Page\\s+\\d+ size:\\s+([0-9.]+) x ([0-9.]+)"));
  const auto m = size.match(out);
  return m.hasMatch() ? QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QSizeF();
}

// Call it before the blocking call that opens the dialog, whose own event loop fires the timer. It
// looks every 10 ms, about 30 seconds by default, then gives up silently.
void AnswerPdfDialog(const QString& path, int triesLeft) {
  QTimer::singleShot(10, [path, triesLeft] {
    auto* dlg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!dlg) {
      if (triesLeft > 0) AnswerPdfDialog(path, triesLeft - 1);
      return;
    }
    dlg->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(path);
    // accept() is protected in QFileDialog, so it is invoked by name.
    QMetaObject::invokeMethod(dlg, "accept");
  });
}
