#include "transits/gui/OptsAutoTransitsDlg.h"
#include "foundation/gui/FileDialogs.h"

#include "foundation/Folders.h"
#include "foundation/Names.h"
#include "foundation/ResTexts.h"
#include "foundation/Variables.h"
#include "foundation/gui/FormChildren.h"
#include "foundation/gui/FormTranslation.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>

namespace {

TChooseTransitStepFile& StepFileChooser() {
  static TChooseTransitStepFile chooser;
  return chooser;
}

QString ChooseWithFileDialog(QWidget* parent, const QString& extension, const QString& caption) {
  TFileDialog dlg(parent, caption, LanguageFolder(), QStringLiteral("Transits (*%1)").arg(extension));
  dlg.setOption(QFileDialog::DontUseNativeDialog);
  dlg.setFileMode(QFileDialog::ExistingFile);
  if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return {};
  return QFileInfo(dlg.selectedFiles().first()).fileName();
}

const QString kExtension = QStringLiteral(".trcfg");

}  // namespace

void InstallTransitStepFileChooser(TChooseTransitStepFile chooser) { StepFileChooser() = std::move(chooser); }

TDlgOptsAutoTransits::TDlgOptsAutoTransits(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("DlgOptsAutoTransits"));
  setFixedSize(560, 420);
  CheckBox1 = NewFormChild<QCheckBox>(this, "CheckBox1", 12, 12, 20, 20);
  Label1 = NewFormChild<QLabel>(this, "Label1", 36, 12, 300, 20);
  Label2 = NewFormChild<QLabel>(this, "Label2", 36, 32, 300, 36);
  Label2->setWordWrap(true);
  Label3 = NewFormChild<QLabel>(this, "Label3", 12, 76, 230, 20);
  SpinsEdit1 = NewFormChild<QSpinBox>(this, "SpinsEdit1", 250, 74, 90, 24);
  SpinsEdit1->setRange(0, 10000);
  SpinsEdit1->setSingleStep(100);
  TrackBar1 = NewFormChild<QSlider>(this, "TrackBar1", 12, 112, 328, 28);
  TrackBar1->setOrientation(Qt::Horizontal);
  TrackBar1->setRange(0, kTransitStepCount - 1);
  TrackBar1->setTickPosition(QSlider::TicksBelow);
  TrackBar1->setPageStep(1);
  Label4 = NewFormChild<QLabel>(this, "Label4", 12, 144, 328, 20);
  Label4->setStyleSheet(QStringLiteral("color: red"));
  Label6 = NewFormChild<QLabel>(this, "Label6", 12, 180, 150, 20);
  Label8 = NewFormChild<QLabel>(this, "Label8", 166, 180, 174, 20);
  Button1 = NewFormChild<QPushButton>(this, "Button1", 12, 212, 328, 26);
  Button2 = NewFormChild<QPushButton>(this, "Button2", 12, 244, 328, 26);
  Label5 = NewFormChild<QLabel>(this, "Label5", 356, 12, 190, 20);
  CheckListBox1 = NewFormChild<QListWidget>(this, "CheckListBox1", 356, 34, 190, 330);
  Button3 = NewFormChild<QPushButton>(this, "Button3", 356, 380, 90, 28);
  Button4 = NewFormChild<QPushButton>(this, "Button4", 456, 380, 90, 28);
  Button3->setDefault(true);
  FileSaveDialog1 = new TFileDialog(this, QStringLiteral("Sauver les options des transits"));
  FileSaveDialog1->setObjectName(QStringLiteral("FileSaveDialog1"));
  FileSaveDialog1->setOption(QFileDialog::DontUseNativeDialog);
  FileSaveDialog1->setAcceptMode(QFileDialog::AcceptSave);
  FileSaveDialog1->setDefaultSuffix(kExtension.mid(1));
  FileSaveDialog1->setNameFilter(QStringLiteral("Transits (*%1)").arg(kExtension));
  connect(TrackBar1, &QSlider::valueChanged, this, [this] { TrackBar1Change(); });
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
  connect(Button3, &QPushButton::clicked, this, [this] { PDJButton3Click(); });
  connect(Button4, &QPushButton::clicked, this, [this] { PDJButton4Click(); });
  FormCreate();
}

