#pragma once
// Writes configurations of the earlier version field by field at the offsets of
// their record layout, for the conversion tests.
#include <QByteArray>
#include <QString>
#include <cstdint>

class TLegacyFixture {
public:
  // A zero-filled file of `size` bytes.
  explicit TLegacyFixture(qsizetype size) : bytes(size, '\0') {}
  void U8(qsizetype at, uint8_t v) { bytes[at] = char(v); }
  void I16(qsizetype at, int16_t v) { Le(at, uint64_t(uint16_t(v)), 2); }
  void I32(qsizetype at, int32_t v) { Le(at, uint64_t(uint32_t(v)), 4); }
  void U32(qsizetype at, uint32_t v) { Le(at, v, 4); }
  void F64(qsizetype at, double v);
  // The x87 80-bit extended form of `v` (exact for every double).
  void F80(qsizetype at, double v);
  // Windows-1252 text, zero-terminated when it leaves room.
  void Text(qsizetype at, const QString& text);
  void Counted(qsizetype at, const QString& text);
  QByteArray bytes;

private:
  void Le(qsizetype at, uint64_t v, int n) {
    for (int i = 0; i < n; ++i) bytes[at + i] = char((v >> (8 * i)) & 0xFF);
  }
};

// A file of the fixed part only (7652 bytes, or larger and zero-filled past it), with
// recognisable values in fields of every kind, that converts without error.
TLegacyFixture TypicalLegacyFixture(qsizetype size);
