#pragma once
// Saves the page of a tab as HTML the user can keep: a folder beside the chosen
// file receives the page, its style sheets and every picture it shows, with the
// references made relative; the chosen file itself forwards the browser to the
// page in that folder. On request the page folder also goes into a zip archive.

#include <QString>
#include <QStringList>
#include <functional>

// The chart picture of the current interpretation document (set by the
// builder of that document); saved with the page when it exists.
extern QString CurrentChartPicture;

// A save dialog as the export asks it; the answer is the chosen path, empty
// when the user cancels. Tests put their own in place of the file dialog.
struct TSaveFileRequest {
  QString title;
  QString filter;  // "Name (*.htm)|*.htm;*.html"
  QString defaultSuffix;
  QString folder;
  QString proposedName;
};
using TSaveFileDialog = std::function<QString(const TSaveFileRequest&)>;
TSaveFileDialog SetSaveFileDialog(TSaveFileDialog dialog);

class TSaveHtmlToFile {
public:
  // Runs the whole export of `pagePath`. `target` is the file to write; when
  // empty, a save dialog asks for it.
  TSaveHtmlToFile(const QString& pagePath, const QString& target);

  void CopyStyleFiles();
  // Copies one file, replacing the target unless `failIfExists`; a copied
  // file joins the written files, a missing source is skipped silently.
  bool CopyFile(const QString& source, const QString& target, bool failIfExists);
  void RelinkImages();

  // The page while it is rewritten.
  QString PageText;
  // Every file written into the page folder, and the saved page.
  QStringList WrittenFiles;
  // The folder that receives the page and its files, with a trailing "/".
  QString PageFolder;
  // The chosen file (the forwarding page), empty when the user cancelled.
  QString ChosenFile;
  // The zip archive written, empty when none was asked for.
  QString ArchiveFile;
  // True when the page and the forwarding page were written.
  bool Saved = false;

private:
  void Run(const QString& pagePath, const QString& target);
  void WriteArchive();
  QString sourceFolder_;
};
