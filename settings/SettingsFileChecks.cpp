#include "settings/SettingsFileChecks.h"

#include "atlas/DataModule.h"
#include "chart/OrbSets.h"
#include "foundation/ConfigurationFile.h"
#include "foundation/DatabaseCheck.h"
#include "foundation/IniFile.h"
#include "foundation/LegacyConfiguration.h"
#include "foundation/ResTexts.h"
#include "foundation/TextCodec.h"
#include "foundation/UserTexts.h"
#include "transits/TransitOptions.h"

#include <QFileInfo>
#include <vector>

namespace {

QString Slash(const QString& folder) { return folder.endsWith(u'/') ? folder : folder + u'/'; }

QString SizeRefusal() { return GetResText(QStringLiteral("prm_r_size")); }
QString NotTextRefusal() { return GetResText(QStringLiteral("prm_r_nottext")); }

TRefusal OrbReadRefusal(TOrbFileRead read) {
  switch (read) {
    case TOrbFileRead::Ok: return std::nullopt;
    case TOrbFileRead::Unreadable: return GetResText(QStringLiteral("prm_r_unreadable"));
    case TOrbFileRead::WrongSize: return SizeRefusal();
    case TOrbFileRead::OutOfRange: return GetResText(QStringLiteral("prm_r_value"));
  }
  return SizeRefusal();
}

// The sections every file of these names holds, whatever version wrote it; any ".GConf" is a
// global settings file, of one section "Global".
struct TIniSections {
  const char* name;
  const char* section;
};
constexpr TIniSections kIniSections[] = {
    {"global.ini", "Global"}, {"positionscode.ini", "Pos"}, {"positionscodebyside.ini", "Pos"}};

// An INI file as TIniFile reads it: text in one of the encodings it decodes, with the
// sections its name always has, or any section holding a key (every file the program
// writes has one; a file without leaves the reader nothing).
TRefusal IniRefusal(const QByteArray& bytes, const QString& name) {
  if (DecodeSettingsText(bytes).contains(QChar(u'\0'))) return NotTextRefusal();
  const QStringList sections = TIniFile::OfBytes(bytes).SectionsWithKeys();
  QStringList required;
  if (QFileInfo(name).suffix().compare(QLatin1String("gconf"), Qt::CaseInsensitive) == 0)
    required << QStringLiteral("Global");
  for (const TIniSections& known : kIniSections)
    if (name.compare(QLatin1String(known.name), Qt::CaseInsensitive) == 0) required << QLatin1String(known.section);
  for (const QString& section : required)
    if (!sections.contains(section, Qt::CaseInsensitive))
      return FormatResText(QStringLiteral("prm_r_nosection"), section);
  if (sections.isEmpty()) return GetResText(QStringLiteral("prm_r_nosections"));
  return std::nullopt;
}

TRefusal ConfigurationRefusal(const QByteArray& bytes) {
  const QString text = DecodeSettingsText(bytes);
  if (text.contains(QChar(u'\0'))) return NotTextRefusal();
  TVariables parsed = Vars;
  int32_t layoutKind = 0;
  const TConfigReadResult read = ParseConfigurationText(text, parsed, &layoutKind);
  if (!read.ok) return ConfigReadFailureText(read);
  const QString absent = FirstAbsentKeyEveryConfigurationHolds(text);
  if (!absent.isEmpty()) return FormatResText(QStringLiteral("prm_r_nokey"), absent);
  return std::nullopt;
}

TRefusal LegacyConfigurationRefusal(const QByteArray& bytes) {
  if (!IsLegacyConfigurationSize(bytes.size())) return SizeRefusal();
  TVariables parsed = Vars;
  int32_t layoutKind = 0;
  QString reason;
  if (!ReadLegacyConfiguration(bytes, parsed, &layoutKind, &reason)) return GetResText(QStringLiteral("prm_r_value"));
  return std::nullopt;
}

// Taken when `sound`, else refused for the wrong size.
TRefusal SizeOk(bool sound) {
  if (!sound) return SizeRefusal();
  return std::nullopt;
}

const TDatabaseShape& UserCitiesShape() {
  static const TDatabaseShape shape =
      ReadScriptShape(UserCitiesSchemaScript(), UserCitiesSchemaName()).value_or(TDatabaseShape{});
  return shape;
}

}  // namespace

