#include "calculators/gui/PhaslDlg.h"

#include "foundation/Folders.h"
#include "foundation/ResTexts.h"
#include "foundation/TextCodec.h"
#include "foundation/gui/FormChildren.h"
#include "foundation/gui/FormTranslation.h"

#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

TDlgPhasl::TDlgPhasl(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("DlgPhasl"));
  setFixedSize(330, 200);
  Label1 = NewFormChild<QLabel>(this, "Label1", 12, 8, 200, 20);
  RadioGroup1 = NewFormChild<QGroupBox>(this, "RadioGroup1", 12, 32, 200, 150);
  const char* designed[4] = {"New Moon", "Full Moon", "First Quarter", "Last Quarter"};
  for (int i = 0; i < 4; ++i) {
    RadioItems[i] = new QRadioButton(QString::fromLatin1(designed[i]), RadioGroup1);
    RadioItems[i]->setObjectName(QStringLiteral("RadioGroup1Item%1").arg(i));
    RadioItems[i]->setGeometry(10, 20 + 30 * i, 180, 24);
  }
  Button1 = NewFormChild<QPushButton>(this, "Button1", 228, 32, 90, 25);
  Button1->setDefault(true);
  Button2 = NewFormChild<QPushButton>(this, "Button2", 228, 64, 90, 25);
  // FormCreate: the texts by key, then the phase names of the language folder.
  TranslateForm(this);
  setWindowTitle(GetResText(QStringLiteral("dphl1")));
  Label1->setText(GetResText(QStringLiteral("dphl2")));
  Button1->setText(GetResText(QStringLiteral("_30057")));
  Button2->setText(GetResText(QStringLiteral("_30056")));
  QFile file(LangResPath(QStringLiteral("dlgphlu.txt")));
  if (file.open(QIODevice::ReadOnly)) {
    const QStringList lines = DecodeTextBytes(file.readAll()).split(QLatin1Char('\n'));
    int item = 0;
    for (const QString& line : lines) {
      const QString name = line.trimmed();
      if (name.isEmpty()) continue;
      if (item >= 4) break;
      RadioItems[item++]->setText(name);
    }
  }
  RadioItems[0]->setChecked(true);
  connect(Button1, &QPushButton::clicked, this, &TDlgPhasl::OKBtnClick);
  connect(Button2, &QPushButton::clicked, this, &TDlgPhasl::PDJButton4Click);
}

void TDlgPhasl::OKBtnClick() {
  for (int i = 0; i < 4; ++i)
    if (RadioItems[i]->isChecked()) choice = i;
  accept();
}

void TDlgPhasl::PDJButton4Click() { reject(); }
