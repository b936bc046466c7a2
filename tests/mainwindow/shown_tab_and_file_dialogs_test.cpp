// The frame of the main window as an astrologer meets it with many windows open: the tab of
// the window shown stays in view (name and close mark) whatever the number of windows, and
// the wheel over the row moves it; every file dialog of the French edition speaks French
// (its list's folders, sizes and dates too); Escape cancels the return's date dialog from
// its year field.
#include "anne_window.h"
#include "when_modal.h"

#include "calculators/gui/DateNewThmDlg.h"
#include "chartfiles/gui/DlgOpenFilethm.h"
#include "chartfiles/gui/ExportDlg.h"
#include "foundation/AppSettings.h"
#include "tools/gui/TechniqueChoiceDialogs.h"
#include "foundation/Language.h"
#include "foundation/gui/FileDialogs.h"
#include "foundation/gui/UpDownEdit.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QWheelEvent>
#include <iostream>

namespace {

constexpr int kWait = 60000;

class ShownTab : public TAnneWindowTest {
protected:
  TBrowserPage* Page() { return window->CurrentBrowser()->Page(); }
  // The row of the page shown says the current window is shown and holds its whole button
  // (its name and its close mark) inside the row's own rectangle.
  QString RowState() {
    return Page()
        ->RunScriptAndWait(QStringLiteral(
            "(function(){var bar=document.getElementById('tabbar');if(!bar)return 'no row';"
            "var li=bar.querySelector('li.tabactive');if(!li)return 'no shown tab';"
            "var name=li.querySelector('span[id^=\"t\"]'),close=li.querySelector('.closebtntab img');"
            "var b=bar.getBoundingClientRect(),n=name.getBoundingClientRect(),c=close.getBoundingClientRect();"
            "function inside(r){return r.width>0&&r.left>=b.left-1&&r.right<=b.right+1&&r.top>=b.top-1&&r.bottom<=b.bottom+1;}"
            "return name.id+' '+(inside(n)&&inside(c)?'in view':'out of view')+' row '+Math.round(b.left)+'..'+"
            "Math.round(b.right)+' tab '+Math.round(n.left)+'..'+Math.round(c.right)+' buttons '+"
            "bar.querySelectorAll('li').length;})()"),
                           2000)
        .value_or(QVariant())
        .toString();
  }
  void ExpectShownTabInView(const std::string& what) {
    const QString expected = QStringLiteral("t%1 in view").arg(window->Windows().GetCurrentIndex());
    QString state;
    const bool ok = QTest::qWaitFor(
        [&] {
          state = RowState();
          return state.startsWith(expected + u' ') &&
                 state.endsWith(QStringLiteral(" buttons %1").arg(window->Windows().Count()));
        },
        kWait);
    EXPECT_TRUE(ok) << what << ": " << state.toStdString();
  }
  int RowScroll() {
    return Page()
        ->RunScriptAndWait(QStringLiteral("Math.round(document.getElementById('tabbar').scrollLeft)"), 2000)
        .value_or(QVariant(-1))
        .toInt();
  }
};

// From one to thirty windows, names as long as a user's: the tab of the chart just opened,
// then of the first and of one in the middle, is inside the row with its close mark; the
// wheel over the row moves it sideways, and a click on the name then seen shows that window.
TEST_F(ShownTab, TheShownTabStaysInViewAndTheWheelMovesTheRow) {
  ExpectShownTabInView("Anne alone");
  for (int n = 2; n <= 30; ++n) {
    ASSERT_TRUE(window->OpenChartFile(SaveChart(QStringLiteral("Essai Badajoz-Villanueva %1").arg(n), kAnneJd + 37 * n)));
    const std::string what = std::to_string(n) + " windows";
    ExpectShownTabInView(what + ", the last opened");
    ASSERT_FALSE(HasFailure());
    if (n % 7 == 0 || n == 30) {
      window->ActivateDocTab(0);
      ExpectShownTabInView(what + ", the first");
      window->ActivateDocTab(n / 2);
      ExpectShownTabInView(what + ", the middle one");
      window->ActivateDocTab(n - 1);
      ExpectShownTabInView(what + ", the last again");
    }
  }
  ASSERT_FALSE(HasFailure());

  // The first window shown: the row at its start, the others past its right end.
  window->ActivateDocTab(0);
  ExpectShownTabInView("the first of thirty");
  ASSERT_TRUE(PageSays(Page(), QStringLiteral("(function(){var b=document.getElementById('tabbar');"
                                              "return b.scrollWidth>b.clientWidth+200&&b.scrollLeft===0;})()")))
      << RowState().toStdString();
  // The wheel turned over the row, as a mouse sends it.
  QWidget* view = window->CurrentBrowser()->focusProxy() ? window->CurrentBrowser()->focusProxy() : window->CurrentBrowser();
  const QPoint at(view->width() / 2, 12);
  for (int turn = 0; turn < 3; ++turn) {
    QWheelEvent wheel(at, view->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                      false);
    QApplication::sendEvent(view, &wheel);
    QTest::qWait(100);
  }
  EXPECT_TRUE(QTest::qWaitFor([&] { return RowScroll() > 0; }, 20000)) << "the row did not move";
  EXPECT_EQ(Page()->RunScriptAndWait(QStringLiteral("Math.round(window.scrollY)")).value_or(QVariant(-1)).toInt(), 0)
      << "the page moved with the row";
  // The name now first seen in the row, clicked, shows its window.
  const int seen = Page()
                       ->RunScriptAndWait(QStringLiteral(
                           "(function(){var bar=document.getElementById('tabbar'),b=bar.getBoundingClientRect();"
                           "var s=bar.querySelectorAll('span[id^=\"t\"]');for(var i=0;i<s.length;i++){"
                           "var r=s[i].getBoundingClientRect();if(r.left>=b.left&&r.right<=b.right&&i>0)return i;}return -1;})()"))
                       .value_or(QVariant(-1))
                       .toInt();
  ASSERT_GT(seen, 0);
  Page()->RunScriptAndWait(QStringLiteral("document.querySelector('#tabbar #t%1').click(); true").arg(seen));
  EXPECT_TRUE(QTest::qWaitFor([&] { return window->Windows().GetCurrentIndex() == seen; }, kWait));
  ExpectShownTabInView("the window clicked in the moved row");
}

// ---- File dialogs ----

// Words of Qt's English dialog that a French dialog must not show (whole words, as written).
const QRegularExpression& EnglishWords() {
  static const QRegularExpression words(QStringLiteral(
      "\\b(Folder|Folders|File|Files|bytes?|KiB|MiB|GiB|Name|Size|Date Modified|Modified|Look in|Save|Open|Cancel|"
      "Choose|Back|Forward|Parent Directory|Create New Folder|New Folder|List View|Detail View|Computer|Rename|Delete|"
      "Show hidden files|Recent Places|All Files|Directory|Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec)\\b"));
  return words;
}

// Every text a file dialog shows: its caption, labels, buttons and their hints, the boxes'
// items, its menus' items, and every row of its list with its column names.
QStringList TextsOf(QFileDialog* dlg) {
  QStringList texts{dlg->windowTitle()};
  for (QLabel* l : dlg->findChildren<QLabel*>())
    if (l->isVisibleTo(dlg)) texts << l->text();
  for (QAbstractButton* b : dlg->findChildren<QAbstractButton*>())
    if (b->isVisibleTo(dlg)) texts << b->text() << b->toolTip();
  for (QComboBox* c : dlg->findChildren<QComboBox*>())
    if (c->isVisibleTo(dlg))
      for (int i = 0; i < c->count(); ++i) texts << c->itemText(i);
  for (QAction* a : dlg->findChildren<QAction*>()) texts << a->text();
  for (QAbstractItemView* v : dlg->findChildren<QAbstractItemView*>()) {
    if (!v->isVisibleTo(dlg) || !v->model()) continue;
    QAbstractItemModel* m = v->model();
    const QModelIndex root = v->rootIndex();
    for (int c = 0; c < m->columnCount(root); ++c) texts << m->headerData(c, Qt::Horizontal).toString();
    for (int r = 0; r < m->rowCount(root); ++r)
      for (int c = 0; c < m->columnCount(root); ++c) texts << m->index(r, c, root).data().toString();
  }
  texts.removeAll(QString());
  return texts;
}

class FileDialogsInFrench : public TAnneWindowTest {
protected:
  void SetUp() override {
    TAnneWindowTest::SetUp();
    if (HasFatalFailure()) return;
    // A folder as a user has one: a sub-folder and a file of 449 bytes.
    listed = dir.filePath(QStringLiteral("liste"));
    ASSERT_TRUE(QDir().mkpath(listed + QStringLiteral("/Sous-dossier")));
    QFile file(listed + QStringLiteral("/notes.pdf"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(449, 'x'));
  }
  // Runs `item` (a menu item's name) answering its dialogs: a file dialog shown on the
  // folder above, read whole, then cancelled; any other dialog by its default button.
  // The texts of the file dialog met, empty when none came.
  QStringList FileDialogTexts(const char* item, QString* className) {
    QAction* a = window->findChild<QAction*>(QLatin1String(item));
    EXPECT_NE(a, nullptr) << item;
    if (!a) return {};
    window->ActivateDocTab(0);
    window->RefreshMenus(true);
    a->setEnabled(true);
    QStringList texts;
    bool met = false;
    QWidget* asked = nullptr;
    int asks = 0;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
      QWidget* w = QApplication::activeModalWidget();
      if (!w) return;
      if (auto* f = qobject_cast<QFileDialog*>(w)) {
        if (met) return f->reject();
        met = true;
        answer.stop();
        if (className) *className = QString::fromLatin1(f->metaObject()->className());
        f->setDirectory(listed);
        // The list once the folder's three rows (its file, its sub-folder) are read.
        auto* list = f->findChild<QAbstractItemView*>(QStringLiteral("treeView"));
        if (list && !list->isVisible()) list = f->findChild<QAbstractItemView*>(QStringLiteral("listView"));
        (void)QTest::qWaitFor([&] { return list && list->model() && list->model()->rowCount(list->rootIndex()) >= 1; }, 20000);
        // The details view, which names the columns and shows the sizes and dates.
        if (auto* details = f->findChild<QAbstractButton*>(QStringLiteral("detailModeButton"))) details->click();
        QTest::qWait(50);
        texts = TextsOf(f);
        // Every file of the folder listed, as "*" typed in the name box lists them.
        f->setNameFilter(QStringLiteral("*"));
        (void)QTest::qWaitFor([&] { return list && list->model()->rowCount(list->rootIndex()) >= 2; }, 20000);
        QTest::qWait(50);
        texts += TextsOf(f);
        f->reject();
        answer.start(20);
        return;
      }
      // A dialog still there after its default button was pressed a few times is cancelled.
      if (w == asked) {
        if (++asks > 5) {
          if (auto* d = qobject_cast<QDialog*>(w)) return d->reject();
          return (void)w->close();
        }
      } else {
        asked = w;
        asks = 0;
      }
      // A button pressed once this look has returned: a dialog it opens is answered too.
      auto press = [](QAbstractButton* b) { QMetaObject::invokeMethod(b, "click", Qt::QueuedConnection); };
      // The export asks which charts: Anne's, then "Suivant" to its file.
      if (auto* e = qobject_cast<TExportThms*>(w)) {
        if (e->ListBox1->count() == 0) e->AddFiles({dir.filePath(QStringLiteral("Anne.astro"))});
        return press(e->Button1);
      }
      if (auto* d = qobject_cast<QDialog*>(w)) {
        for (QPushButton* b : d->findChildren<QPushButton*>())
          if (b->isDefault() && b->isEnabled()) return press(b);
        QMetaObject::invokeMethod(d, "accept", Qt::QueuedConnection);
      } else {
        w->close();
      }
    });
    answer.start(20);
    a->trigger();
    // A print window asks for its file once its page is laid out.
    (void)QTest::qWaitFor([&] { return met && !QApplication::activeModalWidget(); }, 30000);
    answer.stop();
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->inherits("THtmlPrinterObject")) w->deleteLater();
    return texts;
  }
  QString listed;
};

