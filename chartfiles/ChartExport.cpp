#include "chartfiles/ChartExport.h"

#include "atlas/DataModule.h"
#include "chart/AstroEvent.h"
#include "chartfiles/ChartFile.h"
#include "foundation/DatedPlace.h"
#include "foundation/Names.h"
#include "foundation/ResTexts.h"
#include "foundation/StringUtils.h"
#include "foundation/TextCodec.h"

#include <QCoreApplication>
#include <cmath>

namespace {

QString Real(double v) { return QString::number(v, 'g', 15); }

bool& Flag(TOptionsExport& o, int column) {
  switch (column) {
    case ecName: return o.Nom;
    case ecDate: return o.date;
    case ecPlace: return o.ville;
    case ecZone: return o.DecalageHeure;
    case ecSex: return o.Sexe;
    case ecComment: return o.Commentaire;
    case ecJulDay: return o.Jourjulien;
    case ecSidereal: return o.svp;
    default: return o.ts;
  }
}

// The cells of a line in their order; the heading and the chart lines share it.
template <typename Cell>
QString Line(const TOptionsExport& o, Cell cell) {
  QString line = o.Nom ? cell(ecName, 0) : QString();
  auto add = [&](int column, int count) {
    for (int i = 0; i < count; ++i) line += QLatin1Char('\t') + cell(column, i);
  };
  if (o.Commentaire) add(ecComment, 1);
  if (o.date) add(ecDate, 6);
  if (o.Sexe) add(ecSex, 1);
  if (o.ville) add(ecPlace, 5);
  if (o.DecalageHeure) add(ecZone, 1);
  for (int p = 0; p <= 29; ++p)
    if (o.Planes[size_t(p)]) line += QLatin1Char('\t') + cell(100 + p, 0);
  for (int h = 1; h <= 12; ++h)
    if (o.maisons[size_t(h)]) line += QLatin1Char('\t') + cell(200 + h, 0);
  if (o.ts) add(ecSiderealTime, 1);
  if (o.Jourjulien) add(ecJulDay, 1);
  if (o.svp) add(ecSidereal, 2);
  return line;
}

}  // namespace

bool ExportColumnTicked(const TOptionsExport& o, int column) { return Flag(const_cast<TOptionsExport&>(o), column); }
void SetExportColumnTicked(TOptionsExport& o, int column, bool ticked) { Flag(o, column) = ticked; }

bool AnyExportColumn(const TOptionsExport& o) {
  for (int c = ecName; c <= ecSiderealTime; ++c)
    if (ExportColumnTicked(o, c)) return true;
  for (int p = 0; p <= 29; ++p)
    if (o.Planes[size_t(p)]) return true;
  for (int h = 1; h <= 12; ++h)
    if (o.maisons[size_t(h)]) return true;
  return false;
}

QString ExportHeaderLine(const TOptionsExport& o) {
  return Line(o, [](int column, int i) -> QString {
    if (column >= 200) return HouseName(column - 200);
    if (column >= 100) return PlanetName(column - 100);
    switch (column) {
      case ecName: return GetResText(QStringLiteral("st_3"));
      case ecDate: return GetResTextNum(2774 + i);
      case ecPlace: return GetResTextNum(2781 + i);
      case ecZone: return GetResTextNum(2786);
      case ecSex: return GetResTextNum(2780);
      case ecComment: return GetResText(QStringLiteral("it7"));
      case ecJulDay: return GetResTextNum(2788);
      case ecSidereal: return GetResTextNum(2789 + i);
      default: return GetResTextNum(2787);
    }
  });
}

QString ExportRowLine(TAstroEvent& chart, const TOptionsExport& o) {
  TEphem& e = chart.Chart;
  TTrueDate& d = e.Date;
  const int parts[6] = {d.TrueDay(), d.TrueMonth(), d.TrueYear(), d.TrueHour(), d.TrueMin(), d.TrueSec()};
  return Line(o, [&](int column, int i) -> QString {
    if (column >= 200) return Real(chart.GetCuspLongitude(column - 200));
    if (column >= 100) return Real(chart.GetLongitude(column - 100));
    switch (column) {
      case ecName: return e.Names[D_nom];
      case ecDate: return QString::number(parts[i]);
      case ecPlace: {
        const tcity& p = d.Place;
        if (i == 0) return p.CityName;
        if (i == 1) return Real(p.Latitude);
        if (i == 2) return Real(p.Longitude);
        if (i == 3) return QString::number(p.CountryNumber);
        return DataModule2().IsOpen() ? DataModule2().CountryName(p.CountryNumber).trimmed() : QString();
      }
      case ecZone: return Real(ZoneOffsetAt(d, d.TrueJulDay) * 24.0);
      case ecSex: return GetResTextNum(e.Sex == 0 ? 2791 : 2792);
      case ecComment: {
        // One cell: the lines of a comment are joined.
        QString c = e.Names[d_commentaire];
        c.replace(QLatin1String("\r\n"), QLatin1String(" "));
        c.replace(QLatin1Char('\n'), QLatin1Char(' '));
        c.replace(QLatin1Char('\t'), QLatin1Char(' '));
        return c;
      }
      case ecJulDay: return Real(d.Jjulien());
      case ecSidereal: return i == 0 ? Real(GetAyanamsa(d.Jjulien())) : DegreesToDmsText(e.Ayanamsa);
      default:
        // The local sidereal time in hours: the right ascension of the midheaven / 15.
        return Real(e.RamcRad * 180.0 / M_PI / 15.0);
    }
  });
}

bool ExportCharts(const QStringList& files, const QString& output, const TOptionsExport& o,
                  const std::function<void(int)>& progress, int* exported) {
  QStringList lines{ExportHeaderLine(o)};
  int done = 0, rows = 0;
  for (const QString& file : files) {
    TAstroEvent chart;
    if (LoadAndComputeChart(file, chart)) {
      lines << ExportRowLine(chart, o);
      ++rows;
    }
    ++done;
    if (progress) progress(done);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  }
  if (exported) *exported = rows;
  return WriteTextFile(output, lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}
