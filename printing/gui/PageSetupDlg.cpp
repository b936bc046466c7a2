/*
 * Carries the print options from the settings into edit fields and back. ShowPageSetupDialog loads
 * the stored options, builds the dialog from them and, only after OK, stores what Options() reads
 * from the fields. Margins are converted twice: inch text to millimetres when the boxes are
 * filled, millimetres to inch text when they are read. Nothing is stored while the dialog is open,
 * so Cancel has nothing to undo.
 */
#include "printing/gui/PageSetupDlg.h"

#include "foundation/ResTexts.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr double kMmPerInch = 25.4;
// What a margin the settings do not give (or give unreadable) prints with.
constexpr double kDefaultMarginInches = 0.75;

// Accepts 0 to 100 mm, the range of the spin boxes: "0.5" gives 12.7, while "5" would be 127 mm
// and so, like empty text or a negative number, gives the default 19.05. Without the upper limit
// the box would clamp such a value to 100 instead.
double MarginMmOf(const QString& inches) {
  bool ok = false;
  const double v = inches.trimmed().toDouble(&ok);  // the settings write inches with "."
  return (ok && v >= 0 && v * kMmPerInch <= 100.0) ? v * kMmPerInch : kDefaultMarginInches * kMmPerInch;
}

QString InchesOfMargin(double mm) { return QString::number(mm / kMmPerInch, 'g', 15); }

}  // namespace

TDlgPageSetup::TDlgPageSetup(QWidget* owner, const TRegisterPrintOptions& options)
    : QDialog(owner), options_(options) {
  setObjectName(QStringLiteral("DlgPageSetup"));
  setWindowTitle(GetResTextKey(QStringLiteral("pgsetupcaption")));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  // The order left, right, top, bottom ties both arrays to options.margins and margins_; a change
  // of order must be made in all of them.
  const char* names[4] = {"MarginLeft", "MarginRight", "MarginTop", "MarginBottom"};
  const char* keys[4] = {"pgsetupleft", "pgsetupright", "pgsetuptop", "pgsetupbottom"};
  for (int i = 0; i < 4; ++i) {
    auto* box = new QDoubleSpinBox(this);
    box->setObjectName(QLatin1String(names[i]));
    box->setRange(0.0, 100.0);
    box->setDecimals(2);
    box->setSuffix(QStringLiteral(" mm"));
    box->setValue(MarginMmOf(options.margins[size_t(i)]));
    margins_[size_t(i)] = box;
    form->addRow(GetResTextKey(QLatin1String(keys[i])), box);
  }
  header_ = new QLineEdit(options.header, this);
  header_->setObjectName(QStringLiteral("HeaderLine"));
  form->addRow(GetResTextKey(QStringLiteral("pgsetupheader")), header_);
  footer_ = new QLineEdit(options.footer, this);
  footer_->setObjectName(QStringLiteral("FooterLine"));
  form->addRow(GetResTextKey(QStringLiteral("pgsetupfooter")), footer_);
  layout->addLayout(form);
  auto* codes = new QLabel(GetResTextKey(QStringLiteral("pgsetupcodes")), this);
  codes->setWordWrap(true);
  layout->addWidget(codes);
  background_ = new QCheckBox(GetResTextKey(QStringLiteral("pgsetupbackground")), this);
  background_->setObjectName(QStringLiteral("PrintBackground"));
  background_->setChecked(options.printBackground.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0);
  layout->addWidget(background_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("Ok"));
  buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("Cancel"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
}

TRegisterPrintOptions TDlgPageSetup::Options() const {
  // Starting from the copy taken at construction carries through whatever the options hold that
  // has no field here.
  TRegisterPrintOptions o = options_;
  for (size_t i = 0; i < 4; ++i) o.margins[i] = InchesOfMargin(margins_[i]->value());
  o.header = header_->text();
  o.footer = footer_->text();
  o.printBackground = background_->isChecked() ? QStringLiteral("yes") : QStringLiteral("no");
  return o;
}

bool ShowPageSetupDialog(QWidget* owner) {
  TRegisterPrintOptions options;
  GetPageSetupOptions(options);
  TDlgPageSetup dialog(owner, options);
  if (dialog.exec() != QDialog::Accepted) return false;
  SetPageSetupOptions(dialog.Options());
  return true;
}
