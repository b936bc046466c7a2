// Build-time generator: reads the readable orb table and writes the binary orb
// sets (.orbv2) and orb configurations (.ocnf) into <root>/FR and <root>/EN.
//
//   orbgen <orb-table.txt> <resources folder>
//
// .orbv2: 44 x 61 x 44 little-endian int16 cells [first point][row][second point],
// arc-minutes. .ocnf: 21 slotList of 102 bytes (41-byte NUL-padded 8-bit name, then
// 61 kind codes, 255 for an empty place).

#include <QDir>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSaveFile>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <QtEndian>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr int kPoints = 44;
constexpr int kRows = 61;
constexpr int kFamilies = 27;

struct OrbSetDef {
  QString french, english, profile;
  double scale = 1.0;
};

struct ConfigDef {
  QString french, english;
  QList<QPair<QString, QString>> slotList;  // orb set (French name), kinds list name
};

[[noreturn]] void Fail(const QString &message)
{
  std::fprintf(stderr, "orbgen: %s\n", qPrintable(message));
  std::exit(1);
}

// Rows of a family: 0, 1, 2 alone, then the pair 2f-3 and 2f-2.
QList<int> RowsOfFamily(int family)
{
  if (family <= 2) return {family};
  return {2 * family - 3, 2 * family - 2};
}

bool WriteFile(const QString &path, const QByteArray &data)
{
  QSaveFile f(path);
  if (!f.open(QIODevice::WriteOnly)) return false;
  f.write(data);
  return f.commit();
}

}  // namespace

