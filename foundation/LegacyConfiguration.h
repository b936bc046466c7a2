#pragma once
// Configurations of the earlier version: binary files of raw fields in a fixed
// layout (little-endian, 8-bit Windows-1252 texts, 43-point arrays). They are
// read into a separate record, checked, applied whole and saved at once as a
// text configuration of the same base name in the language folder.
#include "foundation/Variables.h"

#include <QByteArray>
#include <QString>

// The sizes a file of the earlier version can have: the fixed part (7652 bytes)
// followed by none, some or all of its optional parts.
bool IsLegacyConfigurationSize(qsizetype size);

// Reads the bytes of an older configuration into `target` (which the caller
// prepares), widening the point arrays to 44 points and setting the options the
// earlier version did not have. False, with a short reason, when the file has a
// size or a value no such file can have; `target` is then half-filled.
bool ReadLegacyConfiguration(const QByteArray& bytes, TVariables& target, int32_t* chartsLayoutKind,
                             QString* reason);

// The conversion of LoadConfiguration: reads the file, applies it whole and saves
// it as a ".cfgo2" of the same base name in the language folder. On failure shows
// the error box (key "errcfgc" with the file name), changes nothing and returns false.
bool ConvertLegacyConfiguration(const QString& path);

// Widening of a 43-entry point array of the earlier numbering to the 44 points of today.
template <typename T, size_t N>
void WidenOldPoints(const T* old, std::array<T, N>& out) {
  static_assert(N == 44);
  for (int i = 0; i <= 12; ++i) out[size_t(i)] = old[i];
  out[13] = out[14] = old[12];
  for (int i = 15; i <= 23; ++i) out[size_t(i)] = old[i - 2];
  out[24] = out[25] = old[23];
  for (int i = 26; i <= 43; ++i) out[size_t(i)] = old[i - 4];
}
