// Mailing pages: the hand-over to the mail program with its arguments as a list
// (a stand-in "xdg-email" on PATH records them), the unsent draft written when no
// mail program answers (parsed back as a mail program reads it), and a page of the
// language folder made self-contained and zipped.
#include "foundation/FileUtils.h"
#include "foundation/Folders.h"
#include "foundation/MessageBoxes.h"
#include "platform/MailClient.h"
#include "platform/ZipArchive.h"
#include "printing/MailPages.h"

#include "../shared/test_pages.h"
#include "fake_mail_program.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

namespace {

// A name a shell would split or expand, with letters outside ASCII.
const QString kOddName = QStringLiteral("Thème de l'an \"2026\" $HOME & co.zip");
const QString kOddSubject = QStringLiteral("Révolution solaire ; « Anne » $PATH `id` 'x'");

// Turns the callback of HandMailToClient into a plain return value. The lambda writes to this
// function's locals by reference, so the function must not return before the callback has run.
// There is no time limit: the loop ends only when the callback quits it.
TMailHandoff HandOver(const TMailDraft& draft, const QString& emlFolder) {
  std::optional<TMailHandoff> result;
  QEventLoop loop;
  HandMailToClient(draft, emlFolder, [&](const TMailHandoff& r) {
    result = r;
    loop.quit();
  });
  // The callback may already have run inside the call above. Its quit() would then have met a loop
  // not yet running and been lost, and exec() would wait with nothing left to end it.
  if (!result) loop.exec();
  return *result;
}

// The parts of a MIME draft as a mail program reads them.
struct TParsedMail {
  QString subject;
  bool unsent = false;
  QString body;
  QString attachmentName;
  QByteArray attachment;
};

// Joins the decoded words and drops what stands between them, such as the space left by unfolding:
// "=?UTF-8?B?w6k=?= =?UTF-8?B?YQ==?=" gives "éa". Each word is decoded to text by itself, so a
// letter whose bytes were split over two words would not come back. A header with no such word is
// returned as it stands.
QString DecodeEncodedWords(const QString& header) {
  QString out;
  static const QRegularExpression word(QStringLiteral("=\\?UTF-8\\?B\\?([^?]*)\\?="));
  auto it = word.globalMatch(header);
  if (!it.hasNext()) return header;
  while (it.hasNext()) out += QString::fromUtf8(QByteArray::fromBase64(it.next().captured(1).toLatin1()));
  return out;
}

// Cuts the draft at its first blank line into head and body, then cuts the body at the boundary
// named in the head. Latin-1 gives one character per byte, so no byte is lost before the base64 is
// decoded.
TParsedMail ParseMail(const QByteArray& raw) {
  TParsedMail mail;
  const QString text = QString::fromLatin1(raw);
  const qsizetype split = text.indexOf(QStringLiteral("\r\n\r\n"));
  QString head = text.left(split);
  // A long header goes on over lines that begin with a space. They are joined before the head is
  // cut into lines, or only the first piece of the subject would be read.
  head.replace(QStringLiteral("\r\n "), QStringLiteral(" "));  // unfolded
  const QString boundary =
      QRegularExpression(QStringLiteral("boundary=\"([^\"]+)\"")).match(head).captured(1);
  for (const QString& line : head.split(QStringLiteral("\r\n"))) {
    if (line.startsWith(QLatin1String("Subject: "))) mail.subject = DecodeEncodedWords(line.mid(9));
    if (line == QLatin1String("X-Unsent: 1")) mail.unsent = true;
  }
  const QStringList parts = text.mid(split + 4).split(QStringLiteral("--") + boundary);
  for (const QString& part : parts) {
    const qsizetype end = part.indexOf(QStringLiteral("\r\n\r\n"));
    // A piece without a blank line is no part: the "--" that follows the closing boundary ends up
    // here.
    if (end < 0) continue;
    const QString partHead = part.left(end);
    const QByteArray data = QByteArray::fromBase64(part.mid(end + 4).remove(QStringLiteral("\r\n")).toLatin1());
    // The extended file name is percent-encoded UTF-8, "Th%C3%A8me" for "Thème". It is looked for
    // before the content type, so an attachment of plain text is not taken for the body.
    const auto name = QRegularExpression(QStringLiteral("filename\\*=UTF-8''([^\\s;]+)")).match(partHead);
    if (name.hasMatch()) {
      mail.attachmentName = QString::fromUtf8(QByteArray::fromPercentEncoding(name.captured(1).toLatin1()));
      mail.attachment = data;
    } else if (partHead.contains(QLatin1String("text/plain"))) {
      mail.body = QString::fromUtf8(data);
    }
  }
  return mail;
}

class MailTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(work_.isValid());
    attachment_ = QDir(work_.path()).filePath(kOddName);
    // The length is given because the data holds a zero byte, where a plain C string would end.
    // The 17 bytes are the 16 spelled out and the literal's own closing NUL.
    WriteBytes(attachment_, QByteArray("PK\x05\x06zip bytes \x00\xff", 17));
    draft_.subject = kOddSubject;
    draft_.body = QStringLiteral("Anne, 14/03/1990 à 08:15, Lyon\r\nCréé avec Myrel Astro");
    draft_.attachments = {attachment_};
    keptBoxes_ = InstallMessageBoxService(std::make_unique<TRecordingMessageBoxService>());
  }
  void TearDown() override { InstallMessageBoxService(std::move(keptBoxes_)); }

  QTemporaryDir work_;
  QString attachment_;
  TMailDraft draft_;
  // The service that was in place before the test, held here until TearDown installs it again.
  std::unique_ptr<TMessageBoxService> keptBoxes_;
};

