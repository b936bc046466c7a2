#include "atlas/gui/maps/AstroCarto.h"

#include <QUrl>

#include "atlas/DataModule.h"
#include "atlas/WorldMapRenderer.h"
#include "atlas/gui/WorldMap.h"
#include "chart/AstroEvent.h"
#include "chart/ChartKindNames.h"
#include "foundation/FileUtils.h"
#include "foundation/Folders.h"
#include "foundation/HelpTopics.h"
#include "foundation/HtmlUtils.h"
#include "foundation/JulianDate.h"
#include "foundation/Names.h"
#include "foundation/PagePolicy.h"
#include "foundation/ResTexts.h"
#include "foundation/ScriptBridge.h"
#include "foundation/gui/WindowService.h"
#include "printing/gui/HtmlPrinterObject.h"
#include "platform/MessageQueue.h"
#include "platform/WindowMessages.h"
#include "platform/gui/BrowserPage.h"
#include "texts/AngelsAndLuminaries.h"
#include "texts/ConstructInfos.h"
#include "texts/HtmlFragments.h"
#include "texts/InterpBase.h"
#include "texts/LocalSpacePage.h"
#include "texts/PageFrame.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QPointer>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace {

// The state code of a point picks the word on its nature.
QString NatureKey(int code) {
  switch (code) {
    case 0: return QStringLiteral("geo3");
    case 1: return QStringLiteral("geo5");
    case 2: return QStringLiteral("geo4");
    case 3: return QStringLiteral("geo7");
    case 4: return QStringLiteral("geo6");
    default: return QString();
  }
}

// The current window's place in the list of open windows (the tab row's numbering); -1 none.
int CurrentWindowIndex() {
  TWindowService* service = WindowService();
  if (!service) return -1;
  const std::vector<TOpenWindow> windows = service->OpenWindows();
  for (size_t i = 0; i < windows.size(); ++i)
    if (windows[i].Current) return int(i);
  return -1;
}

}  // namespace

