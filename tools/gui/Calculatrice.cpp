/*
 * Runs the calculator dialog around an embedded page. Button addresses arrive in TakeNavigation
 * and go on to RunCommand, while keys arrive in HandleKey; both edit m_expression. Evaluate then
 * turns the tokens and their result into markup in m_detail and m_result, which ShowInPage sends
 * to the page. Until the page has loaded ShowInPage does nothing, and the load handler shows what
 * has built up.
 */
#include "tools/gui/Calculatrice.h"

#include "chart/AstroEvent.h"
#include "chart/CombinedCharts.h"
#include "foundation/HelpTopics.h"
#include "foundation/Folders.h"
#include "foundation/PagePolicy.h"
#include "foundation/ResTexts.h"
#include "foundation/StringUtils.h"
#include "platform/gui/BrowserPage.h"
#include "texts/HtmlFragments.h"

#include <QEvent>
#include <QJsonDocument>
#include <QJsonValue>
#include <QKeyEvent>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// The points of the page's buttons ("calc_lm" …) besides "calc_a" .. "calc_l".
struct TNamedPoint {
  const char* word;
  int point;
};
// RunCommand looks here last, after its own words. The letters a to l cover points 0 to 11; points
// 23 to 26 have no word.
constexpr TNamedPoint kNamedPoints[] = {
    {"lm", 12},     {"lt", 13},     {"lc", 14},    {"pf", 15},    {"asc", 16},    {"mc", 17},   {"chiron", 18},
    {"ceres", 19},  {"pallas", 20}, {"junon", 21}, {"vesta", 22}, {"vertex", 27}, {"nl", 28},   {"pl", 29},
};

QString ScriptString(const QString& text) {
  // Writing a one-element JSON array gets the quotes and escapes right for a script; cutting off
  // the outer brackets turns ["abc"] into "abc".
  return QString::fromUtf8(QJsonDocument::fromVariant(QVariantList{text}).toJson(QJsonDocument::Compact)).mid(1).chopped(1);
}

QString OperatorText(const QString& op) {
  if (op == QLatin1String(":")) return QStringLiteral("&divide;");
  if (op == QLatin1String("*")) return QStringLiteral("&times;");
  if (op == QLatin1String("@")) return QStringLiteral("M+180");
  return op.toHtmlEscaped();
}

}  // namespace

TCalculatrice::TCalculatrice(QWidget* owner, const TAstroEvent& chart)
    : QDialog(owner),
      m_event(std::make_unique<TAstroEvent>()),
      m_expression([this](int point, bool second) {
        // The longitudes as the chart shows them undivided.
        const int variant = m_event->Chart.VariantType;
        // The variant is set to 0 only for this reading and then put back, so the kept copy stays
        // as it was assigned.
        m_event->Chart.VariantType = 0;
        const double v = second ? m_event->GetLongitude2(point) : m_event->GetLongitude(point);
        m_event->Chart.VariantType = variant;
        return v;
      }) {
  setObjectName(QStringLiteral("Calculatrice"));
  AssignEphems(*m_event, chart.Chart, chart.Second);
  setWindowTitle(GetResText(QStringLiteral("ascalc1")));
  resize(560, 430);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  EmbeddedWB1 = new TBrowserView(this);
  EmbeddedWB1->setObjectName(QStringLiteral("EmbeddedWB1"));
  layout->addWidget(EmbeddedWB1);
  EmbeddedWB1->Page()->SetCommandHandler([this](const QUrl& url) { return TakeNavigation(url); });
  connect(EmbeddedWB1->Page(), &QWebEnginePage::loadFinished, this, [this](bool) {
    // From here on ShowInPage may run scripts in the page.
    m_pageReady = true;
    // The point buttons show the program's own glyphs.
    QString script;
    for (int p = 0; p <= 29; ++p)
      script += QStringLiteral("setGlyph(%1, %2);").arg(p).arg(ScriptString(CachedPointGlyphHtml(p)));
    EmbeddedWB1->Page()->RunScript(script);
    // Shows any expression entered before the page was ready.
    ShowInPage();
    // The web view passes keyboard focus to an inner widget, so the filter on the view alone would
    // miss the keys typed there.
    if (QWidget* proxy = EmbeddedWB1->focusProxy()) proxy->installEventFilter(this);
  });
  EmbeddedWB1->installEventFilter(this);
  EmbeddedWB1->Page()->LoadFile(PolicyPageCopy(LangResPath(QStringLiteral("calc.htm"))));
}

TCalculatrice::~TCalculatrice() = default;