int main(int argc, char **argv)
{
  if (argc != 3) Fail("usage: orbgen <orb-table.txt> <resources folder>");
  QFile in(QString::fromLocal8Bit(argv[1]));
  if (!in.open(QIODevice::ReadOnly | QIODevice::Text)) Fail("cannot read " + in.fileName());
  const QString root = QString::fromLocal8Bit(argv[2]);

  std::vector<int> classOfPoint(kPoints, -1);
  QStringList classNames;
  QMap<QString, std::vector<std::vector<double>>> profiles;  // [family][class]
  QList<OrbSetDef> sets;
  QMap<QString, QList<int>> kinds;
  QList<ConfigDef> configs;

  QTextStream ts(&in);
  ts.setEncoding(QStringConverter::Utf8);
  QString currentProfile;
  ConfigDef *currentConfig = nullptr;
  int lineNo = 0;
  while (!ts.atEnd()) {
    const QString raw = ts.readLine();
    ++lineNo;
    const QString line = raw.trimmed();
    if (line.isEmpty() || line.startsWith('#')) continue;
    const QStringList words = line.split(QRegularExpression("\\s+"));
    const QString where = QString(" (line %1)").arg(lineNo);
    if (!currentProfile.isEmpty()) {
      if (line == "end") {
        if (profiles[currentProfile].size() != kFamilies) Fail("profile " + currentProfile + " needs 27 rows" + where);
        currentProfile.clear();
        continue;
      }
      if (words.size() != classNames.size() + 1) Fail("wrong column count" + where);
      std::vector<double> row;
      for (int i = 1; i < words.size(); ++i) {
        bool ok = false;
        row.push_back(words[i].toDouble(&ok));
        if (!ok || row.back() < 0) Fail("bad orb '" + words[i] + "'" + where);
      }
      profiles[currentProfile].push_back(row);
      continue;
    }
    if (currentConfig) {
      if (line == "end") {
        currentConfig = nullptr;
        continue;
      }
      if (words[0] != "slot" || !line.contains('=')) Fail("slot line expected" + where);
      const QString body = line.mid(4).trimmed();
      currentConfig->slotList.append({body.section('=', 0, 0).trimmed(), body.section('=', 1).trimmed()});
      continue;
    }
    if (words[0] == "class") {
      classNames << words.value(1);
      for (int i = 2; i < words.size(); ++i) {
        const int p = words[i].toInt();
        if (p < 0 || p >= kPoints) Fail("bad point" + where);
        classOfPoint[p] = classNames.size() - 1;
      }
    } else if (words[0] == "profile") {
      currentProfile = words.value(1);
      profiles[currentProfile].clear();
    } else if (words[0] == "set") {
      const QStringList parts = line.mid(3).split('|');
      if (parts.size() != 4) Fail("set needs four fields" + where);
      OrbSetDef d{parts[0].trimmed(), parts[1].trimmed(), parts[2].trimmed(), parts[3].trimmed().toDouble()};
      if (!profiles.contains(d.profile)) Fail("unknown profile " + d.profile + where);
      sets << d;
    } else if (words[0] == "kinds") {
      QList<int> list;
      for (int i = 2; i < words.size(); ++i) list << words[i].toInt();
      if (list.size() > 61) Fail("more than 61 kinds" + where);
      kinds[words.value(1)] = list;
    } else if (words[0] == "config") {
      const QStringList parts = line.mid(6).split('|');
      if (parts.size() != 2) Fail("config needs two file names" + where);
      configs.append(ConfigDef{parts[0].trimmed(), parts[1].trimmed(), {}});
      currentConfig = &configs.last();
    } else {
      Fail("unknown line" + where);
    }
  }

  for (const char *lang : {"FR", "EN"}) {
    const bool english = QString(lang) == "EN";
    const QString folder = root + "/" + lang;
    if (!QDir().mkpath(folder)) Fail("cannot create " + folder);
    QMap<QString, QString> fileOfSet;  // French name -> file base name of this edition
    for (const OrbSetDef &d : sets) {
      const auto &profile = profiles[d.profile];
      QByteArray data(kPoints * kRows * kPoints * 2, '\0');
      auto *cells = reinterpret_cast<qint16 *>(data.data());
      for (int a = 0; a < kPoints; ++a)
        for (int f = 0; f < kFamilies; ++f)
          for (int b = 0; b < kPoints; ++b) {
            const int ca = classOfPoint[a], cb = classOfPoint[b];
            if (ca < 0 || cb < 0) continue;
            const double oa = profile[f][ca], ob = profile[f][cb];
            if (oa == 0 || ob == 0) continue;
            const auto minutes = static_cast<qint16>(std::lround((oa + ob) / 2.0 * d.scale * 60.0));
            for (int row : RowsOfFamily(f)) cells[(a * kRows + row) * kPoints + b] = qToLittleEndian(minutes);
          }
      const QString base = english ? d.english : d.french;
      fileOfSet[d.french] = base;
      if (!WriteFile(folder + "/" + base + ".orbv2", data)) Fail("cannot write " + base);
    }
    for (const ConfigDef &c : configs) {
      QByteArray data(21 * 102, '\0');
      int s = 0;
      for (const auto &[setName, kindName] : c.slotList) {
        if (!fileOfSet.contains(setName)) Fail("configuration names unknown set " + setName);
        if (!kinds.contains(kindName)) Fail("unknown kinds list " + kindName);
        // The name field holds 40 characters; a name that does not fit with its
        // extension is stored bare (readers force the extension anyway).
        QByteArray name = (fileOfSet[setName] + ".orbv2").toLatin1();
        if (name.size() > 40) name = fileOfSet[setName].toLatin1();
        if (name.size() > 40) Fail("set name too long: " + setName);
        char *slot = data.data() + s * 102;
        std::memcpy(slot, name.constData(), name.size());
        std::memset(slot + 41, 255, 61);
        const QList<int> &list = kinds[kindName];
        for (int i = 0; i < list.size(); ++i) slot[41 + i] = static_cast<char>(list[i]);
        ++s;
      }
      // Free slotList: empty name, every kind code 255, as the orb editor writes them.
      for (; s < 21; ++s) std::memset(data.data() + s * 102 + 41, 255, 61);
      if (!WriteFile(folder + "/" + (english ? c.english : c.french), data)) Fail("cannot write config");
    }
  }
  return 0;
}
