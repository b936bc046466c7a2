// The dialog that mails a chart, as a user meets it: the boxes set, OK clicked, the
// mail handed to a stand-in "xdg-email" and its archive opened again; the choices
// remembered in "Mail.ini" from one opening to the next.
#include "analysis/Analyse.h"
#include "chart/ChartKindNames.h"
#include "foundation/FileUtils.h"
#include "foundation/Folders.h"
#include "foundation/IniFile.h"
#include "foundation/MessageBoxes.h"
#include "foundation/StringUtils.h"
#include "platform/MailClient.h"
#include "platform/ZipArchive.h"
#include "printing/MailPages.h"
#include "printing/gui/SendEmailDlg.h"
#include "texts/TextServices.h"

#include "../shared/test_charts.h"
#include "../shared/test_pages.h"
#include "fake_mail_program.h"

#include <QCheckBox>
#include <QEventLoop>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTest>

namespace {

// What the mail program received, kept in memory: the entries stay usable after ClickOkAndRead has
// deleted the archive they were read from.
struct TSentMail {
  QString subject;
  QString body;
  std::vector<TZipEntry> entries;
};

class SendEmailTest : public TPlacidusDatabaseTest {
protected:
  void SetUp() override {
    TPlacidusDatabaseTest::SetUp();
    InstallChartAnalysis();
    InstallTextServices();
    keptBoxes_ = InstallMessageBoxService(std::make_unique<TRecordingMessageBoxService>());
    // Bytes and existence are kept apart so that TearDown can tell an empty Mail.ini, which it
    // writes back, from a missing one, which it leaves missing.
    keptIni_ = ReadAll(MailIniPath());
    hadIni_ = QFileInfo::exists(MailIniPath());
    // Without this a Mail.ini left on the machine would decide how the boxes open, and the check
    // of the first-opening defaults would depend on it.
    QFile::remove(MailIniPath());
    chart_ = std::make_unique<TAstroEvent>();
    chart_->Chart.Names[D_nom] = QStringLiteral("Ève Martin");
  }
  void TearDown() override {
    // The file the test wrote goes first, so that nothing of it remains when there was none
    // before.
    QFile::remove(MailIniPath());
    if (hadIni_) WriteBytes(MailIniPath(), keptIni_);
    InstallMessageBoxService(std::move(keptBoxes_));
    TPlacidusDatabaseTest::TearDown();
  }

  // Clicks OK and reads back what the mail program was given.
  TSentMail ClickOkAndRead(TSendEmail& dialog) {
    // Set up before the click and kept until the arguments are read, since OK may start the mail
    // program at once.
    FakeMailProgram client(0);
    std::optional<TMailHandoff> result;
    QEventLoop loop;
    // The handler refers to locals of this function, so it is good for the one OK clicked here.
    dialog.MailDone = [&](const TMailHandoff& r) {
      result = r;
      loop.quit();
    };
    QTest::mouseClick(dialog.OKBtn, Qt::LeftButton);
    // MailDone may already have run during the click. A quit given before exec is lost, so
    // entering the loop then would wait forever.
    if (!result) loop.exec();
    TSentMail mail;
    EXPECT_TRUE(result->toClient) << result->error.toStdString();
    const QStringList args = client.Arguments();
    EXPECT_EQ(args.size(), 7);
    // The texts sit at places 2 and 4 and the archive path at 6, so a shorter list would be read
    // out of range. The check above records the failure but does not stop, and an ASSERT cannot be
    // used in a function that returns a value.
    if (args.size() != 7) return mail;
    mail.subject = args[2];
    mail.body = args[4];
    EXPECT_TRUE(ReadZipArchive(args[6], mail.entries));
    // Deleted after the read above, which has already filled the entries.
    QFile::remove(args[6]);
    // The files the mail was made of stay in the language folder; the test takes its own away.
    for (const TZipEntry& e : mail.entries)
      if (IsTempHtmlName(e.name) || e.name.startsWith(QLatin1String("__TempFile___imgchart")))
        QFile::remove(LangResPath(e.name));
    return mail;
  }

