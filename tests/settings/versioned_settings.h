#pragma once
// Two versions ('A', 'B') of a user's settings files and databases, told apart by their
// bytes, for the tests that back up or restore them while being killed: each file as its
// reader takes it, and a reader that says which version a file holds whole.
#include "atlas/DataModule.h"
#include "chart/OrbSets.h"
#include "foundation/ConfigurationFile.h"
#include "foundation/Language.h"
#include "foundation/UserTexts.h"
#include "platform/SqlDatabase.h"
#include "transits/TransitOptions.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <cstring>

namespace versioned_settings {

const QStringList kDatabases = {"usercities.db", "userinterps.db"};

inline bool WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// A file that cannot be read reads as bytes no version has.
inline QByteArray ReadBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// Large enough that a kill may fall inside a copy. A configuration holds every key (the
// restore takes no configuration lacking one every configuration holds), an INI file its
// section; the version's lines hold no "=", so that the readers pass them over.
inline QByteArray SettingsBytes(const QString& name, char version) {
  const QByteArray line = QByteArray(1, version) + "-" + name.toUtf8() + "\r\n";
  if (name.endsWith(".cfgo2")) return (DefaultConfigurationLines(LangFrench).join("\r\n") + "\r\n").toUtf8() + line.repeated(1500);
  if (name.endsWith(".ini") || name.endsWith(".GConf")) return "[Global]\r\nversion=" + QByteArray(1, version) + "\r\n" + line.repeated(1500);
  if (name.endsWith(".ocnf")) {
    QByteArray b(TOrbes::kConfigBytes, '\0');
    for (int slot = 0; slot < TOrbes::kSlotCount; ++slot) b.replace(slot * TOrbes::kSlotSize, 10, QByteArray(10, version));
    return b;
  }
  if (name.endsWith(".orbv2")) {
    QByteArray b(TOrbes::kOrbSetBytes, '\0');
    const int16_t orb = version == 'A' ? 60 : 120;
    for (int i = 0; i < TOrbes::kOrbSetBytes / 2; ++i) std::memcpy(b.data() + 2 * i, &orb, 2);
    return b;
  }
  if (name.endsWith(".ptr")) return QByteArray(TTransitSettings::kPtrSize, version);
  return line.repeated(1500);
}

// A thousand rows over some hundred pages, so that a copy takes a while; each database of
// the schema the program gives it (a restore takes no other).
inline bool WriteDatabase(const QString& path, char version) {
  const QString rows = QStringLiteral("WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < 1000) ");
  SqlDatabase db;
  if (QFileInfo(path).fileName() == UserTextsFileName())
    return db.Open(path, SqlDatabase::Mode::Create) &&
           db.ExecScript(UserTextsSchemaScript() + rows +
                         QStringLiteral("INSERT INTO UserTexts (filename, compteur, TextM, TextF) SELECT 'maisons', i, "
                                        "'%1', hex(randomblob(200)) FROM c;")
                             .arg(version));
  // The user's places: made as the atlas makes them, attached under their schema's name.
  const QString file = QFileInfo(path).absoluteFilePath();
  return db.Open(QStringLiteral(":memory:"), SqlDatabase::Mode::Create) &&
         db.ExecScript(QStringLiteral("ATTACH DATABASE '%1' AS %2;").arg(QString(file).replace("'", "''"), UserCitiesSchemaName())) &&
         db.ExecScript(UserCitiesSchemaScript() + rows +
                       QStringLiteral("INSERT INTO usr.UserCities (tablename, NameCity, Region, indx) SELECT 'FRA', '%1', "
                                      "hex(randomblob(200)), i FROM c;")
                           .arg(version));
}

// The version a database holds whole ('A', 'B'); '?' for an empty file, a damaged one or
// one of neither version.
inline char DatabaseVersion(const QString& path) {
  if (QFileInfo(path).size() == 0) return '?';
  SqlDatabase db;
  if (!db.Open(path, SqlDatabase::Mode::ReadOnly)) return '?';
  SqlQuery check(db);
  if (!check.Prepare("PRAGMA integrity_check") || !check.Open() || check.Eof() || check.FieldText(0) != "ok") return '?';
  SqlQuery q(db);
  const QString table = QFileInfo(path).fileName() == UserTextsFileName()
                            ? "SELECT min(TextM), max(TextM), count(*) FROM UserTexts"
                            : "SELECT min(NameCity), max(NameCity), count(*) FROM UserCities";
  if (!q.Prepare(table) || !q.Open() || q.Eof()) return '?';
  const QString v = q.FieldText(0);
  return (v == "A" || v == "B") && q.FieldText(1) == v && q.FieldText(2) == "1000" ? v.at(0).toLatin1() : '?';
}

}  // namespace versioned_settings
