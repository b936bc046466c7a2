/*
 * Builds a fixed-size dialog of three tabs of radio buttons and turns the checked button of the
 * tab in front into a number. The 33 buttons sit in one array: 0 to 11 for signs, 12 to 23 for
 * houses and 24 to 32 for planets, and both the constructor and the OK handler count by these
 * offsets. The planet order is fixed once, at construction, and the same table later turns a
 * button back into its point. The results keep their defaults until OK is pressed; a cancel leaves
 * them as they were.
 */
#include "texts/gui/DlgSearchInfos.h"

#include "foundation/Names.h"
#include "foundation/Variables.h"
#include "foundation/gui/FormChildren.h"
#include "foundation/gui/FormTranslation.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>

std::array<int, 9> TDlgSearchInfos::PlanetButtonPoints(bool indianOrder) {
  if (indianOrder) return {0, 1, 4, 2, 5, 3, 6, 10, 11};
  return {0, 1, 2, 3, 4, 5, 6, 10, 11};
}

TDlgSearchInfos::TDlgSearchInfos(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("DlgSearchInfos"));
  setWindowTitle(QStringLiteral("Recherche d'informations"));
  setFixedSize(420, 300);
  PageControl1 = NewFormChild<QTabWidget>(this, "PageControl1", 8, 8, 404, 238);
  struct Tab {
    TTabsheet*& sheet;
    QLabel*& label;
    const char* sheetName;
    const char* labelName;
    int firstButton, count;
  };
  const Tab tabs[] = {{TabSheet1, Label1, "TabSheet1", "Label1", 0, 12},
                      {TabSheet2, Label2, "TabSheet2", "Label2", 12, 12},
                      {TabSheet3, Label3, "TabSheet3", "Label3", 24, 9}};
  const char* designed[] = {"Signes", "Maison", "Planètes"};
  int t = 0;
  for (const Tab& tab : tabs) {
    tab.sheet = new TTabsheet;
    // The dialog's light blue-grey.
    tab.sheet->SetColor(QColor(0xDA, 0xE7, 0xEB));
    tab.sheet->setObjectName(QLatin1String(tab.sheetName));
    PageControl1->addTab(tab.sheet, QString::fromUtf8(designed[t++]));
    tab.label = NewFormChild<QLabel>(tab.sheet, tab.labelName, 12, 8, 370, 20);
    // Two columns of six.
    for (int i = 0; i < tab.count; ++i) {
      // The object name counts from 1 and the array from 0. For the second tab, i = 7 gives index
      // 19, "RadioButton20", in column 1 and row 1, at x = 206 and y = 64.
      const int b = tab.firstButton + i;
      const QByteArray name = "RadioButton" + QByteArray::number(b + 1);
      RadioButtons[size_t(b)] =
          NewFormChild<QRadioButton>(tab.sheet, name.constData(), 16 + (i / 6) * 190, 36 + (i % 6) * 28, 180, 24);
    }
  }
  Button1 = NewFormChild<QPushButton>(this, "Button1", 152, 260, 82, 27);
  Button2 = NewFormChild<QPushButton>(this, "Button2", 240, 260, 82, 27);
  Button3 = NewFormChild<QPushButton>(this, "Button3", 328, 260, 82, 27);
  Button1->setText(QStringLiteral("OK"));
  Button2->setText(QStringLiteral("Annuler"));
  Button3->setText(QStringLiteral("&Aide"));
  Button1->setDefault(true);
  Button3->setEnabled(false);

  TranslateForm(this);
  for (int s = 1; s <= 12; ++s) RadioButtons[size_t(s - 1)]->setText(ZodiacSignName(s));
  for (int h = 1; h <= 12; ++h) RadioButtons[size_t(11 + h)]->setText(HouseName(h));
  planetPoints_ = PlanetButtonPoints(Vars.OrderToHindu);
  for (size_t i = 0; i < planetPoints_.size(); ++i) RadioButtons[24 + i]->setText(PlanetName(planetPoints_[i]));
  // Radio buttons exclude one another within one parent, and each sheet is a parent of its own, so
  // all three tabs can hold a checked button at once.
  for (size_t first : {0u, 12u, 24u}) RadioButtons[first]->setChecked(true);
  PageControl1->setCurrentIndex(0);

  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
  connect(Button3, &QPushButton::clicked, this, [this] {
    if (help_) help_(kHelpContext);
  });
  if (const QScreen* screen = owner ? owner->screen() : nullptr)
    move(screen->availableGeometry().center() - rect().center());
}

void TDlgSearchInfos::SetHelp(std::function<void(int)> help) {
  help_ = std::move(help);
  Button3->setEnabled(bool(help_));
}

void TDlgSearchInfos::SelectTab(int kind) {
  if (kind >= 1 && kind <= 3) PageControl1->setCurrentIndex(kind - 1);
}

void TDlgSearchInfos::Button1Click() {
  // Only the field of the tab in front is filled below; the reset keeps an earlier OK from leaving
  // a number in the other two.
  sign_ = -1;
  house_ = -1;
  planet_ = kNoPlanet;
  auto checkedOf = [this](int first, int count) {
    for (int i = 0; i < count; ++i)
      if (RadioButtons[size_t(first + i)]->isChecked()) return i;
    return -1;
  };
  switch (PageControl1->currentIndex()) {
    case 0:
      kind_ = 1;
      if (const int i = checkedOf(0, 12); i >= 0) sign_ = i + 1;
      break;
    case 1:
      kind_ = 2;
      // With RadioButton15 checked (index 14), checkedOf gives 2 and the house is 3.
      if (const int i = checkedOf(12, 12); i >= 0) house_ = i + 1;
      break;
    case 2:
      kind_ = 3;
      if (const int i = checkedOf(24, 9); i >= 0) planet_ = planetPoints_[size_t(i)];
      break;
    default: break;
  }
  accept();
}
