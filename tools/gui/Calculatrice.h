#pragma once
// "Calculette astrologique": sums, differences, products, quotients and midpoints of the
// current chart's points, of its second chart's points and of typed degree values. Its
// face is the page "calc.htm"; the page's buttons navigate to "calc_…" addresses, which
// the dialog takes, and the dialog writes the expression and the result back into the page.

#include "tools/CalcExpression.h"

#include <QDialog>
#include <memory>

class TAstroEvent;
class TBrowserView;
class QUrl;

class TCalculatrice : public QDialog {
  Q_OBJECT
public:
  // A copy of the chart's two records is kept: the chart may change behind the dialog.
  TCalculatrice(QWidget* owner, const TAstroEvent& chart);
  ~TCalculatrice() override;

  void AddPoint(int point);
  void AddOperator(QChar op);
  void AddDigit(QChar c);
  void Evaluate();
  // One command of the page, the text after "calc_" ("+", "a", "nb7", "Mip" …); false
  // when the text is no command.
  bool RunCommand(const QString& command);
  // Points entered are read in the second chart (true at first) or in the chart itself.
  bool NatalMode = true;

  const TCalcExpression& Expression() const { return m_expression; }
  // What the page shows: the expression and the result (markup).
  QString DetailHtml() const { return m_detail; }
  QString ResultHtml() const { return m_result; }
  TBrowserView* EmbeddedWB1;

protected:
  void keyPressEvent(QKeyEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

private:
  bool TakeNavigation(const QUrl& url);
  bool HandleKey(QKeyEvent* e);
  void ShowInPage();
  void ShowError(const QString& reasonKey);
  void Refused(const QString& reasonKey);

  std::unique_ptr<TAstroEvent> m_event;
  TCalcExpression m_expression;
  QString m_detail;
  QString m_result;
  bool m_pageReady = false;
};
