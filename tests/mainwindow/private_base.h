#pragma once
// A base folder of a test's own: the build's data (read only, linked) and a copy of its
// language folders, so that the temporary pages of parallel runs never meet.
#include "foundation/Folders.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

class PrivateBase {
public:
  PrivateBase() {
    const QString build = qEnvironmentVariable("MYREL_BASE_DIR");
    previous_ = build.toUtf8();
    QDir(dir_.path()).mkpath(QStringLiteral("Ressources"));
    QFile::link(build + QStringLiteral("/astro_datas"), dir_.filePath(QStringLiteral("astro_datas")));
    const QString from = build + QStringLiteral("/Ressources");
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString file = it.next();
      const QString rel = QDir(from).relativeFilePath(file);
      if (QFileInfo(file).fileName().startsWith(QLatin1String("__tempfile"), Qt::CaseInsensitive)) continue;
      const QString to = dir_.filePath(QStringLiteral("Ressources/") + rel);
      QDir().mkpath(QFileInfo(to).absolutePath());
      QFile::copy(file, to);
    }
    qputenv("MYREL_BASE_DIR", dir_.path().toUtf8());
    ResetDataPaths();
  }
  ~PrivateBase() {
    qputenv("MYREL_BASE_DIR", previous_);
    ResetDataPaths();
  }
  QString Path() const { return dir_.path(); }

private:
  QTemporaryDir dir_;
  QByteArray previous_;
};

}  // namespace
