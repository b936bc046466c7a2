#include "transits/gui/DlgOptionsTransits.h"

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include "chart/AspectTypes.h"
#include "drawing/DrawPalette.h"
#include "foundation/Folders.h"
#include "foundation/HelpTopics.h"
#include "foundation/HtmlUtils.h"
#include "foundation/Language.h"
#include "foundation/MessageBoxes.h"
#include "foundation/Names.h"
#include "foundation/ResTexts.h"
#include "foundation/Variables.h"
#include "foundation/gui/FormTranslation.h"
#include "transits/MonthCalendar.h"
#include "transits/TransitOptions.h"
#include "transits/gui/ConfigFileDialogs.h"

namespace {

const QString kPtr = QStringLiteral(".ptr");

QVector<int> PointRange(std::initializer_list<std::pair<int, int>> ranges) {
  QVector<int> points;
  for (const auto& [from, to] : ranges)
    for (int p = from; p <= to; ++p) points << p;
  return points;
}

QPushButton* OptionsButton(QWidget* owner, const char* name, const QString& caption, const QString& hint = {}) {
  auto* b = new QPushButton(caption, owner);
  b->setObjectName(QLatin1String(name));
  b->setAutoDefault(false);
  if (!hint.isEmpty()) b->setToolTip(hint);
  return b;
}

QLabel* OptionsLabel(QWidget* owner, const char* name, const QString& caption) {
  auto* l = new QLabel(caption, owner);
  l->setObjectName(QLatin1String(name));
  return l;
}

QCheckBox* OptionsCheck(QWidget* owner, const char* name, const QString& caption) {
  auto* c = new QCheckBox(caption, owner);
  c->setObjectName(QLatin1String(name));
  return c;
}

QListWidget* OptionsList(QWidget* owner, const char* name) {
  auto* l = new QListWidget(owner);
  l->setObjectName(QLatin1String(name));
  return l;
}

bool Ticked(const QListWidget* list, int row) {
  const QListWidgetItem* item = list->item(row);
  return item && item->checkState() == Qt::Checked;
}

// The glyph of the body whose settings are shown, in the glyph font stack.
class TBodyGlyphBox : public QWidget {
 public:
  TBodyGlyphBox(QWidget* owner, const int& body) : QWidget(owner), body_(body) {
    setObjectName(QStringLiteral("PaintBox1"));
    setMinimumSize(28, 28);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    QFont font;
    font.setFamilies(AstroFontFamilies());
    font.setPixelSize(16);
    p.setFont(font);
    p.setPen(ToQColor(15));
    p.drawText(rect(), Qt::AlignCenter, BodyGlyphText(body_));
  }

 private:
  const int& body_;
};

}  // namespace

const QVector<int>& TDlgOptionsTrans::MovingPoints() {
  static const QVector<int> points = PointRange({{0, 14}, {18, 25}});
  return points;
}

const QVector<int>& TDlgOptionsTrans::TargetPoints() {
  static const QVector<int> points = PointRange({{0, 14}, {16, 25}, {32, 43}});
  return points;
}

