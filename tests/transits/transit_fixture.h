#pragma once
// A transit test over its own base folder: the language folders hold copies of the
// transit settings files the build generated (and of the orb files), the data folder the
// factory selection, so that tests may write and break them. The texts come from the
// build's database, opened before the base folder changes. A recording message-box
// service keeps what would be shown. Everything is put back after the test.
#include "foundation/AppSettings.h"
#include "foundation/Folders.h"
#include "foundation/Language.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ResTexts.h"
#include "foundation/Variables.h"
#include "../shared/file_bytes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

class TTransitFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetLanguage(LangFrench);
    GetResTextNum(452);  // the database of the build, opened once for the program
    kept_ = std::make_unique<TVariables>(Vars);
    keptApp_ = AppSettings();
    keptBase_ = qgetenv("MYREL_BASE_DIR");
    const QString source = QString::fromLocal8Bit(keptBase_);
    ASSERT_TRUE(dir_.isValid());
    for (const char* lang : {"FR", "EN"}) {
      const QString to = dir_.path() + "/Ressources/" + lang + "/";
      QDir().mkpath(to);
      for (const QFileInfo& fi : QDir(source + "/Ressources/" + lang).entryInfoList(QDir::Files)) {
        // The engine's tests run in French: the orb files of that folder serve them.
        const QString suffix = fi.suffix().toLower();
        const bool orbs = (suffix == "orbv2" || suffix == "ocnf") && QString(lang) == "FR";
        if (suffix == "ptr" || suffix == "ptg" || suffix == "cfg" || orbs)
          QFile::copy(fi.absoluteFilePath(), to + fi.fileName());
      }
    }
    const QString restore = dir_.path() + "/astro_datas/Restore/";
    QDir().mkpath(restore);
    for (const QFileInfo& fi : QDir(source + "/astro_datas/Restore").entryInfoList(QDir::Files))
      QFile::copy(fi.absoluteFilePath(), restore + fi.fileName());
    qputenv("MYREL_BASE_DIR", dir_.path().toLocal8Bit());
    ResetDataPaths();
    AppSettings().FolderTrans.clear();
    keptBoxes_ = InstallMessageBoxService(std::make_unique<TRecordingMessageBoxService>());
  }
  void TearDown() override {
    InstallMessageBoxService(std::move(keptBoxes_));
    qputenv("MYREL_BASE_DIR", keptBase_);
    ResetDataPaths();
    SetLanguage(LangFrench);
    AppSettings() = keptApp_;
    Vars = *kept_;
  }
  // A file of the French language folder of the test's base folder.
  QString Lang(const QString& name) const { return dir_.path() + "/Ressources/FR/" + name; }
  QString Factory() const { return dir_.path() + QString::fromUtf8("/astro_datas/Restore/toutes les planètes.ptr"); }
  static QByteArray ReadAll(const QString& path) { return ReadFileBytes(path); }
  static bool WriteAll(const QString& path, const QByteArray& bytes) { return WriteFileBytes(path, bytes); }
  std::vector<TRecordingMessageBoxService::Request> Boxes() const {
    auto* r = RecordingMessageBoxService();
    return r ? r->requests : std::vector<TRecordingMessageBoxService::Request>{};
  }

  QTemporaryDir dir_;
  QByteArray keptBase_;
  std::unique_ptr<TVariables> kept_;
  TAppSettings keptApp_;
  std::unique_ptr<TMessageBoxService> keptBoxes_;
};
