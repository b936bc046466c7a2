// Saving a page as HTML: the page folder with its style sheets and pictures,
// the forwarding page, and the zip archive the page opens from.
#include "foundation/Folders.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ZipFileList.h"
#include "foundation/gui/SaveHtmlToFile.h"
#include "platform/ZipArchive.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// Makes the parent folders first, since QFile::open creates a file but not the folder above it. A
// failed ASSERT_TRUE returns from this helper alone; the calling test goes on.
void WriteFile(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

// A file that cannot be opened reads as an empty array, the same as a file of no bytes.
QByteArray ReadFile(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Each test gets two temporary folders: base holds the language folder the page comes from, docs
// receives what is saved. The message boxes and the save dialog are replaced by recorders, so that
// nothing waits for a user.
class SaveHtmlToFileTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(base.isValid() && docs.isValid());
    previousBase = qgetenv("MYREL_BASE_DIR");
    qputenv("MYREL_BASE_DIR", QFile::encodeName(base.path()));
    // The variable has to be set before the paths are reset, and both before LangResPath is asked.
    // The check that lang lies below base stops SetUp before it writes into another language
    // folder.
    ResetDataPaths();
    lang = LangResPath(QString());
    ASSERT_TRUE(lang.startsWith(base.path())) << lang.toStdString();
    // The language folder: style sheets (no FBlanc.jpg), pictures and the page.
    WriteFile(lang + "css/stylezulinterp.css", "#basedocument *{font-family: Verdana; color: #045167;}\n");
    WriteFile(lang + "css/styleZUL.css", "body{margin:0}\n");
    QImage paper(8, 8, QImage::Format_RGB32);
    paper.fill(QColor(250, 250, 240));
    ASSERT_TRUE(paper.save(lang + "css/paper.jpg", "JPG"));
    ASSERT_TRUE(QDir().mkpath(lang + "images"));
    QImage glyph(6, 6, QImage::Format_ARGB32);
    glyph.fill(QColor(200, 30, 30));
    // Qt writes no GIF: PNG bytes under the name the page refers to.
    ASSERT_TRUE(glyph.save(lang + "images/p_3.gif", "PNG"));
    glyph.fill(QColor(240, 200, 0));
    ASSERT_TRUE(glyph.save(lang + "images/Sun glyph.png", "PNG"));
    // The single arg call fills both %1 markers, the lowest number in the string, and leaves the
    // %20 of Sun%20glyph.png, which arg would also take for a marker; a second arg call would
    // replace it. No images/blanc.jpg is created, so the saved page must name another file as its
    // background.
    const QString page = QStringLiteral(
        "<html><head><link rel=\"stylesheet\" href=\"%1css/stylezulinterp.css\"></head>\n"
        "<body background=\"images/blanc.jpg\"><h1>Mars</h1>\n"
        "<img src=\"images/p_3.gif\"> <IMG alt=\"no source\">\n"
        "<img class=\"wheel\" src=\"%1images/Sun%20glyph.png\" width=\"580\" height=\"580\">\n"
        "</body></html>\n")
                             .arg(PathToFileUrl(lang));
    pagePath = lang + "html_page_00000001.htm";
    WriteFile(pagePath, page.toUtf8());
    previousBoxes = InstallMessageBoxService(std::make_unique<TRecordingMessageBoxService>());
    // Hands out the queued answers in order; with none left it returns an empty name, which stands
    // for a cancelled dialog.
    previousDialog = SetSaveFileDialog([this](const TSaveFileRequest& r) {
      requests.push_back(r);
      return answers.empty() ? QString() : answers.takeFirst();
    });
  }
  void TearDown() override {
    // The installed dialog captures this, so the previous one must be back before the fixture is
    // destroyed.
    SetSaveFileDialog(previousDialog);
    InstallMessageBoxService(std::move(previousBoxes));
    qputenv("MYREL_BASE_DIR", previousBase);
    ResetDataPaths();
  }

  QTemporaryDir base, docs;
  QString lang, pagePath;
  QByteArray previousBase;
  std::unique_ptr<TMessageBoxService> previousBoxes;
  TSaveFileDialog previousDialog;
  std::vector<TSaveFileRequest> requests;
  QStringList answers;
};

