#include "transits/TransitStepSettings.h"

#include "foundation/Folders.h"
#include "foundation/IniFile.h"

#include <QFileInfo>
#include <array>

namespace {

const QString kSection = QStringLiteral("TRANS");

}  // namespace

int TransitStepMinutes(int pas) {
  static constexpr std::array<int, kTransitStepCount> minutes = {
      1, 60, 1440, 4320, 10080, 21600, 43200, 263520, 525960, 1578240, 5258880, 52596000};
  return pas >= 0 && pas < kTransitStepCount ? minutes[size_t(pas)] : 0;
}

double TransitStepDays(const TransitStepSettings& s) {
  const double days = TransitStepMinutes(s.pas) / 1440.0;
  return s.Direct ? days : -days;
}

bool LoadTransitStepSettingsFile(const QString& path, TransitStepSettings& s) {
  const TIniFile ini(path);
  s.delay = ini.ReadInteger(kSection, QStringLiteral("delayTrans"), 1000);
  s.active = ini.ReadBool(kSection, QStringLiteral("active"), false);
  s.pas = ini.ReadInteger(kSection, QStringLiteral("pas"), 2);
  s.Direct = ini.ReadBool(kSection, QStringLiteral("direct"), true);
  const QString points = ini.ReadString(kSection, QStringLiteral("UPlanes"), QStringLiteral("111111111111010"));
  s.UPlanes = 0;
  // Points above 47 have no place in the animation's point set.
  for (qsizetype k = 0; k < points.size() && k < 48; ++k)
    if (points.at(k) == QLatin1Char('1')) s.UPlanes |= 1ull << k;
  return QFileInfo::exists(path);
}

bool LoadTransitStepSettings(const QString& fileName, TransitStepSettings& s) {
  return LoadTransitStepSettingsFile(LangResPath(QFileInfo(fileName).fileName()), s);
}

bool LoadCurrentTransitStepSettings() {
  const QString& name = Vars.RecTransitsChart.config;
  return LoadTransitStepSettings(name.isEmpty() ? QStringLiteral("Default.trcfg") : name, Vars.RecTransChart);
}

bool SaveTransitStepSettings(const QString& path, const TransitStepSettings& s) {
  TIniFile ini(path);
  ini.WriteBool(kSection, QStringLiteral("active"), s.active);
  ini.WriteInteger(kSection, QStringLiteral("pas"), s.pas);
  ini.WriteBool(kSection, QStringLiteral("direct"), s.Direct);
  ini.WriteInteger(kSection, QStringLiteral("delayTrans"), s.delay);
  QString points;
  for (int p = 0; p <= kLastTransitStepPoint; ++p) points += (s.UPlanes >> p) & 1 ? QLatin1Char('1') : QLatin1Char('0');
  ini.WriteString(kSection, QStringLiteral("UPlanes"), points);
  return ini.UpdateFile();
}
