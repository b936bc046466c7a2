#pragma once
// A stand-in for the user's mail program: while a test runs, PATH holds only a
// folder of ours whose "xdg-email" writes its arguments, NUL-separated, and exits
// with the code given (no program at all without one). Header-only, for the tests
// of this folder.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

namespace {

QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

[[maybe_unused]] void WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

// PATH holds only a folder of ours while a test runs; a stand-in mail program
// there writes its arguments, NUL-separated, and exits with the code given.
class FakeMailProgram {
public:
  explicit FakeMailProgram(std::optional<int> exitCode) : oldPath_(qgetenv("PATH")) {
    record_ = dir_.filePath(QStringLiteral("args.bin"));
    if (exitCode) {
      const QString script = dir_.filePath(QStringLiteral("xdg-email"));
      QFile f(script);
      EXPECT_TRUE(f.open(QIODevice::WriteOnly));
      // Written aside and moved into place: a test polling for the record never reads
      // the arguments half written.
      f.write(QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\0' \"$a\"; done > '%1.part'\n"
                             "mv '%1.part' '%1'\nexit %2\n")
                  .arg(record_)
                  .arg(*exitCode)
                  .toUtf8());
      f.close();
      f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // /bin stays reachable for the script's own shell; it holds no xdg-email of its own
    // only when the system has none installed, so the stand-in's folder comes first.
    qputenv("PATH", (dir_.path() + (exitCode ? QStringLiteral(":/bin:/usr/bin") : QString())).toLocal8Bit());
  }
  ~FakeMailProgram() { qputenv("PATH", oldPath_); }
  QStringList Arguments() const {
    QStringList args = QString::fromUtf8(ReadAll(record_)).split(QChar(u'\0'));
    if (!args.isEmpty() && args.last().isEmpty()) args.removeLast();
    return args;
  }
  QString Folder() const { return dir_.path(); }

private:
  QTemporaryDir dir_;
  QString record_;
  QByteArray oldPath_;
};

}  // namespace
