// The chart designer as the astrologer meets it: the real window offscreen with
// Anne's chart, the designer opened from its menu item
// and driven by its buttons, lists, fields and drops; what it leaves in the design
// tables (a private copy of the program's database) and in the chart's picture.
#include "anne_window.h"

#include "drawing/ChartDesigns.h"
#include "foundation/Language.h"
#include "foundation/DataModule.h"
#include "foundation/ResTexts.h"
#include "drawing/gui/ChartDesigner.h"
#include "drawing/gui/DesignDialogs.h"
#include "drawing/gui/DrawingWindows.h"
#include "platform/SqlDatabase.h"

#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QDragEnterEvent>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <tuple>
#include <vector>

namespace {

// One row of a design table, as stored.
struct TRow {
  int index2, figure, color, bkColor, x, y, w, h, r, thick;
  QString texture;
  bool operator==(const TRow&) const = default;
};

std::vector<TRow> Rows(const char* table, int design) {
  std::vector<TRow> rows;
  SqlQuery q(DataModule().Connection());
  EXPECT_TRUE(q.Prepare(QStringLiteral("select Index2, Figure, Color, BkColor, X, Y, W, H, R, Thick, Texture from %1 "
                                       "where indx = ?1 order by Index2")
                            .arg(QLatin1String(table))));
  q.Bind(1, design);
  EXPECT_TRUE(q.Open());
  for (; !q.Eof(); q.Next())
    rows.push_back({q.Field(0).toInt(), q.Field(1).toInt(), q.Field(2).toInt(), q.Field(3).toInt(), q.Field(4).toInt(),
                    q.Field(5).toInt(), q.Field(6).toInt(), q.Field(7).toInt(), q.Field(8).toInt(), q.Field(9).toInt(),
                    q.FieldText(10)});
  return rows;
}

std::vector<int> Figures(const std::vector<TRow>& rows) {
  std::vector<int> out;
  for (const TRow& r : rows) out.push_back(r.figure);
  return out;
}

// The rows numbered 0, 1, 2 … in their order: the renderer walks them so.
bool InIndex2Order(const std::vector<TRow>& rows) {
  for (size_t i = 0; i < rows.size(); ++i)
    if (rows[i].index2 != int(i)) return false;
  return true;
}

int DesignCount() {
  SqlQuery q(DataModule().Connection());
  EXPECT_TRUE(q.Prepare(QStringLiteral("select count(*) from chartsDesign")));
  EXPECT_TRUE(q.Open());
  return q.Field(0).toInt();
}

// Runs `answer` on the next modal dialog of type T once it shows.
template <typename T>
void AnswerDialog(std::function<void(T*)> answer) {
  auto* timer = new QTimer;
  timer->setInterval(20);
  QObject::connect(timer, &QTimer::timeout, [timer, answer] {
    auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
    if (!dialog) return;
    timer->stop();
    timer->deleteLater();
    answer(dialog);
  });
  timer->start();
}

// The name dialog of "Nouveau" and "Sauver" answered with `name` (the list row kept).
void AnswerName(const QString& name) {
  AnswerDialog<TDlgSave_Chart>([name](TDlgSave_Chart* d) {
    d->Edit1->setText(name);
    d->accept();
  });
}

// A row of one designer list dragged onto a row of another (or the same) list.
void Drop(TDesignerList* source, int row, TDesignerList* target, int targetRow) {
  std::unique_ptr<QMimeData> data(source->DragData(row));
  const QPoint at = target->visualItemRect(target->item(targetRow)).center();
  QDragEnterEvent enter(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target->viewport(), &enter);
  QDropEvent drop(QPointF(at), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target->viewport(), &drop);
}

int OperationRow(TToolCreateChart* d, int kind) {
  for (size_t i = 0; i < d->PaletteKinds.size(); ++i)
    if (d->PaletteKinds[i] == kind) return int(i);
  return -1;
}

// The share of the pixels of a ring around the picture's centre (radii as fractions of
// half the picture's width) that have the colour `colour`.
double Share(const QImage& picture, QRgb colour, double from, double to) {
  const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
  const double cx = image.width() / 2.0, cy = image.height() / 2.0, half = std::min(cx, cy);
  int inside = 0, same = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const double r = std::hypot(x + 0.5 - cx, y + 0.5 - cy) / half;
      if (r < from || r > to) continue;
      ++inside;
      if (image.pixel(x, y) == colour) ++same;
    }
  return inside ? double(same) / inside : 0.0;
}

