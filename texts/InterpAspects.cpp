#include "texts/InterpAspects.h"

#include "analysis/AspectTexts.h"
#include "chart/AspectTypes.h"
#include "chart/AstroEvent.h"
#include "chart/ChartRulers.h"
#include "chart/ChartStrengths.h"
#include "chart/IndianPeriods.h"
#include "chart/KeyAspects.h"
#include "chart/OrbSets.h"
#include "foundation/Folders.h"
#include "foundation/HtmlUtils.h"
#include "foundation/Language.h"
#include "foundation/MessageBoxes.h"
#include "foundation/Names.h"
#include "foundation/ResTexts.h"
#include "foundation/WriterHelpers.h"
#include "texts/ConstructInfos.h"
#include "texts/HtmlFragments.h"
#include "texts/PageFrame.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <bitset>

namespace {

QString HtmPageName() {
  QString path = NewInterpTempFileName();
  path.replace(path.size() - 4, 4, QStringLiteral(".htm"));
  return path;
}

const QString kPageEnd = QStringLiteral("\r\n</body>\r\n</html>\r\n");

QString PictureFileName(const QString& address) {
  return address.isEmpty() ? QString() : QFileInfo(FileUrlToPath(address)).fileName();
}

// Clears the interpretation-page flag when a Build ends, whichever way it ends.
struct TInterpPageFlagReset {
  ~TInterpPageFlagReset() { InterpretationPageFlag() = false; }
};

// The note of a derived chart's aspect: how strongly a transit or direction to a
// natal point acts, by the points and the strength of their closest aspect.
QString DerivedAspectNote(const QString& label1, const QString& label2, int first) {
  const QString natal = GetResText(QStringLiteral("k37"));
  if (label1 == natal && label2 == natal) {
    QString note = GetResText(QStringLiteral("k38"));
    if (first == 1) note += GetResText(QStringLiteral("k39"));
    return note;
  }
  QString note = GetResText(QStringLiteral("k41"));
  if (label1 == natal && first >= 5 && first <= 15) note = GetResText(QStringLiteral("k43"));
  return note;
}

// The strength (percent) of the entry the last StrongestAspect look-up marked.
double MarkedAspectStrength(TAstroEvent& chart) {
  const int i = chart.Work.StrongestAspectIndex - 1;
  return i >= 0 && i < int(chart.Aspects.size()) ? chart.Aspects[i].Strength : 0.0;
}

}  // namespace

// ---- TInterpAspects ----

TInterpAspects::TInterpAspects(TAstroEvent& chart, bool backLink, bool bodyOnly, int counter, bool synastry,
                               const QString& header)
    : TInterpBase(chart), Counter(counter), Synastry(synastry) {
  BodyOnly = bodyOnly;
  // The caller's heading (the aspect found, its labels and note) is kept whenever
  // there is one; only a page without it falls back on the row's comment.
  if (!header.trimmed().isEmpty()) {
    Header = header;
  } else {
    QString comment;
    ReadInterpretationText(std::abs(counter), IsEnglish() ? QStringLiteral("CommentE") : QStringLiteral("Comment"),
                           QStringLiteral("Aspects"), comment);
    comment.replace(QRegularExpression(QStringLiteral("PF"), QRegularExpression::CaseInsensitiveOption),
                    PlanetName(15));
    if (!comment.trimmed().isEmpty())
      Header = QStringLiteral("<p style=\"font-weight: bold\">") + AccentsToHtml(comment) + QStringLiteral("</p>\r\n");
  }
  Title = NamedResText(QStringLiteral("k29"));
  FrenchElision(EscapedFirstName(), Title);  // "du thème d'Anne"
  Title = AccentsToHtml(Title);
  OutputPath = HtmPageName();
  OpenOutput();
  if (!BodyOnly) WriteLine(HtmlPageHeader(Title, QString(), true, QString()) + QStringLiteral("\r\n"));
  Title = GetResText(QStringLiteral("k28"));
  Build();
  if (backLink) WriteLine(BackLinkHtml());
  if (!BodyOnly) WriteLine(kPageEnd);
  BalanceTags();
}