// Returns true when the address was a request to the dialog and false when it is an ordinary
// address. The page's own "calc.htm" does not begin with "calc_", so it is left alone.
bool TCalculatrice::TakeNavigation(const QUrl& url) {
  const QString name = url.fileName();
  const QString lower = url.toString().toLower();
  const qsizetype scroll = lower.indexOf(QLatin1String("scroll_"));
  if (scroll >= 0) {
    // The page asks for the size that shows it whole: "scroll_<height>§<width>".
    const QString text = QUrl::fromPercentEncoding(url.toString().toUtf8());
    // The position is looked up again because decoding can shorten the text before it.
    const qsizetype at = text.toLower().indexOf(QLatin1String("scroll_"));
    // "scroll_" is seven characters long and the height is the three after it: "scroll_430§560"
    // gives a height of 430 and a width of 560.
    const int h = text.mid(at + 7, 3).toInt();
    const qsizetype mark = text.indexOf(u'§');
    const int w = mark >= 0 ? text.mid(mark + 1, 13).toInt() : 0;
    // toInt gives 0 for text that is not a number, so a malformed request leaves the size
    // unchanged.
    if (h > 0 && w > 0) {
      resize(w + 18, h + 18);
      // The dialog is centred on the owner's top-level window: with that window at 100 and 1000
      // wide, a dialog 578 wide goes to 100 + 211 = 311. Without an owner it stays where it is.
      if (QWidget* main = parentWidget() ? parentWidget()->window() : nullptr) {
        const QRect m = main->frameGeometry();
        move(m.left() + (m.width() - width()) / 2, m.top() + (m.height() - height()) / 2);
      }
    }
    return true;
  }
  if (name.compare(QLatin1String("help"), Qt::CaseInsensitive) == 0) {
    RequestHelpTopic(HelpTopic::Calculator);
    return true;
  }
  if (!name.startsWith(QLatin1String("calc_"))) return false;
  // The answer of RunCommand is not passed on: an unknown "calc_" address still counts as taken.
  RunCommand(name.mid(5));
  return true;
}

bool TCalculatrice::RunCommand(const QString& command) {
  // Case matters in these commands: "C" clears the expression, while "c" enters point 2.
  if (command.size() == 1) {
    const QChar c = command.at(0);
    if (c == u'+' || c == u'-') {
      AddOperator(c);
      return true;
    }
    if (c == u'C') {
      m_expression.Clear();
      Evaluate();
      return true;
    }
    if (c >= u'a' && c <= u'l') {
      AddPoint(c.unicode() - u'a');
      return true;
    }
    return false;
  }
  if (command.startsWith(QLatin1String("nb"))) {
    // Anything else that begins with "nb" is taken without effect.
    if (command.size() == 3 && command.at(2).isDigit()) AddDigit(command.at(2));
    return true;
  }
  struct TWord {
    const char* word;
    std::function<void()> action;
  };
  const TWord words[] = {
      {"egal", [this] { AddOperator(u'='); }},
      {"div", [this] { AddOperator(u':'); }},
      {"mul", [this] { AddOperator(u'*'); }},
      {"DEG", [this] { AddDigit(QChar(CalcDegreeMark)); }},
      {"MIN", [this] { AddDigit(QChar(CalcMinuteMark)); }},
      {"SEC", [this] { AddDigit(QChar(CalcSecondMark)); }},
      {"Mip", [this] { AddOperator(u'M'); }},
      {"M180", [this] { AddOperator(u'@'); }},
      {"ERASE", [this] {
         m_expression.RemoveLast();
         Evaluate();
       }},
      {"Natal", [this] { NatalMode = true; }},
      {"Event", [this] { NatalMode = false; }},
  };
  for (const TWord& w : words)
    if (command == QLatin1String(w.word)) {
      w.action();
      return true;
    }
  for (const TNamedPoint& p : kNamedPoints)
    if (command == QLatin1String(p.word)) {
      AddPoint(p.point);
      return true;
    }
  return false;
}

void TCalculatrice::AddPoint(int point) {
  // A point is refused only when the expression is full. A point straight after another value is
  // taken, but Evaluate then reports it as malformed and the expression is cleared.
  if (!m_expression.AddPoint(point, NatalMode)) return Refused(QString());
  Evaluate();
}

void TCalculatrice::AddOperator(QChar op) {
  // An operator on an empty expression is ignored, which also lets Enter do nothing there.
  if (m_expression.Tokens().empty()) return;
  if (!m_expression.AddOperator(op)) return Refused(QString());
  Evaluate();
}

void TCalculatrice::AddDigit(QChar c) {
  // Digits right after a point and a second mark of a kind are left out without a word.
  if (!m_expression.AddDigit(c) && !m_expression.Full()) return;
  // In a full expression a last number can still grow, from "4" to "45" for instance, so the
  // message appears only when the last token is something else.
  if (m_expression.Full() && !m_expression.Tokens().empty() &&
      m_expression.Tokens().back().kind != TCalcToken::Number)
    return Refused(QString());
  Evaluate();
}