// Anne's chart open in design 0, on a private copy of the program's database.
class ChartDesignerTest : public TAnneWindowTest {
protected:
  void SetUp() override {
    TAnneWindowTest::SetUp();
    if (HasFatalFailure()) return;
    shared_ = DataModule().Connection().Path();
    UseFreshDatabase();
    Vars.ChartType = 0;
    window->Windows().ChartWinAt(0)->SetChartType(0);
    window->RedrawChartTab(-1);
  }
  void TearDown() override {
    if (TToolCreateChart* d = OpenChartDesigner()) {
      d->Modified = false;
      d->close();
    }
    QCoreApplication::processEvents();
    TAnneWindowTest::TearDown();
    if (!shared_.isEmpty())
      DataModule().Connection().Open(shared_, QFileInfo(shared_).isWritable() ? SqlDatabase::Mode::ReadWrite
                                                                             : SqlDatabase::Mode::ReadOnly);
    Chartsdatas().LoadDesignNames();
  }
  void UseFreshDatabase() {
    const QString copy = dir.filePath(QStringLiteral("designs%1.db").arg(++copies_));
    // The designs as this test's base folder holds them (the connection may still name the
    // database of a test run before in this process, whose base folder is gone).
    ASSERT_TRUE(QFile::copy(DatabasePath(), copy));
    QFile(copy).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    ASSERT_TRUE(DataModule().Connection().Open(copy, SqlDatabase::Mode::ReadWrite));
    Chartsdatas().LoadDesignNames();
  }
  TToolCreateChart* OpenDesigner() {
    QAction* item = window->findChild<QAction*>(QStringLiteral("Crateurdemodlesdecartesduciel1"));
    EXPECT_TRUE(item && item->isEnabled());
    if (item) item->trigger();
    TToolCreateChart* d = OpenChartDesigner();
    EXPECT_TRUE(d && d->isVisible());
    return d;
  }
  QString WheelFile() { return window->Windows().ChartWinAt(-1)->ChartImageFile; }
  // Waits for the chart's picture to be drawn again after `before`.
  QImage NextWheel(const QString& before) {
    EXPECT_TRUE(QTest::qWaitFor([&] { return WheelFile() != before && QFile::exists(WheelFile()); }, 60000));
    return QImage(WheelFile());
  }
  TRecordingMessageBoxService& Boxes() { return *RecordingMessageBoxService(); }

  QString shared_;
  int copies_ = 0;
};

// The designer speaks the edition's language on every button the captions table names,
// the colour button included, and French in French ("objet", not "object").
TEST_F(ChartDesignerTest, ButtonsTakeTheEditionsCaptions) {
  struct Case {
    int language;
    const char* add;
    const char* colours;
  };
  const Case cases[] = {{LangFrench, "Ajouter l'objet sélectionné", "Modifier couleur"},
                        {LangEnglish, "Add the selected element", "Apply colours"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.colours);
    SetLanguage(c.language);
    TToolCreateChart* d = OpenDesigner();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->SpeedButton1->text(), QString::fromUtf8(c.add));
    EXPECT_EQ(d->Label17->text(), QString::fromUtf8(c.colours));
    d->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(QTest::qWaitFor([] { return OpenChartDesigner() == nullptr || !OpenChartDesigner()->isVisible(); }, 20000));
  }
  SetLanguage(LangFrench);
}