QString PlainFileRefusal(TPlainFileRead read, qint64 maxBytes) {
  switch (read) {
    case TPlainFileRead::Ok: return {};
    case TPlainFileRead::Unreadable: return GetResText(QStringLiteral("prm_r_unreadable"));
    case TPlainFileRead::Link: return GetResText(QStringLiteral("prm_r_link"));
    case TPlainFileRead::NotPlain: return GetResText(QStringLiteral("prm_r_notplain"));
    case TPlainFileRead::TooLarge: return FormatResText(QStringLiteral("prm_r_toolarge"), QString::number(maxBytes));
  }
  return {};
}

TRefusal SettingsFileRefusal(const QString& path, const QString& name) {
  QByteArray bytes;
  const TPlainFileRead read = ReadPlainFile(path, kMaxSettingsFileBytes, bytes);
  if (read != TPlainFileRead::Ok) return PlainFileRefusal(read, kMaxSettingsFileBytes);
  const QString extension = QFileInfo(name).suffix().toLower();
  if (extension == QLatin1String("cfgo2")) return ConfigurationRefusal(bytes);
  // A configuration of the earlier version: its binary layout.
  if (extension == QLatin1String("conf")) return LegacyConfigurationRefusal(bytes);
  if (extension == QLatin1String("orbv2")) {
    std::vector<int16_t> cells(TOrbes::kOrbSetBytes / 2);
    return OrbReadRefusal(ReadOrbSetFile(path, cells.data()));
  }
  if (extension == QLatin1String("ocnf")) {
    std::vector<uint8_t> slotBytes(TOrbes::kConfigBytes);
    return OrbReadRefusal(ReadOrbConfigFile(path, slotBytes.data()));
  }
  if (extension == QLatin1String("orb"))
    return SizeOk(bytes.size() == TOrbes::kLegacyOrbBytes || bytes.size() == TOrbes::kOldestOrbBytes);
  if (extension == QLatin1String("ptr")) {
    TTransitSettings selection;
    return SizeOk(selection.ReadPtrBytes(bytes, false));
  }
  if (name.compare(QLatin1String("common_transits.cfg"), Qt::CaseInsensitive) == 0) {
    TTransitSettings common;
    return SizeOk(common.ReadCommonBytes(bytes));
  }
  // A degree system: the six switches of its lists.
  if (extension == QLatin1String("degree")) return SizeOk(bytes.size() >= 6);
  // The transit view lists are kept as they are; the program reads none of their bytes.
  if (extension == QLatin1String("pvt")) return std::nullopt;
  if (extension == QLatin1String("ini") || extension == QLatin1String("gconf")) return IniRefusal(bytes, name);
  // The others are text files, read as the program reads its text files.
  if (DecodeTextBytes(bytes).contains(QChar(u'\0'))) return NotTextRefusal();
  return std::nullopt;
}

const TDatabaseShape* DeclaredDatabaseShape(const QString& name) {
  if (name == UserTextsFileName()) return &UserTextsShape();
  if (name == UserCitiesFileName()) return &UserCitiesShape();
  return nullptr;
}

TRefusal DatabaseRefusal(const QString& path, const QString& name, const QString& installedDataFolder) {
  const TPlainFileRead look = LookAtPlainFile(path, kMaxDatabaseFileBytes);
  if (look != TPlainFileRead::Ok) return PlainFileRefusal(look, kMaxDatabaseFileBytes);
  TDatabaseCheck check;
  if (const TDatabaseShape* declared = DeclaredDatabaseShape(name)) {
    check = CheckDatabaseFile(path, *declared);
  } else {
    const QString own = installedDataFolder.isEmpty() ? QString() : Slash(installedDataFolder) + name;
    if (own.isEmpty() || !QFileInfo(own).isFile() ||
        QFileInfo(own).canonicalFilePath() == QFileInfo(path).canonicalFilePath())
      return GetResText(QStringLiteral("prm_r_unknowndb"));
    const std::optional<TDatabaseShape> reference = ReadDatabaseShape(own);
    if (!reference || reference->isEmpty()) return GetResText(QStringLiteral("prm_r_unknowndb"));
    check = CheckDatabaseFile(path, *reference);
    // The same schema is not enough: its texts and places are the program's, row for row.
    if (check.Ok()) {
      const std::optional<QByteArray> digest = DatabaseContentDigest(path, &check.Detail);
      if (!digest) check.What = TDatabaseCheck::Problem::Damaged;
      else if (digest != DatabaseContentDigest(own)) check.What = TDatabaseCheck::Problem::OtherContent;
    }
  }
  if (check.Ok()) return std::nullopt;
  return DatabaseCheckText(check);
}
