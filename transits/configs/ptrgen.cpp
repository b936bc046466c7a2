// ptrgen: writes the transit configurations installed with the program from the one
// readable table transit-table.txt (see its head for the format):
//   ptrgen TABLE BASE_FOLDER
// The selections and the current parameters go to BASE_FOLDER/Ressources/FR and EN
// under their French and English names, common_transits.cfg to both, the factory
// selection to BASE_FOLDER/astro_datas/Restore/.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QSaveFile>
#include <QStringList>
#include <QTextStream>

#include <cstdio>
#include <map>

#include "transits/ShippedTransitFiles.h"
#include "transits/TransitOptions.h"

namespace {

// Turns a text table into settings files in two stages. ReadTable first splits the whole table
// into blocks of raw words and checks their structure; main then takes the blocks in table order,
// has Selection or Common turn their lines into a TTransitSettings, and writes the bytes which
// that object gives. What passes from one block to the next is main's map of finished selections:
// a parameters block has no lines of its own and takes its settings from there, so it must come
// after its selection. Errors detected on the way end the run through Fail, and files written
// before that stay.
struct TBlock {
  QString kind;  // selection, factory, parameters, common
  QString french, english;
  QString source;  // parameters: the selection they are made from
  QList<QPair<QString, QStringList>> lines;
  int lineNumber = 0;
};

// Being noreturn, it lets callers use a value straight after testing it, with no error path of
// their own; the exit status of 1 tells the calling build that the run failed.
[[noreturn]] void Fail(const QString& message) {
  std::fprintf(stderr, "ptrgen: %s\n", qPrintable(message));
  std::exit(1);
}

// "0-9 16 17" -> the numbers; "-" -> none.
QList<int> Numbers(const QStringList& words, int line) {
  QList<int> out;
  for (const QString& w : words) {
    // A lone dash adds nothing, so "natal -" gives an empty list and clears the targets instead of
    // being an error.
    if (w == QStringLiteral("-")) continue;
    const QStringList range = w.split(u'-');
    bool ok1 = true, ok2 = true;
    const int a = range[0].toInt(&ok1);
    const int b = range.size() == 2 ? range[1].toInt(&ok2) : a;
    // A minus sign always splits the word, so "-5" becomes an empty text and "5" and is refused:
    // no negative number gets past here. "7-3" is refused because its end lies below its start.
    if (!ok1 || !ok2 || range.size() > 2 || b < a) Fail(QStringLiteral("line %1: bad number %2").arg(line).arg(w));
    for (int n = a; n <= b; ++n) out << n;
  }
  return out;
}

// One bit for each point: 0 and 3 give 1 + 8 = 9. Points must lie in 0..63, the width of the set;
// a repeated point changes nothing.
uint64_t PointSet(const QList<int>& points) {
  uint64_t set = 0;
  for (int p : points) set |= uint64_t(1) << p;
  return set;
}

// Sets one key of a selection. Only natal, transit, aspects and houses look at `bodies`; the other
// keys act on the whole selection even when they come from a body line. The values are parsed
// before the key is looked at, so they must be numbers or ranges whatever the key.
void Apply(TTransitSettings& s, const QString& key, const QStringList& values, const QList<int>& bodies, int line) {
  const QList<int> n = Numbers(values, line);
  auto flag = [&]() -> uint8_t {
    if (n.size() != 1 || n[0] > 1) Fail(QStringLiteral("line %1: %2 takes 0 or 1").arg(line).arg(key));
    return uint8_t(n[0]);
  };
  if (key == QStringLiteral("moving")) {
    for (int p = 0; p < TTransitSettings::kBodyCount; ++p) s.SetMovingBodies(p, n.contains(p) ? 1 : 0);
  } else if (key == QStringLiteral("natal")) {
    for (int b : bodies) s.SetNatalTargets(b, PointSet(n));
  } else if (key == QStringLiteral("transit")) {
    for (int b : bodies) s.SetTransitTargets(b, PointSet(n));
  } else if (key == QStringLiteral("aspects")) {
    // Each type from 0 to 255 is set on or off, so a line replaces the earlier choice for these
    // bodies and does not add to it. A line for all bodies must therefore stand before the body
    // lines that refine it, or it wipes them out.
    for (int b : bodies)
      for (int a = 0; a < 256; ++a) s.SetAspect(b, a, n.contains(a));
  } else if (key == QStringLiteral("houses")) {
    for (int b : bodies)
      for (int h = 1; h <= 12; ++h) s.SetHouse(b, h, n.contains(h));
  } else if (key == QStringLiteral("stations")) {
    s.Stations = flag();
  } else if (key == QStringLiteral("eclipses")) {
    s.Eclipses = flag();
  } else if (key == QStringLiteral("fortune")) {
    s.SetMovingFortune(flag());
  } else if (key == QStringLiteral("columns")) {
    // The values are flags given by position, not column numbers, hence the exact count; anything
    // but 0 turns its column on.
    if (n.size() != TTransitSettings::kColumnCount) Fail(QStringLiteral("line %1: twelve columns").arg(line));
    for (int c = 0; c < TTransitSettings::kColumnCount; ++c) s.SetColumns(c, uint8_t(n[c] != 0));
  } else {
    Fail(QStringLiteral("line %1: unknown key %2").arg(line).arg(key));
  }
}

TTransitSettings Selection(const TBlock& block) {
  TTransitSettings s;
  // These starting values go in before the lines are applied, and a key that the block leaves out
  // keeps what the settings object had.
  s.SetBodySource(1);
  s.SetAllSignIngresses();
  QList<int> all;
  for (int p = 0; p < TTransitSettings::kBodyCount; ++p) all << p;
  int line = block.lineNumber;
  for (const auto& [key, values] : block.lines) {
    ++line;
    // In "body 0-4 aspects 0 120" the first word gives the bodies, here five of them, the second
    // the key and the rest its values.
    if (key == QStringLiteral("body")) {
      if (values.size() < 2) Fail(QStringLiteral("line %1: body P key values").arg(line));
      Apply(s, values[1], values.mid(2), Numbers({values[0]}, line), line);
    } else {
      Apply(s, key, values, all, line);
    }
  }
  return s;
}

QDate IsoDate(const QString& text, int line) {
  const QDate d = QDate::fromString(text, Qt::ISODate);
  if (!d.isValid()) Fail(QStringLiteral("line %1: bad date %2").arg(line).arg(text));
  return d;
}

TTransitSettings Common(const TBlock& block) {
  TTransitSettings s;
  int line = block.lineNumber;
  for (const auto& [key, values] : block.lines) {
    ++line;
    auto date = [&](TTransitPeriodDate& d) {
      if (values.size() != 2) Fail(QStringLiteral("line %1: YYYY-MM-DD HH:MM").arg(line));
      const QDate day = IsoDate(values[0], line);
      const QStringList hm = values[1].split(u':');
      // The minute comes before the hour in this record: "2024-03-05 18:30" becomes {5, 3, 2024,
      // 30, 18}. A time without a colon, such as "18", gets minute 0, since value() returns an
      // empty text past the end.
      d = {day.day(), day.month(), day.year(), hm.value(1).toInt(), hm.value(0).toInt()};
    };
    if (key == QStringLiteral("from")) {
      date(s.PeriodStart);
    } else if (key == QStringLiteral("to")) {
      date(s.PeriodEnd);
    } else if (key == QStringLiteral("technique")) {
      s.Technique = values.value(0).toInt();
    } else if (key == QStringLiteral("dasa")) {
      s.DasaFilter = values.value(0).toInt();
    } else if (key == QStringLiteral("vazkinds")) {
      if (values.size() != 4) Fail(QStringLiteral("line %1: four kinds").arg(line));
      for (int i = 0; i < 4; ++i) s.VazKinds[i] = uint8_t(values[i].toInt() != 0);
    } else {
      Fail(QStringLiteral("line %1: unknown key %2").arg(line).arg(key));
    }
  }
  return s;
}

QList<TBlock> ReadTable(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) Fail(QStringLiteral("cannot read %1").arg(path));
  QTextStream in(&file);
  in.setEncoding(QStringConverter::Utf8);
  QList<TBlock> blocks;
  // Points into `blocks`, which an append may move in memory. That is harmless because nothing is
  // appended while a block is open: until "end", every line goes to that block.
  TBlock* open = nullptr;
  int number = 0;
  while (!in.atEnd()) {
    const QString raw = in.readLine();
    ++number;
    const QString line = raw.trimmed();
    if (line.isEmpty() || line.startsWith(u'#')) continue;
    const qsizetype space = line.indexOf(u' ');
    // With no space in the line the index is -1 and left() returns the whole line, which is how a
    // bare "end" is recognised.
    const QString key = line.left(space);
    const QString rest = space < 0 ? QString() : line.mid(space).trimmed();
    if (open) {
      if (key == QStringLiteral("end")) {
        open = nullptr;
        continue;
      }
      open->lines.append({key, rest.split(u' ', Qt::SkipEmptyParts)});
      continue;
    }
    TBlock block;
    block.kind = key;
    block.lineNumber = number;
    if (key == QStringLiteral("selection") || key == QStringLiteral("parameters")) {
      QString names = rest;
      if (key == QStringLiteral("parameters")) {
        const qsizetype eq = names.indexOf(u'=');
        if (eq < 0) Fail(QStringLiteral("line %1: parameters FR | EN = selection").arg(number));
        block.source = names.mid(eq + 1).trimmed();
        names = names.left(eq);
      }
      const QStringList both = names.split(u'|');
      if (both.size() != 2) Fail(QStringLiteral("line %1: French | English names").arg(number));
      block.french = both[0].trimmed();
      block.english = both[1].trimmed();
    } else if (key == QStringLiteral("factory") || key == QStringLiteral("common")) {
      block.french = block.english = rest;
    } else {
      Fail(QStringLiteral("line %1: unknown block %2").arg(number).arg(key));
    }
    blocks.append(block);
    // A parameters block is complete in its heading, so it stays closed and takes no "end"; the
    // next line starts another block.
    if (key != QStringLiteral("parameters")) open = &blocks.last();
  }
  if (open) Fail(QStringLiteral("the last block has no end"));
  return blocks;
}

