/*
 * Lets the user pick one degree of the zodiac, and edit or choose the systems that say which lists
 * of symbolic degrees are shown. The first dialog splits a degree into sign and degree and joins
 * them again on OK. The second works around SystemFile, the path of the current system: the list
 * selects it, the check boxes show its six flags, and saving or clicking another entry replaces
 * it. Modified is set by clicks on the boxes and makes the dialog offer to save before the boxes
 * are reloaded or OK closes it.
 */
#include "techniques/gui/DlgDegrees.h"
#include "foundation/gui/FileDialogs.h"

#include "foundation/Folders.h"
#include "foundation/HelpTopics.h"
#include "foundation/MessageBoxes.h"
#include "foundation/Names.h"
#include "foundation/ResTexts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <optional>

TDlgChooseDeg::TDlgChooseDeg(QWidget* owner, int degree) : QDialog(owner) {
  setObjectName(QStringLiteral("DlgChooseDeg"));
  setWindowTitle(GetResText(QStringLiteral("sd_choose_title")));
  auto* grid = new QGridLayout(this);
  UpDown1 = new QSpinBox(this);
  UpDown1->setObjectName(QStringLiteral("UpDown1"));
  UpDown1->setRange(0, 29);
  ComboBox1 = new QComboBox(this);
  ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
  for (int s = 1; s <= 12; ++s) ComboBox1->addItem(ZodiacSignName(s));
  // Brings negative or large degrees into 0 to 359: -10 gives 350, shown as degree 20 of the
  // twelfth sign (350 % 30 = 20, 350 / 30 = 11).
  const int d = ((degree % 360) + 360) % 360;
  UpDown1->setValue(d % 30);
  ComboBox1->setCurrentIndex(d / 30);
  OKBtn = new QPushButton(QStringLiteral("OK"), this);
  OKBtn->setObjectName(QStringLiteral("OKBtn"));
  OKBtn->setDefault(true);
  CancelBtn = new QPushButton(GetResText(QStringLiteral("sd_cancel")), this);
  CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
  grid->addWidget(new QLabel(GetResText(QStringLiteral("sd_choose_degree")), this), 0, 0);
  grid->addWidget(UpDown1, 0, 1);
  grid->addWidget(new QLabel(GetResText(QStringLiteral("sd_choose_sign")), this), 1, 0);
  grid->addWidget(ComboBox1, 1, 1);
  grid->addWidget(OKBtn, 0, 2);
  grid->addWidget(CancelBtn, 1, 2);
  connect(OKBtn, &QPushButton::clicked, this, [this] {
    if (ComboBox1->currentIndex() < 0) return;
    Degree = 30 * ComboBox1->currentIndex() + UpDown1->value();
    accept();
  });
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

namespace {

// The order is that of the bytes in a system file and of Checks: one index serves all three, so
// moving a key would put its caption on another flag.
constexpr const char* kCheckKeys[6] = {"sd_conf_sabian", "sd_conf_trad",  "sd_conf_thebes",
                                       "sd_conf_hindu",  "sd_conf_ideas", "sd_conf_rulers"};

// The six flags of a system file; nothing when it cannot be read whole.
std::optional<TDegreeSystemFlags> ReadFlags(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  const QByteArray bytes = file.read(6);
  if (bytes.size() != 6) return std::nullopt;
  TDegreeSystemFlags flags{};
  for (int i = 0; i < 6; ++i) flags[size_t(i)] = bytes[i] != 0;
  return flags;
}

}  // namespace

TDlgConfigDegrees::TDlgConfigDegrees(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("DlgConfigDegrees"));
  setWindowTitle(GetResText(QStringLiteral("sd_conf_title")));
  auto* row = new QHBoxLayout(this);
  ListBox1 = new QListWidget(this);
  ListBox1->setObjectName(QStringLiteral("ListBox1"));
  row->addWidget(ListBox1);
  auto* boxes = new QVBoxLayout;
  for (int i = 0; i < 6; ++i) {
    Checks[size_t(i)] = new QCheckBox(GetResText(QLatin1String(kCheckKeys[i])), this);
    Checks[size_t(i)]->setObjectName(QStringLiteral("CheckBox%1").arg(i + 1));
    boxes->addWidget(Checks[size_t(i)]);
    // The clicked signal is not sent by setChecked, so the boxes filled by LoadChecks do not count
    // as a change by the user.
    connect(Checks[size_t(i)], &QCheckBox::clicked, this, [this] { Modified = true; });
  }
  row->addLayout(boxes);
  auto* buttons = new QVBoxLayout;
  Button1 = new QPushButton(GetResText(QStringLiteral("sd_conf_save")), this);
  Button1->setObjectName(QStringLiteral("Button1"));
  OKBtn = new QPushButton(QStringLiteral("OK"), this);
  OKBtn->setObjectName(QStringLiteral("OKBtn"));
  CancelBtn = new QPushButton(GetResText(QStringLiteral("sd_cancel")), this);
  CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
  HelpBtn = new QPushButton(GetResText(QStringLiteral("docwin_help")), this);
  HelpBtn->setObjectName(QStringLiteral("HelpBtn"));
  for (QPushButton* b : {OKBtn, CancelBtn, Button1, HelpBtn}) buttons->addWidget(b);
  buttons->addStretch();
  row->addLayout(buttons);
  // SystemFile has to be known first: FillList selects its entry and LoadChecks reads its flags.
  SystemFile = LoadDegreeSystem();
  FillList();
  LoadChecks();
  Modified = false;
  // Listening to itemClicked and not to the current row keeps FillList, which sets the row itself,
  // from running ListBox1Click.
  connect(ListBox1, &QListWidget::itemClicked, this, [this] { ListBox1Click(); });
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  connect(HelpBtn, &QPushButton::clicked, this, [] { RequestHelpTopic(int(HelpTopic::SymbolicDegrees)); });
}

