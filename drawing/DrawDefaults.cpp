#include "drawing/DrawDefaults.h"

#include "chart/PhaseChartOrder.h"
#include "foundation/Folders.h"
#include "platform/SaveFile.h"

#include <QFile>
#include <QtEndian>

#include <algorithm>

namespace {

bool IsValidLayoutCode(int code) {
  for (int c : kPhaseChartOrder)
    if (c == code) return true;
  return false;
}

QString SavedDrawDefaultsPath() { return LangResPath(QStringLiteral("drawDefaults.cnf")); }

}  // namespace

void RenumberDrawDefaults(std::array<TDrawDefaultEntry, 5>& layout) {
  bool used[5] = {};
  int first = 5;
  for (int e = 0; e < 5; ++e) {
    if (!IsValidLayoutCode(layout[size_t(e)].Kind)) {
      first = std::min(first, e);
      continue;
    }
    for (int k = 0; k < 5; ++k)
      if (kPhaseChartOrder[size_t(k)] == layout[size_t(e)].Kind) used[k] = true;
  }
  if (first == 5) first = 0;
  for (int e = first; e < 5; ++e) {
    for (int k = 0; k < 5; ++k) {
      if (used[k]) continue;
      layout[size_t(e)].Kind = kPhaseChartOrder[size_t(k)];
      used[k] = true;
      break;
    }
  }
}

QByteArray DrawDefaultsToBytes(const TDrawDefaults& d) {
  QByteArray bytes(DrawDefaultsFileSize, '\0');
  for (int l = 0; l < 7; ++l)
    for (int e = 0; e < 5; ++e) {
      char* at = bytes.data() + 60 * l + 12 * e;
      const TDrawDefaultEntry& entry = d[size_t(l)][size_t(e)];
      qToLittleEndian<qint32>(entry.WithNatal, at);
      qToLittleEndian<qint32>(entry.Kind, at + 4);
      qToLittleEndian<qint32>(entry.Extra, at + 8);
    }
  return bytes;
}

TDrawDefaults DrawDefaultsFromBytes(const QByteArray& bytes) {
  TDrawDefaults d{};
  if (bytes.size() < DrawDefaultsFileSize) return d;
  for (int l = 0; l < 7; ++l)
    for (int e = 0; e < 5; ++e) {
      const char* at = bytes.constData() + 60 * l + 12 * e;
      TDrawDefaultEntry& entry = d[size_t(l)][size_t(e)];
      entry.WithNatal = qFromLittleEndian<qint32>(at);
      entry.Kind = qFromLittleEndian<qint32>(at + 4);
      entry.Extra = qFromLittleEndian<qint32>(at + 8);
    }
  return d;
}

std::optional<TDrawDefaults> ReadSavedDrawDefaults() {
  QFile file(SavedDrawDefaultsPath());
  if (!file.exists() || !file.open(QIODevice::ReadOnly)) return std::nullopt;
  TDrawDefaults d = DrawDefaultsFromBytes(file.read(DrawDefaultsFileSize));
  for (auto& layout : d) RenumberDrawDefaults(layout);
  return d;
}

void WriteSavedDrawDefaults(const TDrawDefaults& d) {
  TSaveFile file(SavedDrawDefaultsPath());
  if (!file.open(QIODevice::WriteOnly)) return;
  file.write(DrawDefaultsToBytes(d));
  file.commit();
}

std::optional<std::array<int, 5>> PhaseChartOrder(const std::array<TDrawDefaultEntry, 5>& layout) {
  std::array<int, 5> order{};
  for (size_t k = 0; k < 5; ++k) {
    order[k] = layout[k].Kind;
    if (!IsValidLayoutCode(order[k])) return std::nullopt;
    for (size_t j = 0; j < k; ++j)
      if (order[j] == order[k]) return std::nullopt;
  }
  return order;
}
