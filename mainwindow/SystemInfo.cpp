#include "mainwindow/SystemInfo.h"

#include <QPrinterInfo>
#include <cmath>
#include <sys/sysinfo.h>

namespace {
bool g_lowMemory = false;
int g_readAhead = 2097152;
}  // namespace

int64_t PhysicalMemoryMB() {
  struct sysinfo info {};
  if (sysinfo(&info) != 0) return 0;
  const double bytes = double(info.totalram) * double(info.mem_unit);
  return int64_t(std::llround(bytes / (1024.0 * 1024.0)));
}

bool CheckPhysicalMemory() {
  const int64_t mb = PhysicalMemoryMB();
  g_readAhead = mb <= 2048 ? 524288 : mb <= 4096 ? 1048576 : 2097152;
  // A system that does not answer is not taken for a small machine.
  return mb > 0 && mb < 2000;
}

int DatabaseReadAheadBytes() { return g_readAhead; }
bool LowMemory() { return g_lowMemory; }
void SetLowMemory(bool low) { g_lowMemory = low; }

bool HasPrinter() { return !QPrinterInfo::availablePrinterNames().isEmpty(); }