TDlgOptionsTrans::TDlgOptionsTrans(QWidget* owner, TOptionsTransits& options) : QDialog(owner), Options(options) {
  setObjectName(QStringLiteral("DlgOptionsTrans"));
  setWindowTitle(QStringLiteral("Paramètres des transits"));

  CheckListBox1 = OptionsList(this, "CheckListBox1");
  CheckListBox2 = OptionsList(this, "CheckListBox2");
  CheckListBox3 = OptionsList(this, "CheckListBox3");
  ListBox1 = OptionsList(this, "ListBox1");
  Label1 = OptionsLabel(this, "Label1", QStringLiteral("Aspectante"));
  Label2 = OptionsLabel(this, "Label2", QStringLiteral("Aspectée en transit"));
  Label3 = OptionsLabel(this, "Label3", QStringLiteral("Aspectée sur le radical"));
  Label4 = OptionsLabel(this, "Label4", QStringLiteral("Planètes"));
  Label5 = OptionsLabel(this, "Label5", QStringLiteral("Planète"));
  Label6 = OptionsLabel(this, "Label6", QString());
  Label7 = OptionsLabel(this, "Label7", QStringLiteral("Liste des options"));
  Label8 = OptionsLabel(this, "Label8", QStringLiteral("Configuration : "));
  Label9 = OptionsLabel(this, "Label9", QStringLiteral("──►"));
  Label10 = OptionsLabel(this, "Label10", QStringLiteral("Configuration : "));

  RadioGroup1 = new QGroupBox(QStringLiteral(" Modifier "), this);
  RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
  auto* radios = new QVBoxLayout(RadioGroup1);
  const char* modes[5] = {"Planètes", "Maisons", "Signes", "Aspects", "Colonnes"};
  for (int i = 0; i < 5; ++i) {
    ModeButtons[i] = new QRadioButton(QString::fromUtf8(modes[i]), RadioGroup1);
    ModeButtons[i]->setObjectName(QStringLiteral("RadioGroup1Item%1").arg(i));
    radios->addWidget(ModeButtons[i]);
  }
  ModeButtons[0]->setChecked(true);

  UpDown1 = new QWidget(this);
  UpDown1->setObjectName(QStringLiteral("UpDown1"));
  auto* updown = new QVBoxLayout(UpDown1);
  updown->setContentsMargins(0, 0, 0, 0);
  updown->setSpacing(0);
  UpButton = new QToolButton(UpDown1);
  UpButton->setArrowType(Qt::UpArrow);
  DownButton = new QToolButton(UpDown1);
  DownButton->setArrowType(Qt::DownArrow);
  updown->addWidget(UpButton);
  updown->addWidget(DownButton);
  PaintBox1 = new TBodyGlyphBox(this, CurrentBody);

  CheckBox1 = OptionsCheck(this, "CheckBox1", QStringLiteral("Périodes planétaires"));
  Eclipses = OptionsCheck(this, "Eclipses", QStringLiteral("Eclipses"));
  CheckBox2 = OptionsCheck(this, "CheckBox2", QStringLiteral("Rétrogradations"));
  CheckBox3 = OptionsCheck(this, "CheckBox3", QStringLiteral("Ce dialogue s'affiche automatiquement."));

  Button1 = OptionsButton(this, "Button1", QStringLiteral("OK"));
  Button1->setDefault(true);
  Button2 = OptionsButton(this, "Button2", QStringLiteral("Annuler"));
  Button3 = OptionsButton(this, "Button3", QStringLiteral("&Aide"));
  Button4 = OptionsButton(this, "Button4", QStringLiteral("Copier planètes cochées"),
                          QStringLiteral("Copier les planètes sélectionnées des listes natale et transits pour toutes "
                                         "les planètes aspectantes sélectionnées"));
  PDJButton1 = OptionsButton(this, "PDJButton1", QStringLiteral("Sauver paramètres"),
                             QStringLiteral("Sauvegarder les paramètres dans un fichier"));
  PDJButton2 = OptionsButton(this, "PDJButton2", QStringLiteral("Ouvrir paramètres   "),
                             QStringLiteral("Ouvrir les paramètres des transits de la configuration sélectionnée ci-dessus"));
  PDJButton3 = OptionsButton(this, "PDJButton3", QStringLiteral("+"),
                             QStringLiteral("Cocher toutes les planète en transit liées à la  planète transitante"));
  PDJButton4 = OptionsButton(this, "PDJButton4", QStringLiteral("-"),
                             QStringLiteral("Décocher toutes les planète en transit liées à la  planète transitante"));
  PDJButton5 = OptionsButton(this, "PDJButton5", QStringLiteral("+"),
                             QStringLiteral("Cocher toutes les planète natales liées à la  planète transitante"));
  PDJButton6 = OptionsButton(this, "PDJButton6", QStringLiteral("-"),
                             QStringLiteral("Décocher toutes les planète natales liées à la  planète transitante"));
  PDJButton7 = OptionsButton(this, "PDJButton7", QStringLiteral("Effacer configuration"),
                             QStringLiteral("Effacer configuration de transits"));
  PDJButton8 = OptionsButton(this, "PDJButton8", QStringLiteral("Tout cocher"),
                             QStringLiteral("Tout cocher (toutes les planètes)"));
  PDJButton9 = OptionsButton(this, "PDJButton9", QStringLiteral("Tout vider"),
                             QStringLiteral("Tout vider (toutes les planètes)"));
  PDJButton10 = OptionsButton(this, "PDJButton10", QStringLiteral("Tout cocher"),
                              QStringLiteral("Tout cocher (toutes les planètes)"));
  PDJButton11 = OptionsButton(this, "PDJButton11", QStringLiteral("Tout vider"),
                              QStringLiteral("Tout vider (toutes les planètes)"));

  auto* grid = new QGridLayout(this);
  auto* bodyRow = new QHBoxLayout;
  bodyRow->addWidget(Label5);
  bodyRow->addWidget(PaintBox1);
  bodyRow->addWidget(Label6, 1);
  bodyRow->addWidget(UpDown1);
  grid->addWidget(Label4, 0, 0);
  grid->addWidget(Label1, 1, 0);
  grid->addWidget(CheckListBox1, 2, 0, 3, 1);
  grid->addWidget(Button4, 5, 0);
  grid->addWidget(Label9, 2, 1);
  grid->addLayout(bodyRow, 0, 2, 1, 2);
  grid->addWidget(Label2, 1, 2);
  grid->addWidget(CheckListBox2, 2, 2, 3, 1);
  auto* list2Buttons = new QHBoxLayout;
  for (QPushButton* b : {PDJButton8, PDJButton9, PDJButton3, PDJButton4}) list2Buttons->addWidget(b);
  grid->addLayout(list2Buttons, 5, 2);
  grid->addWidget(Label3, 1, 3);
  grid->addWidget(CheckListBox3, 2, 3, 3, 1);
  auto* list3Buttons = new QHBoxLayout;
  for (QPushButton* b : {PDJButton10, PDJButton11, PDJButton5, PDJButton6}) list3Buttons->addWidget(b);
  grid->addLayout(list3Buttons, 5, 3);
  grid->addWidget(Label7, 0, 4);
  grid->addWidget(RadioGroup1, 1, 4, 2, 1);
  grid->addWidget(CheckBox1, 3, 4);
  grid->addWidget(CheckBox2, 4, 4);
  grid->addWidget(Eclipses, 5, 4);
  grid->addWidget(Label10, 6, 0);
  grid->addWidget(Label8, 6, 1, 1, 2);
  grid->addWidget(ListBox1, 7, 0, 3, 3);
  grid->addWidget(PDJButton1, 7, 3);
  grid->addWidget(PDJButton2, 8, 3);
  grid->addWidget(PDJButton7, 9, 3);
  grid->addWidget(CheckBox3, 10, 0, 1, 3);
  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {Button1, Button2, Button3}) buttons->addWidget(b);
  grid->addLayout(buttons, 10, 3, 1, 2);

  TranslateForm(this);
  CurrentBody = 0;

  FillConfigList();
  Options.LoadCommonSettings();

  filling_ = true;
  for (int p : MovingPoints()) {
    auto* item = new QListWidgetItem(PlanetName(p), CheckListBox1);
    item->setData(Qt::UserRole, p);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Options.MovingBodies(p) ? Qt::Checked : Qt::Unchecked);
  }
  filling_ = false;
  for (int row = 0; row < CheckListBox1->count(); ++row) {
    if (!Ticked(CheckListBox1, row)) continue;
    CurrentBody = PointIndexOfName(CheckListBox1->item(row)->text());
    CheckListBox1->setCurrentRow(row);
    break;
  }

  OpenedConfigName = Options.ConfigFileName;
  ShowConfigName();
  Options.LoadTransitConfig();
  // The filter's box is read before the lists are shown: showing them stores the lists,
  // which clears the filter while its box is unticked.
  CheckBox1->setChecked(Options.DasaFilter != 0);
  EnableForPeriodFilter();
  ShowMode();
  List2Width = CheckListBox2->width();
  Modified = 0;
  CheckBox3->setChecked(Vars.showDlgOptionsTransits);

  for (int i = 0; i < 5; ++i)
    connect(ModeButtons[i], &QRadioButton::toggled, this, [this](bool on) {
      if (on) ShowMode();
    });
  connect(UpButton, &QToolButton::clicked, this, [this] { StepBody(true); });
  connect(DownButton, &QToolButton::clicked, this, [this] { StepBody(false); });
  for (QListWidget* list : {CheckListBox1, CheckListBox2, CheckListBox3}) {
    connect(list, &QListWidget::itemChanged, this, [this, list](QListWidgetItem* item) { ListTickChanged(list, item); });
    connect(list, &QListWidget::itemClicked, this, [this, list](QListWidgetItem* item) { ListClicked(list, item); });
  }
  connect(CheckBox2, &QCheckBox::clicked, this, [this] { StoreEditedBody(); });
  connect(Eclipses, &QCheckBox::clicked, this, [this] { StoreEditedBody(); });
  connect(CheckBox1, &QCheckBox::clicked, this, [this] {
    EnableForPeriodFilter();
    Modified = 1;
  });
  connect(Button1, &QPushButton::clicked, this, &TDlgOptionsTrans::OkClick);
  connect(Button2, &QPushButton::clicked, this, &TDlgOptionsTrans::CancelClick);
  connect(Button3, &QPushButton::clicked, this, [] { RequestHelpTopic(HelpTopic::TransitOptions); });
  connect(Button4, &QPushButton::clicked, this, &TDlgOptionsTrans::CopyTickedBodies);
  connect(PDJButton1, &QPushButton::clicked, this, &TDlgOptionsTrans::SaveConfigClick);
  connect(PDJButton2, &QPushButton::clicked, this, &TDlgOptionsTrans::OpenConfigClick);
  connect(PDJButton7, &QPushButton::clicked, this, &TDlgOptionsTrans::DeleteConfigClick);
  connect(PDJButton3, &QPushButton::clicked, this, [this] { TickAllForEveryBody(false, true); });
  connect(PDJButton4, &QPushButton::clicked, this, [this] { TickAllForEveryBody(false, false); });
  connect(PDJButton5, &QPushButton::clicked, this, [this] { TickAllForEveryBody(true, true); });
  connect(PDJButton6, &QPushButton::clicked, this, [this] { TickAllForEveryBody(true, false); });
  connect(PDJButton8, &QPushButton::clicked, this, [this] { TickWholeList(false, true); });
  connect(PDJButton9, &QPushButton::clicked, this, [this] { TickWholeList(false, false); });
  connect(PDJButton10, &QPushButton::clicked, this, [this] { TickWholeList(true, true); });
  connect(PDJButton11, &QPushButton::clicked, this, [this] { TickWholeList(true, false); });
  connect(ListBox1, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    if (!item) return;
    Options.ConfigFileName = item->data(Qt::UserRole).toString() + kPtr;
    StoreEditedBody();
  });
  connect(ListBox1, &QListWidget::itemDoubleClicked, this, [this] { ConfigDoubleClick(); });
}

