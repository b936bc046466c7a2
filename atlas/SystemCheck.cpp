#include "atlas/SystemCheck.h"

#include "foundation/Folders.h"
#include "foundation/Language.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <cmath>
#include <unistd.h>

namespace {
QString g_dataFolder;

QString Span(bool passed, const QString& text) {
  return QStringLiteral("<span style=\"font-size: 20pt; color: %1\">%2</span>")
      .arg(passed ? QStringLiteral("green") : QStringLiteral("red"), text);
}
}  // namespace

QString AtlasBaseFolder() {
  // The program's folders, once they are found (settings, installed program), else the setting
  // MYREL_BASE_DIR or the folder beside the executable.
  QString base = DataPathsReady() ? BaseFolder() : qEnvironmentVariable("MYREL_BASE_DIR");
  if (base.isEmpty()) {
    const QString app = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
    base = app + (IsEnglish() ? QStringLiteral("/myrel2-e") : QStringLiteral("/myrel2"));
  }
  if (!base.endsWith('/')) base += '/';
  return base;
}

QString AtlasDataFolder() {
  return g_dataFolder.isEmpty() ? AtlasBaseFolder() + QStringLiteral("astro_datas/") : g_dataFolder;
}

void SetLanguageAndDataFolder() {
  if (QCoreApplication::instance())
    SetLanguage(IsEnglishExecutable(QCoreApplication::applicationFilePath()) ? LangEnglish : LangFrench);
  g_dataFolder = AtlasBaseFolder() + QStringLiteral("astro_datas/");
}

bool HasEnoughMemory() {
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long size = sysconf(_SC_PAGE_SIZE);
  if (pages <= 0 || size <= 0) return true;  // not told: do not refuse to start
  const double mb = double(pages) * double(size) / 1024.0 / 1024.0;
  return std::lround(mb) > 999;
}

bool SwapFileIsLargeEnough() { return true; }

int FileSizeInMB(const QString& path) {
  const QFileInfo fi(path);
  return fi.exists() ? int(std::lround(double(fi.size()) / 1024.0 / 1024.0)) : 0;
}

TSystemVerdicts SystemVerdicts(bool memoryPassed, bool swapPassed) {
  const bool en = IsEnglish();
  TSystemVerdicts v;
  v.memory = Span(memoryPassed, memoryPassed ? (en ? "Memory check passed." : "Mémoire suffisante.")
                                             : (en ? "Not enougth nenory" : "Pas assez de mémoire"));
  v.swap = Span(swapPassed, swapPassed ? (en ? "The swap file is ok!" : "Mémoire virtuelle Ok !")
                                       : (en ? "You must change the Window's swap file!"
                                             : "Vous devez modifiez la mémoire virtuelle !"));
  // The embedded browser ships with the program.
  v.browser = Span(true, QStringLiteral("Internet Explorer Ok !"));
  return v;
}

bool SystemCheck(bool memoryPassed, bool swapPassed) {
  if (memoryPassed && swapPassed) return true;
  const TSystemVerdicts v = SystemVerdicts(memoryPassed, swapPassed);
  const QString folder = AtlasBaseFolder() + (IsEnglish() ? QStringLiteral("EN/") : QStringLiteral("FR/"));
  QString page;
  QFile in(folder + QStringLiteral("errorsystem.htm"));
  if (in.open(QIODevice::ReadOnly)) page = QString::fromUtf8(in.readAll());
  page.replace(QStringLiteral("<!--mem-->"), v.memory, Qt::CaseInsensitive);
  page.replace(QStringLiteral("<!--disk-->"), v.swap, Qt::CaseInsensitive);
  page.replace(QStringLiteral("<!--IE-->"), v.browser, Qt::CaseInsensitive);
  const QString out = folder + QStringLiteral("errorsystem1.htm");
  QFile f(out);
  if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(page.toUtf8());
  f.close();
  OpenWithShell(QStringLiteral("file://") + out);
  return false;
}

void OpenWithShell(const QString& target) {
  if (QCoreApplication::instance()) QCoreApplication::processEvents();
  QThread::msleep(10);
  QProcess::startDetached(QStringLiteral("xdg-open"), {target});
}
