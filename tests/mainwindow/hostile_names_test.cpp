// Names that look like markup, through every place a name reaches a page: a
// message box, the identity block of a chart, a city message, the file name of
// an exported page and a script of a page. Each page is shown in a real browser:
// nothing in a name runs, no box answers by itself, and the name shows as typed.
#include "../shared/hostile_names.h"
#include "../shared/test_atlas.h"
#include "../shared/test_charts.h"

#include "chart/AstroEvent.h"
#include "chart/ChartDataText.h"
#include "foundation/Folders.h"
#include "foundation/HtmlUtils.h"
#include "foundation/Language.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ResTexts.h"
#include "foundation/ScriptBridge.h"
#include "foundation/StringsBuilder.h"
#include "foundation/TextCodec.h"
#include "foundation/gui/MessagesDlg.h"
#include "foundation/gui/SaveHtmlToFile.h"
#include "platform/gui/BrowserPage.h"

#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace {

// A script's answer; asked again when the browser lets a request go unanswered.
QVariant Ask(TBrowserPage* page, const QString& script) {
  for (int attempt = 0; attempt < 6; ++attempt)
    if (auto value = page->RunScriptAndWait(script, 10000)) return *value;
  return QVariant();
}

// The page's verdict on one of its elements: its text, the elements a name
// would have made in it, and whether any script of a name ran.
struct Shown {
  QString text;
  int injected = -1;
  bool pwned = true;
};

Shown Inspect(TBrowserPage* page, const QString& selector) {
  Shown s;
  const QString sel = JsStringLiteral(selector);
  s.text = Ask(page, "document.querySelector(" + sel + ").textContent").toString();
  s.injected = Ask(page, "document.querySelector(" + sel + ").querySelectorAll(" +
                             JsStringLiteral(QString::fromLatin1(kInjectedElements)) + ").length")
                   .toInt();
  s.pwned = Ask(page, "typeof top.pwned !== 'undefined'").toBool();
  return s;
}

// A page of the program in a folder of its own; its commands are recorded.
class ProgramPage {
public:
  ProgramPage() {
    page.SetProgramFolders({dir.path()});
    page.SetCommandHandler([this](const QUrl& url) {
      commands << url.toString();
      return true;
    });
  }
  bool Show(const QString& body) {
    const QString path = dir.filePath("page.htm");
    if (!WriteTextFile(path, "<!DOCTYPE html><html><head><meta charset=\"utf-8\"></head><body>" + body +
                                 "</body></html>"))
      return false;
    QSignalSpy loaded(&page, &QWebEnginePage::loadFinished);
    page.LoadFile(path);
    return loaded.wait(30000);
  }
  QTemporaryDir dir;
  TBrowserPage page;
  QStringList commands;
};

class HostileNamesTest : public ::testing::Test {
protected:
  void SetUp() override { SetLanguage(LangFrench); }
};

// A yes/no box holding the name as a field: it shows the name and waits for
// the user, who says no.
TEST_F(HostileNamesTest, AMessageBoxShowsTheNameAndWaitsForTheUser) {
  auto previous = InstallMessageBoxService(std::make_unique<THtmlMessageBoxService>());
  for (const QString& name : HostileNames()) {
    Shown shown;
    TMessagesDlgok::SetPageLoadedHook([&](TMessagesDlgok* box) {
      shown = Inspect(box->Page(), ".message");
      box->Page()->RunScript("document.querySelector('a[href=no_clicked]').click()");
    });
    const int answer = AskYesNo(FormatResText(QStringLiteral("ErrCity"), name));
    EXPECT_EQ(answer, mrNo) << name.toStdString();
    EXPECT_TRUE(shown.text.contains(name)) << shown.text.toStdString();
    EXPECT_EQ(shown.injected, 0) << name.toStdString();
    EXPECT_FALSE(shown.pwned) << name.toStdString();
  }
  TMessagesDlgok::SetPageLoadedHook(nullptr);
  InstallMessageBoxService(std::move(previous));
}

// The atlas says it could not change a city: the message names the city, and
// the error box shows it as typed.
TEST_F(HostileNamesTest, ACityMessageShowsTheCityAsTyped) {
  TDataModule2& atlas = BuildTreeAtlas();
  ASSERT_TRUE(atlas.IsOpen());
  for (const QString& name : HostileNames()) {
    auto recording = InstallMessageBoxService(std::make_unique<TRecordingMessageBoxService>());
    tcity city = TestPlace(name, 48.85, 2.35);
    city.CountryNumber = 33;
    city.Indx = 2147000000;  // no city has this number: the change is refused with the name
    EXPECT_FALSE(atlas.UpdateCity(city));
    auto* rec = RecordingMessageBoxService();
    ASSERT_NE(rec, nullptr);
    ASSERT_EQ(rec->requests.size(), 1u);
    const QString message = rec->requests[0].message;
    InstallMessageBoxService(std::make_unique<THtmlMessageBoxService>());

    Shown shown;
    TMessagesDlgok::SetPageLoadedHook([&](TMessagesDlgok* box) {
      shown = Inspect(box->Page(), ".message");
      box->Page()->RunScript("window.location.href = 'ok_clicked'");
    });
    EXPECT_EQ(ShowErrorBox(message), mrOk);
    EXPECT_TRUE(shown.text.contains(name)) << shown.text.toStdString();
    EXPECT_EQ(shown.injected, 0) << name.toStdString();
    EXPECT_FALSE(shown.pwned);
    TMessagesDlgok::SetPageLoadedHook(nullptr);
    InstallMessageBoxService(std::move(recording));
  }
}

