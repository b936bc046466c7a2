#include "texts/InterpTransits.h"

#include "analysis/AspectTexts.h"
#include "calculators/PassageSearches.h"
#include "chart/AspectTypes.h"
#include "chart/AstroEvent.h"
#include "chart/ChartRoutines.h"
#include "chart/ChartRulers.h"
#include "chart/ChartStrengths.h"
#include "chart/Dignities.h"
#include "chart/IndianChart.h"
#include "chart/IndianPeriods.h"
#include "chart/OrbSets.h"
#include "foundation/Folders.h"
#include "foundation/HtmlUtils.h"
#include "foundation/JulianDate.h"
#include "foundation/Names.h"
#include "foundation/ResTexts.h"
#include "foundation/Variables.h"
#include "texts/ConstructInfos.h"
#include "texts/HtmlFragments.h"

#include <QFileInfo>
#include <algorithm>

namespace {

// The dignity's weight in the divisional verdict.
int TransitDignityScore(uint8_t code) {
  switch (code) {
    case dcExaltation:
    case dcDomicile:
    case dcSecondDomicile:
      return 10;
    case dcFall:
      return -10;
    case dcMutualReception:
      return 5;
    default:
      return 0;
  }
}

QString TransitFilename(const char* source) { return QStringLiteral("Filename:") + QLatin1String(source); }

}  // namespace

std::array<QString, 17> DivisionVerdicts(TAstroEvent& chart, int p) {
  std::array<QString, 17> verdicts;
  verdicts.fill(QStringLiteral("?"));
  bool scored = false;
  for (int i = 1; i <= 16; ++i) {
    if (i == 10) continue;
    int n = 0;
    for (const bool natal : {true, false}) {
      int part = 0;
      const int house = VargaSignHouse(chart, i, p, natal);
      if (house == 6 || house == 8 || house == 12) part -= 20;
      part += TransitDignityScore(natal ? DignityCode2(chart, p) : DignityCode(chart, p));
      if (part != 0) scored = true;
      n += part;
    }
    if (!scored) continue;
    verdicts[i] = n > 10 ? QStringLiteral("+") : (n == 10 || n <= -15) ? QStringLiteral("-") : QStringLiteral("+-");
  }
  return verdicts;
}

TInterpTransits::TInterpTransits(TAstroEvent& chart, const QString& picture, bool periodPage) : TInterpBase(chart) {
  ChartImageName = picture.isEmpty() ? QString() : QFileInfo(FileUrlToPath(picture)).fileName();
  Title = AccentsToHtml(NamedResText(QStringLiteral("k20")));
  OutputPath = NewInterpTempFileName();
  OutputPath.replace(OutputPath.size() - 4, 4, QStringLiteral(".htm"));
  OpenOutput();
  if (periodPage)
    BuildPeriodPage();
  else
    Build();
  BalanceTags();
}

int TInterpTransits::HouseCombination(int point, int house) {
  const int d = point <= 9 ? point : point == 10 ? 10 : 11;
  return d * 12 + house;
}

void TInterpTransits::SetLabels(int mode) {
  // A horary chart keeps the last labels for its cross-chart aspects.
  if (mode != 0 && Chart->GetChartKind() == 109) return;
  const QString natal = GetResText(QStringLiteral("k37")), moving = GetResText(QStringLiteral("k36"));
  label1_ = mode == 1 ? moving : natal;
  label2_ = mode == 2 ? moving : natal;
}

void TInterpTransits::WriteWhere(const QStringList& conditions, const QString& prefix) {
  WriteInterpretationWhere(Chart->Chart.Sex, conditions, true, false, prefix);
}

