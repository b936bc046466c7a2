/*
 * Packs files from disk into a zip and unpacks one into memory, with libarchive doing the format
 * work. Both directions share one name check: writing refuses the whole archive on a bad name,
 * while reading drops just that entry. Written bytes flow from libarchive through a callback into
 * a TSaveFile, which is committed only after the archive has closed without error.
 */
#include "platform/ZipArchive.h"

#include "platform/SaveFile.h"

#include <QFile>
#include <QFileInfo>

#include <archive.h>
#include <archive_entry.h>

namespace {
void SetError(QString* error, const QString& text) {
  if (error)
    *error = text;
}

// Hands libarchive's output to the TSaveFile passed as client data; -1 tells libarchive that the
// write failed.
la_ssize_t WriteToSaveFile(archive*, void* client, const void* buffer, size_t length) {
  auto* file = static_cast<TSaveFile*>(client);
  const qint64 written = file->write(static_cast<const char*>(buffer), qint64(length));
  return written < 0 ? -1 : la_ssize_t(written);
}
}  // namespace

bool IsSafeArchiveName(const QString& name) {
  if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
      name.contains(QLatin1Char(':')))
    return false;
  // Empty parts are kept by the split, so "a//b" and "a/" are both refused, as is "a/../b".
  const QStringList parts = name.split(QLatin1Char('/'));
  for (const QString& part : parts)
    if (part.isEmpty() || part == QLatin1String("..") || part == QLatin1String("."))
      return false;
  return true;
}

bool WriteZipArchive(const QString& archivePath, const std::vector<TZipEntry>& entries, QString* error) {
  // Every name is checked before the output is opened, so a bad one fails the call with nothing
  // written.
  for (const TZipEntry& e : entries)
    if (!IsSafeArchiveName(e.name)) {
      SetError(error, QStringLiteral("unsafe archive entry name: %1").arg(e.name));
      return false;
    }
  TSaveFile out(archivePath);
  if (!out.open(QIODevice::WriteOnly)) {
    SetError(error, out.errorString());
    return false;
  }
  archive* a = archive_write_new();
  archive_write_set_format_zip(a);
  if (archive_write_open2(a, &out, nullptr, WriteToSaveFile, nullptr, nullptr) != ARCHIVE_OK) {
    SetError(error, QString::fromUtf8(archive_error_string(a)));
    archive_write_free(a);
    return false;
  }
  // From here a failure clears this flag and leaves the loop rather than returning, so that the
  // archive is always closed and freed below.
  bool ok = true;
  for (const TZipEntry& e : entries) {
    QFile in(e.filePath);
    if (!in.open(QIODevice::ReadOnly)) {
      SetError(error, QStringLiteral("%1: %2").arg(e.filePath, in.errorString()));
      ok = false;
      break;
    }
    const QByteArray bytes = in.readAll();
    archive_entry* entry = archive_entry_new();
    const QByteArray name = e.name.toUtf8();
    archive_entry_set_pathname_utf8(entry, name.constData());
    archive_entry_set_filetype(entry, AE_IFREG);
    archive_entry_set_perm(entry, 0644);
    // The size goes into the header before the data, which is why the file is read whole first.
    archive_entry_set_size(entry, bytes.size());
    archive_entry_set_mtime(entry, QFileInfo(in).lastModified().toSecsSinceEpoch(), 0);
    if (archive_write_header(a, entry) != ARCHIVE_OK ||
        (!bytes.isEmpty() && archive_write_data(a, bytes.constData(), size_t(bytes.size())) != bytes.size())) {
      SetError(error, QString::fromUtf8(archive_error_string(a)));
      ok = false;
    }
    archive_entry_free(entry);
    if (!ok)
      break;
  }
  // Closing writes the zip's central directory through the callback, so it must come before the
  // commit. It runs even after a failure, but then the first error text is kept.
  if (archive_write_close(a) != ARCHIVE_OK && ok) {
    SetError(error, QString::fromUtf8(archive_error_string(a)));
    ok = false;
  }
  archive_write_free(a);
  if (!ok) {
    out.cancelWriting();
    return false;
  }
  if (!out.commit()) {
    SetError(error, out.errorString());
    return false;
  }
  return true;
}

bool ReadZipArchive(const QString& archivePath, std::vector<TZipEntry>& entries, QString* error) {
  entries.clear();
  archive* a = archive_read_new();
  archive_read_support_format_zip(a);
  if (archive_read_open_filename(a, QFile::encodeName(archivePath).constData(), 64 * 1024) != ARCHIVE_OK) {
    SetError(error, QString::fromUtf8(archive_error_string(a)));
    archive_read_free(a);
    return false;
  }
  bool ok = true;
  archive_entry* entry = nullptr;
  int r;
  // Any result but ARCHIVE_OK ends the loop, warnings included; only ARCHIVE_EOF counts as success
  // below.
  while ((r = archive_read_next_header(a, &entry)) == ARCHIVE_OK) {
    if (archive_entry_filetype(entry) != AE_IFREG)
      continue;
    const char* utf8 = archive_entry_pathname_utf8(entry);
    TZipEntry e;
    e.name = utf8 ? QString::fromUtf8(utf8) : QString::fromLocal8Bit(archive_entry_pathname(entry));
    char buffer[64 * 1024];
    la_ssize_t n;
    while ((n = archive_read_data(a, buffer, sizeof buffer)) > 0)
      e.data.append(buffer, qsizetype(n));
    if (n < 0) {
      SetError(error, QString::fromUtf8(archive_error_string(a)));
      ok = false;
      break;
    }
    if (IsSafeArchiveName(e.name))
      entries.push_back(std::move(e));
  }
  // After a failed data read `r` is still ARCHIVE_OK, so `ok` is tested first. Entries read before
  // a failure stay in `entries`.
  if (ok && r != ARCHIVE_EOF) {
    SetError(error, QString::fromUtf8(archive_error_string(a)));
    ok = false;
  }
  archive_read_free(a);
  return ok;
}
