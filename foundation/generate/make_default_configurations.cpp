// Writes the built-in default configurations of both editions from the key
// catalogue, so that the files shipped always hold every key with its starting
// value: <resources>/FR/Defaut.cfgo2 and <resources>/EN/Default.cfgo2.
#include "foundation/ConfigurationFile.h"
#include "foundation/Language.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <resources folder>\n", argv[0]);
    return 2;
  }
  const QDir resources(QString::fromLocal8Bit(argv[1]));
  struct Edition {
    int language;
    const char* folder;
    const char* file;
  };
  const Edition editions[] = {{LangFrench, "FR", "Defaut.cfgo2"}, {LangEnglish, "EN", "Default.cfgo2"}};
  for (const Edition& e : editions) {
    const QString folder = resources.filePath(QLatin1String(e.folder));
    if (!QDir().mkpath(folder)) {
      std::fprintf(stderr, "cannot create %s\n", qPrintable(folder));
      return 1;
    }
    const QString path = QDir(folder).filePath(QLatin1String(e.file));
    if (!WriteConfigurationLines(path, DefaultConfigurationLines(e.language))) {
      std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
      return 1;
    }
  }
  return 0;
}
