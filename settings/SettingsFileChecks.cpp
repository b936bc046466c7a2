#include "settings/SettingsFileChecks.h"

#include "chart/OrbSets.h"
#include "foundation/ConfigurationFile.h"
#include "foundation/DatabaseCheck.h"
#include "foundation/ResTexts.h"
#include "foundation/UserTexts.h"
#include "transits/TransitOptions.h"

#include <QFile>
#include <QFileInfo>
#include <vector>

namespace {

QString Slash(const QString& folder) { return folder.endsWith(u'/') ? folder : folder + u'/'; }

QString RefusedBy(const QString& reason) { return FormatResText(QStringLiteral("prm_r_reader"), reason); }

// `unsound`: what an out-of-range reading means for this layout.
QString OrbReadRefusal(TOrbFileRead read, const char* unsound) {
  switch (read) {
    case TOrbFileRead::Ok: return {};
    case TOrbFileRead::Unreadable: return GetResText(QStringLiteral("prm_r_unreadable"));
    case TOrbFileRead::WrongSize: return RefusedBy(QStringLiteral("size"));
    case TOrbFileRead::OutOfRange: return RefusedBy(QLatin1String(unsound));
  }
  return {};
}

// The shape of a sound database file; nothing when it is missing, broken or empty.
std::optional<TDatabaseShape> SoundShape(const QString& path) {
  if (!QFileInfo(path).isFile() || QFileInfo(path).size() == 0 || !CheckDatabaseIntegrity(path)) return std::nullopt;
  std::optional<TDatabaseShape> shape = ReadDatabaseShape(path);
  if (!shape || shape->isEmpty()) return std::nullopt;
  return shape;
}

}  // namespace

QString SettingsFileRefusal(const QString& path, const QString& name) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return GetResText(QStringLiteral("prm_r_unreadable"));
  const QByteArray bytes = f.readAll();
  if (f.error() != QFileDevice::NoError) return GetResText(QStringLiteral("prm_r_unreadable"));
  const QString extension = QFileInfo(name).suffix().toLower();
  if (extension == QLatin1String("cfgo2")) {
    TVariables parsed = Vars;
    int32_t layoutKind = 0;
    const TConfigReadResult read = ParseConfigurationText(DecodeSettingsText(bytes), parsed, &layoutKind);
    if (read.ok) return {};
    return RefusedBy(read.key.isEmpty() ? read.reason : read.key + QStringLiteral(": ") + read.reason);
  }
  if (extension == QLatin1String("orbv2")) {
    std::vector<int16_t> cells(TOrbes::kOrbSetBytes / 2);
    return OrbReadRefusal(ReadOrbSetFile(path, cells.data()), "orb out of range");
  }
  if (extension == QLatin1String("ocnf")) {
    std::vector<uint8_t> slotBytes(TOrbes::kConfigBytes);
    return OrbReadRefusal(ReadOrbConfigFile(path, slotBytes.data()), "a set's name runs past its slot");
  }
  if (extension == QLatin1String("orb"))
    return bytes.size() == TOrbes::kLegacyOrbBytes || bytes.size() == TOrbes::kOldestOrbBytes
               ? QString()
               : RefusedBy(QStringLiteral("size"));
  if (extension == QLatin1String("ptr")) {
    TTransitSettings selection;
    return selection.ReadPtrBytes(bytes, false) ? QString() : RefusedBy(QStringLiteral("size"));
  }
  if (name.compare(QLatin1String("common_transits.cfg"), Qt::CaseInsensitive) == 0) {
    TTransitSettings common;
    return common.ReadCommonBytes(bytes) ? QString() : RefusedBy(QStringLiteral("size"));
  }
  // A degree system: the six switches of its lists.
  if (extension == QLatin1String("degree")) return bytes.size() >= 6 ? QString() : RefusedBy(QStringLiteral("size"));
  // The transit view lists are kept as they are; the program reads none of their bytes.
  if (extension == QLatin1String("pvt")) return {};
  // The others are key=value text files: a file holding a zero byte is not one.
  if (bytes.contains('\0')) return RefusedBy(QStringLiteral("not a text file"));
  return {};
}

QString DatabaseRefusal(const QString& path, const QString& name, const QString& dataFolder,
                        const QString& installedDataFolder) {
  if (name == UserTextsFileName()) return DatabaseCheckText(CheckDatabaseFile(path, UserTextsShape()));
  std::optional<TDatabaseShape> reference;
  for (const QString& folder : {dataFolder, installedDataFolder}) {
    if (folder.isEmpty()) continue;
    const QString candidate = Slash(folder) + name;
    if (QFileInfo(candidate).absoluteFilePath() == QFileInfo(path).absoluteFilePath()) continue;
    if ((reference = SoundShape(candidate))) break;
  }
  if (!reference) return GetResText(QStringLiteral("prm_r_unknowndb"));
  return DatabaseCheckText(CheckDatabaseFile(path, *reference));
}
