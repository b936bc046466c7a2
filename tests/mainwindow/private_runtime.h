#pragma once
// A runtime folder of the test's own, where the running program listens for later
// starts: XDG_RUNTIME_DIR names it while the object lives, so that a program of the
// same user running beside the tests is never reached.
#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace {

class PrivateRuntime {
public:
  PrivateRuntime() : wasSet_(qEnvironmentVariableIsSet("XDG_RUNTIME_DIR")), kept_(qgetenv("XDG_RUNTIME_DIR")) {
    ::chmod(QFile::encodeName(dir_.path()).constData(), S_IRWXU);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(dir_.path()));
  }
  ~PrivateRuntime() {
    if (wasSet_) qputenv("XDG_RUNTIME_DIR", kept_);
    else qunsetenv("XDG_RUNTIME_DIR");
  }
  bool IsValid() const { return dir_.isValid(); }

private:
  QTemporaryDir dir_;
  bool wasSet_;
  QByteArray kept_;
};

}  // namespace
