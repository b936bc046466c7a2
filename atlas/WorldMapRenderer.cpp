#include "atlas/WorldMapRenderer.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <memory>

namespace {

quint64 SizeKey(const QSize& size) { return (quint64(quint32(size.width())) << 32) | quint32(size.height()); }

// A line whose longitudes jump across the antimeridian is made continuous (longitudes
// beyond ±180), then drawn at its place and one turn east and west so that each part
// shows on its side of the map. A ring around a pole (Antarctica) ends a whole turn
// from where it began: it is closed along the pole's edge of the map.
QPainterPath LinesPath(const std::vector<std::vector<QPointF>>& lines, const QSize& size, bool closed,
                       const TWorldMapRenderer::TProjection& project) {
  QPainterPath path;
  path.setFillRule(Qt::OddEvenFill);
  std::vector<QPointF> u;
  for (const auto& line : lines) {
    if (line.size() < 2) continue;
    u.clear();
    double shift = 0, latitudes = 0, west = 1e9, east = -1e9;
    for (const QPointF& p : line) {
      double lon = p.x() + shift;
      if (!u.empty()) {
        const double d = lon - u.back().x();
        if (d > 180) {
          shift -= 360;
          lon -= 360;
        } else if (d < -180) {
          shift += 360;
          lon += 360;
        }
      }
      u.emplace_back(lon, p.y());
      latitudes += p.y();
      west = std::min(west, lon);
      east = std::max(east, lon);
    }
    if (closed && std::fabs(u.back().x() - u.front().x()) > 180) {
      const double pole = latitudes < 0 ? -90.0 : 90.0;
      u.emplace_back(u.back().x(), pole);
      u.emplace_back(u.front().x(), pole);
    }
    for (const double offset : {-360.0, 0.0, 360.0}) {
      if (east + offset < -180 || west + offset > 180) continue;
      path.moveTo(project(u[0].y(), u[0].x() + offset, size));
      for (size_t i = 1; i < u.size(); ++i) path.lineTo(project(u[i].y(), u[i].x() + offset, size));
      if (closed) path.closeSubpath();
    }
  }
  return path;
}

}  // namespace

QPointF TWorldMapRenderer::Project(double latitude, double longitude, const QSize& size) {
  return {(longitude + 180.0) / 360.0 * size.width(), (90.0 - latitude) / 180.0 * size.height()};
}

QImage TWorldMapRenderer::Render(const QSize& size) const { return Render(size, &TWorldMapRenderer::Project); }

QImage TWorldMapRenderer::Render(const QSize& size, const TProjection& project) const {
  QImage image(size, QImage::Format_RGB32);
  image.fill(SeaColor);
  if (size.isEmpty()) return image;
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, true);
  const double scale = size.width() / 1440.0;

  // The graticule under the land: only its sea part shows.
  p.setPen(QPen(GraticuleColor, std::max(0.5, 0.8 * scale)));
  for (int lon = -150; lon <= 150; lon += 30) p.drawLine(project(90, lon, size), project(-90, lon, size));
  for (int lat = -60; lat <= 60; lat += 30) p.drawLine(project(lat, -180, size), project(lat, 180, size));

  const QPainterPath land = LinesPath(data_.Land, size, true, project);
  p.setPen(QPen(CoastColor, std::max(0.4, 0.7 * scale)));
  p.setBrush(LandColor);
  p.drawPath(land);

  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(BorderColor, std::max(0.4, 0.6 * scale)));
  p.drawPath(LinesPath(data_.Borders, size, false, project));

  // The graticule shows faintly across the land too, so that a place can be read off.
  QColor faint = GraticuleColor;
  faint.setAlpha(70);
  p.setPen(QPen(faint, std::max(0.5, 0.6 * scale), Qt::DashLine));
  for (int lon = -150; lon <= 150; lon += 30) p.drawLine(project(90, lon, size), project(-90, lon, size));
  for (int lat = -60; lat <= 60; lat += 30) p.drawLine(project(lat, -180, size), project(lat, 180, size));
  return image;
}

const QImage& TWorldMapRenderer::Picture(const QSize& size) {
  auto it = pictures_.find(SizeKey(size));
  if (it == pictures_.end()) it = pictures_.insert(SizeKey(size), Render(size));
  return it.value();
}

QString TWorldMapRenderer::PngFile(const QSize& size, const QString& folder) {
  const QString path = QDir(folder).filePath(
      QStringLiteral("__tempfile__worldmap%1x%2.png").arg(size.width()).arg(size.height()));
  if (written_.contains(path) && QFileInfo::exists(path)) return path;
  QDir().mkpath(folder);
  if (!Picture(size).save(path, "PNG")) return QString();
  written_.insert(path);
  return path;
}

TWorldMapRenderer& WorldMapRenderer() {
  static std::unique_ptr<TWorldMapRenderer> renderer;
  // Read again while the file is missing: the data folder may be set up after a first use.
  if (!renderer || !renderer->HasData()) {
    TWorldMapData data;
    data.Load(WorldMapDataPath());
    renderer = std::make_unique<TWorldMapRenderer>(std::move(data));
  }
  return *renderer;
}
