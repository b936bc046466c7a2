// A running program as far as the single instance goes, with few descriptors:
// it holds the name, then lowers its descriptor limit to what it uses plus the
// number given, and says on its output what happens to it ("ready",
// "exhausted" once, "received <message> <file>" for each request).
#include "platform/gui/SingleInstance.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>
#include <cstdlib>
#include <sys/resource.h>

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const int spare = argc > 1 ? std::atoi(argv[1]) : 16;
  TSingleInstance instance;
  // Idle connections are not let go by time here: only shedding makes room.
  instance.requestTimeoutMs = 600000;
  if (instance.Start(QString()) != TSingleInstance::TOutcome::First) {
    std::printf("failed %s\n", qPrintable(instance.ErrorString()));
    return 2;
  }
  const rlim_t open = rlim_t(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size());
  const rlimit limit{open + rlim_t(spare), open + rlim_t(spare)};
  if (setrlimit(RLIMIT_NOFILE, &limit) != 0) return 3;
  bool told = false;
  QObject::connect(&instance, &TSingleInstance::descriptorsExhausted, [&] {
    if (told) return;
    told = true;
    std::printf("exhausted\n");
    std::fflush(stdout);
  });
  QObject::connect(&instance, &TSingleInstance::messageReceived, [](quint32 message, const QString& file) {
    std::printf("received %u %s\n", message, qPrintable(file));
    std::fflush(stdout);
  });
  std::printf("ready\n");
  std::fflush(stdout);
  return app.exec();
}