// A file of the language folders is one the program knows as its own (it refuses to
// delete or replace it): a block that names another stops the build.
void CheckShipped(const TBlock& block) {
  // Both names must match the same entry: a known French name paired with the English name of
  // another file is refused.
  for (const TShippedTransitFile& f : kShippedTransitFiles)
    if (block.french == QString::fromUtf8(f.french) && block.english == QString::fromUtf8(f.english)) return;
  Fail(QStringLiteral("line %1: %2 | %3 is not a file of transits/ShippedTransitFiles.h")
           .arg(block.lineNumber)
           .arg(block.french, block.english));
}

void Write(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  // QSaveFile writes to a temporary file and puts it in place only at commit, so a failed write
  // leaves an existing file as it was. A folder that could not be made shows up here as a failed
  // open.
  QSaveFile out(path);
  if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
    Fail(QStringLiteral("cannot write %1").arg(path));
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() != 3) Fail(QStringLiteral("usage: ptrgen TABLE BASE_FOLDER"));
  const QString base = args[2] + u'/';
  const QString folders[2] = {base + QStringLiteral("Ressources/FR/"), base + QStringLiteral("Ressources/EN/")};
  std::map<QString, TTransitSettings> selections;
  // The whole table is read before anything is written, so a missing "end" or an unknown block
  // stops the run with no file touched; a bad value inside a block is found only when its turn
  // comes.
  const QList<TBlock> blocks = ReadTable(args[1]);
  for (const TBlock& b : blocks) {
    if (b.kind == QStringLiteral("selection")) {
      CheckShipped(b);
      const TTransitSettings s = Selection(b);
      // Kept under the French name, which is the one a parameters block must give after its "=".
      selections[b.french] = s;
      Write(folders[0] + b.french, s.PtrFileBytes());
      Write(folders[1] + b.english, s.PtrFileBytes());
    } else if (b.kind == QStringLiteral("factory")) {
      // A factory selection goes outside the language folders, so it is not checked against the
      // shipped names, and it is not kept for parameters blocks to use.
      Write(base + QStringLiteral("astro_datas/Restore/") + b.french, Selection(b).PtrFileBytes());
    } else if (b.kind == QStringLiteral("parameters")) {
      const auto found = selections.find(b.source);
      if (found == selections.end()) Fail(QStringLiteral("line %1: no selection %2").arg(b.lineNumber).arg(b.source));
      CheckShipped(b);
      Write(folders[0] + b.french, found->second.PtgFileBytes());
      Write(folders[1] + b.english, found->second.PtgFileBytes());
    } else if (b.kind == QStringLiteral("common")) {
      const QByteArray bytes = Common(b).CommonFileBytes();
      Write(folders[0] + b.french, bytes);
      Write(folders[1] + b.english, bytes);
    }
  }
  return 0;
}
