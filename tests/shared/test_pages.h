#pragma once
// The pages of the language folder have fixed or per-process numbered names (the
// send page, the interpretation pages, the divisional pages); test programs run
// side by side, so a test that writes them holds this lock while it does.
#include <QDir>
#include <QLockFile>

class TPageFilesLock {
public:
  TPageFilesLock() : lock(QDir::tempPath() + QStringLiteral("/myrel_page_files_test.lock")) {
    lock.lock();
  }
  ~TPageFilesLock() { lock.unlock(); }
  TPageFilesLock(const TPageFilesLock&) = delete;
  TPageFilesLock& operator=(const TPageFilesLock&) = delete;

private:
  QLockFile lock;
};
