// The Jet reader: reads a table (or the table names) of a Jet database file and writes them
// on its output for the program (platform/MdbTables.cpp), so that a damaged file that makes
// libmdb crash ends this small program, never the program itself.
//   myrel-jet-reader --table <file> <table>
//   myrel-jet-reader --tables <file>
#include "platform/MdbWire.h"
#include "platform/jetreader/JetRead.h"

#include <cstdio>

int main(int argc, char** argv) {
  TMdbWireWriter out(stdout);
  const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
  if (mode == QLatin1String("--tables") && argc == 3) {
    for (const QString& name : MdbTableNamesHere(QString::fromLocal8Bit(argv[2]))) out.Name(name);
    out.End();
    return 0;
  }
  if (mode == QLatin1String("--table") && argc == 4) {
    QString error;
    const std::optional<TMdbTable> table =
        ReadMdbTableHere(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]), &error);
    if (!table) {
      out.Error(error);
      return 1;
    }
    out.Columns(table->Columns);
    for (const QStringList& row : table->Rows) out.Row(row);
    out.End();
    return 0;
  }
  out.Error(QStringLiteral("usage: myrel-jet-reader --table <file> <table> | --tables <file>"));
  return 2;
}
