#pragma once
// The Arabic parts of one chart, computed from the formulas of the configuration's
// day or night file (one part a line: name ¦ short name ¦ formula). A formula joins
// three operands with "+" or "-"; an operand is a point number, "P"n (point n),
// "C"n (cusp n), "M"n (the second ruler of cusp n), "MP"n (the ruler of the sign
// point n stands in), a degree value "12.5°", or the short name of a part above it.
// Built, read and dropped within one operation: nothing is kept between charts.
#include <QString>
#include <array>
#include <vector>

class TAstroEvent;

// The point code of an operand that is no chart point (a degree value or another part).
constexpr int kPartNoPoint = 31;
// The point code of an operand a two-term formula leaves out.
constexpr int kPartNoTerm = 255;

struct Tpart {
  std::array<int, 3> Points{};      // 0..43, kPartNoPoint or kPartNoTerm
  QString Name;
  QString ShortName;
  std::array<QChar, 2> Operators{};  // '+' adds; anything else subtracts
  double Longitude = 0.0;            // 0..360
  std::array<double, 3> Values{};    // what each operand contributed
  std::array<QString, 3> OperandTexts;  // the operand as written, unless a plain number
  // Why the line cannot be read (empty for a part that was computed). Such a part
  // keeps its name and place in the list but has no terms and no longitude.
  QString Error;
  QString Formula;  // the formula as written
  bool IsValid() const { return Error.isEmpty(); }
};

class TCalcParts {
public:
  // The parts of the configuration's file for the chart (the night file for a night
  // chart when the day and night formulas differ). On a file that cannot be read or
  // a formula that cannot be evaluated, Ok() is false and Error() says which line;
  // a line that cannot be read stays in the list with its own message (Tpart::Error)
  // and the other parts are computed all the same.
  explicit TCalcParts(TAstroEvent& chart);
  // The parts of the given file (the day or night choice already made).
  TCalcParts(TAstroEvent& chart, const QString& fileName, bool isDay);

  bool Ok() const { return ErrorText.isEmpty(); }
  const QString& Error() const { return ErrorText; }
  // The indexes of the computed parts that have `point` among their three terms.
  std::vector<int> PartsUsingPoint(int point) const;
  // The day or night formula file of the current configuration.
  static QString PartsFileName(bool isDay);

  bool IsDay = true;
  QString FileName;
  std::vector<Tpart> Parts;  // file order, at most kMaxParts
  static constexpr int kMaxParts = 200;

private:
  void LoadParts();
  // False with ErrorText set when an operand cannot be read.
  bool ParseFormula(const QString& formula, Tpart& part);
  bool EvalOperand(const QString& text, int k, Tpart& part);

  TAstroEvent& Event;
  QString ErrorText;
};
