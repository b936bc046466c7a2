// Writes the restore folders of the configuration presets of both editions
// (<base>/astro_datas/Restore/FR/ and .../EN/): every file the presets' steps copy.
// Configurations are the edition's defaults with the school's own keys, global settings
// the defaults, symbolic-degree settings name the school's degree system, and orb files
// are copies of those the orb table wrote into the language folders.
#include "foundation/ConfigurationFile.h"
#include "foundation/ConfigurationPresets.h"
#include "foundation/GlobalSettings.h"
#include "foundation/IniFile.h"
#include "foundation/Language.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

namespace {

QString AnyCase(const QDir& dir, const QString& name) {
  for (const QString& f : dir.entryList(QDir::Files))
    if (f.compare(name, Qt::CaseInsensitive) == 0) return dir.filePath(f);
  return QString();
}

bool Replace(const QString& from, const QString& to) {
  QFile::remove(to);
  return QFile::copy(from, to);
}

bool WriteEdition(const QDir& base, int language, const QString& folderName, QTemporaryDir& temp) {
  SetLanguage(language);
  const QDir languageFolder(base.filePath(QStringLiteral("Ressources/") + folderName));
  const QDir restore(PresetRestoreFolder(base.filePath(QStringLiteral("astro_datas")), language));
  if (!QDir().mkpath(restore.path())) return false;
  for (const QString& name : PresetSourceFiles(language)) {
    const QString target = restore.filePath(name);
    const QString lower = name.toLower();
    bool ok = false;
    if (lower.endsWith(QLatin1String(".cfgo2"))) {
      QStringList lines = DefaultConfigurationLines(language);
      for (const QString& over : PresetConfigurationOverrides(name, language)) {
        const QString key = over.section(QLatin1Char('='), 0, 0) + QLatin1Char('=');
        for (QString& line : lines)
          if (line.startsWith(key, Qt::CaseInsensitive)) line = over;
      }
      ok = WriteConfigurationLines(target, lines);
    } else if (lower.endsWith(QLatin1String(".gconf"))) {
      // The global settings writer names its file itself and notes a value in app.ini:
      // both go to the temporary folder first.
      ConfigurationEnvironment().appIniPath = temp.filePath(QStringLiteral("app.ini"));
      Vars = DefaultVariables(language);
      const QString written = temp.filePath(QStringLiteral("preset.GConf"));
      ok = WriteGlobalIni(temp.filePath(QStringLiteral("preset.ini"))) && Replace(written, target);
    } else if (lower.endsWith(QLatin1String(".ini"))) {
      QFile::remove(target);
      TIniFile ini(target);
      ini.WriteString(QStringLiteral("Conf"), QStringLiteral("Name"), PresetDegreeSystem(name, language));
      ok = ini.UpdateFile();
    } else if (lower.endsWith(QLatin1String(".degree"))) {
      const QString shipped = AnyCase(languageFolder, name);
      if (!shipped.isEmpty()) {
        ok = Replace(shipped, target);
      } else {
        QByteArray bytes;
        for (bool f : PresetDegreeFlags(name, language)) bytes.append(char(f ? 1 : 0));
        QFile out(target);
        ok = out.open(QIODevice::WriteOnly | QIODevice::Truncate) && out.write(bytes) == bytes.size();
      }
    } else {
      const QString shipped = AnyCase(languageFolder, name);
      ok = !shipped.isEmpty() && Replace(shipped, target);
    }
    if (!ok) {
      std::fprintf(stderr, "cannot write %s\n", qPrintable(target));
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <base folder>\n", argv[0]);
    return 2;
  }
  const QDir base(QString::fromLocal8Bit(argv[1]));
  QTemporaryDir temp;
  if (!temp.isValid()) return 1;
  ConfigurationEnvironment().languageFolder = temp.path();
  ConfigurationEnvironment().resourcesFolder = temp.path();
  if (!WriteEdition(base, LangFrench, QStringLiteral("FR"), temp)) return 1;
  if (!WriteEdition(base, LangEnglish, QStringLiteral("EN"), temp)) return 1;
  return 0;
}