void TInterpAspects::Build() {
  TInterpPageFlagReset reset;
  SourceName = Synastry ? QStringLiteral("syn2") : QStringLiteral("Aspects");
  WriteLine(QStringLiteral("<div class=\"subinterp\">"));
  WriteLine(HtmlH3(Title));
  if (!Header.isEmpty()) WriteLine(Header);
  if (Counter < 0) WriteLine(GetResTextPara(QStringLiteral("k27")));
  LoadText(std::abs(Counter));
  if (!TextBuffer.contains(QStringLiteral("<p>"), Qt::CaseInsensitive))
    TextBuffer = QStringLiteral("<p>") + TextBuffer + QStringLiteral("</p>");
  WriteText();
  WriteLine(QStringLiteral("</div>"));
}

// ---- TinterpDB ----

TinterpDB::TinterpDB(TAstroEvent& chart, const QString& source, const QString& i1, const QString& i2,
                     const QString& i3, const QString& title)
    : TInterpBase(chart), I1(i1), I2(i2), I3(i3) {
  SourceName = source;
  Title = AccentsToHtml(TitleWithName(title));
  OutputPath = HtmPageName();
  OpenOutput();
  WriteLine(HtmlPageHeader(Title, QString(), true, QString()) + QStringLiteral("\r\n"));
  Title = AccentsToHtml(title);
  Build();
  WriteLine(BackLinkHtml());
  WriteLine(kPageEnd);
  BalanceTags();
}

void TinterpDB::Build() {
  TInterpPageFlagReset reset;
  WriteLine(HtmlH2(Title));
  WriteInterpretation(Chart->Chart.Sex, SourceName, I1, I2, I3, -1, true, false);
}

// ---- TinterpDiverses ----

TinterpDiverses::TinterpDiverses(TAstroEvent& chart, bool bodyOnly, int first, int second, const QString& title,
                                 const QString& source, const QString& firstLine)
    : TInterpBase(chart), FirstCounter(first), SecondCounter(second), FirstLine(firstLine) {
  BodyOnly = bodyOnly;
  SourceName = source;
  Title = AccentsToHtml(TitleWithName(title));
  OutputPath = HtmPageName();
  OpenOutput();
  if (!BodyOnly) WriteLine(HtmlPageHeader(Title, QString(), true, QString()) + QStringLiteral("\r\n"));
  Title = AccentsToHtml(title);
  Build();
  if (!BodyOnly) WriteLine(kPageEnd);
  BalanceTags();
}

void TinterpDiverses::Build() {
  TInterpPageFlagReset reset;
  WriteLine(FirstLine);
  WriteLine(HtmlH3(Title));
  WriteLine(QStringLiteral("<br />"));
  LoadText(FirstCounter);
  WriteLine(HtmlParagraph(TextBuffer));
  if (SecondCounter > 0) {
    WriteLine(HorizontalRuleHtml() + QStringLiteral("<P>&nbsp;</p>\r\n"));
    LoadText(SecondCounter);
    WriteText();
  }
}

// ---- TInterpKarma ----

TInterpKarma::TInterpKarma(TAstroEvent& chart, const QString&) : TInterpBase(chart) {
  Title = AccentsToHtml(NamedResText(QStringLiteral("k26")));
  OutputPath = HtmPageName();
  OpenOutput();
  WriteLine(HtmlPageHeader(Title, QString(), true, QString()) + QStringLiteral("\r\n"));
  Build();
  WriteLine(kPageEnd);
  BalanceTags();
}

