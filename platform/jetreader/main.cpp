// The Jet reader: reads a table (or the table names) of a Jet database file and writes them
// on its output for the program (platform/MdbTables.cpp), so that a damaged file that makes
// libmdb crash ends this small program, never the program itself. Rows are written as they
// are read; a reply that would pass what a file of its size can give (MdbReplyBound) is
// ended there with the reason, as is a reading that fails.
//   myrel-jet-reader --table <file> <table>
//   myrel-jet-reader --tables <file>
#include "platform/MdbWire.h"
#include "platform/jetreader/JetRead.h"

#include <QFileInfo>
#include <cstdio>

int main(int argc, char** argv) {
  const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
  const bool tables = mode == QLatin1String("--tables") && argc == 3;
  const bool table = mode == QLatin1String("--table") && argc == 4;
  if (!tables && !table) {
    std::fputs("usage: myrel-jet-reader --table <file> <table> | --tables <file>\n", stderr);
    return 2;
  }
  const QString path = QString::fromLocal8Bit(argv[2]);
  TMdbWireWriter out(stdout, MdbReplyBound(QFileInfo(path).size()));
  TMdbFailure failure = TMdbFailure::None;
  if (tables) {
    for (const QString& name : MdbTableNamesHere(path, &failure))
      if (!out.Name(name)) {
        failure = TMdbFailure::TooLarge;
        break;
      }
  } else {
    failure = ReadMdbTableHere(path, QString::fromLocal8Bit(argv[3]),
                               {[&](const QStringList& names) { out.Columns(names); },
                                [&](const QStringList& row) { return out.Row(row); }});
  }
  if (failure != TMdbFailure::None) {
    out.Error(failure);
    return 1;
  }
  out.End();
  return 0;
}
