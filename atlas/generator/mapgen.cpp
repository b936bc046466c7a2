// Writes the world map's outlines as one compact ring file: the land of Natural Earth
// (land-50m) as closed rings, and the borders between countries (the arcs of
// countries-50m that two countries share) as open lines. Both come as TopoJSON from
// the npm package world-atlas (public domain data); the program reads only the file
// written here and draws its maps from it, with nothing fetched at run time.
//
// File: "MYRELMAP", version (quint32 1), then two layers (land, borders), each a
// quint32 kind, a quint32 count of lines and, per line, a quint32 count of points and
// the points as (longitude, latitude) in hundredths of a degree (qint16), little-endian.
#include "atlas/WorldMapData.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QSet>
#include <cstdio>

namespace {

struct TTopology {
  std::vector<std::vector<QPointF>> arcs;  // decoded to degrees
};

bool ReadTopology(const QString& path, QJsonObject& root, TTopology& topo) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return false;
  root = QJsonDocument::fromJson(f.readAll()).object();
  const QJsonObject transform = root.value(QStringLiteral("transform")).toObject();
  const QJsonArray scale = transform.value(QStringLiteral("scale")).toArray();
  const QJsonArray translate = transform.value(QStringLiteral("translate")).toArray();
  const bool quantized = scale.size() == 2;
  for (const QJsonValue& arcValue : root.value(QStringLiteral("arcs")).toArray()) {
    std::vector<QPointF> arc;
    double x = 0, y = 0;
    for (const QJsonValue& p : arcValue.toArray()) {
      const QJsonArray xy = p.toArray();
      if (quantized) {
        // Quantized arcs are delta-encoded.
        x += xy.at(0).toDouble();
        y += xy.at(1).toDouble();
        arc.emplace_back(x * scale.at(0).toDouble() + translate.at(0).toDouble(),
                         y * scale.at(1).toDouble() + translate.at(1).toDouble());
      } else {
        arc.emplace_back(xy.at(0).toDouble(), xy.at(1).toDouble());
      }
    }
    topo.arcs.push_back(std::move(arc));
  }
  return !topo.arcs.empty();
}

// The points of a ring made of arcs (a negative index ~i runs arc i backwards); the
// first point of every arc after the first repeats the last of the one before.
std::vector<QPointF> Ring(const TTopology& topo, const QJsonArray& arcIndexes) {
  std::vector<QPointF> ring;
  for (const QJsonValue& v : arcIndexes) {
    const int index = v.toInt();
    const bool reversed = index < 0;
    const size_t arc = size_t(reversed ? ~index : index);
    if (arc >= topo.arcs.size()) continue;
    std::vector<QPointF> pts = topo.arcs[arc];
    if (reversed) std::reverse(pts.begin(), pts.end());
    if (!ring.empty() && !pts.empty()) pts.erase(pts.begin());
    ring.insert(ring.end(), pts.begin(), pts.end());
  }
  return ring;
}

void AddPolygons(const TTopology& topo, const QJsonObject& geometry, std::vector<std::vector<QPointF>>& out) {
  const QString type = geometry.value(QStringLiteral("type")).toString();
  const QJsonArray arcs = geometry.value(QStringLiteral("arcs")).toArray();
  if (type == QLatin1String("Polygon")) {
    for (const QJsonValue& ring : arcs) out.push_back(Ring(topo, ring.toArray()));
  } else if (type == QLatin1String("MultiPolygon")) {
    for (const QJsonValue& polygon : arcs)
      for (const QJsonValue& ring : polygon.toArray()) out.push_back(Ring(topo, ring.toArray()));
  } else if (type == QLatin1String("GeometryCollection")) {
    for (const QJsonValue& g : geometry.value(QStringLiteral("geometries")).toArray())
      AddPolygons(topo, g.toObject(), out);
  }
}

// Every arc index a geometry's rings use.
void CollectArcs(const QJsonValue& arcs, QSet<int>& used) {
  if (arcs.isDouble()) {
    const int index = arcs.toInt();
    used.insert(index < 0 ? ~index : index);
    return;
  }
  for (const QJsonValue& v : arcs.toArray()) CollectArcs(v, used);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QString land, countries, out;
  const QStringList args = app.arguments();
  for (int i = 1; i + 1 < args.size(); i += 2) {
    if (args[i] == QLatin1String("--land")) land = args[i + 1];
    else if (args[i] == QLatin1String("--countries")) countries = args[i + 1];
    else if (args[i] == QLatin1String("--out")) out = args[i + 1];
  }
  if (land.isEmpty() || countries.isEmpty() || out.isEmpty()) {
    std::fprintf(stderr, "usage: mapgen --land land-50m.json --countries countries-50m.json --out worldmap.rings\n");
    return 2;
  }
  TWorldMapData data;

  QJsonObject landRoot;
  TTopology landTopo;
  if (!ReadTopology(land, landRoot, landTopo)) {
    std::fprintf(stderr, "mapgen: cannot read %s\n", qPrintable(land));
    return 1;
  }
  AddPolygons(landTopo, landRoot.value(QStringLiteral("objects")).toObject().value(QStringLiteral("land")).toObject(),
              data.Land);

  QJsonObject countriesRoot;
  TTopology countriesTopo;
  if (!ReadTopology(countries, countriesRoot, countriesTopo)) {
    std::fprintf(stderr, "mapgen: cannot read %s\n", qPrintable(countries));
    return 1;
  }
  // A border is an arc that two countries share; an arc of one country alone is coast.
  QMap<int, int> users;
  const QJsonArray geometries = countriesRoot.value(QStringLiteral("objects"))
                                    .toObject()
                                    .value(QStringLiteral("countries"))
                                    .toObject()
                                    .value(QStringLiteral("geometries"))
                                    .toArray();
  for (const QJsonValue& g : geometries) {
    QSet<int> used;
    CollectArcs(g.toObject().value(QStringLiteral("arcs")), used);
    for (int arc : used) ++users[arc];
  }
  for (auto it = users.cbegin(); it != users.cend(); ++it)
    if (it.value() >= 2 && size_t(it.key()) < countriesTopo.arcs.size())
      data.Borders.push_back(countriesTopo.arcs[size_t(it.key())]);

  QString error;
  if (!data.Save(out, &error)) {
    std::fprintf(stderr, "mapgen: %s\n", qPrintable(error));
    return 1;
  }
  size_t points = 0;
  for (const auto& r : data.Land) points += r.size();
  for (const auto& r : data.Borders) points += r.size();
  std::printf("mapgen: %zu land rings, %zu border lines, %zu points\n", data.Land.size(), data.Borders.size(), points);
  return 0;
}
