#pragma once
// A database file with one page of a b-tree overwritten, its first page (the schema) left
// whole: the file opens and its schema reads, and only a reading of that page, or SQLite's
// integrity check, finds the damage. A table page overwritten spoils rows; an index page
// spoils nothing a plain reading of the table sees.
#include <QByteArray>
#include <QFile>
#include <QString>

namespace damaged_database {

// The kinds of b-tree page, by the first byte of their header (SQLite's file format).
enum class TPage : char { TableLeaf = 0x0D, IndexLeaf = 0x0A };

// The bytes of a database with the first page of that kind after the first page overwritten
// (its header byte kept, the rest filled); the bytes as they were when there is none.
inline QByteArray WithPageOverwritten(QByteArray bytes, TPage kind, int* pageNumber = nullptr) {
  if (pageNumber) *pageNumber = 0;
  if (bytes.size() < 100 || !bytes.startsWith("SQLite format 3")) return bytes;
  int pageSize = (uchar(bytes[16]) << 8) | uchar(bytes[17]);
  if (pageSize == 1) pageSize = 65536;
  for (qsizetype page = 1; (page + 1) * pageSize <= bytes.size(); ++page) {
    char* start = bytes.data() + page * pageSize;
    if (start[0] != char(kind)) continue;
    for (int i = 1; i < pageSize; ++i) start[i] = char(0xA5 ^ (i & 0x3F));
    if (pageNumber) *pageNumber = int(page) + 1;
    break;
  }
  return bytes;
}

// The same in place. The page's number, or 0 when the file has none of that kind.
inline int OverwritePage(const QString& path, TPage kind) {
  QFile f(path);
  if (!f.open(QIODevice::ReadWrite)) return 0;
  int page = 0;
  const QByteArray bytes = WithPageOverwritten(f.readAll(), kind, &page);
  if (page == 0 || !f.seek(0) || f.write(bytes) != bytes.size()) return 0;
  return page;
}

}  // namespace damaged_database