void TInterpTransits::Build() {
  TAstroEvent& chart = *Chart;
  WriteLine(HtmlH1(Title));
  WriteChartIdentity();
  if (!ChartImageName.isEmpty()) WriteLine(ChartImageHtml());
  WriteLine(GetResTextPara(QStringLiteral("k19")));
  aspectsWritten_.clear();
  housesWritten_.reset();
  TPointTable table;
  chart.BuildPointTable(table);
  const auto* rows = reinterpret_cast<const double(*)[8]>(table.data());
  TOrbes& orbs = Orbes();
  const QString natal = GetResText(QStringLiteral("k37"));
  for (int b = 0; b <= 14; ++b) {
    if (b == 11 || !IsActivePoint(b)) continue;
    const QString key = InterpPlanetKey(b);
    const int h = HouseOfPoint(chart, b);
    WriteLine(HtmlH1(AccentsToHtml(b == 10 ? GetResTextNum(2920) : PlanetName(b))));
    WriteLine(PointGifHtml(b));
    const int combination = HouseCombination(b, h);
    if (housesWritten_.test(combination)) {
      WriteLine(GetResTextPara(QStringLiteral("k18")) + QStringLiteral("\r\n"));
    } else {
      WriteWhere({TransitFilename("Transits"), QStringLiteral("I1:") + key, QStringLiteral("I2:Rien"),
                  QStringLiteral("I3:") + HouseRomanNumeral(h)});
      housesWritten_.set(combination);
    }
    if (b >= 7 && b <= 9)
      WriteWhere({TransitFilename("Transits"), QStringLiteral("I1:") + key,
                  QStringLiteral("I3:") + InterpSignKey(chart.GetSign(b))});
    if (b >= 2 && b <= 9 && chart.Chart.Points[b].Speed < 0)
      WriteWhere({TransitFilename("Transits"), QStringLiteral("I1:") + key, QStringLiteral("I2:Retrog")});
    for (int j = 0; j <= 15; ++j) {
      if (!IsActivePoint(j)) continue;
      for (int k = 0; k <= 2; ++k) {
        const int o = std::min(j, b), l = std::max(j, b);
        orbs.Event = &chart;
        const int u = orbs.AspectTypeBetween(k, o, rows, l);
        if (u == 51) continue;
        SetLabels(k);
        const int w = FindAspectTextId(false, chart, o, l, -1);
        const int i = chart.Work.StrongestAspectIndex - 1;
        const double strength = i >= 0 && i < int(chart.Aspects.size()) ? chart.Aspects[i].Strength : 0.0;
        const bool strong = w > 0 && ((o >= 4 && o <= 15) || strength > 85 || (o < 4 && strength > 50));
        if (!strong || aspectsWritten_.count(w) || label1_.isEmpty() || label2_.isEmpty()) continue;
        if (Vars.WriteTitleInterp) {
          QString typeKey;
          AspectKey(u, typeKey);
          WriteLine(HtmlH4(typeKey + QLatin1Char(' ') + PlanetName(o) + label1_ + QStringLiteral("/ ") + PlanetName(l) +
                           label2_));
        }
        QString phrase;
        if (label1_ == natal && label2_ == natal) {
          phrase = GetResText(QStringLiteral("k38"));
          if (o == 1) phrase += GetResText(QStringLiteral("k39"));
        } else {
          phrase = GetResText(o == 1 ? QStringLiteral("k40") : QStringLiteral("k41"));
          if (label1_ == natal && o >= 5 && o <= 15)
            phrase = GetResText(phrase.isEmpty() ? QStringLiteral("k42") : QStringLiteral("k43"));
        }
        const QString s = IsAspectHarmonious(chart, o, l) ? QStringLiteral("+") : QStringLiteral("-");
        WriteWhere({TransitFilename("Aspects"), QStringLiteral("I1:") + InterpPlanetKey(o),
                    QStringLiteral("I2:") + DerivedAspectPrefix(*Chart) + s, QStringLiteral("I3:") + InterpPlanetKey(l)},
                   phrase);
        aspectsWritten_.insert(w);
      }
    }
  }
  InterpretationPageFlag() = false;
}

