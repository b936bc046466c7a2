#include "texts/InterpSignesMaison.h"

#include "analysis/AspectTexts.h"
#include "chart/AspectTypes.h"
#include "chart/AstroEvent.h"
#include "chart/ChartRulers.h"
#include "foundation/AngleArithmetic.h"
#include "foundation/DataModule.h"
#include "foundation/FileUtils.h"
#include "foundation/Folders.h"
#include "foundation/HtmlUtils.h"
#include "foundation/Names.h"
#include "foundation/ResTexts.h"
#include "foundation/Variables.h"
#include "texts/ConstructInfos.h"
#include "texts/HtmlFragments.h"

#include <QFileInfo>
#include <cmath>
#include <set>
#include <utility>

QString LunationText(TAstroEvent& chart) {
  double d = chart.GetLongitude(1) - chart.GetLongitude(0);
  if (d < 0) d += 360.0;
  const int s = std::clamp(int(std::trunc(d / 45.0)) + 1, 1, 8);
  QStringList keys{QStringLiteral("Phase %1").arg(s)};
  keys << (s <= 4 ? QStringLiteral("NL..PL") : QStringLiteral("PL..NL"));
  keys << (s >= 3 && s <= 6 ? QStringLiteral("PQ..DQ") : QStringLiteral("DQ..PQ"));
  keys << (s <= 2 ? QStringLiteral("NL..PQ") : s <= 4 ? QStringLiteral("PQ..PL") : s <= 6 ? QStringLiteral("PL..DQ")
                                                                                          : QStringLiteral("DQ..NL"));
  const int field = SubjectTextField(chart.Chart);
  const QString name = FirstNameOf(chart.Chart.Names[D_nom]);
  QString result;
  for (const QString& k : keys) {
    QString text;
    if (InterpretationTextWhere(field, name,
                                {QStringLiteral("Filename:lunaison"), QStringLiteral("i1:") + k,
                                 QStringLiteral("i2:") + k, QStringLiteral("i3:") + k},
                                true, false, QString(), text))
      result += text;
  }
  return result;
}

TInterpSignesMaison::TInterpSignesMaison(TAstroEvent& chart, const QString& chartPicture) : TInterpBase(chart) {
  Title = AccentsToHtml(NamedResText(QStringLiteral("k57")));
  ChartImageName = chartPicture.isEmpty() ? QString() : QFileInfo(FileUrlToPath(chartPicture)).fileName();
  OutputPath = NewInterpTempFileName();
  OutputPath.replace(OutputPath.size() - 4, 4, QStringLiteral(".htm"));
  OpenOutput();
  // A progression-kind pair (102 over a natal 107) is read from the natal record.
  const bool swap = chart.GetChartKind() == 102 && chart.Second.Kind == 107;
  const bool sidereal = Vars.Opts[0];
  if (swap) {
    chart.SwapMainAndSecond();
    Vars.Opts[0] = false;
  }
  Title = AccentsToHtml(GetResText(QStringLiteral("k58")));
  struct TRestore {
    TAstroEvent& chart;
    bool swap, sidereal;
    ~TRestore() {
      if (swap) {
        chart.SwapMainAndSecond();
        Vars.Opts[0] = sidereal;
      }
    }
  } restore{chart, swap, sidereal};
  Build();
  WriteLine(QStringLiteral("\r\n<P>&nbsp;</P></body>\r\n</html>\r\n"));
  CloseOutput();
}

void TInterpSignesMaison::WriteRawText(const QString& text) {
  LoadStoredText(text);
  WrapParagraph();
  WriteText();
}

void TInterpSignesMaison::WriteLunation() { WriteLine(LunationText(*Chart)); }

void TInterpSignesMaison::WriteSignHouseText(int c, int b) { WritePointSignHouseText(*this, c, b); }

bool WritePointSignHouseText(TInterpBase& writer, int c, int b) {
  if (c >= 23 && c <= 25) c = Vars.LilithAnalysed;
  if (c < 0 || c >= PointCount) return false;
  const int d = SignHouseTextIndex(c, b, writer.Chart->Chart.States[c].Nature);
  if (d < 0) return false;
  if (c == 0) {
    writer.SourceName = QStringLiteral("signes");
    writer.LoadText(d + 1);
  } else {
    writer.SourceName = QStringLiteral("oldinterp1");
    writer.LoadText(d);
  }
  writer.WrapParagraph();
  writer.WriteText();
  return true;
}

