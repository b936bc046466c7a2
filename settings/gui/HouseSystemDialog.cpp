/*
 * Builds a form with two combo boxes and gives the selection back as codes. Each entry carries its
 * code as item data, so the order shown is independent of the numbers. The dialog changes no
 * setting itself: the caller reads HouseSystem() and EqualHousesPoint() once it is accepted.
 */
#include "settings/gui/HouseSystemDialog.h"

#include "foundation/Names.h"
#include "foundation/ResTexts.h"
#include "foundation/Variables.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>

namespace {
// The systems of the house-system menu, in its order.
constexpr int kSystems[] = {6, 3, 8, 1, 7, 4, 12, 5, 2, 11};
}  // namespace

THouseSystemDialog::THouseSystemDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("HouseSystemDialog"));
  setWindowTitle(GetResText(QStringLiteral("hsdlg1")));
  auto* form = new QFormLayout(this);
  Systems = new QComboBox(this);
  Systems->setObjectName(QStringLiteral("Systems"));
  for (const int code : kSystems) Systems->addItem(HouseSystemName(code, false), code);
  const int current = Systems->findData(Vars.UsedDomification);
  // findData gives -1 for a code that is not listed; entry 0, code 6, is then chosen, so
  // currentData() still holds a code.
  Systems->setCurrentIndex(current >= 0 ? current : 0);
  form->addRow(GetResText(QStringLiteral("hsdlg2")), Systems);
  EqualFrom = new QComboBox(this);
  EqualFrom->setObjectName(QStringLiteral("EqualFrom"));
  // The Ascendant (also for "none chosen"), the MC, the Sun, the Moon, 0 degrees Aries.
  for (const int point : {16, 17, 0, 1}) EqualFrom->addItem(PlanetName(point), point);
  EqualFrom->addItem(GetResText(QStringLiteral("hsdlg4")), 30);
  const int from = EqualFrom->findData(int(Vars.EGALS_SAVE));
  // With a stored value of 5, for example, no entry matches and the first one, point 16, is shown.
  EqualFrom->setCurrentIndex(from >= 0 ? from : 0);
  form->addRow(GetResText(QStringLiteral("hsdlg3")), EqualFrom);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  form->addRow(buttons);
}

int THouseSystemDialog::HouseSystem() const { return Systems->currentData().toInt(); }
int THouseSystemDialog::EqualHousesPoint() const { return EqualFrom->currentData().toInt(); }