void TCalculatrice::Refused(const QString&) {
  // The expression is as long as the evaluation takes: it stays as it is and says so.
  if (!m_expression.Full()) return;
  // Only the result line changes; unlike ShowError, this keeps the tokens and the detail line.
  m_result = QStringLiteral("<span style='color: Red'>%1</span>").arg(GetResText(QStringLiteral("calcTooLong")).toHtmlEscaped());
  ShowInPage();
}

void TCalculatrice::Evaluate() {
  const TCalcExpression::TResult r = m_expression.Evaluate();
  // ShowError empties the expression, so the tokens must not be drawn after a failure.
  if (!r.ok) return ShowError(r.errorKey);
  QString detail;
  for (const TCalcToken& t : m_expression.Tokens()) {
    QString text;
    switch (t.kind) {
      case TCalcToken::Point:
        text = CachedPointGlyphHtml(t.point);
        // The underline marks a point read in the second chart.
        if (t.secondChart) text = QStringLiteral("<u>") + text + QStringLiteral("</u>");
        break;
      case TCalcToken::Number: text = t.text.toHtmlEscaped(); break;
      case TCalcToken::Operator: text = OperatorText(t.text); break;
    }
    detail += QStringLiteral("&nbsp;") + text;
  }
  m_detail = detail;
  // An empty expression evaluates to 0, which would otherwise be shown as a longitude.
  m_result = m_expression.Tokens().empty()
                 ? QString()
                 : LongitudeGlyphSpan(r.value) + QStringLiteral("&nbsp;&nbsp;(") + DegreesToDmsText(r.value).toHtmlEscaped() +
                       QStringLiteral(")");
  ShowInPage();
}

void TCalculatrice::ShowError(const QString& reasonKey) {
  // Emptying the expression lets the next entry start afresh instead of failing again on the same
  // tokens.
  m_expression.Clear();
  m_result = QStringLiteral("<span style='color: Red'>%1</span>").arg(GetResText(QStringLiteral("calcError")).toHtmlEscaped());
  m_detail = QStringLiteral("<span style='color: Red'>%1</span>").arg(GetResText(reasonKey).toHtmlEscaped());
  ShowInPage();
}

void TCalculatrice::ShowInPage() {
  if (!m_pageReady) return;
  EmbeddedWB1->Page()->RunScript(QStringLiteral("changeStr(%1, \"detail\"); changeStr(%2, \"calc\");")
                                     .arg(ScriptString(m_detail), ScriptString(m_result)));
}

// Returns true when the key was used, which stops both callers from passing it on to QDialog.
bool TCalculatrice::HandleKey(QKeyEvent* e) {
  const int key = e->key();
  const bool pad = e->modifiers() & Qt::KeypadModifier;
  switch (key) {
    case Qt::Key_Backspace:
      m_expression.RemoveLast();
      Evaluate();
      return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      AddOperator(u'=');
      return true;
    // QDialog would close on Escape; taking the key here makes it clear the expression instead.
    case Qt::Key_Escape:
      m_expression.Clear();
      Evaluate();
      return true;
    case Qt::Key_M:
      AddOperator(u'M');
      return true;
    case Qt::Key_F1:
      RequestHelpTopic(HelpTopic::Calculator);
      return true;
    default:
      break;
  }
  // Digits count from the main row and from the keypad alike; the key codes are consecutive, so
  // the offset from Key_0 is the digit.
  if (key >= Qt::Key_0 && key <= Qt::Key_9) {
    AddDigit(QChar(u'0' + (key - Qt::Key_0)));
    return true;
  }
  // These four operators are taken from the keypad only.
  if (pad) {
    switch (key) {
      case Qt::Key_Asterisk: AddOperator(u'*'); return true;
      case Qt::Key_Plus: AddOperator(u'+'); return true;
      case Qt::Key_Minus: AddOperator(u'-'); return true;
      case Qt::Key_Slash: AddOperator(u':'); return true;
      default: break;
    }
  }
  return false;
}

void TCalculatrice::keyPressEvent(QKeyEvent* e) {
  if (!HandleKey(e)) QDialog::keyPressEvent(e);
}

bool TCalculatrice::eventFilter(QObject* watched, QEvent* e) {
  // Key presses are taken before the watched web view handles them; otherwise they might not reach
  // keyPressEvent.
  if (e->type() == QEvent::KeyPress && HandleKey(static_cast<QKeyEvent*>(e))) return true;
  return QDialog::eventFilter(watched, e);
}
