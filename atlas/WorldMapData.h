#pragma once
// The outlines the world maps are drawn from: the land as closed rings and the borders
// between countries as open lines, in degrees (x longitude east positive, y latitude
// north positive). The build writes them once from Natural Earth (the tool mapgen);
// the program reads that file and fetches nothing.
#include <QPointF>
#include <QString>
#include <vector>

struct TWorldMapData {
  std::vector<std::vector<QPointF>> Land;
  std::vector<std::vector<QPointF>> Borders;

  bool Load(const QString& path, QString* error = nullptr);
  bool Save(const QString& path, QString* error = nullptr) const;
  bool IsEmpty() const { return Land.empty(); }
};

// The ring file of the data folder ("worldmap.rings").
QString WorldMapDataPath();
