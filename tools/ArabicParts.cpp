#include "tools/ArabicParts.h"

#include "chart/AstroEvent.h"
#include "chart/ChartRulers.h"
#include "foundation/AppSettings.h"
#include "foundation/ConfigurationFile.h"
#include "foundation/GlobalSettings.h"
#include "foundation/JulianDate.h"
#include "foundation/ResTexts.h"
#include "foundation/StringUtils.h"
#include "foundation/TextCodec.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace {

const QChar kPartsFieldSeparator(0x00A6);  // the broken bar
constexpr int kMaxOperandLength = 100;

// The whole text as an integer; false when it is not one.
bool PartsIntOf(const QString& text, int& value) {
  bool ok = false;
  value = text.trimmed().toInt(&ok);
  return ok;
}

}  // namespace

TCalcParts::TCalcParts(TAstroEvent& chart) : Event(chart) {
  // The night formulas only when the chart is a night chart and the option asks
  // for distinct day and night parts (the test is false when it does not).
  IsDay = !IsNightChart(chart);
  EnsurePartsConfigFiles(AppSettings().ConfigFilename);
  FileName = PartsFileName(IsDay);
  LoadParts();
}

TCalcParts::TCalcParts(TAstroEvent& chart, const QString& fileName, bool isDay) : IsDay(isDay), FileName(fileName), Event(chart) {
  LoadParts();
}

QString TCalcParts::PartsFileName(bool isDay) {
  const QString base = QFileInfo(AppSettings().ConfigFilename).completeBaseName();
  return ConfigWritePath(base + (isDay ? QStringLiteral("_partsD.cnf") : QStringLiteral("_partsN.cnf")));
}

void TCalcParts::LoadParts() {
  const auto text = ReadTextFile(FileName);
  if (!text) {
    ErrorText = FormatResText(QStringLiteral("errpartsfile"), FileName);
    return;
  }
  int lineNumber = 0;
  for (QString line : text->split(u'\n')) {
    ++lineNumber;
    if (line.endsWith(u'\r')) line.chop(1);
    // A line without two separators is no part and takes no index.
    if (line.count(kPartsFieldSeparator) < 2) continue;
    if (int(Parts.size()) == kMaxParts) break;
    const QStringList fields = line.split(kPartsFieldSeparator);
    Parts.emplace_back();
    Tpart& part = Parts.back();
    part.Name = fields[0];
    part.ShortName = fields[1];
    part.Formula = fields[2];
    if (!ParseFormula(fields[2], part)) {
      // Only this line is lost: its row says why, the parts around it are computed.
      const QString message =
          FormatResText(QStringLiteral("errpartsformula"), QString::number(lineNumber), FileName, fields[2]);
      part.Points.fill(kPartNoTerm);
      part.Values.fill(0.0);
      part.OperandTexts.fill(QString());
      part.Longitude = 0.0;
      part.Error = message;
      if (!ErrorText.isEmpty()) ErrorText += u'\n';
      ErrorText += message;
    }
  }
}

bool TCalcParts::ParseFormula(const QString& formula, Tpart& part) {
  // Up to three operands separated by "+" or "-"; a formula of two operands
  // leaves its third term out (it adds nothing).
  QString rest = formula;
  std::array<QString, 3> operands;
  int count = 0;
  bool ended = false;
  while (count < 2 && !ended) {
    qsizetype at = 0;
    while (at < rest.size() && rest[at] != u'+' && rest[at] != u'-') ++at;
    operands[size_t(count++)] = rest.left(at);
    if (at == rest.size()) {
      ended = true;
    } else {
      part.Operators[size_t(count - 1)] = rest[at];
      rest = rest.mid(at + 1).left(kMaxOperandLength);
    }
  }
  if (!ended) operands[size_t(count++)] = rest;
  if (count < 2) return false;  // a single term is no part
  if (count == 2) {
    part.Points[2] = kPartNoTerm;
    part.Operators[1] = u'+';
  }
  for (int k = 0; k < count; ++k)
    if (!EvalOperand(operands[size_t(k)], k, part)) return false;
  double sum = part.Values[0];
  sum += part.Operators[0] == u'+' ? part.Values[1] : -part.Values[1];
  sum += part.Operators[1] == u'+' ? part.Values[2] : -part.Values[2];
  part.Longitude = FloatMod(sum, 360.0);
  // A point the chart could not give leaves no part either.
  return std::isfinite(part.Longitude) && part.Longitude >= 0.0 && part.Longitude < 360.0;
}