// Save, export, HTML export, the picture file, the old configuration's import and every
// print of the chart (on a machine without a printer, a PDF file): each asks through the
// program's file dialog, which shows no English word, its sub-folder "Dossier", its file's
// size "449 octets", its date in figures and the columns' names in French.
TEST_F(FileDialogsInFrench, EveryFileDialogSpeaksFrench) {
  if (!QPrinterInfo::availablePrinterNames().isEmpty()) GTEST_SKIP() << "a printer is installed: prints ask no file";
  window->Windows().ChartWinAt(0)->Event->Chart.FileName.clear();  // "Enregistrer" asks where
  const char* items[] = {"Sauver1",           "SauverQuickCharts1",   "Dansunfichier1",     "Carteenhtml1",
                         "Exporter_1",        "Importerconfiguration1", "PrintChart1",      "Carteduciel2",
                         "Cartesimple1",      "CarteduCielPriodes1",  "Deuxcartes1",        "Caete1",
                         "Listedesaspects1",  "Priodesplantaires3",   "Anaylsesdiverses1",  "Analyseduthme1",
                         "TouslesDc1",        "Ashtakavargadtaill1",  "CarteprincipauxDc",  "Touteslesprojections1",
                         "Toutesleshramoniques1"};
  int met = 0;
  for (const char* item : items) {
    SCOPED_TRACE(item);
    std::cerr << "file dialog of " << item << "\n";
    QString className;
    const QStringList texts = FileDialogTexts(item, &className);
    if (texts.isEmpty()) {
      ADD_FAILURE() << "no file dialog";
      continue;
    }
    ++met;
    EXPECT_EQ(className, QStringLiteral("TFileDialog"));
    for (const QString& t : texts)
      EXPECT_FALSE(EnglishWords().match(t).hasMatch()) << "\"" << t.toStdString() << "\"";
    EXPECT_TRUE(texts.contains(QStringLiteral("Dossier"))) << texts.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("449 octets"))) << texts.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("Fichier PDF")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Taille")) && texts.contains(QStringLiteral("Modifié le")));
    const QString today = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [&](const QString& t) { return t.startsWith(today); }));
    // The dialog's files left as they were: nothing saved.
    EXPECT_EQ(QDir(listed).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 2);
  }
  EXPECT_EQ(met, int(std::size(items)));
}

