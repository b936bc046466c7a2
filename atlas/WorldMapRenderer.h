#pragma once
// The world map the atlas pages show: the Earth in an equirectangular projection
// (x = (λ + 180) / 360 × w, y = (90 − φ) / 180 × h), sea, land, the borders between
// countries and a 30° graticule, drawn with QPainter from the ring file of the data
// folder. Pages lay their markers and lines over the picture in SVG with the same
// projection (Project).
#include "atlas/WorldMapData.h"

#include <QColor>
#include <QHash>
#include <QSet>
#include <QImage>
#include <QPointF>
#include <QSize>
#include <QString>

#include <functional>

class TWorldMapRenderer {
public:
  static inline const QColor SeaColor{0xb4, 0xd2, 0xea};
  static inline const QColor LandColor{0xef, 0xe7, 0xcf};
  static inline const QColor CoastColor{0x7d, 0x8c, 0x8f};
  static inline const QColor BorderColor{0xa8, 0x9c, 0x86};
  static inline const QColor GraticuleColor{0x86, 0xa7, 0xc4};

  TWorldMapRenderer() = default;
  explicit TWorldMapRenderer(TWorldMapData data) : data_(std::move(data)) {}

  // The place of a point (latitude north positive, longitude east positive) on a map
  // of that size, in pixels from the top left corner.
  static QPointF Project(double latitude, double longitude, const QSize& size);

  bool HasData() const { return !data_.IsEmpty(); }
  const TWorldMapData& Data() const { return data_; }
  // A projection: the pixel of (latitude, longitude) on a map of that size.
  using TProjection = std::function<QPointF(double latitude, double longitude, const QSize& size)>;

  // Draws the map at that size; the sea alone when no outlines were read.
  QImage Render(const QSize& size) const;
  // The same map in another projection (whose x grows with the longitude).
  QImage Render(const QSize& size, const TProjection& project) const;
  // The map at that size, drawn once.
  const QImage& Picture(const QSize& size);
  // The map at that size as a PNG file of the folder ("__tempfile__worldmap<w>x<h>.png"),
  // written when missing; empty when it cannot be written.
  QString PngFile(const QSize& size, const QString& folder);

private:
  TWorldMapData data_;
  QHash<quint64, QImage> pictures_;
  // The picture files this renderer wrote: a file left by an earlier run (drawn from other
  // data, or with none) is never taken for its own.
  QSet<QString> written_;
};

// The program's map, over the ring file of the data folder (read at first use; a
// missing file gives a map of sea alone).
TWorldMapRenderer& WorldMapRenderer();