TEST_F(ChartDesignerTest, AddMoveDragTypeUndoAndDeclineFollowTheTableAndTheWheel) {
  TToolCreateChart* d = OpenDesigner();
  ASSERT_TRUE(d);
  const std::vector<TRow> opening = Rows("charts", 0);
  ASSERT_GE(opening.size(), 3u);
  ASSERT_TRUE(InIndex2Order(opening));
  EXPECT_EQ(d->ListBox3->count(), int(opening.size()));
  EXPECT_EQ(d->Label15->text(), Chartsdatas().DesignName(0));
  EXPECT_EQ(Rows("charts_backup", 0), opening);
  const size_t n = opening.size();
  const QString firstWheel = WheelFile();
  const QImage plain(firstWheel);
  ASSERT_FALSE(plain.isNull());

  // Add a filled centre disc after the last element: drawn over everything.
  d->ListBox3->setCurrentRow(int(n) - 1);
  d->ListBox4->setCurrentRow(OperationRow(d, 6));
  QTest::mouseClick(d->SpeedButton1, Qt::LeftButton);
  std::vector<TRow> rows = Rows("charts", 0);
  ASSERT_EQ(rows.size(), n + 1);
  EXPECT_TRUE(InIndex2Order(rows));
  EXPECT_EQ(rows.back().figure, 6);
  EXPECT_EQ(rows.back().r, 180);
  // The disc covers the middle of the wheel in one colour, where aspect lines were.
  const QImage withDisc = NextWheel(firstWheel);
  const QRgb disc = withDisc.convertToFormat(QImage::Format_ARGB32).pixel(withDisc.width() / 2 + withDisc.width() / 10,
                                                                           withDisc.height() / 2);
  EXPECT_GT(Share(withDisc, disc, 0.05, 0.35), 0.97);
  EXPECT_LT(Share(plain, disc, 0.05, 0.35), 0.9);

  // A radius typed reaches the row and the drawing: the disc shrinks to the middle.
  EXPECT_EQ(d->ListBox3->currentRow(), int(n));
  d->PageControl1->setCurrentIndex(2);
  QLineEdit* radius = d->Fields[4];
  ASSERT_TRUE(radius->isEnabled());
  const QString discWheel = WheelFile();
  radius->setText(QStringLiteral("60"));
  QTest::keyClick(radius, Qt::Key_Return);
  EXPECT_EQ(Rows("charts", 0).back().r, 60);
  const QImage smaller = NextWheel(discWheel);
  EXPECT_GT(Share(smaller, disc, 0.05, 0.1), 0.97);
  EXPECT_LT(Share(smaller, disc, 0.3, 0.35), 0.5);

  // Up one row: the disc and the element before it change places.
  d->PageControl1->setCurrentIndex(0);
  QTest::mouseClick(d->SpeedButton3, Qt::LeftButton);
  rows = Rows("charts", 0);
  EXPECT_TRUE(InIndex2Order(rows));
  EXPECT_EQ(rows[n - 1].figure, 6);
  EXPECT_EQ(rows[n].figure, opening[n - 1].figure);
  EXPECT_EQ(d->ListBox3->currentRow(), int(n) - 1);

  // Dragged to the first row: drawn first, under everything.
  Drop(d->ListBox3, int(n) - 1, d->ListBox3, 0);
  rows = Rows("charts", 0);
  EXPECT_TRUE(InIndex2Order(rows));
  EXPECT_EQ(rows[0].figure, 6);
  std::vector<int> expected = Figures(opening);
  // The disc first, then every element of the opening in its own order.
  expected.insert(expected.begin(), 6);
  EXPECT_EQ(Figures(rows), expected);

  // An operation dropped on a row is inserted after it.
  Drop(d->ListBox4, OperationRow(d, 17), d->ListBox3, 1);
  rows = Rows("charts", 0);
  ASSERT_EQ(rows.size(), n + 2);
  EXPECT_EQ(rows[2].figure, 17);

  // Undo gives back the rows at opening exactly.
  QTest::mouseClick(d->UndoButton, Qt::LeftButton);
  EXPECT_EQ(Rows("charts", 0), opening);
  EXPECT_EQ(d->ListBox3->count(), int(n));

  // Removed after its question; then "keep changes: No" on closing gives back the opening rows.
  d->ListBox3->setCurrentRow(0);
  const size_t asked = Boxes().requests.size();
  QTest::mouseClick(d->SpeedButton2, Qt::LeftButton);
  ASSERT_EQ(Boxes().requests.size(), asked + 1);
  EXPECT_EQ(Boxes().requests.back().kind, TMessageKind::AskYesNo);
  EXPECT_EQ(Rows("charts", 0).size(), n - 1);
  Boxes().questionAnswers = {mrNo};
  QTest::mouseClick(d->PDJButton3, Qt::LeftButton);
  EXPECT_TRUE(QTest::qWaitFor([] { return OpenChartDesigner() == nullptr; }, 60000));
  EXPECT_EQ(Boxes().requests.back().message, GetResText(QStringLiteral("TCC_AcceptMod")));
  EXPECT_EQ(Rows("charts", 0), opening);
  EXPECT_EQ(Vars.ChartType, 0);
}