// With no target given, the first answer names the page and, after the yes to the question, the
// second names the archive.
TEST_F(SaveHtmlToFileTest, ExportedPageOpensFromTheArchiveWithItsPictures) {
  const QString chosen = docs.filePath("Mars.htm");
  const QString archive = docs.filePath("Mars archive");  // the extension is forced
  answers = {chosen, archive};
  RecordingMessageBoxService()->questionAnswer = mrYes;
  TSaveHtmlToFile save(pagePath, QString());
  ASSERT_TRUE(save.Saved);
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].defaultSuffix, "htm");
  EXPECT_TRUE(requests[0].filter.endsWith(" (*.htm)|*.htm;*.html"));
  // The proposal is the chosen Mars.htm with its extension changed; the answer "Mars archive"
  // comes back with .zip added.
  EXPECT_EQ(requests[1].proposedName, docs.filePath("Mars.zip"));
  EXPECT_EQ(save.ArchiveFile, docs.filePath("Mars archive.zip"));

  std::vector<TZipEntry> entries;
  QString error;
  ASSERT_TRUE(ReadZipArchive(save.ArchiveFile, entries, &error)) << error.toStdString();
  std::map<QString, QByteArray> byName;
  for (const auto& e : entries)
    byName[e.name] = e.data;
  // Asserted before the lookup below, because operator[] would insert an empty page for a missing
  // name.
  ASSERT_TRUE(byName.count("Mars/Mars.htm"));
  const QString page = QString::fromUtf8(byName["Mars/Mars.htm"]);
  // Every picture and style sheet the page refers to is in the archive beside it.
  const QRegularExpression ref(QStringLiteral("(?:src|href|background)=\"([^\"]+)\""));
  int refs = 0;
  for (auto it = ref.globalMatch(page); it.hasNext(); ++refs) {
    const QString target = it.next().captured(1);
    EXPECT_FALSE(target.contains('/')) << target.toStdString();
    // The target is compared as written in the page, so the %20 of the source must have become a
    // plain space to match "Sun glyph.png".
    EXPECT_TRUE(byName.count("Mars/" + target)) << target.toStdString();
  }
  // The style sheet link, the body background and the two pictures; the IMG without a source does
  // not match.
  EXPECT_EQ(refs, 4);
  EXPECT_EQ(byName["Mars/p_3.gif"], ReadFile(lang + "images/p_3.gif"));
  EXPECT_EQ(byName["Mars/Sun glyph.png"], ReadFile(lang + "images/Sun glyph.png"));
  EXPECT_EQ(byName["Mars/paper.jpg"], ReadFile(lang + "css/paper.jpg"));
  EXPECT_TRUE(byName.count("Mars/stylezulinterp.css") && byName.count("Mars/styleZUL.css"));
  EXPECT_FALSE(byName.count("Mars/fblanc.jpg"));  // missing in the language folder: skipped
  EXPECT_FALSE(page.contains("width=\"580\" height=\"580\""));
  EXPECT_TRUE(page.contains("<IMG alt=\"no source\">"));
  EXPECT_FALSE(page.contains(PathToFileUrl(lang), Qt::CaseInsensitive));
  EXPECT_TRUE(QImage::fromData(byName["Mars/Sun glyph.png"]).pixelColor(0, 0) == QColor(240, 200, 0));
}