// The list's words of each edition, sizes in each unit (figures worked by hand).
TEST(FileDialogWords, SizesKindsAndDatesInTheEditionsWords) {
  PrivateBase base;
  ASSERT_TRUE(InitDataPaths());
  struct Case {
    bool english;
    const char *bytes, *one, *kb, *mb, *gb, *folder, *pdf, *bare;
  };
  for (const Case& c : {Case{false, "449 octets", "1 octet", "1,5 Ko", "12 Mo", "2,0 Go", "Dossier", "Fichier PDF", "Fichier"},
                       Case{true, "449 bytes", "1 byte", "1.5 KB", "12 MB", "2.0 GB", "Folder", "PDF file", "File"}}) {
    SCOPED_TRACE(c.english);
    ASSERT_TRUE(StartProgram(c.english, false));
    EXPECT_EQ(FileSizeText(449), QString::fromUtf8(c.bytes));
    EXPECT_EQ(FileSizeText(1), QString::fromUtf8(c.one));
    EXPECT_EQ(FileSizeText(1536), QString::fromUtf8(c.kb));
    EXPECT_EQ(FileSizeText(12 * 1024 * 1024 + 300), QString::fromUtf8(c.mb));
    EXPECT_EQ(FileSizeText(qint64(2) * 1024 * 1024 * 1024), QString::fromUtf8(c.gb));
    EXPECT_EQ(FileKindText(true, QString()), QString::fromUtf8(c.folder));
    EXPECT_EQ(FileKindText(false, QStringLiteral("pdf")), QString::fromUtf8(c.pdf));
    EXPECT_EQ(FileKindText(false, QString()), QString::fromUtf8(c.bare));
    EXPECT_EQ(FileDateText(QDateTime(QDate(2026, 12, 17), QTime(14, 5))), QStringLiteral("17/12/2026 14:05"));
  }
  SetLanguage(LangFrench);
}

