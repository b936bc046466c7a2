// Writes the data files of the chart import from their sources:
//   importdata --texts chartimport.tsv --configurations configurations.tsv --export dlgexport.tsv
//              --numbers country_numbers.tsv --states us_states.tsv [--names en.json]
//              --data DATA_FOLDER --lang RESSOURCES_FOLDER
// - ID_LandsUS (data folder): English country names (every name of en.json) and US state
//   codes with the atlas country numbers, in fixed columns;
// - EtatsUsa.txt (each language folder): state code, two blanks, the state's name;
// - defaut.filter / default.filter: the labels of the field kinds, "-" first;
// - goravani.filter, gam.filter: the shipped configurations, lines substituted as the
//   program stores them;
// - dlgexport.txt (English folder): the labels of the export's data columns.
#include "foundation/StringUtils.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonArray>
#include <QMap>
#include <QTextStream>
#include <cstdio>

namespace {

QStringList Lines(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) {
    std::fprintf(stderr, "importdata: cannot read %s\n", qPrintable(path));
    std::exit(1);
  }
  QStringList out;
  for (QString l : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
    l.remove(QLatin1Char('\r'));
    if (l.isEmpty() || l.startsWith(QLatin1Char('#'))) continue;
    out << l;
  }
  return out;
}

void Write(const QString& path, const QStringList& lines) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    std::fprintf(stderr, "importdata: cannot write %s\n", qPrintable(path));
    std::exit(1);
  }
  f.write((lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
}

// The kinds, in the order the import matches them.
const int kKinds[] = {5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 69, 18, 19, 20, 21, 22, 23, 24,
                      25, 26, 27, 28, 34, 29, 30, 31, 32, 33, 43, 35, 36, 37, 38, 39, 41, 40, 42, 44, 45,
                      46, 47, 48, 49, 61, 54, 50, 60, 51, 52, 53, 55, 56, 57, 58, 59, 62, 63, 64, 65, 66};

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QHash<QString, QString> opt;
  const QStringList a = app.arguments();
  for (int i = 1; i + 1 < a.size(); i += 2) opt[a[i]] = a[i + 1];
  const QString data = opt.value(QStringLiteral("--data")), lang = opt.value(QStringLiteral("--lang"));

  // Labels of the kinds in both languages.
  QHash<QString, QStringList> texts;
  for (const QString& l : Lines(opt.value(QStringLiteral("--texts")))) {
    const QStringList f = l.split(QLatin1Char('\t'));
    if (f.size() >= 3) texts[f[0]] = {f[1], f[2]};
  }
  for (int edition = 0; edition < 2; ++edition) {
    const QString folder = lang + (edition == 0 ? QStringLiteral("/FR/") : QStringLiteral("/EN/"));
    QStringList kinds{QStringLiteral("-")};
    for (int k : kKinds) kinds << texts.value(QStringLiteral("it%1").arg(k)).value(edition);
    Write(folder + (edition == 0 ? QStringLiteral("defaut.filter") : QStringLiteral("default.filter")), kinds);
    QMap<QString, QStringList> configurations;
    for (const QString& l : Lines(opt.value(QStringLiteral("--configurations")))) {
      const QStringList f = l.split(QLatin1Char('\t'));
      if (f.size() < 4) continue;
      configurations[f[0]] << ScrambleConfigLine(QStringLiteral("%1 (%2)").arg(f[2], f[1]))
                           << ScrambleConfigLine(texts.value(f[3]).value(edition));
    }
    for (auto it = configurations.begin(); it != configurations.end(); ++it) Write(folder + it.key() + ".filter", it.value());
    QStringList states;
    for (const QString& l : Lines(opt.value(QStringLiteral("--states")))) {
      const QStringList f = l.split(QLatin1Char('\t'));
      if (f.size() >= 4 && f[0] != QLatin1String("Code")) states << f[0] + QStringLiteral("  ") + f[edition == 0 ? 3 : 2];
    }
    Write(folder + QStringLiteral("EtatsUsa.txt"), states);
  }
  Write(lang + QStringLiteral("/EN/dlgexport.txt"), Lines(opt.value(QStringLiteral("--export"))));

  // ID_LandsUS: name (1-18), source number (19-25, 0), atlas number (26-32), short name
  // (33-43), abbreviation (44-48), region (0).
  QHash<QString, int> numbers;
  for (const QString& l : Lines(opt.value(QStringLiteral("--numbers")))) {
    const QStringList f = l.split(QLatin1Char('\t'));
    if (f.size() >= 2 && f[0] != QLatin1String("ISO")) numbers[f[0]] = f[1].toInt();
  }
  QStringList rows;
  auto row = [&](const QString& name, int number, const QString& abbreviation) {
    rows << name.left(18).leftJustified(18) + QStringLiteral("%1").arg(0, 7) + QStringLiteral("%1").arg(number, 7) +
                name.left(11).leftJustified(11) + abbreviation.left(5).leftJustified(5) + QStringLiteral("0");
  };
  for (const QString& l : Lines(opt.value(QStringLiteral("--states")))) {
    const QStringList f = l.split(QLatin1Char('\t'));
    if (f.size() >= 3 && f[0] != QLatin1String("Code")) row(f[0], f[1].toInt(), f[0]);
  }
  QFile json(opt.value(QStringLiteral("--names")));
  if (json.open(QIODevice::ReadOnly)) {
    const QJsonObject countries = QJsonDocument::fromJson(json.readAll()).object().value("countries").toObject();
    for (auto it = countries.begin(); it != countries.end(); ++it) {
      if (!numbers.contains(it.key())) continue;
      QStringList names;
      if (it.value().isArray())
        for (const auto& v : it.value().toArray()) names << v.toString();
      else names << it.value().toString();
      for (const QString& n : names)
        if (n.size() > 2) row(n, numbers[it.key()], it.key());
    }
  }
  Write(data + QStringLiteral("/ID_LandsUS"), rows);
  return 0;
}
