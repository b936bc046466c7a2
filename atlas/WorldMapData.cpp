#include "atlas/WorldMapData.h"

#include "foundation/Folders.h"
#include "platform/SaveFile.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cmath>

namespace {

constexpr char kMagic[8] = {'M', 'Y', 'R', 'E', 'L', 'M', 'A', 'P'};
constexpr quint32 kVersion = 1;
// A line of more points than this is a damaged file, not a coastline.
constexpr quint32 kMaxCount = 50'000'000;

qint16 Centi(double degrees) { return qint16(std::lround(degrees * 100.0)); }

void WriteLayer(QDataStream& out, quint32 kind, const std::vector<std::vector<QPointF>>& lines) {
  out << kind << quint32(lines.size());
  for (const auto& line : lines) {
    // Points that fall together once rounded are written once.
    std::vector<std::pair<qint16, qint16>> pts;
    for (const QPointF& p : line) {
      const std::pair<qint16, qint16> c{Centi(p.x()), Centi(p.y())};
      if (pts.empty() || pts.back() != c) pts.push_back(c);
    }
    out << quint32(pts.size());
    for (const auto& [x, y] : pts) out << x << y;
  }
}

bool ReadLayer(QDataStream& in, quint32 expectedKind, std::vector<std::vector<QPointF>>& lines) {
  quint32 kind = 0, count = 0;
  in >> kind >> count;
  if (in.status() != QDataStream::Ok || kind != expectedKind || count > kMaxCount) return false;
  lines.clear();
  lines.reserve(count);
  for (quint32 i = 0; i < count; ++i) {
    quint32 n = 0;
    in >> n;
    if (in.status() != QDataStream::Ok || n > kMaxCount) return false;
    std::vector<QPointF> line;
    line.reserve(n);
    for (quint32 k = 0; k < n; ++k) {
      qint16 x = 0, y = 0;
      in >> x >> y;
      line.emplace_back(x / 100.0, y / 100.0);
    }
    if (in.status() != QDataStream::Ok) return false;
    lines.push_back(std::move(line));
  }
  return true;
}

}  // namespace

bool TWorldMapData::Save(const QString& path, QString* error) const {
  QDir().mkpath(QFileInfo(path).absolutePath());
  TSaveFile f(path);
  if (!f.open(QIODevice::WriteOnly)) {
    if (error) *error = QStringLiteral("cannot write %1").arg(path);
    return false;
  }
  f.write(kMagic, sizeof kMagic);
  QDataStream out(&f);
  out.setByteOrder(QDataStream::LittleEndian);
  out << kVersion;
  WriteLayer(out, 0, Land);
  WriteLayer(out, 1, Borders);
  if (!f.commit()) {
    if (error) *error = QStringLiteral("cannot write %1").arg(path);
    return false;
  }
  return true;
}

bool TWorldMapData::Load(const QString& path, QString* error) {
  Land.clear();
  Borders.clear();
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) {
    if (error) *error = QStringLiteral("cannot read %1").arg(path);
    return false;
  }
  if (f.read(sizeof kMagic) != QByteArray(kMagic, sizeof kMagic)) {
    if (error) *error = QStringLiteral("%1 is not a map file").arg(path);
    return false;
  }
  QDataStream in(&f);
  in.setByteOrder(QDataStream::LittleEndian);
  quint32 version = 0;
  in >> version;
  if (version != kVersion || !ReadLayer(in, 0, Land) || !ReadLayer(in, 1, Borders)) {
    if (error) *error = QStringLiteral("%1 is damaged").arg(path);
    Land.clear();
    Borders.clear();
    return false;
  }
  return true;
}

QString WorldMapDataPath() { return QDir(DataFolder()).filePath(QStringLiteral("worldmap.rings")); }