// ---- The open dialog's folder tree ----

// "Ouvrir" (Ctrl+O): the folder tree starts at the user's home, the charts folder chosen in
// it, the home's folders its first rows (not the disk's root and its system folders); a
// charts folder outside the home shows the tree from the disk's root.
TEST_F(ShownTab, TheOpenDialogsTreeStartsAtHome) {
  const QByteArray keptHome = qgetenv("HOME");
  const QString home = dir.filePath(QStringLiteral("maison"));
  ASSERT_TRUE(QDir().mkpath(home + QStringLiteral("/Documents/Astro")));
  ASSERT_TRUE(QDir().mkpath(home + QStringLiteral("/Images")));
  qputenv("HOME", home.toLocal8Bit());
  const QString keptCharts = AppSettings().PathDocuments;
  QString root, current;
  QStringList rows;
  auto read = [&](TDlgOpenFilethm* dlg, int atLeast) {
    QAbstractItemModel* m = dlg->ShellTree->model();
    (void)QTest::qWaitFor([&] { return m->rowCount(dlg->ShellTree->rootIndex()) >= atLeast; }, 20000);
    root = m->data(dlg->ShellTree->rootIndex(), QFileSystemModel::FilePathRole).toString();
    current = m->data(dlg->ShellTree->currentIndex(), QFileSystemModel::FilePathRole).toString();
    rows.clear();
    for (int r = 0; r < m->rowCount(dlg->ShellTree->rootIndex()); ++r)
      rows << m->index(r, 0, dlg->ShellTree->rootIndex()).data().toString();
  };
  AppSettings().PathDocuments = home + QStringLiteral("/Documents/Astro");
  WhenModal<TDlgOpenFilethm>([&](TDlgOpenFilethm* dlg) {
    read(dlg, 2);
    dlg->reject();
  });
  window->findChild<QAction*>(QStringLiteral("Ouvrirdanslerpertoirecourant1"))->trigger();
  EXPECT_EQ(root, home);
  EXPECT_EQ(current, home + QStringLiteral("/Documents/Astro"));
  rows.sort();
  EXPECT_EQ(rows, QStringList({QStringLiteral("Documents"), QStringLiteral("Images")}));
  // A charts folder outside the home.
  AppSettings().PathDocuments = dir.path();
  {
    TDlgOpenFilethm dlg(window.get());
    read(&dlg, 1);
  }
  EXPECT_EQ(root, QDir::rootPath());
  EXPECT_EQ(current, dir.path());
  EXPECT_TRUE(rows.contains(QStringLiteral("tmp"))) << rows.join(u' ').toStdString();
  AppSettings().PathDocuments = keptCharts;
  qputenv("HOME", keptHome);
}

