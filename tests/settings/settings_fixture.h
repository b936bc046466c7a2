#pragma once
// A settings test over its own base folder: the French language folder holds copies of
// the build's configurations, orb files, formula files, language lists and style sheets,
// so that the dialogs may write them; a recording message-box service keeps what would
// be shown (questions answered no unless a test says otherwise); the desktop trash is the
// test's own. Everything is put back after the test.
#include "chart/AstroEvent.h"
#include "foundation/AppSettings.h"
#include "foundation/ConfigurationFile.h"
#include "foundation/Folders.h"
#include "foundation/Language.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ResTexts.h"
#include "foundation/Variables.h"
#include "../shared/file_bytes.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

class TSettingsFolderTest : public ::testing::Test {
protected:
  void SetUp() override {
    SetLanguage(LangFrench);
    GetResTextNum(452);  // the build's database, opened before the base folder changes
    kept_ = std::make_unique<TVariables>(Vars);
    keptApp_ = AppSettings();
    keptActive_ = ActivePointSet();
    keptBase_ = qgetenv("MYREL_BASE_DIR");
    keptData_ = qgetenv("XDG_DATA_HOME");
    const QString source = QString::fromLocal8Bit(keptBase_);
    ASSERT_TRUE(dir_.isValid());
    for (const char* lang : {"FR", "EN"}) {
      const QString from = source + "/Ressources/" + lang + "/";
      const QString to = dir_.path() + "/Ressources/" + lang + "/";
      QDir().mkpath(to + "css");
      for (const QFileInfo& fi : QDir(from).entryInfoList(QDir::Files)) {
        const QString suffix = fi.suffix().toLower();
        if (suffix == "cfgo2" || suffix == "ocnf" || suffix == "orbv2" || suffix == "cnf" || suffix == "txt" ||
            suffix == "gconf" || suffix == "ini")
          QFile::copy(fi.absoluteFilePath(), to + fi.fileName());
      }
      for (const char* css : {"StyleZUL.css", "StyleZULInterp.css"})
        QFile::copy(from + "css/" + css, to + "css/" + css);
    }
    qputenv("MYREL_BASE_DIR", dir_.path().toLocal8Bit());
    QDir().mkpath(dir_.path() + "/xdg/Trash/files");
    QDir().mkpath(dir_.path() + "/xdg/Trash/info");
    qputenv("XDG_DATA_HOME", (dir_.path() + "/xdg").toLocal8Bit());
    ResetDataPaths();
    AppSettings().ConfigFilename = QStringLiteral("Defaut.cfgo2");
    Vars.FilenameConfigOrbes = QStringLiteral("defaut.ocnf");
    auto boxes = std::make_unique<TRecordingMessageBoxService>();
    boxes->questionAnswer = mrNo;
    keptBoxes_ = InstallMessageBoxService(std::move(boxes));
  }
  void TearDown() override {
    InstallMessageBoxService(std::move(keptBoxes_));
    qputenv("MYREL_BASE_DIR", keptBase_);
    qputenv("XDG_DATA_HOME", keptData_);
    ResetDataPaths();
    SetLanguage(LangFrench);
    AppSettings() = keptApp_;
    ActivePointSet() = keptActive_;
    Vars = *kept_;
  }
  QString Lang(const QString& name) const { return dir_.path() + "/Ressources/FR/" + name; }
  static QByteArray ReadAll(const QString& path) { return ReadFileBytes(path); }
  static bool WriteAll(const QString& path, const QByteArray& bytes) { return WriteFileBytes(path, bytes); }
  // Every file of the base folder with a hash of its bytes.
  QMap<QString, QByteArray> Snapshot() const {
    QMap<QString, QByteArray> files;
    QDirIterator it(dir_.path(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString path = it.next();
      files[path] = QCryptographicHash::hash(ReadAll(path), QCryptographicHash::Sha1);
    }
    return files;
  }
  TRecordingMessageBoxService& Recorder() const { return *RecordingMessageBoxService(); }
  QString LastBox() const { return Recorder().requests.empty() ? QString() : Recorder().requests.back().message; }

  QTemporaryDir dir_;
  QByteArray keptBase_, keptData_;
  std::unique_ptr<TVariables> kept_;
  TAppSettings keptApp_;
  TPointSet keptActive_ = 0;
  std::unique_ptr<TMessageBoxService> keptBoxes_;
};