void TInterpTransits::BuildPeriodPage() {
  TAstroEvent& chart = *Chart;
  WriteLine(HtmlH1(Title));
  WriteChartIdentity();
  keysWritten_.clear();
  aspectsWritten_.clear();
  housesWritten_.reset();
  firstLordAspect_ = true;
  lords_.fill(-1);
  period_ = -1;
  if (chart.Cycles) {
    chart.Cycles->CreateDasaExpert();
    if (chart.Cycles->Expert()) {
      const double jd = chart.ChartJulianDay();
      std::array<int, 4> lords{};
      chart.Cycles->GetLordsAt(lords, jd);
      for (int v = 0; v < 4; ++v) lords_[v] = lords[v] < 0 ? -1 : (IndianLordToPoint(lords[v]) & 0x7F);
      period_ = chart.Cycles->PeriodIndexAt(jd);
    }
  }
  const QString intro = QStringLiteral("intro");
  WriteWhere({TransitFilename("Transits"), QStringLiteral("I1:") + intro, QStringLiteral("I2:") + intro,
              QStringLiteral("I3:") + intro});
  if (!ChartImageName.isEmpty()) WriteLine(ChartImageHtml());
  WriteLine(GetResTextPara(QStringLiteral("k45")));
  for (int i = 0; i <= 11; ++i) WriteLordAspects(true, i);
  for (int v = 0; v <= 2; ++v) {
    for (int p = 0; p <= 11; ++p) {
      if ((p >= 7 && p <= 9) || p != lords_[v]) continue;
      const QString key = InterpPlanetKey(p);
      const int h = HouseOfPoint(chart, p);
      WriteLine(HtmlH1(AccentsToHtml(p == 10 ? GetResTextNum(2920) : PlanetName(p))));
      WriteLine(PointGifHtml(p));
      const QString s = IsPointNegative(chart, 0, p) ? QStringLiteral("-") : QStringLiteral("+");
      const int combination = HouseCombination(p, h);
      if (housesWritten_.test(combination)) {
        WriteLine(QStringLiteral("<p>") + GetResText(QStringLiteral("k50")) + QStringLiteral("</p>\r\n"));
      } else {
        if (!keysWritten_.contains(key + s)) {
          keysWritten_ << key + s;
          WritePeriodSentence(p);
          WriteWhere({TransitFilename("dashas"), QStringLiteral("I1:") + key, QStringLiteral("I2:") + s,
                      QStringLiteral("I3:") + key});
        }
        const QString roman = HouseRomanNumeral(h);
        if (!keysWritten_.contains(roman)) {
          keysWritten_ << roman;
          if (p == 1) WriteLine(GetResTextPara(QStringLiteral("k49")));
          WriteWhere({TransitFilename("dashas"), QStringLiteral("I1:") + roman, QStringLiteral("I2:") + roman,
                      QStringLiteral("I3:") + roman});
        }
        housesWritten_.set(combination);
        const auto verdicts = DivisionVerdicts(chart, p);
        for (int i = 1; i <= 16; ++i) {
          if (verdicts[i] == QLatin1String("?")) continue;
          const QString abbrev = DivChartAbbrev(i);
          const QString used = QStringLiteral("dc_used[") + abbrev + QLatin1Char(']');
          if (keysWritten_.contains(used)) continue;
          keysWritten_ << used;
          WriteWhere({TransitFilename("rs_2003"), QStringLiteral("I1:") + abbrev, QStringLiteral("I2:") + verdicts[i],
                      QStringLiteral("I3:") + abbrev});
        }
      }
      if (p >= 2 && p <= 6 && chart.Chart.Points[p].Speed < 0)
        WriteWhere({TransitFilename("Transits"), QStringLiteral("I1:") + key, QStringLiteral("I2:Retrog")});
      WriteLordAspects(false, p);
    }
  }
  keysWritten_.clear();
  InterpretationPageFlag() = false;
}

