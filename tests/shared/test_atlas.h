#pragma once
// The atlas of the build tree (MYREL_BASE_DIR), opened once for the whole test program,
// with the French texts. Header-only: included by relative path from the test folders
// that link the atlas.
#include "atlas/DataModule.h"
#include "foundation/Language.h"

#include <QString>
#include <gtest/gtest.h>

inline TDataModule2& BuildTreeAtlas() {
  static bool opened = [] {
    SetLanguage(LangFrench);
    QString error;
    const bool ok = DataModule2().Open(qEnvironmentVariable("MYREL_BASE_DIR") + "/astro_datas/", &error);
    EXPECT_TRUE(ok) << error.toStdString();
    return ok;
  }();
  (void)opened;
  return DataModule2();
}