// Every HTML form of a chart's identity block, for a single chart and for a
// comparison (whose labels are made of names).
TEST_F(HostileNamesTest, TheIdentityBlockShowsNamesAndPlacesAsTyped) {
  ProgramPage shown;
  for (const QString& name : HostileNames()) {
    TAstroEvent ev;
    tcity place = TestPlace(name, 48.85, 2.35);
    ComputeChartAt(ev, place, 2451545.0);
    ev.Chart.Names[D_nom] = name;
    ev.Chart.Label = name;
    ev.Second.Names[D_nom] = name;
    ev.Second.PairLabel = name;

    QStringList forms;
    for (int kind : {107, 68}) {
      ev.SetChartKind(kind);
      QString identity;
      ev.ChartIdentityHtml(identity);
      forms << identity;
      TStringsBuilder builder;
      ev.WriteChartData(true, builder, false, false);
      forms << builder.GetText();
      TstringListA lines;
      ev.ChartHeaderHtml(true, lines, true, false);
      forms << lines.join(QString());
      QString data;
      ev.ChartDataHtml(ev.Second, true, false, data);
      forms << data;
      QString appended;
      ev.AppendChartData(true, QString(), appended, false);
      forms << appended;
    }
    QString ephem;
    EphemIdentityHtml(ev.Chart, ephem);
    forms << ephem;

    QString body;
    for (int i = 0; i < forms.size(); ++i) body += QStringLiteral("<div id=\"f%1\">%2</div>").arg(i).arg(forms[i]);
    ASSERT_TRUE(shown.Show(body));
    for (int i = 0; i < forms.size(); ++i) {
      const Shown s = Inspect(&shown.page, QStringLiteral("#f%1").arg(i));
      // The name line holds the name as typed (the place line writes it with capitals).
      EXPECT_TRUE(s.text.contains(name)) << i << ": " << s.text.toStdString();
      EXPECT_EQ(s.injected, 0) << i << ": " << name.toStdString();
      EXPECT_FALSE(s.pwned);
    }
    EXPECT_TRUE(shown.commands.isEmpty()) << shown.commands.join(' ').toStdString();
  }
}

// A name given to a page script as a string reads back as itself.
TEST_F(HostileNamesTest, AScriptStringReadsBackAsTheName) {
  ProgramPage shown;
  QString script = "<script>var names = [";
  for (const QString& name : HostileNames()) script += JsStringLiteral(name) + ",";
  script += "];</script>";
  ASSERT_TRUE(shown.Show(script + "<p id=\"x\">x</p>"));
  for (size_t i = 0; i < HostileNames().size(); ++i)
    EXPECT_EQ(Ask(&shown.page, QStringLiteral("names[%1]").arg(i)).toString(), HostileNames()[i]);
  EXPECT_FALSE(Inspect(&shown.page, "#x").pwned);
  EXPECT_TRUE(shown.commands.isEmpty()) << shown.commands.join(' ').toStdString();
}

// A page exported under the name: the forwarding page still reaches the saved
// page, and nothing of the name runs on the way.
TEST_F(HostileNamesTest, AnExportedPageNamedSoStillOpens) {
  auto previous = InstallMessageBoxService(std::make_unique<TRecordingMessageBoxService>());
  TSaveFileDialog previousDialog = SetSaveFileDialog([](const TSaveFileRequest&) { return QString(); });
  QTemporaryDir source, target;
  const QString page = source.filePath("page.htm");
  ASSERT_TRUE(WriteTextFile(page, "<html><body><p id=\"x\">Mars en B\u00e9lier</p></body></html>"));
  for (QString name : HostileNames()) {
    name.replace(u'/', QChar(0x2215));  // a file name holds no "/"
    TSaveHtmlToFile saved(page, target.filePath(name + ".htm"));
    ASSERT_TRUE(saved.Saved) << name.toStdString();

    TBrowserPage browser;
    QStringList commands;
    browser.SetCommandHandler([&](const QUrl& url) {
      commands << url.toString();
      return true;
    });
    const QString savedPage = saved.WrittenFiles.last();
    browser.LoadFile(saved.ChosenFile);
    ASSERT_TRUE(QTest::qWaitFor([&] { return browser.url().toLocalFile() == savedPage && !browser.IsLoading(); }, 60000))
        << name.toStdString() << " stayed at " << browser.url().toString().toStdString();
    const Shown s = Inspect(&browser, "#x");
    EXPECT_EQ(s.text, QString::fromUtf8("Mars en B\u00e9lier"));
    EXPECT_FALSE(s.pwned);
    EXPECT_TRUE(commands.isEmpty());
  }
  SetSaveFileDialog(previousDialog);
  InstallMessageBoxService(std::move(previous));
}

}  // namespace
