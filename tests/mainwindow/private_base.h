#pragma once
// A base folder of a test's own: the build's data (linked, its writable databases copied)
// and a copy of its language folders, so that the files of parallel runs never meet.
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
    // The data folder's entries are linked, but the databases a window writes (the designs,
    // the user's texts and cities) are copied: a write of another run must never hold them.
    const QDir data(build + QStringLiteral("/astro_datas"));
    QDir(dir_.path()).mkpath(QStringLiteral("astro_datas"));
    for (const QFileInfo& entry : data.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
      const QString to = dir_.filePath(QStringLiteral("astro_datas/") + entry.fileName());
      const bool written = entry.suffix() == QLatin1String("db") && entry.fileName() != QLatin1String("atlas.db");
      if (written)
        QFile::copy(entry.filePath(), to);
      else
        QFile::link(entry.filePath(), to);
    }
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
