#include "atlas/CityZoneFixes.h"

#include "atlas/DataModule.h"
#include "foundation/FileUtils.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

int ApplyCityZoneFixesFile(const QString& path, TDataModule2& atlas) {
  if (!QFileInfo::exists(path)) return 0;
  const QString text = LoadFileToStr(path);
  int country = 0;
  for (const TCountryRow& row : atlas.Countries())
    if (row.tablename.compare(QLatin1String("CA"), Qt::CaseInsensitive) == 0) country = row.IndexCountry;
  int changed = 0;
  for (const QString& raw : text.split(u'\n')) {
    const QStringList fields = QString(raw).remove(u'\r').split(u'\t');
    if (fields.size() < 18 || country == 0) continue;
    bool ok = false;
    const int indx = fields.last().trimmed().toInt(&ok);
    const QString zone = fields.at(17).trimmed();
    if (!ok || zone.isEmpty()) continue;
    // The place is looked up in its table, not in the rows a finder last listed.
    atlas.SelectCountry(country);
    atlas.QueryCityByIndx(indx);
    atlas.LocateCityByIndx(indx);
    if (!atlas.HasCurrentCity()) continue;
    tcity city = atlas.GetCurrentCity();
    if (city.Indx != indx) continue;
    city.TimeZone = zone;
    if (atlas.UpdateCity(city)) ++changed;
  }
  // The file is read once, whatever became of its lines.
  QFile::remove(path);
  return changed;
}
