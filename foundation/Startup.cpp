#include "foundation/Startup.h"

#include <clocale>

void SetProcessFormats() {
  // Qt's own conversions (QString::number, toDouble) always use "."; the C
  // library's (printf, strtod, and the ephemeris library through them) follow
  // LC_NUMERIC, which the application object set from the user's locale.
  std::setlocale(LC_NUMERIC, "C");
}