// Compares the whole argument list, so a quote, space or "$" changed on the way, or an argument
// split in two, fails the test. The drafts folder is the attachment's own, and no draft may appear
// there once the client has accepted the mail.
TEST_F(MailTest, TheMailProgramReceivesEveryArgumentIntact) {
  FakeMailProgram client(0);
  const TMailHandoff result = HandOver(draft_, work_.path());
  EXPECT_TRUE(result.toClient);
  EXPECT_TRUE(result.emlPath.isEmpty());
  const QStringList expected{QStringLiteral("--utf8"), QStringLiteral("--subject"), kOddSubject,
                             QStringLiteral("--body"), draft_.body, QStringLiteral("--attach"), attachment_};
  EXPECT_EQ(client.Arguments(), expected);
  EXPECT_TRUE(QFileInfo(client.Arguments().last()).isFile());
  EXPECT_TRUE(QDir(work_.path()).entryList({QStringLiteral("*.eml")}).isEmpty());
}

TEST_F(MailTest, WithoutAMailProgramTheMailBecomesADraftThatReadsBack) {
  // A mail program that reports no configured client (exit 3), and none at all.
  for (const std::optional<int> exitCode : {std::optional<int>(3), std::optional<int>()}) {
    QTemporaryDir drafts;
    // Lives for one turn only: its destructor puts PATH back before the next turn's object saves
    // it.
    FakeMailProgram client(exitCode);
    const TMailHandoff result = HandOver(draft_, drafts.path());
    ASSERT_FALSE(result.toClient);
    ASSERT_FALSE(result.emlPath.isEmpty()) << result.error.toStdString();
    EXPECT_EQ(QFileInfo(result.emlPath).absolutePath(), QFileInfo(drafts.path()).absoluteFilePath());
    const TParsedMail mail = ParseMail(ReadAll(result.emlPath));
    EXPECT_TRUE(mail.unsent);
    EXPECT_EQ(mail.subject, kOddSubject);
    EXPECT_EQ(mail.body, draft_.body);
    EXPECT_EQ(mail.attachmentName, kOddName);
    EXPECT_EQ(mail.attachment, ReadAll(attachment_));
  }
}

// An attachment that cannot be read fails the whole draft: the error names the file, and nothing
// is left at the target path.
TEST_F(MailTest, ADraftWithAnUnreadableAttachmentIsNotWritten) {
  draft_.attachments = {QDir(work_.path()).filePath(QStringLiteral("gone.zip"))};
  const QString path = QDir(work_.path()).filePath(QStringLiteral("d.eml"));
  QString error;
  EXPECT_FALSE(WriteEmlDraft(draft_, path, &error));
  EXPECT_TRUE(error.contains(QLatin1String("gone.zip")));
  EXPECT_FALSE(QFileInfo::exists(path));
}