TDlgOptionsTrans::~TDlgOptionsTrans() = default;

int TDlgOptionsTrans::Mode() const {
  for (int i = 0; i < 5; ++i)
    if (ModeButtons[i]->isChecked()) return i;
  return 0;
}

void TDlgOptionsTrans::SetMode(int mode) {
  if (mode >= 0 && mode < 5) ModeButtons[mode]->setChecked(true);
}

void TDlgOptionsTrans::FillConfigList() {
  ListBox1->clear();
  // Each configuration shown by its name in words, its file's name kept with it.
  for (const QString& file : ConfigFileNames::Listed(QStringLiteral("*") + kPtr)) {
    auto* item = new QListWidgetItem(ConfigurationShownName(file), ListBox1);
    item->setData(Qt::UserRole, file);
  }
  QString& name = Options.ConfigFileName;
  if (!name.endsWith(kPtr, Qt::CaseInsensitive)) name = QFileInfo(name).completeBaseName() + kPtr;
  if (QFileInfo::exists(LangResPath(name))) {
    SelectConfigInList();
    ShowConfigName();
  }
}

void TDlgOptionsTrans::ShowConfigName() {
  Label8->setText(FormatResText(QStringLiteral("cfgshown"), ConfigurationShownName(Options.ConfigFileName)));
}