bool TCalcParts::EvalOperand(const QString& source, int k, Tpart& part) {
  const QString text = source.trimmed();
  // An empty operand (an operator first, last or doubled) makes the formula unreadable.
  if (text.isEmpty()) return false;
  const size_t i = size_t(k);
  const auto pointValue = [&](int code) {
    part.Points[i] = code;
    part.Values[i] = Event.GetLongitude(code);
  };
  int n = 0;
  if (IsNumber(text)) {
    if (!PartsIntOf(text, n) || n < 0 || n > 43) return false;
    pointValue(n);
    return true;
  }
  part.OperandTexts[i] = text;
  const QChar first = UpCaseNoAccent(text[0]);
  // A letter form needs a whole number behind its letter; otherwise the text may
  // still be the short name of a part above (a name may start with C, P or M).
  const bool rulerOfPoint = text.size() > 1 && first == u'M' && text[1] == u'P';
  const QString number = text.mid(rulerOfPoint ? 2 : 1);
  if ((first == u'C' || first == u'P' || first == u'M') && PartsIntOf(number, n)) {
    if (first == u'C') {
      if (n < 1 || n > 12) return false;
      pointValue(n + 31);
    } else if (first == u'P') {
      if (n < 0 || n > 43) return false;
      pointValue(n);
    } else {
      // "MP"n: the ruler of the sign point n stands in; "M"n: the second ruler of
      // the sign on cusp n. No ruler: a term that is no point and adds nothing.
      if (n < 0 || n > 43 || (!rulerOfPoint && (n < 1 || n > 12))) return false;
      const int ruler = rulerOfPoint ? ActiveRulerOf(Event.GetLongitude(n)) : CuspSecondRuler(Event, n);
      if (ruler < 0 || ruler > 43 || ruler == kPartNoPoint) {
        part.Points[i] = kPartNoPoint;
        part.Values[i] = 0.0;
      } else {
        pointValue(ruler);
      }
    }
    return true;
  }
  if (text.contains(QChar(0x00B0))) {
    // A degree of the circle: a value beyond it (a huge number, "inf", "nan") would make the
    // part no longitude at all, and one drawn nowhere.
    const double degrees = StrToFloatOrZero(text.left(text.indexOf(QChar(0x00B0))));
    if (!std::isfinite(degrees) || degrees < -360.0 || degrees > 360.0) return false;
    part.Points[i] = kPartNoPoint;
    part.Values[i] = degrees;
    return true;
  }
  // The short name of a part above this one; a name found nowhere adds nothing.
  const QString name = text.toLower();
  const size_t self = size_t(&part - Parts.data());
  for (size_t j = 0; j < self; ++j) {
    if (Parts[j].ShortName.trimmed().toLower() == name) {
      // A part built on a line that cannot be read has no value to give.
      if (!Parts[j].IsValid()) return false;
      part.Points[i] = kPartNoPoint;
      part.Values[i] = Parts[j].Longitude;
      return true;
    }
  }
  // A letter form whose number is not whole, and no part of that name: unreadable.
  if (first == u'C' || first == u'P' || first == u'M') return false;
  return true;
}

std::vector<int> TCalcParts::PartsUsingPoint(int point) const {
  std::vector<int> found;
  for (size_t i = 0; i < Parts.size(); ++i) {
    if (!Parts[i].IsValid()) continue;
    const auto& terms = Parts[i].Points;
    if (std::find(terms.begin(), terms.end(), point) != terms.end()) found.push_back(int(i));
  }
  return found;
}
