#pragma once
// Two versions ('A', 'B') of a user's settings files and databases, told apart by their
// bytes, for the tests that back up or restore them while being killed: each file as its
// reader takes it, and a reader that says which version a file holds whole.
#include "chart/OrbSets.h"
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

// Large enough that a kill may fall inside a copy.
inline QByteArray SettingsBytes(const QString& name, char version) {
  const QByteArray line = QByteArray(1, version) + "-" + name.toUtf8() + "\r\n";
  if (name.endsWith(".cfgo2")) return "LectureHoras=2\r\n" + line.repeated(1500);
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

// A thousand rows over some hundred pages, so that a copy takes a while; the user's texts
// of their own shape (a restore takes no other), any other database of one table.
inline bool WriteDatabase(const QString& path, char version) {
  SqlDatabase db;
  if (!db.Open(path, SqlDatabase::Mode::Create)) return false;
  const QString rows = QStringLiteral("WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < 1000) ");
  if (QFileInfo(path).fileName() == UserTextsFileName())
    return db.ExecScript(QStringLiteral("CREATE TABLE UserTexts (filename TEXT NOT NULL COLLATE NOCASE, compteur INTEGER "
                                        "NOT NULL, TextM TEXT, TextF TEXT, TextME TEXT, TextFE TEXT, Comment TEXT, "
                                        "CommentE TEXT, PRIMARY KEY (filename, compteur));") +
                         rows +
                         QStringLiteral("INSERT INTO UserTexts (filename, compteur, TextM, TextF) SELECT 'maisons', i, "
                                        "'%1', hex(randomblob(200)) FROM c;")
                             .arg(version));
  return db.ExecScript(QStringLiteral("CREATE TABLE t(v TEXT, n INTEGER, pad TEXT);") + rows +
                       QStringLiteral("INSERT INTO t SELECT '%1', 1000, hex(randomblob(200)) FROM c;").arg(version));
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
  const QString table = QFileInfo(path).fileName() == UserTextsFileName() ? "SELECT min(TextM), max(TextM), count(*) FROM UserTexts"
                                                                          : "SELECT min(v), max(v), count(*) FROM t";
  if (!q.Prepare(table) || !q.Open() || q.Eof()) return '?';
  const QString v = q.FieldText(0);
  return (v == "A" || v == "B") && q.FieldText(1) == v && q.FieldText(2) == "1000" ? v.at(0).toLatin1() : '?';
}

}  // namespace versioned_settings