void TDlgOptionsTrans::SelectConfigInList() {
  const QString file = QFileInfo(Options.ConfigFileName).completeBaseName();
  for (int row = 0; row < ListBox1->count(); ++row)
    if (ListBox1->item(row)->data(Qt::UserRole).toString().compare(file, Qt::CaseInsensitive) == 0) {
      ListBox1->setCurrentRow(row);
      return;
    }
}

void TDlgOptionsTrans::EnableForPeriodFilter() {
  const bool free = !CheckBox1->isChecked();
  for (QWidget* w : std::initializer_list<QWidget*>{CheckListBox1, CheckListBox2, CheckListBox3, RadioGroup1, ListBox1,
                                                    PDJButton2, PDJButton7})
    w->setEnabled(free);
}

QStringList TDlgOptionsTrans::AspectNames() const {
  QStringList names;
  for (int t = 0; t < kAspectTypeCount; ++t) {
    QString name;
    AspectKey(t, name);
    if (!names.contains(name)) names << name;
  }
  return names;
}

void TDlgOptionsTrans::FillList(QListWidget* list, const QStringList& lines, const QVector<bool>& ticks) {
  filling_ = true;
  list->clear();
  for (int i = 0; i < lines.size(); ++i) {
    auto* item = new QListWidgetItem(lines[i], list);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(i < ticks.size() && ticks[i] ? Qt::Checked : Qt::Unchecked);
  }
  filling_ = false;
}

