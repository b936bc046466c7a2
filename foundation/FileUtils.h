#pragma once
// Pages, templates and style sheets are text files of the language folder:
// read as UTF-8 (a leading byte-order mark dropped) or, when they are not valid
// UTF-8, as Windows-1252; written as UTF-8 without a byte-order mark. Saved pages
// are copied with their pictures and style sheets, or zipped.
#include <QDateTime>
#include <QString>
#include <QStringList>

#include "foundation/ZipFileList.h"  // ZipFileList, with the page export

// The text of a file, the old glyph-font names renamed; empty when the file does not exist.
QString LoadFileToStr(const QString& path);
// Creates or replaces the file with the text; false when it cannot be written.
bool SaveStrToFile(const QString& path, const QString& text);
// The lines of one of the program's own data files (a Qt resource ":/name", else
// the data folder's file of that name).
bool LoadTextResource(const QString& name, QStringList& list);
// A copy of a page for printing, with the white background picture in place of the coloured one.
bool ResaveForPrint(const QString& path, QString& printPath);
void CopyFileReplacing(const QString& search, const QString& replacement, const QString& source, QString& target,
                       const QString& targetPath);
// Sets the text font of a style sheet; `previous` receives the family it had.
void SetCssFontFamily(const QString& path, const QString& font, QString& previous);

// Copies the page to `targetPagePath` and the other files of the ";"-separated
// list to the same places relative to the target's folder.
bool CopyFileList(const QString& fileList, const QString& pagePath, const QString& targetPagePath);
bool AskZipQuestion();
// Deletes an existing file, into the desktop's trash when asked.
bool ShellDeleteFile(const QString& path, bool toRecycleBin);
bool ShellCopyFiles(const QString& source, const QString& target);
void ShowLastErrorBox();

void ListFolderFiles(const QString& pattern, QStringList& list, const QString& folder, bool withoutExtension);
void ListFileNames(QStringList& list, const QString& folder, const QString& pattern);
void ListFilesModifiedBetween(const QString& pattern, QStringList& list, const QString& folder,
                              const QDateTime& upper, const QDateTime& lower);
// The file's last-write time; 30/12/1899 (the oldest date the program knows) when it cannot be read.
QDateTime FileLastWriteTime(const QString& path);
QString FileNameOf(const QString& path);
QString FileBaseName(const QString& path);
QString FilePathOf(const QString& path);
QString NameToFileName(const QString& text);
QString MakeSafeFileName(const QString& path, bool keepAccents);
// A text made one file name whole (it is not read as a path): "\\" and "/" become "-",
// the characters file systems refuse and control characters "_"; longer than `maxBytes`
// bytes in UTF-8, it is cut and "~" with a short hash of the whole text is appended, so
// that texts differing after the cut still give different names.
QString SafeFileKey(const QString& text, int maxBytes = 200);
int WindowsMajorVersion();
