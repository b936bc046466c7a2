/*
 * Lets the user choose what to mail about a chart, builds the attachments and hands them to the
 * mail program. The constructor creates and translates the controls, then loads the remembered
 * choices; the destructor writes them back. On OK the wheel picture is made first, because the
 * interpretation page is built with a link to it, and the page's copy then supplies the list of
 * attachments. The chart is held by reference and must outlive the dialog.
 */
#include "printing/gui/SendEmailDlg.h"

#include "chart/AstroEvent.h"
#include "chart/ChartKindNames.h"
#include "chart/ChartRulers.h"
#include "foundation/FileUtils.h"
#include "foundation/Folders.h"
#include "foundation/IniFile.h"
#include "foundation/gui/FormChildren.h"
#include "foundation/gui/FormTranslation.h"
#include "platform/MailClient.h"
#include "printing/ChartImages.h"
#include "printing/MailPages.h"
#include "texts/InterpDispatcher.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSpinBox>

namespace {

// A free name for the chart picture of one mail in the language folder.
QString NewMailChartImageName() {
  QString path;
  do {
    // The number runs from 0 to 99998 and is padded to five digits, so 42 gives 00042. Names
    // already in use are drawn again.
    const int n = int(QRandomGenerator::global()->bounded(99999));
    path = LangResPath(QString::asprintf("__TempFile___imgchart%.5d.jpg", n));
  } while (QFileInfo::exists(path));
  return path;
}

}  // namespace

// Kind 109 is accepted here, yet OKBtnClick leaves the page out for it and sends the picture alone
// when one was made.
bool ChartMailHasInterpretation(const TAstroEvent& chart) {
  const int kind = chart.GetChartKind();
  for (int k : {105, 106, 107, 109, 153, 154})
    if (kind == k) return true;
  return IsInKindSet(kind) || IsSolarReturn(chart) || IsLunarReturn(chart);
}

TSendEmail::TSendEmail(QWidget* owner, TAstroEvent& chart) : QDialog(owner), chart_(chart) {
  setObjectName(QStringLiteral("SendEmail"));
  setFixedSize(470, 250);
  // Created first so that it lies beneath the other controls: later siblings are stacked above
  // earlier ones.
  Image1 = NewFormChild<QLabel>(this, "Image1", 0, 0, 470, 250);
  Image1->setScaledContents(true);
  LoadFormBackground(Image1);
  Label1 = NewFormChild<QLabel>(this, "Label1", 16, 14, 330, 40);
  Label1->setWordWrap(true);
  Label2 = NewFormChild<QLabel>(this, "Label2", 16, 64, 200, 20);
  CheckBox1 = NewFormChild<QCheckBox>(this, "CheckBox1", 24, 90, 20, 20);
  Label3 = NewFormChild<QLabel>(this, "Label3", 48, 90, 260, 20);
  CheckBox2 = NewFormChild<QCheckBox>(this, "CheckBox2", 24, 116, 20, 20);
  Label5 = NewFormChild<QLabel>(this, "Label5", 48, 116, 260, 20);
  Label4 = NewFormChild<QLabel>(this, "Label4", 48, 144, 180, 20);
  Edit1 = NewFormChild<QSpinBox>(this, "Edit1", 232, 142, 70, 24);
  Edit1->setRange(40, 200);
  Edit1->setValue(100);
  Label7 = NewFormChild<QLabel>(this, "Label7", 306, 144, 20, 20);
  lect = NewFormChild<QCheckBox>(this, "lect", 24, 178, 20, 20);
  Label6 = NewFormChild<QLabel>(this, "Label6", 48, 178, 260, 20);
  OKBtn = NewFormChild<QPushButton>(this, "OKBtn", 360, 14, 96, 26);
  CancelBtn = NewFormChild<QPushButton>(this, "CancelBtn", 360, 46, 96, 26);
  HelpBtn = NewFormChild<QPushButton>(this, "HelpBtn", 360, 78, 96, 26);
  OKBtn->setDefault(true);
  OKBtn->setText(QStringLiteral("OK"));
  CheckBox1->setChecked(true);
  CheckBox2->setChecked(true);
  // Translation must come before the loop below, which moves the boxes' texts into their
  // accessible names and then empties them.
  TranslateForm(this);
  // The boxes are drawn bare: their captions are shown by the labels beside them.
  for (QCheckBox* box : {CheckBox1, CheckBox2, lect}) {
    box->setAccessibleName(box->text());
    box->setText(QString());
  }

  Label1->setText(ChartSummaryText(chart.Chart));

  const TIniFile ini(MailIniPath());
  CheckBox1->setChecked(ini.ReadBool(MailIniSection(), QStringLiteral("Int"), true));
  CheckBox2->setChecked(ini.ReadBool(MailIniSection(), QStringLiteral("Crt"), true));
  // The spin box holds the stored size within its range of 40 to 200, so a stored 250 becomes 200.
  // Without a stored value it starts at 80.
  Edit1->setValue(ini.ReadInteger(MailIniSection(), QStringLiteral("Sz"), 80));
  lect->setChecked(ini.ReadBool(MailIniSection(), QStringLiteral("Hlp"), true));

  const bool interpretable = ChartMailHasInterpretation(chart);
  CheckBox1->setEnabled(interpretable);
  Label3->setEnabled(interpretable);
  // Called by hand because the signal is connected only further down, so loading the stored choice
  // has not yet set the state of the reading help.
  CheckBox1Click();

  // The labels beside the boxes toggle them, as their captions are the boxes' own.
  for (QLabel* label : {Label3, Label5, Label6}) label->installEventFilter(this);
  connect(CheckBox1, &QCheckBox::toggled, this, [this] { CheckBox1Click(); });
  connect(OKBtn, &QPushButton::clicked, this, &TSendEmail::OKBtnClick);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  connect(HelpBtn, &QPushButton::clicked, this, [] { RequestHelpTopic(kHelpContext); });
}