void TDlgOptionsTrans::ShowMode() {
  filling_ = true;
  for (int row = 0; row < CheckListBox1->count(); ++row) {
    QListWidgetItem* item = CheckListBox1->item(row);
    item->setCheckState(Options.MovingBodies(item->data(Qt::UserRole).toInt()) ? Qt::Checked : Qt::Unchecked);
  }
  filling_ = false;
  const int mode = Mode();
  if (mode != ModeColumns && List2Width > 0) CheckListBox2->setMinimumWidth(0);
  const int body = CurrentBody;
  QStringList lines;
  QVector<bool> ticks;
  switch (mode) {
    case ModePlanets: {
      QVector<bool> natal;
      const uint64_t natalSet = Options.NatalTargets(body), transitSet = Options.TransitTargets(body);
      for (int p : TargetPoints()) {
        lines << PlanetName(p);
        ticks << bool((transitSet >> p) & 1u);
        natal << bool((natalSet >> p) & 1u);
      }
      Label2->setText(GetResText(QStringLiteral("dpartr3")));
      Label3->setText(GetResText(QStringLiteral("dpartr4")));
      FillList(CheckListBox3, lines, natal);
      break;
    }
    case ModeHouses:
      Label2->setText(GetResText(QStringLiteral("dpartr6")));
      for (int h = 1; h <= 12; ++h) {
        lines << GetResText(QStringLiteral("dpartr7")) + HouseName(h);
        ticks << Options.Houses(body, h);
      }
      break;
    case ModeSigns:
      Label2->setText(GetResText(QStringLiteral("dpartr8")));
      for (int s = 1; s <= 12; ++s) {
        lines << ZodiacSignName(s);
        ticks << Options.SignIngresses(body, s);
      }
      break;
    case ModeAspects: {
      Label2->setText(GetResText(QStringLiteral("dpartr5")));
      lines = AspectNames();
      ticks.fill(false, lines.size());
      // Each line is ticked from the first type that carries its name.
      QStringList seen;
      for (int t = 0; t < kAspectTypeCount; ++t) {
        QString name;
        AspectKey(t, name);
        if (seen.contains(name)) continue;
        seen << name;
        ticks[lines.indexOf(name)] = Options.Aspects(body, t);
      }
      break;
    }
    case ModeColumns:
      Label2->setText(GetResText(QStringLiteral("dpartr9")));
      for (int c = 0; c < TTransitSettings::kColumnCount; ++c) {
        lines << GetResText(QStringLiteral("dpartr%1").arg(10 + c));
        ticks << bool(Options.Columns(c));
      }
      break;
  }
  FillList(CheckListBox2, lines, ticks);
  const bool natalList = mode == ModePlanets;
  CheckListBox3->setVisible(natalList);
  Label3->setVisible(natalList);
  if (mode == ModeColumns && List2Width > 0) CheckListBox2->setMinimumWidth(List2Width * 2);
  for (QPushButton* b : {PDJButton5, PDJButton6, PDJButton10, PDJButton11}) b->setVisible(natalList);
  StoreEditedBody();
  filling_ = true;
  CheckBox2->setChecked(Options.Stations != 0);
  Eclipses->setChecked(Options.Eclipses != 0);
  filling_ = false;
  Label6->setText(PlanetName(CurrentBody));
  PaintBox1->update();
}

