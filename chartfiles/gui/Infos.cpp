#include "chartfiles/gui/Infos.h"

#include "chartfiles/ChartProperties.h"
#include "foundation/ResTexts.h"
#include "foundation/gui/FormChildren.h"
#include "foundation/gui/FormTranslation.h"
#include "platform/gui/BrowserPage.h"

#include <QLabel>
#include <QPushButton>

TInfos::TInfos(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("Infos"));
  resize(520, 470);
  Image1 = NewFormChild<QLabel>(this, "Image1", 0, 0, 520, 470);
  Image1->setScaledContents(true);
  LoadFormBackground(Image1);
  EmbeddedWB1 = NewFormChild<TBrowserView>(this, "EmbeddedWB1", 8, 8, 504, 418);
  EmbeddedWB1->Page()->SetLocalOnly(true);
  Button1 = NewFormChild<QPushButton>(this, "Button1", 437, 434, 75, 27);
  Button1->setText(QStringLiteral("Fermer"));
  Button1->setDefault(true);
  connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
  TranslateForm(this);
  setWindowTitle(GetResTextNum(6026));
}

void TInfos::BuildPropertiesHtml(TEphem& chart) {
  pagePath_ = WritePropertiesPage(chart);
  if (pagePath_.isEmpty()) return;
  EmbeddedWB1->Page()->LoadFile(pagePath_);
  EmbeddedWB1->Page()->WaitLoaded();
}