TAstroCarto::TAstroCarto(QWidget* sheet, int mode, const QString& title, TAstroEvent& chart)
    : QWidget(sheet), mode_(mode), title_(title), chart_(std::make_unique<TAstroEvent>()) {
  setObjectName(QStringLiteral("AstroCarto"));
  chart_->LoadEphems(&chart.Chart, &chart.Second, chart.WheelEphem(3), chart.WheelEphem(4), chart.WheelEphem(5));
  TTrueDate& date = chart_->Chart.Date;
  printHeader_ = QStringLiteral("%1; %2; %3")
                     .arg(chart_->Chart.Names[D_nom], title + QStringLiteral(" - ") + ChartTitle(chart_->Chart),
                          date.TrueDateTimeText());
  // The information line goes to the page as text: the name, then the moment and the place.
  infoName_ = chart_->Chart.Names[D_nom];
  infoRest_ = QLatin1Char(' ') + date.TrueDateTimeText() + QLatin1Char(' ') + date.City().CityName +
              QStringLiteral(", ") + DataModule2().CountryName(date.City().CountryNumber);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  EmbeddedWB1 = new TBrowserView(this);
  EmbeddedWB1->setObjectName(QStringLiteral("EmbeddedWB1"));
  EmbeddedWB1->setFixedHeight(82);
  EmbeddedWB1->Page()->SetCommandHandler([this](const QUrl& url) { return ToolbarCommand(url.toString()); });
  EmbeddedWB2 = new TBrowserView(this);
  EmbeddedWB2->setObjectName(QStringLiteral("EmbeddedWB2"));
  EmbeddedWB2->Page()->SetLocalOnly(true);
  EmbeddedWB2->Page()->SetCommandHandler([this](const QUrl& url) { return MapCommand(url.toString()); });
  layout->addWidget(EmbeddedWB1);
  layout->addWidget(EmbeddedWB2, 1);

  const int counter = ShortPagesCounter();
  pageFile_ = LangResPath(QStringLiteral("__tempfile__worlddmap") + QString::number(counter) + QStringLiteral(".htm"));
  SaveStrToFile(pageFile_, ReadPageTemplate(LangResPath(QStringLiteral("base_worlddmap.htm"))));
  if (mode_ == 1) {
    // One strip for both modes: the local space has its own heading and no lines to click.
    QString strip = LoadFileToStr(pageFile_);
    strip.replace(QRegularExpression(QStringLiteral("<h1>[^<]*</h1>")),
                  QStringLiteral("<h1>") + HtmlEscape(GetResTextKey(QStringLiteral("19041"))) + QStringLiteral("</h1>"));
    strip.replace(QRegularExpression(QStringLiteral("<span id=\"hint\">[^<]*</span>")),
                  QStringLiteral("<span id=\"hint\"></span>"));
    SaveStrToFile(pageFile_, strip);
  }
  EmbeddedWB1->Page()->LoadFile(pageFile_);

  // The data goes to the map once its page is there, and again after each reload.
  connect(EmbeddedWB2->Page(), &QWebEnginePage::loadFinished, this, [this](bool ok) {
    if (ok) SendDataToPage();
  });
  if (mode_ == 1) {
    // The local space: the page of information kind 68, from its one builder.
    TConstructInfos infos;
    infos.SetChart(chart_.get());
    pageFile_ = LangResPath(QStringLiteral("__tempfile__locals") + QString::number(counter) + QStringLiteral(".htm"));
    infos.SetFileName(pageFile_);
    BuildLocalSpacePage(infos);
    mapPage_ = pageFile_;
  } else {
    lines_ = ComputeAstroCartoLines(*chart_);
    WorldMapRenderer().PngFile(QSize(1440, 720), LanguageFolder());
    mapPage_ = PolicyPageCopy(LangResPath(QStringLiteral("astrocarto_map.htm")));
  }
  EmbeddedWB2->Page()->LoadFile(mapPage_);
  ++ShortPagesCounter();
}

TAstroCarto::~TAstroCarto() { destroying_ = true; }

void TAstroCarto::RunPageScript(const QString& script) {
  if (script.isEmpty() || !EmbeddedWB2) return;
  EmbeddedWB2->Page()->RunScript(script);
}

void TAstroCarto::SendDataToPage() {
  if (destroying_) return;
  if (mode_ == 1) {
    RunPageScript(QStringLiteral("if (typeof setA === 'function') setA();"));
  } else {
    RunPageScript(QStringLiteral("(function(){var e=document.getElementById(\"infos\"); if(!e) return; "
                                 "e.textContent=\"\"; var b=document.createElement(\"b\"); b.textContent=") +
                  JsStringLiteral(infoName_) +
                  QStringLiteral("; e.appendChild(b); e.appendChild(document.createTextNode(") +
                  JsStringLiteral(infoRest_) + QStringLiteral("));})();"));
    RunPageScript(QStringLiteral("setDatasMC(") + lines_.MC + QStringLiteral(");"));
    RunPageScript(QStringLiteral("setDatasFC(") + lines_.IC + QStringLiteral(");"));
    RunPageScript(QStringLiteral("setDatasAS(") + lines_.Rising + QStringLiteral(");"));
    RunPageScript(QStringLiteral("setDatasAS(") + lines_.Setting + QStringLiteral(");"));
  }
  emit dataSent();
}