// ---- The equal houses' caption in each edition ----

class EditionCaption : public TAnneWindowTest, public ::testing::WithParamInterface<bool> {
protected:
  void SetUp() override {
    english = GetParam();
    TAnneWindowTest::SetUp();
  }
  void TearDown() override {
    TAnneWindowTest::TearDown();
    SetLanguage(LangFrench);
  }
};

// "Égales" asks from which point the Ascendant is derived, in the edition's words.
TEST_P(EditionCaption, EqualHousesAskInTheEditionsWords) {
  QString caption;
  WhenModal<TDlgPlanesEgales>([&](TDlgPlanesEgales* dlg) {
    caption = dlg->windowTitle();
    dlg->reject();
  });
  window->ActivateDocTab(0);
  window->RefreshMenus(true);
  window->findChild<QAction*>(QStringLiteral("Egales1"))->trigger();
  EXPECT_EQ(caption, english ? QStringLiteral("Ascendant derived from:") : QStringLiteral("Ascendant dérivé depuis :"));
}

INSTANTIATE_TEST_SUITE_P(BothEditions, EditionCaption, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? std::string("English") : std::string("French"); });

// ---- Escape in the date dialogs of derived charts ----

// A solar return and the secondary progressions ask their year; Escape typed while the year
// field has the keyboard closes the dialog and opens nothing.
TEST_F(ShownTab, EscapeFromTheYearFieldCancelsTheDateDialog) {
  for (const char* item : {"Rvolutionsolaire3", "Progressionssecondaires1"}) {
    SCOPED_TRACE(item);
    QAction* a = window->findChild<QAction*>(QLatin1String(item));
    ASSERT_NE(a, nullptr);
    window->ActivateDocTab(0);
    window->RefreshMenus(true);
    bool closed = false, focused = false;
    WhenModal<TDlgDateNewThm1>([&](TDlgDateNewThm1* dlg) {
      dlg->EA->setFocus();
      (void)QTest::qWaitFor([&] { return QApplication::focusWidget() == dlg->EA || dlg->EA->isAncestorOf(QApplication::focusWidget()); },
                      5000);
      QWidget* typing = QApplication::focusWidget();
      focused = typing && (typing == dlg->EA || dlg->EA->isAncestorOf(typing));
      QTest::keyClick(typing ? typing : dlg->EA, Qt::Key_Escape);
      closed = !dlg->isVisible();
      if (!closed) dlg->reject();
    });
    const int before = window->Windows().Count();
    a->trigger();
    EXPECT_TRUE(focused) << "the year field never had the keyboard";
    EXPECT_TRUE(closed) << "Escape left the dialog open";
    EXPECT_EQ(window->Windows().Count(), before);
  }
}

}  // namespace