// The chosen file becomes a small page that forwards to the real one, Mars/Mars.htm, in a folder
// named after it without the extension.
TEST_F(SaveHtmlToFileTest, ForwardingPageAndPageFolderWithoutArchive) {
  const QString chosen = docs.filePath("Mars.htm");
  RecordingMessageBoxService()->questionAnswer = mrNo;
  TSaveHtmlToFile save(pagePath, chosen);  // a target given: no dialog
  ASSERT_TRUE(save.Saved);
  EXPECT_TRUE(requests.empty());
  EXPECT_TRUE(save.ArchiveFile.isEmpty());
  EXPECT_EQ(save.PageFolder, docs.filePath("Mars") + "/");
  const QStringList lines = QString::fromUtf8(ReadFile(chosen)).split('\n');
  // Guards the fixed indexes below, the highest being 11.
  ASSERT_GE(lines.size(), 12);
  EXPECT_EQ(lines[0], "<!DOCTYPE HTML><html><head><script language=\"JavaScript\" type=\"text/JavaScript\">");
  EXPECT_EQ(lines[4], "\t\twindow.location.href =\"" + PathToFileUrl(docs.filePath("Mars/Mars.htm")) + "\";");
  EXPECT_EQ(lines[8], "<body onload=\"relocation();\"> ");
  EXPECT_EQ(lines[11], "</body></html>");
  // QDir::Name sorts by character code here, so the names in capitals come before p_3.gif.
  const QStringList folder = QDir(save.PageFolder).entryList(QDir::Files, QDir::Name);
  EXPECT_EQ(folder, (QStringList{"Mars.htm", "Sun glyph.png", "p_3.gif", "paper.jpg", "styleZUL.css",
                                 "stylezulinterp.css"}));
  EXPECT_EQ(QDir(docs.path()).entryList(QDir::Files), QStringList{"Mars.htm"});
  const auto& asked = RecordingMessageBoxService()->requests;
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].kind, TMessageKind::SysQuestion);
  EXPECT_TRUE(asked[0].message.endsWith('?'));
}

// The answers stay empty, so the first dialog counts as cancelled: one request, no question, no
// file.
TEST_F(SaveHtmlToFileTest, CancelledDialogWritesNothingAndAsksNothingMore) {
  TSaveHtmlToFile save(pagePath, QString());
  EXPECT_FALSE(save.Saved);
  EXPECT_EQ(requests.size(), 1u);
  EXPECT_TRUE(RecordingMessageBoxService()->requests.empty());
  EXPECT_TRUE(QDir(docs.path()).isEmpty());
}

TEST_F(SaveHtmlToFileTest, ZipFileListStoresLanguageFilesBelowTheirFolderOthersByName) {
  const QString other = docs.filePath("notes/a.txt");
  WriteFile(other, "notes");
  const QString archive = docs.filePath("list.zip");
  // Names are separated by semicolons, and the one at the end adds no entry. The picture keeps its
  // path below the language folder, while notes/a.txt is stored as a.txt.
  ASSERT_TRUE(ZipFileList(lang + "images/p_3.gif;" + other + ";", archive));
  std::vector<TZipEntry> entries;
  ASSERT_TRUE(ReadZipArchive(archive, entries));
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].name, "images/p_3.gif");
  EXPECT_EQ(entries[1].name, "a.txt");
  EXPECT_EQ(entries[1].data, "notes");
  // Aims at the archive just written, so that a failed call can be seen to leave its two entries
  // in place.
  EXPECT_FALSE(ZipFileList(docs.filePath("missing.txt"), archive));
  std::vector<TZipEntry> again;
  ASSERT_TRUE(ReadZipArchive(archive, again));  // the archive stays as it was
  EXPECT_EQ(again.size(), 2u);
}

TEST(ZipArchive, UnsafeNamesAreRefused) {
  QTemporaryDir dir;
  const QString file = dir.filePath("a.txt");
  WriteFile(file, "x");
  // The source file exists, so the refusal comes from the entry name. In a/../../b, one step down
  // and two up end above the starting folder.
  for (const char* name : {"/etc/a.txt", "../a.txt", "a/../../b", "C:/a.txt", ""})
    EXPECT_FALSE(WriteZipArchive(dir.filePath("out.zip"), {{name, file, {}}})) << name;
  EXPECT_FALSE(QFile::exists(dir.filePath("out.zip")));
  // The same source under an accepted name, whose accents must survive the round trip.
  ASSERT_TRUE(WriteZipArchive(dir.filePath("out.zip"), {{QString::fromUtf8("Thème/é.txt"), file, {}}}));
  std::vector<TZipEntry> entries;
  ASSERT_TRUE(ReadZipArchive(dir.filePath("out.zip"), entries));
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].name, QString::fromUtf8("Thème/é.txt"));
  EXPECT_EQ(entries[0].data, "x");
}

}  // namespace
