// Every text key written in the program's sources must have its row in the
// database built from resources/db, with a French and an English wording, so
// no window shows an empty text for a key someone forgot to add.
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

#include "foundation/DataModule.h"
#include "foundation/Folders.h"
#include "platform/SqlDatabase.h"

namespace {

struct KeyUse {
  QString key;
  QString where;
};

// Literal keys of the lookups: GetResText("key"), GetResTextNum(123), the
// QStringLiteral / u"" spellings, the Key family that puts "_" in front.
std::vector<KeyUse> KeysInSources(const QString& root) {
  static const QRegularExpression call(
      R"re(\b(GetResText|GetResTextPara|FormatResText|FormatResTextPara|GetResTextKey|FormatResTextKey|ResTextInitial)re"
      R"re(|GetResTextNum|GetResTextNumPara|FormatResTextNum|FormatResTextNumPara)\s*\(\s*)re"
      R"re((?:QStringLiteral\s*\(\s*|QLatin1String\s*\(\s*|u)?(?:"([^"\\]*)"|(\d+)\b))re");
  std::vector<KeyUse> uses;
  QDirIterator it(root, {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    const QString rel = path.mid(root.size());
    // Tests ask for missing keys on purpose; build trees and packages are not ours.
    if (rel.contains("/tests/") || rel.contains("/build") || rel.contains("/.git/") ||
        rel.contains("/node_modules/"))
      continue;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) continue;
    const QStringList lines = QString::fromUtf8(f.readAll()).split('\n');
    for (int n = 0; n < lines.size(); ++n) {
      auto m = call.globalMatch(lines[n]);
      while (m.hasNext()) {
        const auto hit = m.next();
        const QString fn = hit.captured(1);
        QString key;
        if (hit.capturedStart(2) >= 0) {
          key = hit.captured(2).trimmed();
          if (key.contains('%') || key.isEmpty()) continue;  // built at run time
          if (fn.contains("Key") || fn == "ResTextInitial") key.prepend('_');
        } else {
          if (!fn.contains("Num")) continue;
          key = "_" + hit.captured(3);
        }
        uses.push_back({key, rel + ":" + QString::number(n + 1)});
      }
    }
  }
  return uses;
}

TEST(ResKeys, EveryKeyTheSourcesUseHasBothWordings) {
  const QString root = qEnvironmentVariable("MYREL_SOURCE_DIR");
  ASSERT_FALSE(root.isEmpty());
  ASSERT_TRUE(InitDataPaths());
  SqlDatabase& db = DataModule().Connection();
  ASSERT_TRUE(db.IsOpen());
  const std::vector<KeyUse> uses = KeysInSources(root);
  ASSERT_GT(uses.size(), 5u) << "the scan found no key at all";
  SqlQuery q(db);
  ASSERT_TRUE(q.Prepare("SELECT FR, EN FROM ressources WHERE IndxKey = myrel_key(?1)"));
  QStringList missing;
  for (const KeyUse& use : uses) {
    q.Bind(1, use.key);
    ASSERT_TRUE(q.Open());
    if (q.Eof()) {
      missing << use.key + " (" + use.where + ")";
      continue;
    }
    const bool fr = !q.FieldText(0).isEmpty(), en = !q.FieldText(1).isEmpty();
    if (fr != en) missing << use.key + " has one wording only (" + use.where + ")";
  }
  EXPECT_TRUE(missing.isEmpty()) << "keys without their texts in resources/db/ressources:\n"
                                 << missing.join('\n').toStdString();
}

// The keys the text helpers build from numbers (divisional charts, mail footers) exist too.
TEST(ResKeys, KeysBuiltFromNumbers) {
  ASSERT_TRUE(InitDataPaths());
  SqlQuery q(DataModule().Connection());
  ASSERT_TRUE(q.Prepare("SELECT count(*) FROM ressources WHERE IndxKey = myrel_key(?1) AND FR <> '' AND EN <> ''"));
  QStringList keys;
  for (int n = 12100; n <= 12119; ++n) keys << QString("_%1").arg(n);
  for (int n = 12151; n <= 12170; ++n) keys << QString("_%1").arg(n);
  for (int n = 12200; n <= 12232; ++n) keys << QString("_%1").arg(n);
  for (int n = 13000; n <= 13019; ++n) keys << QString("_%1").arg(n);
  for (int n = 1; n <= 10; ++n) keys << QString("sfw%1").arg(n);
  for (int n = 1; n <= 7; ++n) keys << QString("sfv%1").arg(n);
  for (const QString& key : keys) {
    q.Bind(1, key);
    ASSERT_TRUE(q.Open());
    EXPECT_EQ(q.Field(0).toInt(), 1) << key.toStdString();
  }
}

}  // namespace
