#pragma once
// The information-page builder over the worked chart of 1 January 2000 12h UT at Paris
// (Placidus, French edition), writing its page to a temporary file of the test's own.
#include "chart/AstroEvent.h"
#include "foundation/Folders.h"
#include "foundation/Language.h"
#include "foundation/TextCodec.h"
#include "texts/ConstructInfos.h"
#include "texts/InfoPageKinds.h"
#include "texts/TextServices.h"

#include "../shared/test_charts.h"
#include "../shared/test_pages.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

class TParisInfoPageTest : public TPlacidusDatabaseTest {
protected:
  explicit TParisInfoPageTest(const char* fileName) : file(LangResPath(QString::fromLatin1(fileName))) {}
  void SetUp() override {
    TPlacidusDatabaseTest::SetUp();
    InstallTextServices();
    SetLanguage(LangFrench);
    ComputeParisChart2000(chart);
    infos.SetChart(&chart);
    infos.SetFileName(file);
  }
  void TearDown() override {
    QFile::remove(file);
    TPlacidusDatabaseTest::TearDown();
  }
  // The page of `kind` built afresh on the chart; empty when it was not built.
  QString PageOfKind(int kind) {
    TConstructInfos builder;
    builder.SetChart(&chart);
    builder.SetFileName(file);
    QFile::remove(file);
    if (!BuildInfoPageOfKind(builder, kind, 0)) return QString();
    return ReadTextFile(file).value_or(QString());
  }
  // No text key left raw ("_1234", "st_2" or an unknown key shows as itself) and no placeholder.
  static void ExpectNoRawText(const QString& page) {
    static const QRegularExpression raw(QStringLiteral("%s|%d|\\{\\{t:|>_\\d{3,4}<|>st_\\w+<"));
    const auto m = raw.match(page);
    EXPECT_FALSE(m.hasMatch()) << page.mid(std::max<qsizetype>(0, m.capturedStart() - 200), 300).toStdString();
  }

  TPageFilesLock pages;
  TAstroEvent chart;
  TConstructInfos infos;
  QString file;
};

}  // namespace