void TInterpKarma::Build() {
  TInterpPageFlagReset reset;
  SourceName = QStringLiteral("karma");
  WriteLine(HtmlH2(Title));
  WriteLine(QStringLiteral("<br />"));
  WriteChartIdentity();
  const TDasa* expert = nullptr;
  if (Chart->Cycles) {
    Chart->Cycles->CreateDasaExpert();
    expert = Chart->Cycles->Expert();
  }
  const int sex = Chart->Chart.Sex;
  WriteLine(HtmlH2(GetResTextNum(35239)));
  const QString intro = QStringLiteral("Intro");
  WriteInterpretation(sex, SourceName, intro, intro, intro, -1, true, false);
  if (!expert || expert->Periods().empty()) return;
  const int p = expert->GetPeriodLordPoint(0, 0);
  if (p < 0 || p >= PointCount) return;
  const QString polarity = IsPointNegative(*Chart, 1, p) ? QStringLiteral("-") : QStringLiteral("+");
  WriteLine(HtmlH2(FormatResText(QStringLiteral("k25"), PlanetName(p))));
  WriteLine(PointGifHtml(p));
  WriteInterpretation(sex, SourceName, InterpPlanetKey(p), polarity, InterpPlanetKey(p), -1, true, false);
  const QString house = HouseRomanNumeral(SignHouseOf2(*Chart, p));
  WriteInterpretation(sex, SourceName, house, QStringLiteral("+"), house, -1, true, false);
}

// ---- TinterpSyn ----

int AspectPairTextCounter(int a, int b) {
  if (a > b) std::swap(a, b);
  if (a < 0 || b > 12 || a > 14) return -1;
  if (a == 5 && b == 12) return 103;
  static const int bases[] = {13, 25, 36, 46, 55, 63, 69, 75, 80, 84, 87, 89, 90};
  return bases[std::min(a, 12)] + b;
}

TinterpSyn::TinterpSyn(TAstroEvent& chart, bool bodyOnly, const QString& picture) : TInterpBase(chart) {
  BodyOnly = bodyOnly;
  ChartImageName = PictureFileName(picture);
  OutputPath = HtmPageName();
  OpenOutput();
  Title = GetResText(QStringLiteral("k24"));
  Build();
  if (!BodyOnly) WriteLine(kPageEnd);
  BalanceTags();
}

void TinterpSyn::Build() {
  TInterpPageFlagReset reset;
  TAstroEvent& chart = *Chart;
  SourceName = QStringLiteral("syn2");
  WriteLine(HtmlH1(Title));
  WriteChartIdentity();
  if (!ChartImageName.isEmpty()) WriteLine(ChartImageHtml());
  LoadText(127);
  WrapParagraph();
  WriteText();

  std::bitset<256> keysWritten, countersWritten;
  auto writeCounter = [&](int c) {
    LoadText(c);
    WrapParagraph();
    WriteText();
    countersWritten.set(c);
  };
  CollectKeyAspects(chart);
  const auto keyBlock = chart.Chart.PointValuations;
  for (int i = 0; i <= 14; ++i) {
    if (!IsActivePoint(i) || keyBlock[i].Mark == 0) continue;
    const int key = (i == 10 || i == 11) ? 116 : i >= 12 ? 117 : i + 1;
    const QString name = PlanetName(i);
    if (!keysWritten.test(key)) {
      const QString k = InterpPlanetKey(i);
      TextBuffer = GetInterpretation(SourceName, k, k, k, -1, false, false);
      keysWritten.set(key);
      WriteLine(QStringLiteral("<h1>") + AccentsToHtml(name) + QStringLiteral("</h1>"));
      WriteLine(QStringLiteral("<P>") + InterpPictureHtml(i + 100, QStringLiteral("align=\"left\""), false));
      WriteText();
    }
    const int refresh = chart.Work.AspectRefresh;
    chart.ComputeAspects();
    chart.Work.AspectRefresh = refresh;
    WriteLine(HtmlH1(IsEnglish() ? QStringLiteral("The aspects to ") + name
                                 : QStringLiteral("Les aspects ") + FrenchPointPreposition(i) + name));
    bool wrote = false;
    for (const TAsp& r : chart.Aspects) {
      const bool mine = r.Point1 == i ||
                        (r.Point2 == i && r.PairKind != 1 && r.PairKind != 2 && r.Point1 < 15 && r.Point2 < 15);
      if (!mine) continue;
      const int c = AspectPairTextCounter(r.Point1, r.Point2);
      if (c > 34 && !countersWritten.test(c)) {
        writeCounter(c);
        wrote = true;
      }
    }
    if (!wrote) WriteLine(FormatResTextPara(QStringLiteral("interpp1"), name));
  }
  std::vector<int> remembered;
  for (const TAsp& r : chart.Aspects) {
    if (r.PairKind != 0) continue;
    const int c = AspectPairTextCounter(r.Point1, r.Point2);
    if (c > 34 && !countersWritten.test(c)) {
      remembered.push_back(c);
      countersWritten.set(c);
    }
  }
  if (remembered.empty()) return;
  WriteLine(QStringLiteral("<br />") + HtmlH2(GetResText(QStringLiteral("interpp2"))));
  for (int c : remembered) {
    LoadText(c);
    WrapParagraph();
    WriteText();
    WriteLine(QStringLiteral("<br />\r\n"));
  }
}

