/*
 * Shows one short explanatory text as an HTML page in a modal dialog with a "do not show again"
 * box. Either factory builds the dialog, sets the box, chooses the buttons and writes the text
 * into a temporary page, which the browser then loads. Stepping to another tip writes a fresh page
 * and drops the one before, so a dialog keeps one file at a time. The tip number and the page
 * counter outlive the dialogs and run on from one to the next.
 */
#include "texts/gui/TipsDialog.h"

#include "foundation/FileUtils.h"
#include "foundation/Folders.h"
#include "foundation/Language.h"
#include "foundation/PagePolicy.h"
#include "foundation/ResTexts.h"
#include "foundation/TextCodec.h"
#include "foundation/Variables.h"
#include "foundation/gui/FormTranslation.h"
#include "platform/gui/BrowserPage.h"
#include "texts/PageFrame.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

int g_tipNumber = 0;
int g_pageCounter = 0;

// The counter rises at each call, so a page does not take the name of the one it replaces: with
// process id 4120 the first two are "__TempFile___A1_4120.htm" and "__TempFile___A2_4120.htm".
// ShowPageFile relies on this when it deletes the previous page after loading the new one.
QString NewTipPageName() {
  // The process id keeps two programs running side by side from sharing a page.
  return LangResPath(QStringLiteral("__TempFile___A%1_%2.htm").arg(++g_pageCounter).arg(QCoreApplication::applicationPid()));
}

}  // namespace

// Gives a reference, so a caller can set the number as well as read it; ShowNextTip counts on from
// whatever it holds.
int& CurrentTipNumber() { return g_tipNumber; }

QString TipOfDayKey(int number) { return QStringLiteral("astuce%1").arg(number); }

TDlgAstuces::TDlgAstuces(QWidget* owner)
    : QDialog(owner),
      Button1(new QPushButton(QStringLiteral("Continuer"), this)),
      Button2(new QPushButton(QStringLiteral("Annuler"), this)),
      Button3(new QPushButton(QStringLiteral("Suivant"), this)),
      CheckBox1(new QCheckBox(QStringLiteral("Ne plus afficher ce commentaire"), this)),
      EmbeddedWB1(new TBrowserView(this)) {
  setObjectName(QStringLiteral("DlgAstuces"));
  setWindowTitle(QStringLiteral("Informations"));
  Button1->setObjectName(QStringLiteral("Button1"));
  Button2->setObjectName(QStringLiteral("Button2"));
  Button3->setObjectName(QStringLiteral("Button3"));
  CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
  EmbeddedWB1->setObjectName(QStringLiteral("EmbeddedWB1"));
  resize(460, 340);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(EmbeddedWB1, 1);
  auto* row = new QHBoxLayout;
  row->addWidget(CheckBox1);
  row->addStretch(1);
  row->addWidget(Button3);
  row->addWidget(Button2);
  row->addWidget(Button1);
  layout->addLayout(row);
  // The tip's page commands nothing; its own links stay in the program's files.
  EmbeddedWB1->Page()->SetLocalOnly(true);
  EmbeddedWB1->Page()->SetPageDialogsEnabled(false);
  // Enter answers Continuer, which ConfirmWithTip takes as leave to go on.
  Button1->setDefault(true);
  connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
  connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
  connect(Button3, &QPushButton::clicked, this, &TDlgAstuces::ShowNextTip);
  TranslateForm(this);
}

TDlgAstuces::~TDlgAstuces() {
  // ShowPageFile has already removed the earlier pages; the last one is left to delete here.
  if (!m_page.isEmpty()) QFile::remove(m_page);
}

std::unique_ptr<TDlgAstuces> TDlgAstuces::Create(QWidget* owner, const QString& key, bool checked) {
  std::unique_ptr<TDlgAstuces> dialog(new TDlgAstuces(owner));
  dialog->CheckBox1->setChecked(checked);
  dialog->Button3->hide();
  QString page = ReadPageTemplate(LangResPath(QStringLiteral("BaseAstruces.htm")));
  page.replace(QStringLiteral("<texte>"), GetResText(key), Qt::CaseInsensitive);
  dialog->ShowPageFile(page);
  return dialog;
}

std::unique_ptr<TDlgAstuces> TDlgAstuces::CreateTipOfDay(QWidget* owner, const QString& text, bool checked) {
  std::unique_ptr<TDlgAstuces> dialog(new TDlgAstuces(owner));
  // The title must be set before ShowTip, which copies it into the page's heading.
  dialog->setWindowTitle(GetResText(QStringLiteral("tipofdaytitle")));
  dialog->CheckBox1->setChecked(checked);
  dialog->Button2->hide();
  dialog->Button3->show();
  dialog->ShowTip(text);
  return dialog;
}

void TDlgAstuces::ShowTip(const QString& text) {
  QString body = text;
  // A text beginning with "astu", in any case, is looked up as a key: "astuce3" becomes the text
  // of tip 3. Other texts are shown as they stand.
  if (body.toLower().startsWith(QLatin1String("astu"))) body = GetResText(body);
  QString html = HtmlPageHeader(QStringLiteral("Informations"), QStringLiteral("#000000"), false, QString());
  html += QStringLiteral("<body scroll=\"no\" style=\"background-image: url(fondastuces.jpg); padding: 0mm; "
                         "overflow: auto; \">\r\n<div style=\"margin: 5mm\">\r\n");
  html += QStringLiteral("<p style=\"font-family:") + Vars.fontchart +
          QStringLiteral("; font-size: 5mm; color:black; font-weight: bold;\">") + windowTitle().toHtmlEscaped() +
          QStringLiteral("</p>\r\n");
  // A text that opens with its own paragraph tag is not wrapped in a second one.
  html += body.trimmed().toLower().startsWith(QLatin1String("<p>")) ? body
                                                                   : QStringLiteral("<p>") + body + QStringLiteral("</p>");
  html += QStringLiteral("\r\n</div>\r\n</body>\r\n</html>\r\n");
  ShowPageFile(html);
}

void TDlgAstuces::ShowNextTip() {
  int& number = CurrentTipNumber();
  ++number;
  // With "getnumast" giving 20, tip 20 is still shown and the step after it goes to 0. A text that
  // is no number reads as 0, which keeps the dialog on tip 0.
  if (number > GetResText(QStringLiteral("getnumast")).trimmed().toInt()) number = 0;
  ShowTip(GetResText(TipOfDayKey(number)));
}

void TDlgAstuces::ShowPageFile(const QString& html) {
  const QString previous = m_page;
  m_page = NewTipPageName();
  WriteTextFile(m_page, html);
  EmbeddedWB1->Page()->LoadFile(m_page);
  // The page shown before is the dialog's own temporary page.
  if (!previous.isEmpty()) QFile::remove(previous);
}

bool ConfirmWithTip(QWidget* owner, const QString& key, bool& showAgain) {
  if (!showAgain) return true;
  const std::unique_ptr<TDlgAstuces> dialog = TDlgAstuces::Create(owner, key, false);
  const bool goOn = dialog->exec() == QDialog::Accepted;
  // The choice is kept after Annuler too: ticking the box and cancelling stops this command, but
  // the next call returns true without asking.
  showAgain = !dialog->CheckBox1->isChecked();
  return goOn;
}