// "Keep the changes?" answered yes when another design is about to be opened (the choice
// then cancelled) keeps them for now; a later "No" on closing goes back to the design as it
// was when the designer opened, both edits undone: the copy taken at opening is the way back.
TEST_F(ChartDesignerTest, NoAfterAKeptChangeGoesBackToTheDesignAtOpening) {
  TToolCreateChart* d = OpenDesigner();
  ASSERT_TRUE(d);
  const std::vector<TRow> opening = Rows("charts", 0);
  ASSERT_GE(opening.size(), 3u);
  d->ListBox3->setCurrentRow(0);
  QTest::mouseClick(d->SpeedButton2, Qt::LeftButton);  // removed, its question answered yes
  ASSERT_EQ(Rows("charts", 0).size(), opening.size() - 1);
  Boxes().questionAnswers = {mrYes};
  AnswerDialog<TDlgChoose_Chart>([](TDlgChoose_Chart* c) { c->reject(); });
  QTest::mouseClick(d->Button1, Qt::LeftButton);  // "Ouvrir": keep the changes? yes
  EXPECT_EQ(Boxes().requests.back().message, GetResText(QStringLiteral("TCC_AcceptMod")));
  ASSERT_EQ(Rows("charts", 0).size(), opening.size() - 1);
  d->ListBox3->setCurrentRow(0);
  QTest::mouseClick(d->SpeedButton2, Qt::LeftButton);  // a second element removed
  ASSERT_EQ(Rows("charts", 0).size(), opening.size() - 2);
  Boxes().questionAnswers = {mrNo};
  QTest::mouseClick(d->PDJButton3, Qt::LeftButton);
  EXPECT_TRUE(QTest::qWaitFor([] { return OpenChartDesigner() == nullptr; }, 60000));
  EXPECT_EQ(Boxes().requests.back().message, GetResText(QStringLiteral("TCC_AcceptMod")));
  EXPECT_EQ(Rows("charts", 0), opening);
}

