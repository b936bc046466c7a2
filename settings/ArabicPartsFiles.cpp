#include "settings/ArabicPartsFiles.h"

#include "foundation/ConfigurationFile.h"
#include "foundation/GlobalSettings.h"
#include "platform/SaveFile.h"

#include <QFile>
#include <QFileInfo>

namespace {

const QChar kSeparator(0x00A6);

QString Base(const QString& config) { return QFileInfo(config).completeBaseName(); }

}  // namespace

QString PartsFilePath(const QString& config, bool day) {
  return ConfigWritePath(Base(config) + (day ? QStringLiteral("_partsD.cnf") : QStringLiteral("_partsN.cnf")));
}

QString PartsBackupPath(const QString& config, bool day) {
  return ConfigWritePath(Base(config) + (day ? QStringLiteral("_partsD_1.cnf") : QStringLiteral("_partsN_1.cnf")));
}

std::vector<TPartRow> ReadPartsFile(const QString& path) {
  if (!QFileInfo::exists(path)) {
    // The edition's defaults: the backups of both kinds, then the file asked for.
    const QString base = QFileInfo(path).completeBaseName();
    const bool day = base.endsWith(QLatin1String("_partsD"), Qt::CaseInsensitive);
    const QString config = base.left(base.size() - 7);
    CopyFileWhole(ConfigResPath(QStringLiteral("partsD.cnf")), PartsBackupPath(config, true));
    CopyFileWhole(ConfigResPath(QStringLiteral("partsN.cnf")), PartsBackupPath(config, false));
    CopyFileWhole(ConfigResPath(day ? QStringLiteral("partsD.cnf") : QStringLiteral("partsN.cnf")), path);
  }
  std::vector<TPartRow> rows;
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return rows;
  const QString text = DecodeSettingsText(f.readAll());
  for (QString line : text.split(u'\n')) {
    if (line.endsWith(u'\r')) line.chop(1);
    if (line.count(kSeparator) < 2) continue;
    const QStringList fields = line.split(kSeparator);
    rows.push_back({fields[0], fields[1], fields[2]});
  }
  return rows;
}

QStringList PartsFileLines(const std::vector<TPartRow>& rows) {
  QStringList lines;
  for (const TPartRow& r : rows) {
    QString formula = r.formula.trimmed();
    formula.remove(u' ');
    const QString name = r.name.trimmed();
    const QString usage = r.usage.trimmed();
    if (name.isEmpty() && usage.isEmpty() && formula.isEmpty()) continue;
    lines << name + kSeparator + usage + kSeparator + formula;
  }
  return lines;
}

bool WritePartsFile(const QString& path, const std::vector<TPartRow>& rows, QString* error) {
  QString text;
  for (const QString& line : PartsFileLines(rows)) text += line + QStringLiteral("\r\n");
  TSaveFile out(path);
  const QByteArray bytes = text.toUtf8();
  if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit()) {
    if (error) *error = out.errorString();
    return false;
  }
  return true;
}

void BackupPartsFiles(const QString& config) {
  for (bool day : {true, false})
    if (QFileInfo::exists(PartsFilePath(config, day))) CopyFileWhole(PartsFilePath(config, day), PartsBackupPath(config, day));
}

void RestorePartsFiles(const QString& config) {
  for (bool day : {true, false})
    if (QFileInfo::exists(PartsBackupPath(config, day))) CopyFileWhole(PartsBackupPath(config, day), PartsFilePath(config, day));
}

void CarryPartsFiles(const QString& from, const QString& to) {
  if (Base(from).compare(Base(to), Qt::CaseInsensitive) == 0) return;
  for (bool day : {true, false}) CopyFileWhole(PartsFilePath(from, day), PartsFilePath(to, day));
  RestorePartsFiles(from);
}