void TInterpSignesMaison::Build() {
  TAstroEvent& chart = *Chart;
  const int sex = chart.Chart.Sex;
  struct TEnd {
    ~TEnd() { InterpretationPageFlag() = false; }
  } end;
  WriteLine(HtmlH1(Title));
  WriteChartIdentity();
  if (!ChartImageName.isEmpty()) WriteLine(ChartImageHtml());
  WriteInterpretation(sex, QStringLiteral("divers"), QStringLiteral("Intro"), QString(), QString(), -1, true, false);
  WriteLine(HtmlH2(GetResText(QStringLiteral("k59"))));
  WriteLunation();
  WriteLine(HtmlH2(GetResText(QStringLiteral("k60"))));

  WriteLine(HtmlH2(PlanetName(16)));
  WriteSignHouseText(16, SignOfLongitude(chart.GetLongitude2(16)));
  WriteLine(QStringLiteral("<p>&nbsp;</p>"));

  const int lilith = Vars.LilithAnalysed;
  for (int q = 0; q <= 31; ++q) {
    if (!IsPointActive(q) || !(q <= 11 || q == lilith)) continue;
    WriteLine(HtmlH2(PlanetName(q)));
    const double x = chart.GetLongitude2(q);
    WriteSignHouseText(q, SignOfLongitude(x));
    WriteLine(QStringLiteral("<p>&nbsp;</p>"));
    WriteSignHouseText(q, HouseOfLongitudeIn2(chart, x) + 12);
    WriteLine(QStringLiteral("<p>&nbsp;</p>"));
  }

  // Chiron and the asteroids, by their keys.
  const QString field = TDataModuleBase::InterpretationTextField(SubjectTextField(chart.Chart));
  SqlQuery& query = DataModule().TableInterpretations();
  auto stored = [&](const QString& i1, const QString& i3) -> QString {
    if (!query.Prepare(QStringLiteral("SELECT * FROM Interpretations WHERE filename = 'oldinterp1' AND I1 LIKE ?1 "
                                      "AND I3 LIKE ?2 ORDER BY rowid")))
      return QString();
    query.Bind(1, i1);
    query.Bind(2, i3);
    if (!query.Open() || query.Eof()) return QString();
    return TrimInterpretationText(query.FieldText(field));
  };
  for (int q = 18; q <= 22; ++q) {
    if (!IsPointActive(q)) continue;
    const double x = chart.GetLongitude2(q);
    for (const QString& key : {InterpSignKey(SignOfLongitude(x)), HouseRomanNumeral(HouseOfLongitudeIn2(chart, x))}) {
      const QString text = stored(InterpPlanetKey(q), key);
      if (text.isEmpty()) continue;
      WriteLine(HtmlH2(PlanetName(q)));
      WriteRawText(text);
      WriteLine(QStringLiteral("<p>&nbsp;</p>"));
    }
  }

  WriteLine(HorizontalRuleHtml() + QStringLiteral("<P>&nbsp;</p>\r\n"));
  WriteLine(HtmlH2(GetResText(QStringLiteral("theaspects"))));
  auto allowed = [&](int p) { return p < 31 && IsPointActive(p) && ((p >= 0 && p <= 10) || p == 15 || p == 16 || p == 17 || p == lilith); };
  std::set<std::pair<int, int>> pairs;
  for (int i = 0; i < chart.Work.AspectCount && i < int(chart.Aspects.size()) && pairs.size() < 151; ++i) {
    const TAsp& asp = chart.Aspects[i];
    int a = asp.Point1, b = asp.Point2;
    if (!allowed(a) || !allowed(b)) continue;
    if (a > b) std::swap(a, b);
    if (pairs.count({a, b})) continue;
    if (Vars.WriteTitleInterp) {
      QString aspectName;
      AspectKey(asp.AspectType, aspectName);
      WriteLine(HtmlH3(PlanetName(a) + QStringLiteral(" - ") + PlanetName(b) + u' ' + BodyTextSpan() + aspectName +
                       QStringLiteral("</span>")));
    }
    WriteInterpretation(sex, QStringLiteral("Aspects"), InterpPlanetKey(a),
                        QString(QChar::fromLatin1(AspectPolarity(false, chart, a, b, asp.AspectType))),
                        InterpPlanetKey(b), -1, true, false);
    pairs.insert({a, b});
  }
}