TEST_F(ChartDesignerTest, ColoursOfAnElementAndOfTheSignsAreWrittenAtOnce) {
  TToolCreateChart* d = OpenDesigner();
  ASSERT_TRUE(d);
  const std::vector<TRow> opening = Rows("charts", 0);
  int signs = -1;
  for (size_t i = 0; i < opening.size(); ++i)
    if (opening[i].figure == 49) signs = int(i);
  // A colour of the element: the dialog's choice goes to the row, the custom colours to Colors.inf.
  d->PageControl1->setCurrentIndex(1);
  d->ListBox3->setCurrentRow(0);
  AnswerDialog<QColorDialog>([](QColorDialog* c) {
    QColorDialog::setCustomColor(0, QColor(1, 2, 3));
    c->setCurrentColor(QColor(0x12, 0x34, 0x56));
    c->accept();
  });
  QTest::mouseClick(d->ColourButtons[0], Qt::LeftButton);
  EXPECT_EQ(Rows("charts", 0)[0].color, 0x563412);  // red in the low byte
  QFile colours(LanguageFolder() + QStringLiteral("Colors.inf"));
  ASSERT_TRUE(colours.open(QIODevice::ReadOnly));
  const QList<QByteArray> lines = colours.readAll().split('\n');
  EXPECT_EQ(lines.value(0).trimmed(), QByteArray("ColorA=030201"));
  EXPECT_EQ(lines.size(), 17);  // sixteen lines and the end
  // "Couleur maisons sec." of the sign glyphs (kind 10) writes the field it shows, W.
  int glyphs = -1;
  for (size_t i = 0; i < opening.size(); ++i)
    if (opening[i].figure == 10) glyphs = int(i);
  ASSERT_GE(glyphs, 0);
  d->ListBox3->setCurrentRow(glyphs);
  ASSERT_TRUE(d->ColourButtons[2]->isEnabled());
  AnswerDialog<QColorDialog>([](QColorDialog* c) {
    c->setCurrentColor(QColor(0x10, 0x20, 0x30));
    c->accept();
  });
  QTest::mouseClick(d->ColourButtons[2], Qt::LeftButton);
  EXPECT_EQ(Rows("charts", 0)[size_t(glyphs)].w, 0x302010);
  EXPECT_EQ(Rows("charts", 0)[size_t(glyphs)].h, opening[size_t(glyphs)].h);
  EXPECT_EQ(d->ColourButtons[2]->property("colour").toUInt(), 0x302010u);
  if (signs < 0) GTEST_SKIP() << "design 0 has no ring of sign colours";
  // The twelve sign colours of kind 49: Leo (sign 5) lies in W.
  d->ListBox3->setCurrentRow(signs);
  ASSERT_TRUE(d->Panel2->isVisibleTo(d));
  AnswerDialog<QColorDialog>([](QColorDialog* c) {
    c->setCurrentColor(QColor(0xAA, 0xBB, 0xCC));
    c->accept();
  });
  QTest::mouseClick(d->SignButtons[4], Qt::LeftButton);
  EXPECT_EQ(Rows("charts", 0)[size_t(signs)].w, 0xCCBBAA);
}