  // As a member it is held from before SetUp until after TearDown.
  TPageFilesLock pages_;
  std::unique_ptr<TAstroEvent> chart_;
  std::unique_ptr<TMessageBoxService> keptBoxes_;
  QByteArray keptIni_;
  bool hadIni_ = false;
};

// Gives the first match, or null when there is none. The pointer leads into the vector, which must
// outlive it and stay unchanged.
const TZipEntry* EntryEndingWith(const std::vector<TZipEntry>& entries, const QString& suffix) {
  for (const TZipEntry& e : entries)
    if (e.name.endsWith(suffix, Qt::CaseInsensitive)) return &e;
  return nullptr;
}

TEST_F(SendEmailTest, MailsTheChartWithItsInterpretationPageAndPicture) {
  ComputeParisChart2000(*chart_);
  TSendEmail dialog(nullptr, *chart_);
  dialog.show();
  EXPECT_EQ(dialog.Label1->text(), ChartSummaryText(chart_->Chart));
  ASSERT_TRUE(dialog.CheckBox1->isEnabled());
  dialog.CheckBox1->setChecked(true);
  dialog.CheckBox2->setChecked(true);
  dialog.lect->setChecked(true);
  dialog.Edit1->setValue(60);

  const TSentMail mail = ClickOkAndRead(dialog);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(mail.subject, ChartSummaryText(chart_->Chart));
  EXPECT_TRUE(mail.body.startsWith(QStringLiteral("Ève Martin")));
  EXPECT_TRUE(mail.body.contains(QStringLiteral("\r\n\r\n")));
  EXPECT_TRUE(mail.body.endsWith(MailFooterText(true)));

  // The page names its picture and style sheet by the bare names they have in the archive.
  const TZipEntry* page = EntryEndingWith(mail.entries, QStringLiteral(".htm"));
  const TZipEntry* picture = EntryEndingWith(mail.entries, QStringLiteral(".jpg"));
  ASSERT_NE(page, nullptr);
  ASSERT_NE(picture, nullptr);
  // Compares addresses, not contents: the page must be the very first entry of the archive.
  EXPECT_EQ(&mail.entries.front(), page);
  const QString html = QString::fromUtf8(page->data);
  EXPECT_TRUE(html.contains(QStringLiteral("<head"), Qt::CaseInsensitive));
  EXPECT_TRUE(html.contains(QStringLiteral("src=\"") + picture->name + u'"')) << picture->name.toStdString();
  // A path of this machine's language folder in the page would mean nothing to the person who
  // receives the mail.
  EXPECT_FALSE(html.contains(LanguageFolder()));
  for (const TZipEntry& e : mail.entries) EXPECT_FALSE(e.name.contains(u'/')) << e.name.toStdString();
  QImage wheel;
  // Decoding the bytes shows that the entry is a real JPEG and not just a file with that ending.
  // The width bound is loose and is not derived from the 60 set above.
  ASSERT_TRUE(wheel.loadFromData(picture->data, "JPG"));
  EXPECT_GT(wheel.width(), 100);
}

// One chart object is recomputed for each kind and a new dialog opened on it. Each case sets all
// three boxes itself, so choices remembered from the case before do not matter.
TEST_F(SendEmailTest, WhatGoesWithTheMailFollowsTheBoxesAndTheChartKind) {
  struct Case {
    const char* what;
    int kind;
    bool interpretation, picture, help;
    bool interpretationOffered;
    bool pageSent, pictureSent, helpInBody;
  };
  const Case cases[] = {
      {"natal, everything", 107, true, true, true, true, true, true, true},
      {"natal, page without picture or help", 107, true, false, false, true, true, false, false},
      // A horary chart has no interpretation page to mail, whatever the box says.
      {"horary", 109, true, true, true, true, false, true, false},
      // The reading help comes with the interpretation only.
      {"picture alone", 107, false, true, true, true, false, true, false},
      {"nothing", 107, false, false, true, true, false, false, false},
      {"primary directions: no page offered", 151, true, true, true, false, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ComputeParisChart2000(*chart_, c.kind);
    TSendEmail dialog(nullptr, *chart_);
    dialog.show();
    EXPECT_EQ(dialog.CheckBox1->isEnabled(), c.interpretationOffered);
    dialog.CheckBox1->setChecked(c.interpretation);
    // The help box follows the tick of the interpretation box, not whether that box is enabled:
    // for kind 151 the box is disabled but ticked from code, and the help box is still enabled.
    EXPECT_EQ(dialog.lect->isEnabled(), c.interpretation);
    dialog.CheckBox2->setChecked(c.picture);
    dialog.lect->setChecked(c.help);
    const TSentMail mail = ClickOkAndRead(dialog);
    EXPECT_EQ(EntryEndingWith(mail.entries, QStringLiteral(".htm")) != nullptr, c.pageSent);
    EXPECT_EQ(EntryEndingWith(mail.entries, QStringLiteral(".jpg")) != nullptr, c.pictureSent);
    // Without a page no style sheet or other companion may slip in: "picture alone" gives one
    // entry, "nothing" gives a readable archive with none. With a page the count is left open.
    if (!c.pageSent) { EXPECT_EQ(mail.entries.size(), c.pictureSent ? 1u : 0u); }
    // Equality also catches help that should be absent: "picture alone" has the help box ticked,
    // yet its body must not end with the help footer.
    EXPECT_EQ(mail.body.endsWith(MailFooterText(true)), c.helpInBody);
  }
}

TEST_F(SendEmailTest, TheChoicesComeBackOnTheNextOpeningAlsoAfterCancel) {
  ComputeParisChart2000(*chart_);
  {
    // The block destroys this dialog before the file is read and the second one opened, so the
    // choices can pass between them only through what was stored.
    TSendEmail dialog(nullptr, *chart_);
    // First opening: the remembered defaults.
    EXPECT_TRUE(dialog.CheckBox1->isChecked());
    EXPECT_TRUE(dialog.CheckBox2->isChecked());
    EXPECT_TRUE(dialog.lect->isChecked());
    EXPECT_EQ(dialog.Edit1->value(), 80);
    dialog.show();
    // The labels beside the boxes toggle them.
    QTest::mouseClick(dialog.Label5, Qt::LeftButton);
    QTest::mouseClick(dialog.Label3, Qt::LeftButton);
    EXPECT_FALSE(dialog.CheckBox2->isChecked());
    EXPECT_FALSE(dialog.CheckBox1->isChecked());
    // Unticking the interpretation disables the help box and its label but keeps the tick, which
    // is checked again after the reopening.
    EXPECT_FALSE(dialog.lect->isEnabled());
    EXPECT_FALSE(dialog.Label6->isEnabled());
    // A disabled box's label leaves it as it is.
    QTest::mouseClick(dialog.Label6, Qt::LeftButton);
    EXPECT_TRUE(dialog.lect->isChecked());
    // Differs from the default of 80, so finding 150 later proves that the value was remembered.
    dialog.Edit1->setValue(150);
    QTest::mouseClick(dialog.CancelBtn, Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
  }
  const TIniFile ini(MailIniPath());
  // The subject is stored too, although Cancel was clicked and no mail went out.
  EXPECT_EQ(ini.ReadString(QStringLiteral("USER"), QStringLiteral("Obj"), QString()), ChartSummaryText(chart_->Chart));
  TSendEmail again(nullptr, *chart_);
  EXPECT_FALSE(again.CheckBox1->isChecked());
  EXPECT_FALSE(again.CheckBox2->isChecked());
  EXPECT_TRUE(again.lect->isChecked());
  // The disabled state is not a click's doing here: it must be worked out on opening from the
  // interpretation box that came back unticked.
  EXPECT_FALSE(again.lect->isEnabled());
  EXPECT_EQ(again.Edit1->value(), 150);
}

}  // namespace