// ---- Single aspects ----

QString BuildAspectInterpretation(TAstroEvent& chart, bool backLink, int first, int second, int polarity,
                                  int& counter, const QString& prefix) {
  counter = 0;
  TPointTable table;
  chart.BuildPointTable(table);
  const auto* rows = reinterpret_cast<const double(*)[8]>(table.data());
  const int lo = std::min(first, second), hi = std::max(first, second);
  TOrbes& orbs = Orbes();
  orbs.Event = &chart;
  int type = 51, mode = -1;
  // Both points in the chart, then the first in the second chart, then the reverse.
  for (int m = 0; m <= 2 && type == 51; ++m) {
    type = orbs.AspectTypeBetween(m, first, rows, second);
    if (type != 51) mode = m;
  }
  QString heading;
  if (mode >= 0) {
    QString key;
    AspectKey(type, key);
    if (!chart.IsDerivedChart()) {
      heading = HtmlH4(key + QLatin1Char(' ') + PlanetName(lo) + QStringLiteral("/ ") + PlanetName(hi)) +
                QStringLiteral("\r\n");
      counter = FindAspectTextId(false, chart, lo, hi, -1);
    } else {
      const QString natal = GetResText(QStringLiteral("k37")), moving = GetResText(QStringLiteral("k36"));
      QString labelLo = natal, labelHi = natal;
      if (mode != 0) {
        if (chart.GetChartKind() == 109) {
          labelLo.clear();
          labelHi.clear();
        } else {
          labelLo = mode == 1 ? moving : natal;
          labelHi = mode == 1 ? natal : moving;
        }
      }
      counter = FindAspectTextId(false, chart, lo, hi, -1);
      const double strength = MarkedAspectStrength(chart);
      heading = HtmlH4(key + QLatin1Char(' ') + PlanetName(lo) + labelLo + QStringLiteral("/ ") + PlanetName(hi) +
                       labelHi) +
                QStringLiteral("\r\n");
      const bool strong = (lo >= 4 && lo <= 15) || strength > 85 || (lo < 4 && strength > 50);
      if (counter > 0 && !labelLo.isEmpty() && !labelHi.isEmpty() && strong)
        heading += HtmlParagraph(DerivedAspectNote(labelLo, labelHi, lo));
    }
  }
  if (counter == 0) counter = -FindAspectTextId(false, chart, lo, hi, polarity);
  if (heading.isEmpty()) heading = QStringLiteral(" ");
  TInterpAspects writer(chart, backLink, false, counter, false, prefix + heading);
  return PathToFileUrl(writer.OutputPath);
}

QString BuildAspectPairInterpretation(TAstroEvent& chart, int first, int second, bool synastry) {
  const int n = AspectPairTextCounter(first, second);
  if (n <= 0) {
    ShowWarningBox(GetResTextNum(2278));
    return QString();
  }
  TInterpAspects writer(chart, false, false, n, synastry, QString());
  return PathToFileUrl(writer.OutputPath);
}
