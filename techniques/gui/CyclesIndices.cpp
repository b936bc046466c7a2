/*
 * Shows the curve of a cyclic index over one century in a page window, with commands to change
 * century and to print. ComputeSeries fills Values, Draw turns them into a PNG file, and
 * ImageScript tells the page which picture to show. Commands from the page arrive in
 * HandleCommand, and those that change the century go through ShowCentury, which repeats these
 * steps. Screen and printer share Graph and Margin, so Print must set both back when it ends.
 */
#include "techniques/gui/CyclesIndices.h"

#include "calculators/ChartQueries.h"
#include "chart/AstroEvent.h"
#include "drawing/DrawGraph.h"
#include "foundation/Folders.h"
#include "foundation/HelpTopics.h"
#include "foundation/HtmlUtils.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ResTexts.h"
#include "foundation/ScriptBridge.h"
#include "foundation/gui/TextureSprites.h"
#include "printing/gui/PrintJob.h"

#include <QFile>
#include <QFileInfo>
#include <QCursor>
#include <QGuiApplication>
#include <QUrl>

namespace {

int g_gouchonPageCounter = 0;
// Shared by all windows of this kind, so two of them never draw into the same file.
int g_gouchonPictureCounter = 0;
// Fills the bitmap and is also given to the PNG writer as the colour to let through, so both uses
// must keep the same value.
const QColor kBackground(0xFE, 0xFE, 0xFF);

// The page's list of centuries: the value of each is its offset + 9.
QString CenturyOptions() {
  QString options;
  // Century 1 has the value 10; HandleCommand takes the 9 off again.
  for (int n = kFirstCyclicCentury; n <= kLastCyclicCentury; ++n)
    options += QStringLiteral("<option value=\"%1\">%2</option>").arg(n + 9).arg(AccentsToHtml(CyclicCenturyTitle(n)));
  return options;
}

}  // namespace

TCyclesIndices::TCyclesIndices(const TAstroEvent& chart)
    : TDocumentWindow(chart, CyclicCenturyTitle(1), int(HelpTopic::CyclicIndex)),
      SeriesChart(std::make_unique<TAstroEvent>()),
      Graph(std::make_unique<Tgraph>()) {}

TCyclesIndices::~TCyclesIndices() {
  // Each change of century adds a picture; they all stay on disk until the window goes.
  for (const QString& picture : Pictures) QFile::remove(picture);
}

// The series must exist before Draw, and Draw must come before WritePage because ImageScript names
// the picture file. On a failure the window is destroyed, which also removes the picture already
// saved.
std::unique_ptr<TCyclesIndices> TCyclesIndices::Create(const TAstroEvent& chart) {
  std::unique_ptr<TCyclesIndices> w(new TCyclesIndices(chart));
  w->Century = 1;
  w->TitleText = w->CenturyTitle();
  w->ResetScale();
  w->ComputeSeries();
  if (!w->Draw()) return nullptr;
  const std::optional<QString> page =
      w->WritePage(QStringLiteral("base_gouchon.htm"),
                   {{QStringLiteral("<!--centuries-->"), CenturyOptions()}, {QStringLiteral("/*state*/"), w->ImageScript()}},
                   QStringLiteral("gouchon_"), g_gouchonPageCounter);
  if (!page) return nullptr;
  w->ShowPage();
  w->Margin = 2;
  return w;
}

void TCyclesIndices::ResetScale() {
  // A reference width of 1280 on a normal screen gives 1280 / 640 = 2 device pixels per drawing
  // unit.
  Graph->SetScale(float(ReferenceScreenWidth()) / (WideScreen ? 764.0f : 640.0f));
}

void TCyclesIndices::ComputeSeries() {
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  CyclicIndexSeries(*SeriesChart, Values, Century);
  QGuiApplication::restoreOverrideCursor();
}

QString TCyclesIndices::ImageScript() const {
  // Only the file name is passed, without its folder. The same call serves the page when it is
  // first written and each later redraw.
  return QStringLiteral("changeImage(%1, %2, %3, %4, %5, %6); ")
      .arg(JsStringLiteral(QFileInfo(PictureFile).fileName()))
      .arg(Bitmap.width())
      .arg(Bitmap.height())
      .arg(JsStringLiteral(AccentsToHtml(CenturyTitle())))
      .arg(Graph->ToDevice(30))
      .arg(Century);
}

