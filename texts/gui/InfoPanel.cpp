#include "texts/gui/InfoPanel.h"

#include "chart/AstroEvent.h"
#include "chart/ChartRoutines.h"
#include "chart/ChartRulers.h"
#include "foundation/FileUtils.h"
#include "foundation/Folders.h"
#include "foundation/HtmlUtils.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ResTexts.h"
#include "foundation/Variables.h"
#include "texts/ConstructInfos.h"
#include "texts/InfoPageKinds.h"
#include "texts/InterpBase.h"
#include "foundation/StringUtils.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <algorithm>
#include <initializer_list>

namespace {

bool In(int k, std::initializer_list<int> set) { return std::find(set.begin(), set.end(), k) != set.end(); }
bool InRange(int k, int low, int high) { return k >= low && k <= high; }

// The kinds the panel shows last that a comparison chart cannot carry on with.
bool IsSingleChartStoredKind(int k) {
  return In(k, {0, 5, 8, 11, 12, 26, 27, 28, 29, 31, 32, 34, 36, 37, 38, 41, 42, 44, 45, 57, 59, 64, 65, 66, 67, 68}) ||
         InRange(k, 16, 20) || InRange(k, 49, 54);
}

bool IsReturn(const TAstroEvent& chart) { return IsSolarReturn(chart) || IsLunarReturn(chart); }

// The horary chart read in the tropical zodiac while its page is built, when the settings ask it.
class TKeepZodiac {
public:
  explicit TKeepZodiac(const TAstroEvent& chart) : kept_(Vars.Opts[0]) {
    if (chart.GetChartKind() == 109 && Vars.HoraryTropical) Vars.Opts[0] = false;
  }
  ~TKeepZodiac() { Vars.Opts[0] = kept_; }
  TKeepZodiac(const TKeepZodiac&) = delete;
  TKeepZodiac& operator=(const TKeepZodiac&) = delete;

private:
  bool kept_;
};

QString IntroductionPage() { return LangResPath(QStringLiteral("page_intro.txt")); }

// The file part of a page name: before an anchor after ".txt".
QString PageFilePart(const QString& page) {
  const int anchor = page.indexOf(QLatin1String(".txt#"), 0, Qt::CaseInsensitive);
  return anchor < 0 ? page : page.left(anchor + 4);
}

// Only the program's temporary pages are rewritten; any other page (the
// introduction, a page given by name) is shown through a copy.
bool IsOwnTemporaryPage(const QString& page) {
  return QFileInfo(page).fileName().contains(QLatin1String("_tempfile_"), Qt::CaseInsensitive);
}

QString WithBackLinksAsScripts(QString text) {
  return text.replace(QLatin1String("historyback"), QLatin1String("history.back(0)"));
}

// The rules of a page's style sheets that set the page itself (html, body): written for
// the page shown alone, they would move the chart page the panel text is put into (its
// tab row under the window's top, a scroll bar). The panel keeps its other rules; a
// sheet the page links from the language folder comes in its text, its page rules left out.
QString WithoutPageLevelRules(QString text) {
  static const QRegularExpression link(QStringLiteral("<link\\b[^>]*>"), QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression sheetRel(QStringLiteral("rel\\s*=\\s*[\"']?stylesheet"),
                                           QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression href(QStringLiteral("href\\s*=\\s*[\"']([^\"']+)[\"']"),
                                       QRegularExpression::CaseInsensitiveOption);
  text = ReplaceEachMatch(text, link, [](const QRegularExpressionMatch& l) {
    const QString tag = l.captured(0);
    const QRegularExpressionMatch h = href.match(tag);
    const QString file = h.hasMatch() && !h.captured(1).contains(u':') ? LangResPath(h.captured(1)) : QString();
    if (!sheetRel.match(tag).hasMatch() || file.isEmpty() || !QFileInfo(file).isFile()) return tag;
    return QStringLiteral("<style>") + LoadFileToStr(file) + QStringLiteral("</style>");
  });
  static const QRegularExpression styleBlock(QStringLiteral("(<style[^>]*>)([\\s\\S]*?)(</style>)"),
                                             QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression rule(QStringLiteral("([^{}]*)\\{([^{}]*)\\}"));
  static const QRegularExpression pageSelector(QStringLiteral("^(html|body)([.#:\\[][^\\s>+~]*)?$"),
                                               QRegularExpression::CaseInsensitiveOption);
  return ReplaceEachMatch(text, styleBlock, [](const QRegularExpressionMatch& block) {
    // Comments go first: one before a rule would hide its selector.
    static const QRegularExpression comment(QStringLiteral("/\\*[\\s\\S]*?\\*/"));
    const QString css = QString(block.captured(2)).remove(comment);
    const QString sheet = ReplaceEachMatch(css, rule, [](const QRegularExpressionMatch& r) {
      QStringList kept;
      for (const QString& selector : r.captured(1).split(u',')) {
        const QString trimmed = selector.trimmed();
        if (!trimmed.isEmpty() && !pageSelector.match(trimmed).hasMatch()) kept << trimmed;
      }
      return kept.isEmpty() ? QString() : kept.join(QStringLiteral(", ")) + u'{' + r.captured(2) + u'}';
    });
    return block.captured(1) + sheet + block.captured(3);
  });
}

TInfoPanelPage PanelPageFromText(const QString& page, const QString& text) {
  TInfoPanelPage shown;
  shown.Html = WithoutPageLevelRules(text);
  shown.InfoPage = page;
  shown.ShownFile = IsOwnTemporaryPage(page) ? page : NewInfoPanelTempFile();
  if (!SaveStrToFile(shown.ShownFile, StripResourcePaths(text))) shown.ShownFile.clear();
  return shown;
}

// Puts the chart zoom at 100 while a panel page is built.
class TKeepZoom {
public:
  TKeepZoom() : kept_(Vars.ZoomPosition) { Vars.ZoomPosition = 100; }
  ~TKeepZoom() { Vars.ZoomPosition = kept_; }
  TKeepZoom(const TKeepZoom&) = delete;
  TKeepZoom& operator=(const TKeepZoom&) = delete;

private:
  int32_t kept_;
};

}  // namespace

int DefaultInfoKind() {
  if (Vars.BoolIsBeginner) return 57;
  switch (Vars.DefaultInfos) {
    case 0: return 3;
    case 1: return 1;
    case 2: return 0;
    default: return 57;
  }
}

int CheckedInfoKind(int kind, TAstroEvent& chart, int storedKind) {
  if (kind == 41 || kind == 59) return kind;
  const int c = chart.GetChartKind();
  const bool comparison = IsInKindSet(c);
  const int fallback = DefaultInfoKind();
  int k = kind;
  if ((k == 0 || k == 20) && comparison) {
    ShowErrorBox(GetResText(QStringLiteral("errinfocomparison")));
    k = fallback;
  }
  if (comparison && c != 144 && !InRange(c, 75, 80) && !In(k, {11, 12, 46, 48, 49, 54, 59}) &&
      IsSingleChartStoredKind(storedKind))
    k = fallback;
  if ((k == 5 || InRange(k, 50, 53)) && comparison) k = fallback;
  if ((k == 17 || k == 20) && !IsReturn(chart)) k = fallback;
  if ((k == 18 || k == 43 || InRange(k, 49, 53) || k == 55) && comparison) k = fallback;
  if (k == 18 && c == 109) k = fallback;
  if (In(k, {17, 20, 34, 35}) && !chart.IsDerivedChart()) k = fallback;
  if (k == 40 && !comparison) k = fallback;
  if (k == 30 && !IsBasicChartKind(chart)) k = fallback;
  if (k == 26 && In(c, {122, 172, 212, 214})) k = fallback;
  return k;
}

QString BuildInfoPanel(int& kind, const QString& fileName, TAstroEvent& chart, const QString& stateKey,
                       int offset) {
  TConstructInfos infos;
  infos.SetChart(&chart);
  const QString panelFile = QFileInfo(fileName).fileName();
  infos.SetFileName(LangResPath(panelFile));
  TKeepZodiac zodiac(chart);

  // The tonalities strip stands beside any other page: built at once, the panel's kind unchanged.
  if (kind == 41 && Vars.ShowPlanesStrongs && !IsInKindSet(chart.GetChartKind()) && HasInfoPageBuilder(41)) {
    BuildInfoPageOfKind(infos, 41, 0);
    return infos.FileName;
  }
  kind = CheckedInfoKind(kind, chart, Vars.Infos_En_Cours);
  if (kind == 59) {
    Vars.Infos_En_Cours = 59;
    return fileName;
  }
  // Until a kind's page is part of the program the panel shows the default kind,
  // and the introduction when the default has no page either.
  if (kind != 57 && !HasInfoPageBuilder(kind)) {
    kind = DefaultInfoKind();
    if (kind != 57 && !HasInfoPageBuilder(kind)) kind = 57;
  }
  infos.SetFileName(InfoPanelPageFile(kind, panelFile, stateKey));
  // The kind is the panel's before its page is built: a page that serves several
  // kinds (the aspects list its rows under its own kind, only the selected point's
  // under the analyses) reads it, and after a fallback the kind asked is not the one built.
  Vars.Infos_En_Cours = kind;
  // The personality analysis written less than a minute ago is shown as it is.
  if (kind != 57 && InfoPageNeedsBuild(kind, infos.FileName)) BuildInfoPageOfKind(infos, kind, offset);
  return infos.FileName;
}

TInfoPanelPage LoadInfoPanel(const QString& fileUrl, TAstroEvent& chart, const QString& stateKey) {
  TKeepZoom zoom;
  QString page = fileUrl.isEmpty() ? NewInfoPanelTempFile() : FileUrlToPath(fileUrl);
  if (fileUrl.isEmpty() && Vars.Infos_En_Cours == 59) Vars.Infos_En_Cours = DefaultInfoKind();
  int kind = Vars.Infos_En_Cours;
  const QString built = BuildInfoPanel(kind, page, chart, stateKey);
  if (!built.isEmpty()) page = built;
  if (!QFileInfo::exists(PageFilePart(page))) {
    if (QFileInfo(page) != QFileInfo(IntroductionPage())) {
      kind = DefaultInfoKind();
      page = BuildInfoPanel(kind, NewInfoPanelTempFile(), chart, stateKey);
    }
    // A missing introduction is put back from the installed one (never rewritten when present).
    if (QFileInfo(page) == QFileInfo(IntroductionPage()) && !QFileInfo::exists(page))
      CopyFileOverwrite(LangResPath(QStringLiteral("page_intro.htm")), page);
  }
  page = PageFilePart(page);

  const QString name = QFileInfo(page).fileName();
  if (!name.toLower().contains(QLatin1String("lk-"))) return PanelPageFromText(page, WithBackLinksAsScripts(LoadFileToStr(page)));
  // A link of the symbolic degrees: its text, and the way back to the degree.
  TInfoPanelPage shown;
  shown.InfoPage = page;
  shown.Html = QueryInterpretationText(QStringLiteral("HTML"), name, QString(), QString(), -1,
                                       SubjectTextField(chart.Chart), chart.Chart.Names[D_nom], false) +
               QStringLiteral("<p><a href=\"DEGSYMB\" title=\"") + GetResText(QStringLiteral("returnpreviousdeg")) +
               QStringLiteral("\">") + GetResText(QStringLiteral("_RET_")) + QStringLiteral("</a></p>");
  return shown;
}

TInfoPanelPage SaveInfoPanelPage(const QString& file) {
  QString text = LoadFileToStr(file);
  ExtractHtmlBody(text, false);
  return PanelPageFromText(file, WithBackLinksAsScripts(text));
}

QString NewInfoPanelTempFile() {
  QString path;
  do {
    path = LangResPath(QString::asprintf("__tempfile___infos_%.5d_infos.txt",
                                         int(QRandomGenerator::global()->bounded(10000))));
  } while (QFileInfo::exists(path));
  return path;
}