void TInterpTransits::WritePeriodSentence(int p) {
  const TDasa* expert = Chart->Cycles ? Chart->Cycles->Expert() : nullptr;
  if (!expert || period_ < 0) return;
  const int count = int(expert->Periods().size());
  auto lordAt = [&](int n, int level) { return IndianLordToPoint(expert->GetPeriodLord(n, level)) & 0x7F; };
  for (int level = 0; level <= 2; ++level) {
    if (lordAt(period_, level) != p) continue;
    int first = period_;
    while (first > 0 && lordAt(first - 1, level) == p) --first;
    // A run that reaches the first period began before the list: its start is unknown.
    const QString start = first == 0 ? QString() : FormatJulDay(false, expert->GetPeriodStart(first));
    QString end;
    for (int n = period_ + 1; n < count; ++n)
      if (lordAt(n, level) != p) {
        end = FormatJulDay(false, expert->GetPeriodStart(n));
        break;
      }
    const QString key = level == 0 ? QStringLiteral("k46") : level == 1 ? QStringLiteral("k47") : QStringLiteral("k48");
    WriteLine(QStringLiteral("<p style=\"background-color: #FCFDBD\">") +
              AccentsToHtml(FormatResText(key, PlanetName(p), start, end)) + QStringLiteral("</p>"));
    return;
  }
}

void TInterpTransits::WriteLordAspects(bool lordsOnly, int p) {
  TAstroEvent& chart = *Chart;
  if (p > 11) return;
  auto isLord = [&](int x) { return x == lords_[0] || x == lords_[1] || x == lords_[2]; };
  const QString natal = GetResText(QStringLiteral("k37"));
  for (int i = 0; i <= 14; ++i) {
    if (!IsActivePoint(i)) continue;
    if (lordsOnly && !(isLord(p) && isLord(i))) continue;
    const std::vector<TAsp> entries = CopyPairAspects(chart, p, i);
    if (entries.empty()) continue;
    const TAsp* best = &entries.front();
    for (const TAsp& e : entries)
      if (e.Strength > best->Strength) best = &e;
    if (lordsOnly && firstLordAspect_) {
      firstLordAspect_ = false;
      WriteLine(QStringLiteral("<h2>") + GetResText(QStringLiteral("k44")) + QStringLiteral("</h2>"));
    }
    SetLabels(best->PairKind);
    const int a = std::min(best->Point1, best->Point2), b = std::max(best->Point1, best->Point2);
    const int w = FindAspectTextId(false, chart, a, b, -1);
    const int first = best->Point1;
    const bool strong =
        w > 0 && ((first >= 4 && first <= 15) || best->Strength > 55 || (first < 4 && best->Strength > 30));
    if (!strong || aspectsWritten_.count(w) || label1_.isEmpty() || label2_.isEmpty()) continue;
    if (Vars.WriteTitleInterp) {
      QString typeKey;
      AspectKey(best->AspectType, typeKey);
      WriteLine(HtmlH4(typeKey + QLatin1Char(' ') + PlanetName(best->Point1) + label1_ + QStringLiteral("/ ") +
                       PlanetName(best->Point2) + label2_));
    }
    double firstDay = 0, lastDay = 0;
    AspectSpanDates(chart, best->AspectType, best->Point1, best->Point2, best->PairKind, chart.ChartJulianDay(),
                    firstDay, lastDay);
    if (firstDay > lastDay) std::swap(firstDay, lastDay);
    WriteLine(FormatResTextPara(QStringLiteral("activeDate"), FormatJulDay(false, firstDay),
                                FormatJulDay(false, lastDay)));
    QString phrase;
    if (label1_ == natal && label2_ == natal) {
      phrase = GetResText(QStringLiteral("k38"));
      if (first == 1) phrase += GetResText(QStringLiteral("k39"));
    } else {
      phrase = GetResText(QStringLiteral("k41"));
      if (label1_ == natal && first >= 5 && first <= 15) phrase += GetResText(QStringLiteral("k43"));
    }
    const QString s = IsAspectHarmonious(chart, a, b) ? QStringLiteral("+") : QStringLiteral("-");
    WriteWhere({TransitFilename("Aspects"), QStringLiteral("I1:") + InterpPlanetKey(a), QStringLiteral("I2:") + DerivedAspectPrefix(*Chart) + s,
                QStringLiteral("I3:") + InterpPlanetKey(b)},
               phrase);
    aspectsWritten_.insert(w);
  }
}