bool TCyclesIndices::Draw() {
  ResetScale();
  // Created once, at the scale and margin of the first drawing, then reused.
  if (Bitmap.isNull()) Bitmap = QImage(Graph->ToDevice(float(Margin + 630)), Graph->ToDevice(370), QImage::Format_ARGB32);
  const QString file = LangResPath(QStringLiteral("__tempfile__gouchon_%1.png").arg(g_gouchonPictureCounter++));
  Bitmap.fill(kBackground);
  Graph->SetBitmap(&Bitmap);
  DrawCyclicIndex(*Graph, Values, Century, Margin, QString());
  // Painting has to end and the bitmap be detached before the image is read for saving.
  Graph->EndPainting();
  Graph->SetBitmap(nullptr);
  // The page's colour shows through the background.
  if (!SaveBitmap32AsPng(Bitmap, file, kBackground.rgba(), true)) {
    ShowErrorBox(FormatResText(QStringLiteral("errpagewrite"), file));
    return false;
  }
  // Set only after a successful save; after a failure the page's picture remains the current one.
  PictureFile = file;
  Pictures << file;
  // During Create there is no page yet to run the script in; Create writes it into the page
  // instead.
  if (!RegisteredPage().isEmpty()) RunScriptInMain(ImageScript());
  return true;
}

bool TCyclesIndices::Print() {
  const QString title = StripHtmlTags(HtmlToAccents(TitleText));
  TPrintParams params;
  params.Owner = Owner;
  params.Graph = Graph.get();
  params.Title = title;
  params.Orientation = 1;
  params.HeaderText = TitleText;
  params.WithHeader = true;
  params.Callback = [this, title](void*) {
    Margin = 20;
    // Without a bitmap the drawing goes to the print job. The scale is fitted to the page width,
    // then cut to 90 % of it.
    Graph->SetBitmap(nullptr);
    Graph->ScaleToPageWidth();
    Graph->SetScale(Graph->GetScale() * 0.9f);
    DrawCyclicIndex(*Graph, Values, Century, Margin, title);
    ++g_gouchonPictureCounter;
    Margin = 2;
  };
  const bool printed = RunPrintJob(params);
  // The margin and scale used for paper must not reach the next drawing on screen.
  Margin = 2;
  ResetScale();
  return printed;
}

void TCyclesIndices::SetTitle(const QString& text) {
  if (text.trimmed() == TitleText.trimmed()) return;
  TitleText = StripHtmlTags(HtmlToAccents(text));
}

void TCyclesIndices::ShowCentury(int century) {
  // The limits make "pred" on the first century and "succ" on the last stay where they are.
  Century = std::clamp(century, kFirstCyclicCentury, kLastCyclicCentury);
  // Qt stacks override cursors, so the pair inside ComputeSeries leaves this one in force until
  // the drawing is done.
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  SetTitle(CenturyTitle());
  ComputeSeries();
  Draw();
  QGuiApplication::restoreOverrideCursor();
}

bool TCyclesIndices::HandleCommand(const QString& url) {
  const QString c = QUrl::fromPercentEncoding(url.toUtf8()).toLower();
  // Commands are found as substrings anywhere in the address, so the order of the tests decides
  // when several would fit.
  if (c.contains(QLatin1String("print"))) {
    Print();
    return true;
  }
  if (const qsizetype k = c.indexOf(QLatin1String("combo=")); k >= 0) {
    bool ok = false;
    // Skips the six characters of "combo=": "combo=12" gives 12, hence century 3.
    const int v = c.mid(k + 6, 100).trimmed().toInt(&ok);
    // A value that is no number changes nothing.
    if (ok) ShowCentury(v - 9);
    return true;
  }
  if (c.contains(QLatin1String("call_help"))) {
    HandleCommonCommand(QStringLiteral("help"));
    return true;
  }
  if (c.contains(QLatin1String("closew"))) {
    PostClose();
    return true;
  }
  if (c.contains(QLatin1String("pred"))) {
    ShowCentury(Century - 1);
    return true;
  }
  if (c.contains(QLatin1String("succ"))) {
    ShowCentury(Century + 1);
    return true;
  }
  if (IsResourceFolderUrl(url)) return true;
  // False is returned only for an address that names an existing file; everything else counts as
  // handled.
  return !QFileInfo::exists(FileUrlToPath(url));
}
