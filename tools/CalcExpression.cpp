/*
 * Builds a calculator expression token by token and evaluates it from left to right. The Add
 * methods look only at the end of the token list, so some sequences they accept, such as two
 * operators in a row, are refused later by Evaluate. Evaluate reads typed numbers through
 * CalcNumberValue and points through the longitude source, and reports a failure in its result.
 */
#include "tools/CalcExpression.h"

#include "foundation/AngleArithmetic.h"
#include "foundation/BodyGlyphs.h"
#include "foundation/FormatText.h"
#include "foundation/StringUtils.h"

#include <cmath>

namespace {

bool IsMark(QChar c) { return c == CalcDegreeMark || c == CalcMinuteMark || c == CalcSecondMark; }
bool IsDigitOrMark(QChar c) { return c.isDigit() || IsMark(c); }

// '=' shows where the astrologer asked for the result; it takes no part in the sum.
bool IsShownOnly(const TCalcToken& t) { return t.kind == TCalcToken::Operator && t.text == QLatin1String("="); }

}  // namespace

double CalcNumberValue(const QString& text) {
  bool digit = false;
  for (QChar c : text) digit = digit || c.isDigit();
  // AddDigit accepts a number made of marks alone, such as a lone degree mark; Evaluate turns this
  // exception into calcMalformed.
  if (!digit) throw EConvertError(QStringLiteral("\"%1\" holds no digit").arg(text));
  return DmsTextToDegrees(text);
}

bool TCalcExpression::AddPoint(int point, bool secondChart) {
  if (Full()) return false;
  TCalcToken t;
  t.kind = TCalcToken::Point;
  t.point = point;
  t.secondChart = secondChart;
  m_tokens.push_back(t);
  return true;
}

bool TCalcExpression::AddOperator(QChar op) {
  if (m_tokens.empty() || Full()) return false;
  TCalcToken t;
  t.kind = TCalcToken::Operator;
  t.text = QString(op);
  m_tokens.push_back(t);
  return true;
}

bool TCalcExpression::AddDigit(QChar c) {
  if (!IsDigitOrMark(c)) return false;
  if (!m_tokens.empty()) {
    TCalcToken& last = m_tokens.back();
    if (last.kind == TCalcToken::Number) {
      if (IsMark(c) && last.text.contains(c)) return false;
      // Extending the last number adds no token, so it works even when the expression is full.
      last.text += c;
      return true;
    }
    // Digits right after a point would read as a second value.
    if (last.kind == TCalcToken::Point) return false;
  }
  if (Full()) return false;
  TCalcToken t;
  t.kind = TCalcToken::Number;
  t.text = QString(c);
  m_tokens.push_back(t);
  return true;
}

void TCalcExpression::RemoveLast() {
  if (!m_tokens.empty()) m_tokens.pop_back();
}

TCalcExpression::TResult TCalcExpression::Evaluate() const {
  TResult r;
  auto fail = [&r](const char* key) {
    r.ok = false;
    r.value = 0.0;
    r.errorKey = QString::fromLatin1(key);
    return r;
  };
  // SetTokens does not check the length, so it is checked here; exactly 201 tokens still pass.
  if (int(m_tokens.size()) > MaxTokens) return fail("calcTooLong");
  bool haveValue = false;  // a first value was read
  QChar pending;           // the operator waiting for its right-hand value
  double result = 0.0;
  for (const TCalcToken& t : m_tokens) {
    if (IsShownOnly(t)) continue;
    if (t.kind == TCalcToken::Operator) {
      if (!haveValue || !pending.isNull()) return fail("calcMalformed");
      pending = t.text.at(0);
      continue;
    }
    double v = 0.0;
    if (t.kind == TCalcToken::Point) {
      v = m_longitude ? m_longitude(t.point, t.secondChart) : 0.0;
    } else {
      try {
        v = CalcNumberValue(t.text);
      } catch (const EConvertError&) {
        return fail("calcMalformed");
      }
    }
    if (!std::isfinite(v)) return fail("calcMalformed");
    if (!haveValue) {
      result = v;
      haveValue = true;
      continue;
    }
    if (pending.isNull()) return fail("calcMalformed");
    switch (pending.unicode()) {
      // There is no precedence: 10 + 20 * 2 gives 60. The running result is not reduced between
      // steps, so 200 + 200 : 2 gives 200.
      case '+': result += v; break;
      case '-': result -= v; break;
      case '*': result *= v; break;
      case ':':
        // Typed degree values carry a hundred-thousandth of a degree for their display:
        // anything that small is a zero.
        if (std::fabs(v) < 1e-4) return fail("calcDivZero");
        // The limit of 0.0001 degree is 0.36 of a second, so a typed value of one second (about
        // 0.00028) still divides.
        result /= v;
        break;
      case 'M': result = MidPointOf(v, result); break;
      // A midpoint of 200 becomes 380 and so 20.
      case '@': result = Mod360(MidPointOf(v, result) + 180.0); break;
      default: return fail("calcMalformed");
    }
    pending = QChar();
  }
  // An operator in the last place waits for its value and changes nothing yet.
  if (!std::isfinite(result)) return fail("calcMalformed");
  // The reduction comes last: 350 + 20 gives 10.
  r.value = Mod360(result);
  return r;
}

int GlyphToPoint(const QString& glyph) {
  const QString text = glyph.trimmed();
  // Without this test an empty text would match a point whose glyph text is empty.
  if (text.isEmpty()) return -1;
  for (int point = 0; point <= 29; ++point)
    if (BodyGlyphText(point) == text) return point;
  return -1;
}