void TDlgOptsAutoTransits::FormCreate() {
  TranslateForm(this);
  FileSaveDialog1->setWindowTitle(GetResText(QStringLiteral("trstepsave")));
  settings_ = Vars.RecTransChart;
  Label8->setText(Vars.RecTransitsChart.config);
  Button3->setText(GetResText(QStringLiteral("_30057")));
  Button4->setText(GetResText(QStringLiteral("_30056")));
  // The angles do not move with the bodies: the animation never offers them.
  for (int p = 0; p <= kLastTransitStepPoint; ++p) {
    if (p == 16 || p == 17) continue;
    auto* item = new QListWidgetItem(PlanetName(p), CheckListBox1);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
    item->setData(Qt::UserRole, p);
  }
  SettingsToControls();
  TrackBar1Change();
}

void TDlgOptsAutoTransits::SettingsToControls() {
  TrackBar1->setValue(settings_.pas);
  CheckBox1->setChecked(settings_.Direct);
  SpinsEdit1->setValue(settings_.delay);
  for (int k = 0; k < CheckListBox1->count(); ++k) {
    QListWidgetItem* item = CheckListBox1->item(k);
    const int p = PointIndexOfName(item->text());
    item->setCheckState(p < 48 && (settings_.UPlanes >> p) & 1 ? Qt::Checked : Qt::Unchecked);
  }
}

void TDlgOptsAutoTransits::ControlsToSettings() {
  settings_.pas = TrackBar1->value();
  settings_.Direct = CheckBox1->isChecked();
  settings_.delay = SpinsEdit1->value();
  settings_.UPlanes = 0;
  for (int k = 0; k < CheckListBox1->count(); ++k) {
    const QListWidgetItem* item = CheckListBox1->item(k);
    const int p = PointIndexOfName(item->text());
    if (item->checkState() == Qt::Checked && p < 48) settings_.UPlanes |= 1ull << p;
  }
}

void TDlgOptsAutoTransits::TrackBar1Change() {
  Label4->setText(GetResText(QStringLiteral("autrd%1").arg(TrackBar1->value())));
}

void TDlgOptsAutoTransits::Button1Click() {
  ControlsToSettings();
  if (parentWidget()) move(parentWidget()->window()->geometry().center() - rect().center());
  FileSaveDialog1->setDirectory(LanguageFolder());
  FileSaveDialog1->selectFile(Vars.RecTransitsChart.config);
  if (FileSaveDialog1->exec() != QDialog::Accepted || FileSaveDialog1->selectedFiles().isEmpty()) return;
  // Whatever folder was chosen, the file goes to the language folder, where the animation
  // looks for it.
  const QString name = QFileInfo(FileSaveDialog1->selectedFiles().first()).fileName();
  Vars.RecTransitsChart.config = name;
  Label8->setText(QFileInfo(name).completeBaseName());
  QDir().mkpath(LanguageFolder());
  SaveTransitStepSettings(QDir(LanguageFolder()).filePath(name), settings_);
}

void TDlgOptsAutoTransits::Button2Click() {
  const QString caption = GetResText(QStringLiteral("dlpreft1"));
  const QString name =
      StepFileChooser() ? StepFileChooser()(this, kExtension, caption) : ChooseWithFileDialog(this, kExtension, caption);
  if (name.isEmpty()) return;
  Vars.RecTransitsChart.config = name;
  Label8->setText(QFileInfo(name).completeBaseName());
  LoadTransitStepSettings(name, settings_);
  SettingsToControls();
}

void TDlgOptsAutoTransits::PDJButton3Click() {
  Button1Click();
  Vars.RecTransChart = settings_;
  done(1);
}

void TDlgOptsAutoTransits::PDJButton4Click() { done(2); }