void TDlgOptionsTrans::StoreEditedBody() {
  if (CheckBox1->isChecked()) return;
  for (int row = 0; row < CheckListBox1->count(); ++row)
    Options.SetMovingBodies(CheckListBox1->item(row)->data(Qt::UserRole).toInt(), Ticked(CheckListBox1, row) ? 1 : 0);
  Options.DasaFilter = 0;
  Options.Stations = CheckBox2->isChecked() ? 1 : 0;
  Options.Eclipses = Eclipses->isChecked() ? 1 : 0;
  Options.SetBodySource(1);
  const int body = CurrentBody;
  switch (Mode()) {
    case ModePlanets: {
      // The lists may be empty while the dialog is built: nothing to store then.
      if (CheckListBox2->count() != TargetPoints().size() || CheckListBox3->count() != TargetPoints().size()) return;
      uint64_t natal = 0, transit = 0;
      for (int i = 0; i < TargetPoints().size(); ++i) {
        const int p = TargetPoints()[i];
        if (Ticked(CheckListBox3, i)) natal |= uint64_t(1) << p;
        if (Ticked(CheckListBox2, i)) transit |= uint64_t(1) << p;
      }
      Options.SetNatalTargets(body, natal);
      Options.SetTransitTargets(body, transit);
      break;
    }
    case ModeHouses:
      if (CheckListBox2->count() != 12) return;
      for (int h = 1; h <= 12; ++h) Options.SetHouse(body, h, Ticked(CheckListBox2, h - 1));
      break;
    case ModeSigns:
      if (CheckListBox2->count() != 12) return;
      for (int s = 1; s <= 12; ++s) Options.SetSignIngresses(body, s, Ticked(CheckListBox2, s - 1));
      break;
    case ModeAspects: {
      const QStringList names = AspectNames();
      if (CheckListBox2->count() != names.size()) return;
      for (int t = 0; t < kAspectTypeCount; ++t) {
        QString name;
        AspectKey(t, name);
        Options.SetAspect(body, t, Ticked(CheckListBox2, names.indexOf(name)));
      }
      break;
    }
    case ModeColumns:
      if (CheckListBox2->count() != TTransitSettings::kColumnCount) return;
      for (int c = 0; c < TTransitSettings::kColumnCount; ++c) Options.SetColumns(c, Ticked(CheckListBox2, c) ? 1 : 0);
      break;
  }
}

void TDlgOptionsTrans::SelectBody(int body) {
  StoreEditedBody();
  CurrentBody = body;
  ShowMode();
}

void TDlgOptionsTrans::StepBody(bool up) {
  QVector<int> rows;
  for (int row = 0; row < CheckListBox1->count(); ++row)
    if (Ticked(CheckListBox1, row)) rows << row;
  if (rows.isEmpty()) return;
  int at = -1;
  for (int i = 0; i < rows.size(); ++i)
    if (CheckListBox1->item(rows[i])->data(Qt::UserRole).toInt() == CurrentBody) at = i;
  const int n = rows.size();
  const int next = at < 0 ? 0 : (up ? (at - 1 + n) % n : (at + 1) % n);
  CheckListBox1->setCurrentRow(rows[next]);
  SelectBody(CheckListBox1->item(rows[next])->data(Qt::UserRole).toInt());
}

