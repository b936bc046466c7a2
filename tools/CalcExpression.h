#pragma once
// The astrological calculator's expression: chart points, degree values typed as
// degrees, minutes and seconds, and the operators between them, evaluated from left to
// right with no precedence. Results are ecliptic longitudes, shown reduced to 0..360.

#include <QChar>
#include <QString>
#include <functional>
#include <vector>

struct TCalcToken {
  enum Kind { Point, Number, Operator };
  Kind kind = Number;
  int point = 0;             // Point: the chart point
  bool secondChart = false;  // Point: read in the second chart (the natal one)
  QString text;              // Number: its digits and marks; Operator: its character
};

// The marks of a typed degree value.
inline constexpr char16_t CalcDegreeMark = u'°';
inline constexpr char16_t CalcMinuteMark = u'´';
inline constexpr char16_t CalcSecondMark = u'”';

class TCalcExpression {
public:
  // The evaluation keeps one value per token: longer expressions are refused.
  static constexpr int MaxTokens = 201;
  // The longitude of a chart point, in the chart itself or in its second chart.
  using LongitudeSource = std::function<double(int point, bool secondChart)>;

  explicit TCalcExpression(LongitudeSource longitude) : m_longitude(std::move(longitude)) {}

  // Each returns false when the token was not taken: the expression is full, or the
  // token has no place there (an operator first, digits right after a point).
  bool AddPoint(int point, bool secondChart);
  // '+', '-', '*', ':' (division), 'M' (midpoint), '@' (the far midpoint, opposite the
  // midpoint) and '=' (shown only).
  bool AddOperator(QChar op);
  // A digit or one of the three marks; each mark at most once per number.
  bool AddDigit(QChar c);
  void RemoveLast();
  void Clear() { m_tokens.clear(); }
  bool Full() const { return int(m_tokens.size()) >= MaxTokens; }
  const std::vector<TCalcToken>& Tokens() const { return m_tokens; }
  // For tests and for callers that build an expression whole.
  void SetTokens(std::vector<TCalcToken> tokens) { m_tokens = std::move(tokens); }

  struct TResult {
    bool ok = true;
    double value = 0.0;  // 0..360
    QString errorKey;    // text key of the error: "calcTooLong", "calcMalformed", "calcDivZero"
  };
  // An empty expression gives 0. A malformed one (two operators or two values in a row,
  // an operator first, a number without digits), a division by zero or an expression
  // longer than MaxTokens gives an error and no value.
  TResult Evaluate() const;

private:
  LongitudeSource m_longitude;
  std::vector<TCalcToken> m_tokens;
};

// The value of a typed number ("45", "12°30", "12°30´", "3°0´7”"): a text without marks
// is a decimal number; with marks, degrees, minutes and seconds (DmsTextToDegrees).
// Throws EConvertError when it holds no digit or a field is not a number.
double CalcNumberValue(const QString& text);

// The chart point (0..29) written with this glyph text (BodyGlyphText of the program's
// own glyphs); -1 when no point is. Points that share a glyph give the first of them.
int GlyphToPoint(const QString& glyph);
