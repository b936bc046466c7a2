#include "ordertool/OrderChart.h"

#include "atlas/CityNames.h"
#include "atlas/DataModule.h"
#include "calculators/ChartQueries.h"
#include "foundation/EphemerisRange.h"
#include "foundation/JulianDate.h"
#include "foundation/ResTexts.h"
#include "foundation/Variables.h"

#include <QDate>

bool ComputeOrderChart(TAstroEvent& ev, const TCommande& o, QString* error) {
  ev.Chart.Names[D_nom] = o.ChartName;
  ev.Chart.Names[d_commentaire] = o.Notes;
  ev.Chart.Kind = 107;
  if (!IsEphemerisYear(o.BirthYear)) {
    if (error) *error = EphemerisYearRefusal(o.BirthYear);
    return false;
  }
  if (!QDate::isValid(o.BirthYear, o.BirthMonth, o.BirthDay) || o.BirthHour < 0 || o.BirthHour > 23 ||
      o.BirthMinute < 0 || o.BirthMinute > 59) {
    if (error)
      *error = QStringLiteral("%1/%2/%3 %4:%5")
                   .arg(QString::number(o.BirthDay), QString::number(o.BirthMonth), QString::number(o.BirthYear),
                        QString::number(o.BirthHour), QString::number(o.BirthMinute));
    return false;
  }
  TDataModule2& atlas = DataModule2();
  const QString city = NormalizeCityName(o.BirthCity);
  if (!atlas.LocateCityInCountry(o.BirthCountry, city, o.CityIndex) || !atlas.HasCurrentCity()) {
    if (error) *error = QStringLiteral("%1 (%2)").arg(o.BirthCity, QString::number(o.BirthCountry));
    return false;
  }
  ev.Chart.Date.SetCity(atlas.GetCurrentCity());
  ev.Chart.Date.SpecialZone = -24.0;
  const double jd = JulDayOfDateTime(o.BirthDay, o.BirthMonth, o.BirthYear, o.BirthHour, o.BirthMinute, 0);
  ev.Chart.Date.SetJjulien(jd);
  ev.Chart.Date.SetTrueJulDay(jd);
  // A new chart without a file.
  ev.Chart.StatusByte = 1;
  ev.Chart.FileName.clear();
  Vars.nomdufichierthemes.clear();
  ResetChart(ev, false);
  ev.Chart.FileName.clear();
  // A planet the ephemeris could not give is no chart: it would be drawn at 0° Aries.
  for (int p = 0; p <= 9; ++p)
    if (!ev.Chart.Points[p].Computed) {
      if (error)
        *error = FormatResText(QStringLiteral("order_positions_missing"),
                               QStringLiteral("%1/%2/%3").arg(QString::number(o.BirthDay), QString::number(o.BirthMonth),
                                                                QString::number(o.BirthYear)));
      return false;
    }
  return true;
}

TArtworkChart ArtworkChartOf(TAstroEvent& ev) {
  TArtworkChart c;
  for (int p : {kArtSun, kArtMoon, kArtMercury, kArtVenus, kArtMars, kArtJupiter, kArtSaturn, kArtAsc})
    c.longitudes[p] = ev.Chart.Points[p].Longitude;
  c.name = ev.Chart.Names[D_nom];
  c.city = ev.Chart.Date.City().CityName;
  c.day = ev.Chart.Date.GetTrueByIndex(0);
  c.month = ev.Chart.Date.GetTrueByIndex(1);
  c.year = ev.Chart.Date.GetTrueByIndex(2);
  c.trueJulDay = ev.Chart.Date.GetTrueJulDay();
  return c;
}
