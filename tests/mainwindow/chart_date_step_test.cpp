// The date-step arrows of a chart page, in the real window: forward moves Anne's solar
// return to the next year's, back brings the first one again, the chart's moment read back.
#include "chart/AstroEvent.h"
#include "foundation/FileUtils.h"
#include "mainwindow/ChartWin.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include "anne_window.h"

namespace {

// Accepts the next modal dialog (the year the return asks for).
void AcceptTheReturnYear(int triesLeft = 1000) {
  QTimer::singleShot(10, [triesLeft] {
    auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!dlg && triesLeft > 0) return AcceptTheReturnYear(triesLeft - 1);
    if (dlg) dlg->accept();
  });
}

class DateStepArrows : public TAnneWindowTest {
protected:
  void SetUp() override {
    TAnneWindowTest::SetUp();
    if (HasFatalFailure()) return;
    AcceptTheReturnYear();
    ASSERT_TRUE(window->OpenEventChart(156));
    returnIndex = window->Windows().GetCurrentIndex();
    ASSERT_EQ(Moment() > 0, true);
  }
  double Moment() { return window->Windows().ChartWinAt(returnIndex)->Event->Chart.Date.Jjulien(); }
  // The arrow's link as the page's script navigates to it; the step runs from the posted message.
  bool Click(const char* arrow, double from) {
    EXPECT_TRUE(window->DispatchNavigation(QUrl::fromLocalFile(LangResPath(QLatin1String(arrow))).toString()));
    return QTest::qWaitFor([&] { return Moment() != from; }, 60000);
  }
  int returnIndex = -1;
};

}  // namespace

// A solar return steps by one return: the next lies a year (364 to 367 days) later.
TEST_F(DateStepArrows, ForwardThenBackOnASolarReturn) {
  const double first = Moment();
  ASSERT_TRUE(Click("btn_inc_step", first));
  const double next = Moment();
  EXPECT_GT(next - first, 364.0);
  EXPECT_LT(next - first, 367.0);
  ASSERT_TRUE(Click("btn_dec_step", next));
  // The same return again, found by a search of its own: within a second.
  EXPECT_NEAR(Moment(), first, 1.0 / 86400);
}
