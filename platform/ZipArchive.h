#pragma once
// Zip archives through libarchive: written from files on disk, read back entry
// by entry. Entry names are relative paths with "/" separators; a name that
// is absolute or climbs out with ".." is refused on writing and skipped on
// reading, so an archive never places a file outside its own folder.

#include <QByteArray>
#include <QString>
#include <vector>

struct TZipEntry {
  QString name;      // the path inside the archive
  QString filePath;  // the file whose bytes it holds (writing)
  QByteArray data;   // the bytes read back (reading)
};

// Writes the archive, replacing `archivePath` only when every entry was
// written. False with `error` set when a file cannot be read, a name is not a
// safe relative path, or the archive cannot be written.
bool WriteZipArchive(const QString& archivePath, const std::vector<TZipEntry>& entries, QString* error = nullptr);

// The regular files of an archive with their bytes; false when it cannot be read.
bool ReadZipArchive(const QString& archivePath, std::vector<TZipEntry>& entries, QString* error = nullptr);

// Whether a name may stand in an archive: relative, no "..", no empty part.
bool IsSafeArchiveName(const QString& name);
