// The transit options dialog as a user meets it: ticks in its lists, its modes, its
// buttons and the dialogs it opens, the record and the folder read back afterwards.
#include "../transits/transit_fixture.h"

#include "chart/AspectTypes.h"
#include "foundation/Names.h"
#include "transits/TransitOptions.h"
#include "transits/gui/ConfigFileDialogs.h"
#include "transits/gui/DlgOptionsTransits.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>

#include <functional>

namespace {

class TransitOptionsDialog : public TTransitFolderTest {
 protected:
  void SetUp() override {
    TTransitFolderTest::SetUp();
    keptData_ = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", dir_.path().toLocal8Bit());
    Vars.showDlgOptionsTransits = true;
    options_ = std::make_unique<TOptionsTransits>();
    ASSERT_TRUE(options_->Loaded()) << options_->LoadError().toStdString();
  }
  void TearDown() override {
    options_.reset();
    qputenv("XDG_DATA_HOME", keptData_);
    TTransitFolderTest::TearDown();
  }
  static QListWidgetItem* Find(QListWidget* list, const QString& text) {
    const auto found = list->findItems(text, Qt::MatchExactly);
    if (!found.isEmpty()) return found.first();
    // A configuration is listed by its name in words, its file's name kept with it.
    for (int row = 0; row < list->count(); ++row)
      if (list->item(row)->data(Qt::UserRole).toString() == text) return list->item(row);
    return nullptr;
  }
  static void Tick(QListWidget* list, int row, bool on) {
    list->item(row)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
  }
  bool SawBox(const QString& key) const {
    const QString text = GetResText(key).section(u'%', 0, 0).left(20);
    for (const auto& b : Boxes())
      if (b.message.contains(text)) return true;
    return false;
  }
  TRecordingMessageBoxService& Answers() { return *RecordingMessageBoxService(); }

