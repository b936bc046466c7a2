// The chart page background: the body rule of the chart pages' style sheet read and
// rewritten, the plain colour pictures, and the dialog opened from its menu item on
// the real window, the chart page read back after OK.
#include "../shared/modal_answer.h"
#include "foundation/FileUtils.h"
#include "foundation/Folders.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ResTexts.h"
#include "foundation/Variables.h"
#include "foundation/gui/TextureSprites.h"
#include "drawing/gui/ChartBackgroundDialog.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/ThemesList.h"
#include "platform/gui/BrowserPage.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

#include "anne_window.h"

namespace {

// ---- The body rule of a style sheet ----

TEST(ChartBackgroundSheet, FindsThePictureOfTheBodyRuleOnly) {
  struct Case {
    const char* what;
    const char* css;
    bool rule;        // a body rule with a background
    const char* url;  // nullptr: the rule names no picture
    const char* colour;
  };
  const Case cases[] = {
      {"our sheet: colour only, after a body rule without background",
       "html, body { margin: 0; }\nbody {\n  font-size: 11px; background: #f4f1ea;\n}\n"
       "#tabbar { background: #20374d; }",
       true, nullptr, "#f4f1ea"},
      {"picture beside the colour", "body { background: #fff URL(../images/paper.jpg) repeat; }", true,
       "../images/paper.jpg", "#ffffff"},
      {"url( only in a later rule", "body { background: #abc; }\n.panel { background: url(../images/x.png); }", true,
       nullptr, "#aabbcc"},
      {"url( only in a rule of a body class", "body.noinfos { background: url(a.png); }\nbody { color: red; }", false,
       nullptr, nullptr},
      {"a body rule inside a comment", "/* body { background: url(c.jpg) } */ body { background-image: url('d.jpg'); }",
       true, "d.jpg", nullptr},
      {"quoted address with a blank", "body{background-image:url( \"../images/a b.jpg\" )}", true, "../images/a b.jpg",
       nullptr},
      {"an at-rule's body passed over",
       "@media print { body { background: url(print.png); } }\nbody { background: url(screen.png) }", true, "screen.png",
       nullptr},
      {"a missing sheet", "", false, nullptr, nullptr},
      {"a rule left open", "body { background: #123456 url(open.png", false, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    const std::optional<TBodyBackground> bg = FindBodyBackground(QString::fromUtf8(c.css));
    ASSERT_EQ(bg.has_value(), c.rule) << c.what;
    if (!bg) continue;
    EXPECT_EQ(bg->HasUrl, c.url != nullptr) << c.what;
    if (c.url) { EXPECT_EQ(bg->Url, QString::fromUtf8(c.url)) << c.what; }
    if (c.colour) { EXPECT_EQ(bg->Colour, QColor(QString::fromLatin1(c.colour))) << c.what; }
  }
}

TEST(ChartBackgroundSheet, WritesThePictureIntoTheBodyRule) {
  struct Case {
    const char* css;
    const char* written;  // nullptr: nothing to write into
  };
  const Case cases[] = {
      {"body { background: #fff url(../images/old.jpg) repeat; } .x { background: url(y.png) }",
       "body { background: #fff url(new.jpg) repeat; } .x { background: url(y.png) }"},
      {"html, body { margin: 0 }\nbody { color: #222; background: #f4f1ea; }",
       "html, body { margin: 0 }\nbody { color: #222; background: #f4f1ea url(new.jpg); }"},
      {"body { background-image: none }", "body { background-image: url(new.jpg) }"},
      {"body { color: red; background-color: #fff }", "body { color: red; background-color: #fff; background-image: url(new.jpg); }"},
      {"body { color: red } .panel { background: url(p.png) }", nullptr},
  };
  for (const Case& c : cases) {
    QString css = QString::fromUtf8(c.css);
    EXPECT_EQ(SetBodyBackgroundUrl(css, QStringLiteral("new.jpg")), c.written != nullptr) << c.css;
    EXPECT_EQ(css, QString::fromUtf8(c.written ? c.written : c.css));
  }
}

TEST(ChartBackgroundSheet, AddressesAndPlainColourPictures) {
  // The colour value is written blue first: pure red is 0000FF, FF0000 is blue.
  EXPECT_EQ(PlainColourPictureName(QColor(255, 0, 0)), QStringLiteral("images/bgUni-0000FF.jpg"));
  EXPECT_EQ(ColourOfPlainColourPicture(QStringLiteral("/r/images/bgUni-FF0000.jpg")), QColor(0, 0, 255));
  EXPECT_EQ(ColourOfPlainColourPicture(QStringLiteral("/r/images/bgUni-12.jpg")), std::nullopt);
  EXPECT_EQ(ColourOfPlainColourPicture(QStringLiteral("/r/images/paper.jpg")), std::nullopt);
  EXPECT_EQ(SettingValueOfColour(ColourOfSettingValue(0x123456)), 0x123456);

  // A name that would end the address or the rule is encoded, and comes back whole.
  const QString css = QStringLiteral("/base/FR/css");
  const QString picture = QStringLiteral("/base/FR/images/ciel (été); x.jpg");
  const QString url = CssUrlOfPicture(picture, css);
  EXPECT_EQ(url, QStringLiteral("../images/ciel%20%28%C3%A9t%C3%A9%29%3B%20x.jpg"));
  EXPECT_EQ(PictureOfCssUrl(url, css), picture);
  EXPECT_EQ(PictureOfCssUrl(QStringLiteral("..\\images\\paper.jpg"), css), QStringLiteral("/base/FR/images/paper.jpg"));
  EXPECT_EQ(PictureOfCssUrl(QStringLiteral("https://example.org/a.jpg"), css), QString());
}

// ---- The dialog on the real window ----

// Runs `act` on the background dialog once it is up (a dialog of another kind is closed).
void OnBackgroundDialog(std::function<void(TDlgBkgChart*)> act, int triesLeft = 1000) {
  AnswerModal<QDialog>(
      [act](QDialog* dlg) {
        if (auto* bkg = qobject_cast<TDlgBkgChart*>(dlg)) return act(bkg);
        dlg->reject();
      },
      triesLeft, TNoDialog::Passes);
}

class ChartBackground : public TAnneWindowTest {
protected:
  QString Sheet() const { return LangResPath(QStringLiteral("css/StyleZUL.css")); }
  QByteArray SheetBytes() const {
    QFile f(Sheet());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  TBrowserPage* ChartPage() {
    const int tab = window->FindDocTab(window->Windows().GetCurrentIndex());
    return tab < 0 ? nullptr : window->Tab(tab).Browser->Page();
  }
  void OpenFromMenu() {
    QAction* item = window->findChild<QAction*>(QStringLiteral("Arrirefonddelacarte1"));
    ASSERT_TRUE(item);
    ASSERT_TRUE(item->isVisible());
    item->trigger();
  }
  // The chart page loaded before the dialog opens, with the sheet's plain colour: a
  // new background can then only come from a reload.
  bool ChartPageShownWithoutPicture() {
    return ChartPage() && PageSays(ChartPage(), QStringLiteral("document.readyState == 'complete' && "
                                                               "!!document.querySelector('.chartimage') && "
                                                               "getComputedStyle(document.body).backgroundImage == 'none'"));
  }
  bool BodyBackgroundShows(const QString& part) {
    return PageSays(ChartPage(), QStringLiteral("getComputedStyle(document.body).backgroundImage.indexOf(%1) >= 0")
                                     .arg(JsQuoted(part)));
  }
  static QString JsQuoted(const QString& s) { return u'\'' + s + u'\''; }
  size_t ErrorsShown() const {
    size_t n = 0;
    for (const auto& r : RecordingMessageBoxService()->requests) n += r.kind == TMessageKind::Error;
    return n;
  }
};

TEST_F(ChartBackground, OutsidePictureIsCopiedWrittenAndShownOnTheChartPage) {
  ASSERT_TRUE(ChartPageShownWithoutPicture());
  // A picture from the user's own folder, its name holding a blank and parentheses.
  QImage stars(12, 12, QImage::Format_RGB32);
  stars.fill(QColor(10, 20, 90));
  const QString outside = dir.filePath(QStringLiteral("ciel (nuit).png"));
  ASSERT_TRUE(stars.save(outside, "PNG"));

  bool opened = false;
  OnBackgroundDialog([&](TDlgBkgChart* d) {
    opened = true;
    // Our sheet's body background is a plain colour: the dialog shows it so.
    EXPECT_EQ(d->Mode, 0);
    EXPECT_TRUE(d->RadioButton2->isChecked());
    EXPECT_EQ(d->Colour, QColor(QStringLiteral("#f4f1ea")));
    EXPECT_EQ(d->Label1->text(), GetResText(QStringLiteral("dbkg4")));
    d->RadioButton1->click();
    EXPECT_TRUE(d->Button1->isEnabled());
    EXPECT_FALSE(d->Button2->isEnabled());
    d->ChoosePicture(outside);
    d->BtnOk->click();
  });
  OpenFromMenu();
  ASSERT_TRUE(opened);

  const QString copied = LangResPath(QStringLiteral("images/ciel (nuit).png"));
  EXPECT_EQ(Vars.TypeBkgChart, 1);
  EXPECT_EQ(Vars.FondImageChart, copied);
  QImage back;
  ASSERT_TRUE(back.load(copied));
  EXPECT_EQ(back.pixelColor(5, 5), QColor(10, 20, 90));
  const std::optional<TBodyBackground> bg = FindBodyBackground(LoadFileToStr(Sheet()));
  ASSERT_TRUE(bg && bg->HasUrl);
  EXPECT_EQ(bg->Url, QStringLiteral("../images/ciel%20%28nuit%29.png"));
  // The chart tab was reloaded with the new sheet.
  EXPECT_TRUE(BodyBackgroundShows(QStringLiteral("ciel%20%28nuit%29.png")));
  EXPECT_EQ(ErrorsShown(), 0u);
}

// The picture chosen is the chart background again at the next start: the settings
// the dialog wrote are read back and the picture is found in the language folder's images.
TEST_F(ChartBackground, ChosenPictureIsLoadedAgainAtTheNextStart) {
  QImage night(8, 8, QImage::Format_RGB32);
  night.fill(QColor(30, 60, 120));
  const QString outside = dir.filePath(QStringLiteral("voie lactée.png"));
  ASSERT_TRUE(night.save(outside, "PNG"));
  OnBackgroundDialog([&](TDlgBkgChart* d) {
    d->RadioButton1->click();
    d->ChoosePicture(outside);
    d->BtnOk->click();
  });
  OpenFromMenu();
  const QString copied = LangResPath(QStringLiteral("images/voie lactée.png"));
  ASSERT_EQ(Vars.FondImageChart.toStdString(), copied.toStdString());
  const auto shows = [](const std::unique_ptr<TspriteImage>& sprite) {
    return sprite && sprite->HasPicture() && sprite->Picture().pixelColor(4, 4) == QColor(30, 60, 120);
  };
  EXPECT_TRUE(shows(BackgroundSprite));

  // Quit, forget, start again.
  TearDown();
  FreeTextureSprites();
  Vars.TypeBkgChart = 0;
  Vars.FondImageChart.clear();
  TStartedWindowTest::SetUp();
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(Vars.TypeBkgChart, 1);
  EXPECT_EQ(Vars.FondImageChart.toStdString(), copied.toStdString());
  EXPECT_TRUE(shows(BackgroundSprite));
  EXPECT_EQ(ErrorsShown(), 0u);
}

TEST_F(ChartBackground, PlainColourIsWrittenAsItsPictureAndReadBack) {
  ASSERT_TRUE(ChartPageShownWithoutPicture());
  OnBackgroundDialog([&](TDlgBkgChart* d) {
    d->ChooseColour(QColor(255, 0, 0));
    d->BtnOk->click();
  });
  OpenFromMenu();
  const QString written = LangResPath(QStringLiteral("images/bgUni-0000FF.jpg"));
  QImage plain;
  ASSERT_TRUE(plain.load(written));
  EXPECT_EQ(plain.size(), QSize(32, 32));
  EXPECT_GT(plain.pixelColor(16, 16).red(), 250);
  EXPECT_LT(plain.pixelColor(16, 16).blue(), 5);
  EXPECT_EQ(Vars.TypeBkgChart, 0);
  EXPECT_EQ(Vars.BkgColorChart, 0x0000FF);
  EXPECT_TRUE(SheetBytes().contains("url(../images/bgUni-0000FF.jpg)"));
  EXPECT_TRUE(BodyBackgroundShows(QStringLiteral("bgUni-0000FF.jpg")));

  // Opened again, the dialog reads the colour back from the sheet's picture.
  bool read = false;
  OnBackgroundDialog([&](TDlgBkgChart* d) {
    read = d->Mode == 0 && d->Colour == QColor(255, 0, 0) && d->RadioButton2->isChecked();
    d->BtnCancel->click();
  });
  OpenFromMenu();
  EXPECT_TRUE(read);
}

TEST_F(ChartBackground, CancelAndRefusedOkChangeNoSetting) {
  const QByteArray before = SheetBytes();
  Vars.TypeBkgChart = 0;
  Vars.FondImageChart = QStringLiteral("kept.jpg");
  // A picture asked for with none chosen: refused, the dialog stays, then Cancel.
  bool stayed = false;
  OnBackgroundDialog([&](TDlgBkgChart* d) {
    d->RadioButton1->click();
    d->BtnOk->click();
    stayed = d->isVisible() && d->result() != QDialog::Accepted;
    d->BtnCancel->click();
  });
  OpenFromMenu();
  EXPECT_TRUE(stayed);
  EXPECT_EQ(ErrorsShown(), 1u);
  EXPECT_EQ(SheetBytes(), before);
  EXPECT_EQ(Vars.TypeBkgChart, 0);
  EXPECT_EQ(Vars.FondImageChart, QStringLiteral("kept.jpg"));

  // "Arrière-plan par défaut" writes the paper at once; Cancel keeps it and the settings.
  OnBackgroundDialog([&](TDlgBkgChart* d) {
    d->Button3->click();
    EXPECT_EQ(d->Mode, 1);
    EXPECT_TRUE(d->RadioButton1->isChecked());
    EXPECT_EQ(d->PicturePath, QDir::cleanPath(LangResPath(QStringLiteral("images/paper.jpg"))));
    d->BtnCancel->click();
  });
  OpenFromMenu();
  EXPECT_TRUE(SheetBytes().contains("background: #f4f1ea url(../images/paper.jpg);"));
  EXPECT_EQ(Vars.TypeBkgChart, 0);
  EXPECT_EQ(Vars.FondImageChart, QStringLiteral("kept.jpg"));
}

}  // namespace
