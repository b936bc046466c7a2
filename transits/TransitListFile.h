#pragma once
// The saved transit list (".aspt"): no header, one 618-byte little-endian record per
// event in list order. The chart kind and the zone fields are not stored: records read
// back have them 0. The text is at most 255 UTF-16 units, zero-terminated in 512 bytes.
#include <QByteArray>
#include <QString>

#include "transits/TransitList.h"

inline constexpr int kTransitRecordSize = 618;
inline constexpr int kTransitTextBytes = 512;

// One record's bytes, and the record of 618 bytes (its chart kind and zone fields 0).
QByteArray TransitRecordBytes(const TTransinfos& record);
TTransinfos TransitRecordOf(const char* bytes);

// The file's bytes for the whole list.
QByteArray TransitListBytes(const TTransitList& list);

enum class TTransitListRead {
  Ok,
  Unreadable,   // the file cannot be opened or read
  NotAList      // a record of an unknown kind or of points, aspect or house out of range
};

// The records of a file image into `list` (cleared first), an incomplete last record
// left out (a copy cut short keeps its whole events). A record that no search writes
// refuses the whole image, `list` unchanged.
TTransitListRead ReadTransitListBytes(const QByteArray& bytes, TTransitList& list);
// The same from a file, and the list written to one (replaced atomically; false when it
// cannot be written).
TTransitListRead LoadTransitListFile(const QString& path, TTransitList& list);
bool SaveTransitListFile(const QString& path, const TTransitList& list);