void TAstroCarto::ShowLineText(int point) {
  QString page;
  if (point >= 0 && point <= 22 && IsActivePoint(point)) {
    page = HtmlPageHeader(GetResTextKey(QStringLiteral("19040")), QString(), false, QString()) + QStringLiteral("<body>");
    QString text = QueryInterpretationText(QStringLiteral("astrogeo"), InterpPlanetKey(point), QString(), QString(),
                                           -1, SubjectTextField(chart_->Chart), chart_->Chart.Names[D_nom], false);
    const QString key = NatureKey(int(chart_->Chart.States[size_t(point)].Nature));
    if (!key.isEmpty()) text.replace(QStringLiteral("(*secure*)"), GetResText(key));
    page += QStringLiteral("<h2>") + CachedPointGlyphHtml(point) + QLatin1Char(' ') + AccentsToHtml(PlanetName(point)) +
            QStringLiteral("</h2>") + HtmlParagraph(AccentsToHtml(text)) + QStringLiteral("</body></html>");
  }
  lineTextFile_ = LangResPath(QStringLiteral("__tempFile__geotxt") + QString::number(ShortPagesCounter()) +
                              QStringLiteral(".htm"));
  ++ShortPagesCounter();
  SaveStrToFile(lineTextFile_, page);
  QVariantMap request;
  request.insert(QStringLiteral("page"), lineTextFile_);
  request.insert(QStringLiteral("mode"), 1);
  SendToMain(WM_SHOWDOCUMENT, GetResTextKey(QStringLiteral("19040")), request);
}

bool TAstroCarto::ToolbarCommand(const QString& url) {
  // The tab row's buttons send their commands percent-encoded.
  const QString lower = QUrl::fromPercentEncoding(url.toUtf8()).toLower();
  // A window's button of the tab row: to the main window as the page gave it.
  static const QRegularExpression closeButton(QStringLiteral("close[a-z]+_\\d"));
  if (IsOpenWindowCommand(lower) || lower.contains(closeButton)) {
    PostToMain(WM_RUNPAGECOMMAND, 0, url);
    return true;
  }
  if (lower.contains(QLatin1String("print"))) {
    PrintMap();
    return true;
  }
  if (lower.contains(QLatin1String("close"))) {
    PostToMain(WM_RUNPAGECOMMAND, 0, QStringLiteral("closedocuments_") + QString::number(CurrentWindowIndex()));
    return true;
  }
  if (lower.contains(QLatin1String("help"))) {
    if (TWindowService* service = WindowService())
      service->ShowHelp(mode_ == 0 ? HelpTopic::AstroCartoLines : HelpTopic::AstroGeography);
    return true;
  }
  if (IsOpenWindowCommand(lower) || !lower.contains(QLatin1String(".htm"))) {
    PostToMain(WM_RUNPAGECOMMAND, 0, url);
    return true;
  }
  return false;
}

bool TAstroCarto::MapCommand(const QString& url) {
  const int k = int(url.indexOf(QLatin1String("map_clic_")));
  if (k < 0) return false;
  bool ok = false;
  const int point = url.mid(k + 9, 3).toInt(&ok);
  // An address whose three characters are no number ends here.
  if (ok) ShowLineText(point);
  return true;
}

void TAstroCarto::PrintMap() {
  // The page as drawn (its lines are made by script) goes to the print window. It is read
  // back without waiting here: this runs while the strip's navigation is being answered.
  const QPointer<TAstroCarto> self(this);
  EmbeddedWB2->Page()->runJavaScript(QStringLiteral("document.documentElement.outerHTML"),
                                     [self](const QVariant& html) {
                                       if (self && html.isValid()) self->PrintPage(html.toString());
                                     });
}

void TAstroCarto::PrintPage(const QString& html) {
  const QString file = LangResPath(QStringLiteral("__tempfile__cartoprint") + QString::number(ShortPagesCounter()) +
                                   QStringLiteral(".htm"));
  ++ShortPagesCounter();
  // Each sheet is headed by the chart's name, the window's title and the chart's moment;
  // the page's own backgrounds stay off the paper (the map is a picture and prints).
  TWindowService* service = WindowService();
  if (service && SaveStrToFile(file, QStringLiteral("<!DOCTYPE html>\n") + html))
    PrintDocumentPage(service->DialogParent(), printHeader_, file, QStringLiteral("no"), false,
                      service->CurrentTitle());
}