// The controls can still be read here: Qt deletes child widgets in the base class destructor,
// which runs after this body.
TSendEmail::~TSendEmail() {
  TIniFile ini(MailIniPath());
  ini.WriteString(MailIniSection(), QStringLiteral("Obj"), Label1->text());
  ini.WriteBool(MailIniSection(), QStringLiteral("Int"), CheckBox1->isChecked());
  ini.WriteBool(MailIniSection(), QStringLiteral("Crt"), CheckBox2->isChecked());
  ini.WriteBool(MailIniSection(), QStringLiteral("Hlp"), lect->isChecked());
  ini.WriteInteger(MailIniSection(), QStringLiteral("Sz"), Edit1->value());
  ini.UpdateFile();
}

bool TSendEmail::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    QCheckBox* box = watched == Label3 ? CheckBox1 : watched == Label5 ? CheckBox2 : watched == Label6 ? lect : nullptr;
    // A click on the label of a disabled box changes nothing and goes on to the base class.
    if (box && box->isEnabled()) {
      box->toggle();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

// Only the enabled state changes. The tick of the reading help is kept, so it returns with the
// interpretation and is saved as it was.
void TSendEmail::CheckBox1Click() {
  // The reading help goes with the interpretation only.
  const bool on = CheckBox1->isChecked();
  lect->setEnabled(on);
  Label6->setEnabled(on);
}

void TSendEmail::OKBtnClick() {
  setResult(QDialog::Accepted);
  // The override cursor is a stack in Qt, so this call needs its matching restore below; an early
  // return added between them would have to restore it too.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  QString image;
  if (CheckBox2->isChecked()) {
    image = NewMailChartImageName();
    // A picture that cannot be drawn is left out; the page then mails without it.
    SaveChartImage(this, chart_, ChartRotationAngle(chart_, 0, false), Edit1->value(), image, false);
  }

  QString files;
  bool help = false;
  // The enabled state is tested as well, since a disabled box can still carry a tick loaded from
  // the settings.
  if (chart_.GetChartKind() != 109 && CheckBox1->isChecked() && CheckBox1->isEnabled()) {
    QString title, page;
    if (BuildChartInterpretation(chart_, title, image.isEmpty() ? QString() : PathToFileUrl(image), -1, page)) {
      // The page comes back as a file URL. It is turned into a path for copying, and back into a
      // URL for completing the head, which must happen before the copy so that the copy includes
      // it.
      page = FileUrlToPath(page);
      CompletePageHead(PathToFileUrl(page), title);
      help = lect->isChecked();
      const QString copy = NewTempHtmlName(QStringLiteral(".htm"));
      if (CopyFileOverwrite(page, copy)) CollectMailResources(copy, files);
    }
  } else if (!image.isEmpty() && QFileInfo(image).isFile()) {
    // Without the page, the picture asked for goes alone.
    files = image + u';';
  }

  TstringListA header;
  chart_.ChartHeaderHtml(false, header, false, false);
  SendMailWithAttachments(files, Label1->text(), MailBodyText(header, help), MailDone);
  QApplication::restoreOverrideCursor();
  accept();
}