TEST_F(ChartDesignerTest, DesignNamesNewSaveAndRestore) {
  const int designs = DesignCount();
  struct Case {
    const char* what;
    bool save;         // "Sauver", else "Nouveau"
    bool editFirst;    // an element added before
    const char* name;  // nullptr: the name of design 3
    int answer;        // to the replace question
    int newDesigns;    // rows added to chartsDesign
    bool asked;        // the replace question was asked
    const char* error; // the key of the error shown
  };
  const Case cases[] = {
      {"New with a fresh name copies the design chosen", false, false, "Carte de Marie", mrYes, 1, false, nullptr},
      {"New with another design's name, No", false, false, nullptr, mrNo, 0, true, nullptr},
      {"New with another design's name, Yes", false, false, nullptr, mrYes, 0, true, nullptr},
      {"New with no name", false, false, "", mrYes, 0, false, "TCC_ErrSName"},
      {"Save under a fresh name", true, true, "Ma roue", mrYes, 1, false, nullptr},
      {"Save under another design's name, No", true, true, nullptr, mrNo, 0, true, nullptr},
      {"Save with no name", true, true, "  ", mrYes, 0, false, "TCC_ErrSName"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UseFreshDatabase();
    Vars.ChartType = 0;
    TToolCreateChart* d = OpenDesigner();
    ASSERT_TRUE(d);
    const std::vector<TRow> design0 = Rows("charts", 0), design3 = Rows("charts", 3);
    if (c.editFirst) {
      d->ListBox3->setCurrentRow(0);
      d->ListBox4->setCurrentRow(OperationRow(d, 17));
      QTest::mouseClick(d->SpeedButton1, Qt::LeftButton);
    }
    const std::vector<TRow> edited = Rows("charts", 0);
    const QString name = c.name ? QString::fromUtf8(c.name) : Chartsdatas().DesignName(3);
    Boxes().questionAnswers = {c.answer};
    const size_t asked = Boxes().requests.size();
    AnswerName(name);
    QTest::mouseClick(c.save ? d->Button2 : d->PDJButton7, Qt::LeftButton);
    EXPECT_EQ(DesignCount(), designs + c.newDesigns);
    bool question = false;
    QString error;
    for (size_t i = asked; i < Boxes().requests.size(); ++i) {
      if (Boxes().requests[i].message == FormatResText("TCC_QReplaceName", name.trimmed())) question = true;
      if (Boxes().requests[i].kind == TMessageKind::Error) error = Boxes().requests[i].message;
    }
    EXPECT_EQ(question, c.asked);
    EXPECT_EQ(error, c.error ? GetResText(QLatin1String(c.error)) : QString());
    const int target = Chartsdatas().DesignNumberOfName(name);
    if (c.newDesigns) {
      // The next number, its rows: a copy of design 0 (New) or the edited rows (Save);
      // the design opened stays as it was loaded.
      EXPECT_EQ(target, Chartsdatas().DesignNumberOfName(name));
      EXPECT_EQ(Vars.ChartType, target);
      EXPECT_EQ(Rows("charts", target), c.save ? edited : design0);
      EXPECT_EQ(Rows("charts", 0), design0);
      EXPECT_EQ(d->Label15->text(), name);
    } else if (c.asked && c.answer == mrYes) {
      // Design 3 becomes a copy of design 0 and is the one shown.
      EXPECT_EQ(Rows("charts", 3), design0);
      EXPECT_EQ(Vars.ChartType, 3);
    } else {
      // Nothing changed: design 3 as it was, the edits still live in design 0.
      EXPECT_EQ(Rows("charts", 3), design3);
      EXPECT_EQ(Rows("charts", 0), edited);
      EXPECT_EQ(Vars.ChartType, 0);
    }
    d->Modified = false;
    d->close();
    ASSERT_TRUE(QTest::qWaitFor([] { return OpenChartDesigner() == nullptr; }, 60000));
    // The design of the chart comes back when the designer goes.
    EXPECT_EQ(Vars.ChartType, 0);
  }

  // "Restituer modèle" on design 1 edited and saved earlier gives back its shipped rows.
  UseFreshDatabase();
  Vars.ChartType = 1;
  window->Windows().ChartWinAt(0)->SetChartType(1);
  TToolCreateChart* d = OpenDesigner();
  ASSERT_TRUE(d);
  ASSERT_EQ(Vars.ChartType, 1);
  const std::vector<TRow> shipped = Rows("charts_shipped", 1);
  ASSERT_FALSE(shipped.empty());
  // The first row as resources/db/charts/design01.tsv ships it.
  EXPECT_EQ(shipped[0], (TRow{0, 6, 9868950, 16777215, 0, 0, 0, 0, 268, 1, QString()}));
  d->ListBox3->setCurrentRow(0);
  QTest::mouseClick(d->SpeedButton2, Qt::LeftButton);  // removed (the question answered yes)
  AnswerName(Chartsdatas().DesignName(1));
  QTest::mouseClick(d->Button2, Qt::LeftButton);
  ASSERT_EQ(Rows("charts", 1).size(), shipped.size() - 1);
  EXPECT_EQ(Rows("charts_backup", 1), Rows("charts", 1));  // kept: the way back is the saved design
  AnswerDialog<TDlgRestoreChart>([](TDlgRestoreChart* r) {
    const auto found = r->ListBox1->findItems(Chartsdatas().DesignName(1), Qt::MatchExactly);
    if (!found.isEmpty()) r->ListBox1->setCurrentItem(found.first());
    r->accept();
  });
  Boxes().questionAnswers = {mrYes};
  QTest::mouseClick(d->Button4, Qt::LeftButton);
  EXPECT_EQ(Rows("charts", 1), shipped);
  EXPECT_EQ(d->ListBox3->count(), int(shipped.size()));
}

// One designer for every chart tab: asked again, the open one comes forward; while it is
// open the sober style is off; when it goes, the style and the design of the settings
// (design 1, the last one chosen) come back and every chart tab, the one not current
// too, is drawn anew. Over a document the command says the window is no chart and opens
// nothing.
TEST_F(ChartDesignerTest, OneDesignerAndEveryChartTabDrawnAgainWhenItGoes) {
  Vars.Cartesobre = true;
  ASSERT_TRUE(window->OpenChartFile(SaveChart(QStringLiteral("Bruno"), 2448000.5)));
  ASSERT_EQ(window->Windows().CountChartWindows(), 2);
  // Choosing design 1 for Bruno makes it the settings' design.
  window->Windows().ChartWinAt(-1)->SetChartType(1);
  ASSERT_EQ(Vars.ChartType, 1);
  std::vector<QString> before;
  for (int i = 0; i < 2; ++i) before.push_back(window->Windows().ChartWinAt(i)->ChartImageFile);
  TToolCreateChart* d = OpenDesigner();
  ASSERT_TRUE(d);
  EXPECT_FALSE(Vars.Cartesobre);
  window->findChild<QAction*>(QStringLiteral("Crateurdemodlesdecartesduciel1"))->trigger();
  EXPECT_EQ(OpenChartDesigner(), d);
  EXPECT_EQ(window->findChildren<TToolCreateChart*>().size(), 1);
  d->Modified = false;
  d->close();
  ASSERT_TRUE(QTest::qWaitFor([] { return OpenChartDesigner() == nullptr; }, 60000));
  EXPECT_TRUE(Vars.Cartesobre);
  EXPECT_EQ(Vars.ChartType, 1);
  for (int i = 0; i < 2; ++i) {
    T_chartWin_* w = window->Windows().ChartWinAt(i);
    EXPECT_TRUE(QTest::qWaitFor([&] { return w->ChartImageFile != before[size_t(i)] && QFile::exists(w->ChartImageFile); },
                                60000))
        << i;
  }

  window->findChild<QAction*>(QStringLiteral("QuestionsposesFAQ1"))->trigger();
  ASSERT_TRUE(QTest::qWaitFor([&] { return window->Windows().WindowKindAt(-1) == 45; }, 60000));
  const size_t asked = Boxes().requests.size();
  ShowChartDesigner();
  ASSERT_EQ(Boxes().requests.size(), asked + 1);
  EXPECT_EQ(Boxes().requests.back().message, GetResText(QStringLiteral("WinNoGoodModif")));
  EXPECT_EQ(OpenChartDesigner(), nullptr);
}

TEST_F(ChartDesignerTest, ClosingStoresAPreviewTheChooserShows) {
  TToolCreateChart* d = OpenDesigner();
  ASSERT_TRUE(d);
  QTest::mouseClick(d->PDJButton3, Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([] { return OpenChartDesigner() == nullptr; }, 60000));
  SqlQuery q(DataModule().Connection());
  ASSERT_TRUE(q.Prepare(QStringLiteral("select Bitmap from chartsDesign where indx = 0")));
  ASSERT_TRUE(q.Open());
  const QByteArray png = q.Field(0).toByteArray();
  ASSERT_TRUE(png.startsWith("\x89PNG"));
  QImage preview;
  ASSERT_TRUE(preview.loadFromData(png, "PNG"));
  EXPECT_GT(preview.width(), 50);
  EXPECT_LE(preview.width(), 220);
  TDlgChoose_Chart chooser(window.get());
  chooser.Picker->OpenDesignList(0);
  EXPECT_FALSE(chooser.Picker->Preview->pixmap().isNull());
}

}  // namespace