void TDlgOptionsTrans::ListTickChanged(QListWidget* list, QListWidgetItem* item) {
  if (filling_ || !item) return;
  StoreEditedBody();
  if (list == CheckListBox1) {
    CurrentBody = item->data(Qt::UserRole).toInt();
    CheckListBox1->setCurrentItem(item);
    ShowMode();
  }
  Modified = 1;
}

void TDlgOptionsTrans::ListClicked(QListWidget* list, QListWidgetItem* item) {
  if (!item) return;
  if (list != CheckListBox1) {
    StoreEditedBody();
    Modified = 1;
    return;
  }
  Button4->setEnabled(item->checkState() == Qt::Checked && Mode() != ModeColumns);
  const int body = item->data(Qt::UserRole).toInt();
  if (body != CurrentBody) SelectBody(body);
  else StoreEditedBody();
  Modified = 1;
}

void TDlgOptionsTrans::TickWholeList(bool list3, bool on) {
  QListWidget* list = list3 ? CheckListBox3 : CheckListBox2;
  filling_ = true;
  for (int row = 0; row < list->count(); ++row) list->item(row)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
  filling_ = false;
  StoreEditedBody();
  Modified = 1;
}

void TDlgOptionsTrans::TickAllForEveryBody(bool list3, bool on) {
  StoreEditedBody();
  const int kept = CurrentBody;
  for (int p : TargetPoints()) {
    CurrentBody = p;
    ShowMode();
    TickWholeList(list3, on);
  }
  CurrentBody = kept;
  ShowMode();
}

void TDlgOptionsTrans::CopyTickedBodies() {
  StoreEditedBody();
  const int mode = Mode();
  if (mode == ModeColumns) {
    for (int c = 0; c < TTransitSettings::kColumnCount; ++c) Options.SetColumns(c, Ticked(CheckListBox2, c) ? 1 : 0);
    Modified = 1;
    return;
  }
  QVector<int> ticked;
  for (int row = 0; row < CheckListBox1->count(); ++row)
    if (Ticked(CheckListBox1, row)) ticked << CheckListBox1->item(row)->data(Qt::UserRole).toInt();
  const QStringList names = mode == ModeAspects ? AspectNames() : QStringList();
  // Points 26..43 are never moving bodies; outside the planets mode they keep their sets.
  const int last = mode == ModePlanets ? 43 : 25;
  for (int p = 0; p <= last; ++p) {
    const bool copy = ticked.contains(p);
    switch (mode) {
      case ModePlanets: {
        uint64_t natal = 0, transit = 0;
        if (copy)
          for (int i = 0; i < TargetPoints().size(); ++i) {
            if (Ticked(CheckListBox3, i)) natal |= uint64_t(1) << TargetPoints()[i];
            if (Ticked(CheckListBox2, i)) transit |= uint64_t(1) << TargetPoints()[i];
          }
        Options.SetNatalTargets(p, natal);
        Options.SetTransitTargets(p, transit);
        break;
      }
      case ModeHouses:
        for (int h = 1; h <= 12; ++h) Options.SetHouse(p, h, copy && Ticked(CheckListBox2, h - 1));
        break;
      case ModeSigns:
        for (int s = 1; s <= 12; ++s) Options.SetSignIngresses(p, s, copy && Ticked(CheckListBox2, s - 1));
        break;
      case ModeAspects:
        for (int t = 0; t < kAspectTypeCount; ++t) {
          QString name;
          AspectKey(t, name);
          Options.SetAspect(p, t, copy && Ticked(CheckListBox2, names.indexOf(name)));
        }
        break;
    }
  }
  Modified = 1;
}

bool TDlgOptionsTrans::AskToSave() {
  return Modified && SysQuestionBox(GetResText(QStringLiteral("dpartr1"))) == mrYes;
}