void TDlgConfigDegrees::FillList() {
  ListBox1->clear();
  const QStringList files = QDir(LangResPath(QString())).entryList({QStringLiteral("*.degree")}, QDir::Files, QDir::Name);
  for (const QString& f : files) {
    ListBox1->addItem(f);
    // Only the file names are compared, without regard to case, so the folder in SystemFile plays
    // no part in the selection.
    if (f.toLower() == QFileInfo(SystemFile).fileName().toLower()) ListBox1->setCurrentRow(ListBox1->count() - 1);
  }
}

void TDlgConfigDegrees::LoadChecks() {
  const std::optional<TDegreeSystemFlags> flags = ReadFlags(SystemFile);
  // An unreadable or short file leaves the boxes as they were.
  if (!flags) return;
  for (int i = 0; i < 6; ++i) Checks[size_t(i)]->setChecked((*flags)[size_t(i)]);
}

bool TDlgConfigDegrees::AskSave() { return AskYesNo(GetResTextNum(2795)) == mrYes; }

void TDlgConfigDegrees::Button1Click() {
  const QString chosen = AskSaveFileName(
      this, GetResText(QStringLiteral("sd_conf_savetitle")), LangResPath(QFileInfo(SystemFile).fileName()),
      GetResText(QStringLiteral("sd_conf_filter")));
  if (!chosen.isEmpty()) {
    const QString path = chosen.endsWith(QLatin1String(".degree"), Qt::CaseInsensitive) ? chosen
                                                                                         : chosen + QStringLiteral(".degree");
    TDegreeSystemFlags flags{};
    for (int i = 0; i < 6; ++i) flags[size_t(i)] = Checks[size_t(i)]->isChecked();
    // SystemFile changes only once the file is written, so a failed write leaves the former system
    // current.
    if (WriteDegreeSystemFile(path, flags)) {
      Modified = false;
      SystemFile = path;
    } else {
      ShowErrorBox(FormatResText(QStringLiteral("errpagewrite"), path));
    }
  }
  FillList();
}

void TDlgConfigDegrees::ListBox1Click() {
  // Asked before LoadChecks replaces the boxes, as their changes would be lost; a refusal drops
  // them.
  if (Modified && AskSave()) Button1Click();
  Modified = false;
  if (QListWidgetItem* item = ListBox1->currentItem()) {
    SystemFile = LangResPath(item->text());
    LoadChecks();
  }
}

void TDlgConfigDegrees::OKBtnClick() {
  if (Modified && AskSave()) Button1Click();
  // Without a current system the selected entry is taken, or else the first one, so that a system
  // is made active whenever the list has one.
  if (SystemFile.isEmpty() && ListBox1->count() > 0) {
    QListWidgetItem* item = ListBox1->currentItem() ? ListBox1->currentItem() : ListBox1->item(0);
    SystemFile = LangResPath(item->text());
  }
  SaveActiveDegreeSystem(SystemFile);
  accept();
}