// A page of the language folder with its style sheet, a background and two
// pictures, one given by a path into the resources, one missing altogether.
class MailPageTest : public MailTest {
protected:
  void SetUp() override {
    MailTest::SetUp();
    const QString picture = LangResPath(QStringLiteral("images/") + pictureName_);
    QDir().mkpath(QFileInfo(picture).absolutePath());
    WriteBytes(picture, QByteArray("\x89PNG picture", 12));
    made_ << picture;
    page_ = NewTempHtmlName(QStringLiteral(".htm"));
    made_ << page_;
    // Each oddity here is checked in the test below: the doubled space, the upper-case tag, the
    // title placeholder, the openlink anchor and the web picture. "%1" becomes the file URL of the
    // picture just written.
    SaveStrToFile(page_, QStringLiteral("<html><head><link rel=\"stylesheet\" href=\"css/StyleZULInterp.css\">"
                                        "<link rel=\"stylesheet\" href=\"css/styleZUL.css\"></head>"
                                        "<body><a href=\"openlink:x\">Anne</a><h1>****title****</h1>"
                                        "<img  src=\"%1\"><IMG src=\"images/absent.png\">"
                                        "<img src=\"https://example.org/x.png\"></body></html>")
                             .arg(PathToFileUrl(picture)));
  }
  void TearDown() override {
    for (const QString& f : made_) QFile::remove(f);
    MailTest::TearDown();
  }
  TPageFilesLock lock_;
  const QString pictureName_ = QStringLiteral("mailtest_wheel.png");
  QString page_;
  // Files made outside work_, which its temporary folder would not remove; TearDown deletes them
  // one by one.
  QStringList made_;
};

// PrepareMailPage rewrites the page in place and returns the files it needs, each followed by ";".
// That string goes unchanged to SendMailWithAttachments, and the archive handed to the mail
// program is read back and compared with the list.
TEST_F(MailPageTest, APageIsMailedAsOneArchiveOfItselfAndWhatItShows) {
  const QString files = PrepareMailPage(page_, true);
  // The closing ";" would otherwise add an empty sixth entry.
  const QStringList listed = files.split(u';', Qt::SkipEmptyParts);
  // Only the temporary copies go afterwards; the style sheet is the language folder's own.
  for (const QString& f : listed)
    if (IsTempHtmlName(QFileInfo(f).fileName())) made_ << f;
  ASSERT_EQ(listed.size(), 5);  // page, style sheet copy, two pictures, the main style sheet
  EXPECT_EQ(listed.first(), page_);
  EXPECT_TRUE(files.endsWith(u';'));

  const QString text = LoadFileToStr(page_);
  EXPECT_FALSE(text.contains(QLatin1String("openlink")));
  EXPECT_TRUE(text.contains(QLatin1String("<h1>Mail</h1>")));
  EXPECT_TRUE(text.contains(QLatin1String("href=\"StyleZUL.css\"")));
  EXPECT_FALSE(text.contains(LanguageFolder()));
  EXPECT_FALSE(text.contains(QLatin1String("<img  ")));
  EXPECT_TRUE(text.contains(QLatin1String("src=\"https://example.org/x.png\"")));
  // Every local reference now names a file of the list by its bare name.
  for (const QString& f : listed.mid(1, 3)) EXPECT_TRUE(text.contains(QFileInfo(f).fileName())) << f.toStdString();
  EXPECT_EQ(ReadAll(listed[1]), ReadAll(LangResPath(QStringLiteral("css/StyleZULInterp.css"))));
  EXPECT_EQ(ReadAll(listed[2]), ReadAll(LangResPath(QStringLiteral("images/") + pictureName_)));
  EXPECT_TRUE(ReadAll(listed[3]).isEmpty());  // the missing picture: an empty stand-in

  FakeMailProgram client(0);
  std::optional<TMailHandoff> result;
  QEventLoop loop;
  // The body carries "&b&d" to show that these print codes are taken out: only "corps" must reach
  // the mail program.
  SendMailWithAttachments(files, kOddSubject, QStringLiteral("corps&b&d"), [&](const TMailHandoff& r) {
    result = r;
    loop.quit();
  });
  if (!result) loop.exec();
  ASSERT_TRUE(result->toClient);
  const QStringList args = client.Arguments();
  // The five files travel as one attachment, so the count is the same as for a single file: index
  // 4 is the body and index 6 the archive's path.
  ASSERT_EQ(args.size(), 7);
  EXPECT_EQ(args[4], QStringLiteral("corps"));
  const QString archive = args[6];
  made_ << archive;
  std::vector<TZipEntry> entries;
  ASSERT_TRUE(ReadZipArchive(archive, entries));
  QStringList names;
  for (const TZipEntry& e : entries) names << e.name;
  QStringList expected;
  for (const QString& f : listed) expected << QFileInfo(f).fileName();
  // Entries bear bare file names in the order of the list, matching the references in the
  // rewritten page, so the page finds its files once unpacked into one folder.
  EXPECT_EQ(names, expected);
  EXPECT_EQ(entries.front().data, ReadAll(page_));
}

}  // namespace