void TDlgOptionsTrans::SaveConfigClick() {
  StoreEditedBody();
  TDlgSavePreferencesListTransits dlg(this);
  dlg.setWindowTitle(GetResText(QStringLiteral("dpartr22")));
  dlg.Extension = kPtr;
  dlg.FillFileList(Options.ConfigFileName, QStringLiteral("*") + kPtr);
  if (dlg.exec() != QDialog::Accepted || dlg.ChosenName.isEmpty()) return;
  Options.ConfigFileName = dlg.ChosenName;
  if (!Options.SaveTransitConfigFile())
    ShowErrorBox(FormatResText(QStringLiteral("dpartrnosave"), dlg.ChosenName));
  FillConfigList();
  ShowConfigName();
  Modified = 0;
}

void TDlgOptionsTrans::OpenConfigClick() {
  if (AskToSave()) SaveConfigClick();
  TDlgLoadPreferencesListTransits dlg(this);
  dlg.setWindowTitle(GetResText(QStringLiteral("dpartr2")));
  dlg.Extension = kPtr;
  dlg.RefillList(Options.ConfigFileName, QStringLiteral("*") + kPtr);
  if (dlg.exec() != QDialog::Accepted || dlg.ChosenFile.isEmpty()) return;
  Options.ConfigFileName = dlg.ChosenFile;
  FillConfigList();
  ShowConfigName();
  SelectConfigInList();
  Options.LoadTransitConfig();
  ShowMode();
  Modified = 0;
}

void TDlgOptionsTrans::ConfigDoubleClick() {
  if (AskToSave()) SaveConfigClick();
  QListWidgetItem* item = ListBox1->currentItem();
  if (!item) return;
  StoreEditedBody();
  Options.ConfigFileName = item->data(Qt::UserRole).toString() + kPtr;
  ShowConfigName();
  Options.LoadTransitConfig();
  ShowMode();
  Modified = 0;
}

void TDlgOptionsTrans::DeleteConfigClick() {
  QListWidgetItem* item = ListBox1->currentItem();
  if (!item) return;
  const QString name = item->data(Qt::UserRole).toString();
  // The program's own configurations stay, and a configuration is only thrown away on a yes.
  if (!TOptionsTransits::CanReplaceConfig(name + kPtr, kPtr)) return;
  if (AskYesNo(FormatResText(QStringLiteral("putbin"), name)) != mrYes) return;
  if (!QFile::moveToTrash(LanguageFolder() + name + kPtr))
    ShowErrorBox(FormatResText(QStringLiteral("cfgnotrash"), name + kPtr));
  FillConfigList();
}

void TDlgOptionsTrans::CancelClick() {
  Options.ConfigFileName = OpenedConfigName;
  Options.LoadTransitConfig();
  ShowMode();
  reject();
}

void TDlgOptionsTrans::OkClick() {
  const bool save = AskToSave();
  if (CheckBox1->isChecked()) {
    Options.DasaFilter = -1;
    Options.RestoreFactoryConfig();
    if (save) {
      Options.SaveViewOptions();
      Options.SaveCommonSettings();
    }
  } else {
    StoreEditedBody();
    if (save) {
      // The program's own configurations are never written over: the user names another.
      if (!TOptionsTransits::CanReplaceConfig(Options.ConfigFileName, kPtr))
        SaveConfigClick();
      else
        Options.SaveTransitConfigFile();
    }
    Options.WriteFileNames();
    if (save) Options.SaveViewOptions();
  }
  Vars.showDlgOptionsTransits = CheckBox3->isChecked();
  accept();
}

void TDlgOptionsTrans::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  if (Mode() != ModeColumns) List2Width = CheckListBox2->width();
}

bool EditTransitOptions(TOptionsTransits& options, QWidget* owner) {
  TDlgOptionsTrans dlg(owner, options);
  return dlg.exec() == QDialog::Accepted;
}

void InstallTransitOptionsDialog() {
  InstallTransitOptionsEditor([](TOptionsTransits& options) { return EditTransitOptions(options); });
}
