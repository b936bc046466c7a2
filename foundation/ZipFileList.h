#pragma once
// A zip archive of a list of files (mail attachments, saved pages).
#include <QString>

// `fileList`: paths separated by ";". A file of the language folder is stored
// under its path below that folder (compared without regard to case); any
// other file under its name alone, so that no entry carries an absolute path.
// False when a file cannot be read or the archive cannot be written; an
// existing archive is then left as it was.
bool ZipFileList(const QString& fileList, const QString& archivePath);