  QByteArray keptData_;
  std::unique_ptr<TOptionsTransits> options_;
};

// Runs `act` on the first modal dialog of type D once it is shown.
template <class D>
void WhenShown(std::function<void(D*)> act) {
  QTimer::singleShot(0, [act] {
    auto* dlg = qobject_cast<D*>(QApplication::activeModalWidget());
    if (!dlg) return WhenShown<D>(act);
    act(dlg);
  });
}

TEST_F(TransitOptionsDialog, TicksOfEachModeGoIntoTheShownBodysRecord) {
  TDlgOptionsTrans dlg(nullptr, *options_);
  ASSERT_EQ(dlg.CheckListBox1->count(), 23);  // points 0..14 and 18..25
  ASSERT_EQ(dlg.CheckListBox2->count(), 37);  // points 0..14, 16..25 and the twelve cusps
  ASSERT_EQ(dlg.CheckListBox3->count(), 37);
  const int body = dlg.CurrentBody;
  ASSERT_TRUE(options_->MovingBodies(body));
  EXPECT_EQ(dlg.Label6->text(), PlanetName(body));

  // Mode 0: list 2 the moving targets, list 3 the natal ones; the cusps are points 32..43.
  Tick(dlg.CheckListBox3, 36, false);  // cusp XII
  Tick(dlg.CheckListBox2, 2, true);
  Tick(dlg.CheckListBox3, 15, true);  // point 16 (the first after 14)
  Tick(dlg.CheckListBox3, 36, true);
  EXPECT_TRUE((options_->NatalTargets(body) >> 16) & 1u);
  EXPECT_TRUE((options_->NatalTargets(body) >> 43) & 1u);
  EXPECT_TRUE((options_->TransitTargets(body) >> 2) & 1u);
  dlg.TickWholeList(false, false);
  EXPECT_EQ(options_->TransitTargets(body), 0u);
  EXPECT_EQ(dlg.Modified, 1);

  struct Case {
    int mode;
    int lines;
    int row;
    std::function<bool()> stored;
  };
  const Case cases[] = {
      {TDlgOptionsTrans::ModeHouses, 12, 4, [&] { return options_->Houses(body, 5); }},
      {TDlgOptionsTrans::ModeSigns, 12, 11, [&] { return options_->SignIngresses(body, 12); }},
      {TDlgOptionsTrans::ModeColumns, 12, 9, [&] { return options_->Columns(9) != 0; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    dlg.ModeButtons[c.mode]->click();
    ASSERT_EQ(dlg.CheckListBox2->count(), c.lines);
    EXPECT_FALSE(dlg.CheckListBox3->isVisibleTo(&dlg));
    Tick(dlg.CheckListBox2, c.row, false);
    EXPECT_FALSE(c.stored());
    Tick(dlg.CheckListBox2, c.row, true);
    EXPECT_TRUE(c.stored());
  }
  EXPECT_TRUE(dlg.CheckListBox2->item(0)->text().endsWith(GetResText("dpartr10")));
}

TEST_F(TransitOptionsDialog, AspectTypesSharingANameAreOneLine) {
  // The first name carried by more than one type, and its types.
  QMap<QString, QVector<int>> types;
  QStringList order;
  for (int t = 0; t < kAspectTypeCount; ++t) {
    QString name;
    AspectKey(t, name);
    if (!types.contains(name)) order << name;
    types[name] << t;
  }
  QString shared;
  for (const QString& n : order)
    if (types[n].size() > 1) {
      shared = n;
      break;
    }
  ASSERT_FALSE(shared.isEmpty());
  const QVector<int> sharing = types[shared];

  const int body = 0;
  options_->SetMovingBodies(body, 1);
  options_->SetAspect(body, sharing[0], true);
  for (int i = 1; i < sharing.size(); ++i) options_->SetAspect(body, sharing[i], false);
  TDlgOptionsTrans dlg(nullptr, *options_);
  dlg.SelectBody(body);
  dlg.ModeButtons[TDlgOptionsTrans::ModeAspects]->click();
  EXPECT_EQ(dlg.CheckListBox2->count(), order.size());
  EXPECT_EQ(dlg.CheckListBox2->findItems(shared, Qt::MatchExactly).size(), 1);
  QListWidgetItem* line = Find(dlg.CheckListBox2, shared);
  ASSERT_TRUE(line);
  EXPECT_EQ(line->checkState(), Qt::Checked);  // from the first type of the name
  line->setCheckState(Qt::Unchecked);
  for (int t : sharing) EXPECT_FALSE(options_->Aspects(body, t)) << t;
  line->setCheckState(Qt::Checked);
  for (int t : sharing) EXPECT_TRUE(options_->Aspects(body, t)) << t;
}

TEST_F(TransitOptionsDialog, BodiesStepWithWrapAndCopyGivesTheirSetsToTheTickedOnly) {
  TDlgOptionsTrans dlg(nullptr, *options_);
  for (int row = 0; row < dlg.CheckListBox1->count(); ++row) Tick(dlg.CheckListBox1, row, row == 0 || row == 2 || row == 22);
  const int first = 0, second = 2, last = 25;
  dlg.SelectBody(first);
  dlg.UpButton->click();
  EXPECT_EQ(dlg.CurrentBody, last);
  dlg.DownButton->click();
  EXPECT_EQ(dlg.CurrentBody, first);
  dlg.DownButton->click();
  EXPECT_EQ(dlg.CurrentBody, second);
  EXPECT_EQ(dlg.Label6->text(), PlanetName(second));

  dlg.TickWholeList(true, false);
  Tick(dlg.CheckListBox3, 0, true);
  Tick(dlg.CheckListBox3, 36, true);
  dlg.Button4->click();
  const uint64_t natal = (uint64_t(1) << 0) | (uint64_t(1) << 43);
  for (int p : {first, second, last}) EXPECT_EQ(options_->NatalTargets(p), natal) << p;
  for (int p : {1, 3, 16, 30, 43}) EXPECT_EQ(options_->NatalTargets(p), 0u) << p;
  EXPECT_EQ(options_->MovingBodies(1), 0);
}

TEST_F(TransitOptionsDialog, PeriodLordsOkLoadsTheFactoryConfiguration) {
  TTransitSettings factory;
  ASSERT_TRUE(factory.ReadPtrBytes(ReadAll(Factory()), true));
  options_->SetNatalTargets(0, 0);
  TDlgOptionsTrans dlg(nullptr, *options_);
  dlg.CheckBox1->click();
  EXPECT_FALSE(dlg.CheckListBox1->isEnabled());
  EXPECT_FALSE(dlg.CheckListBox2->isEnabled());
  EXPECT_FALSE(dlg.ListBox1->isEnabled());
  EXPECT_FALSE(dlg.PDJButton7->isEnabled());
  dlg.Button1->click();  // the question about saving answered yes
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(options_->DasaFilter, -1);
  EXPECT_EQ(options_->BodyConfig, factory.BodyConfig);

  // Saved, the filter holds when the dialog opens again: the box ticked, the lists disabled.
  TDlgOptionsTrans again(nullptr, *options_);
  EXPECT_TRUE(again.CheckBox1->isChecked());
  EXPECT_FALSE(again.CheckListBox1->isEnabled());
}

TEST_F(TransitOptionsDialog, SavingOverTheProgramsConfigurationAsksAnotherName) {
  options_->ConfigFileName = QStringLiteral("defaut.ptr");
  const QByteArray shipped = ReadAll(Lang("defaut.ptr"));
  TDlgOptionsTrans dlg(nullptr, *options_);
  Tick(dlg.CheckListBox2, 3, !dlg.CheckListBox2->item(3)->checkState());
  ASSERT_EQ(dlg.Modified, 1);
  WhenShown<TDlgSavePreferencesListTransits>([](TDlgSavePreferencesListTransits* save) {
    save->Edit1->setText(QStringLiteral("Mes Transits"));
    save->Button1->click();
  });
  dlg.Button1->click();  // the question about saving answered yes
  EXPECT_TRUE(SawBox("errtransreserved"));
  EXPECT_EQ(options_->ConfigFileName, QStringLiteral("mes transits.ptr"));
  EXPECT_EQ(ReadAll(Lang("mes transits.ptr")), options_->PtrFileBytes());
  EXPECT_EQ(ReadAll(Lang("defaut.ptr")), shipped);
  EXPECT_TRUE(Find(dlg.ListBox1, QStringLiteral("mes transits")));
  // The program's own configuration is listed in words, not by its file's name.
  EXPECT_TRUE(dlg.ListBox1->findItems(QStringLiteral("defaut"), Qt::MatchExactly).isEmpty());
  EXPECT_FALSE(dlg.ListBox1->findItems(QString::fromUtf8("Défaut"), Qt::MatchExactly).isEmpty());
}

TEST_F(TransitOptionsDialog, DeletingAConfigurationAsksAndSparesTheProgramsOwn) {
  ASSERT_TRUE(WriteAll(Lang("lentes.ptr"), options_->PtrFileBytes()));
  TDlgOptionsTrans dlg(nullptr, *options_);
  struct Case {
    const char* name;
    int answer;
    bool kept;
    const char* box;
  };
  const Case cases[] = {
      {"defaut", mrYes, true, "errtransreserved"},
      {"lentes", mrNo, true, "putbin"},
      {"lentes", mrYes, false, "putbin"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Answers().requests.clear();
    Answers().questionAnswer = c.answer;
    QListWidgetItem* item = Find(dlg.ListBox1, QString::fromUtf8(c.name));
    ASSERT_TRUE(item);
    dlg.ListBox1->setCurrentItem(item);
    dlg.PDJButton7->click();
    EXPECT_TRUE(SawBox(QString::fromUtf8(c.box)));
    EXPECT_EQ(QFileInfo::exists(Lang(QString::fromUtf8(c.name) + ".ptr")), c.kept);
    EXPECT_EQ(Find(dlg.ListBox1, QString::fromUtf8(c.name)) != nullptr, c.kept);
  }
}

TEST_F(TransitOptionsDialog, CancelPutsBackTheConfigurationOpened) {
  const QString opened = options_->ConfigFileName;
  const auto before = options_->BodyConfig;
  TDlgOptionsTrans dlg(nullptr, *options_);
  // Another configuration opened by a double click, then edited.
  QListWidgetItem* other = Find(dlg.ListBox1, QStringLiteral("Transits calendrier mensuel"));
  ASSERT_TRUE(other);
  dlg.ListBox1->setCurrentItem(other);
  dlg.ConfigDoubleClick();
  EXPECT_EQ(options_->ConfigFileName, QStringLiteral("Transits calendrier mensuel.ptr"));
  EXPECT_TRUE(dlg.Label8->text().endsWith(QStringLiteral("Transits calendrier mensuel")));
  dlg.TickWholeList(true, true);
  dlg.Button2->click();
  EXPECT_EQ(dlg.result(), QDialog::Rejected);
  EXPECT_EQ(options_->ConfigFileName, opened);
  EXPECT_EQ(options_->BodyConfig, before);
}

}  // namespace
