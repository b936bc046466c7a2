/*
 * Types, clicks and moves the focus in a shown window as a user would, then checks the text, the
 * value and the signals of the spin edit. A second field exists to take the focus away, since
 * leaving is what applies the limits to typed text. Steps by key or button report through OnTest,
 * which the fixture collects in order.
 */
#include "foundation/gui/Spins.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <vector>

namespace {

class SpinsTest : public ::testing::Test {
protected:
  void SetUp() override {
    window.resize(200, 60);
    spin = new TSpinsEdit(&window);
    other = new QLineEdit(&window);
    other->move(0, 30);
    spin->OnTest = [this](QObject* sender) { senders.push_back(sender); };
    window.show();
    // Focus changes need a window on screen, so the test waits before giving the spin edit the
    // focus.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    spin->setFocus();
  }
  void Leave() { other->setFocus(Qt::TabFocusReason); }
  QWidget window;
  TSpinsEdit* spin;
  QLineEdit* other;
  std::vector<QObject*> senders;
};

TEST_F(SpinsTest, LeavingClampsToTheLimitsUnlessTheyAreEqual) {
  struct Case {
    int min, max;
    const char* typed;
    const char* after;
  };
  // With limits 1 and 12, 15 becomes 12 and -3 becomes 1; equal limits, as 0 and 0, switch the
  // clamping off.
  const Case cases[] = {{1, 12, "15", "12"}, {1, 12, "-3", "1"}, {1, 12, "7", "7"}, {0, 0, "15", "15"},
                        {0, 0, "-40", "-40"}};
  for (const Case& c : cases) {
    spin->MinValue = c.min;
    spin->MaxValue = c.max;
    // The previous case ended with the focus on the other field; without it here, leaving would
    // change nothing.
    spin->setFocus();
    spin->clear();
    QTest::keyClicks(spin, c.typed);
    Leave();
    EXPECT_EQ(spin->text(), c.after) << c.typed;
  }
}

TEST_F(SpinsTest, ReadingTheText) {
  spin->setText("42");
  EXPECT_EQ(spin->Value(), 42);
  spin->setText("");
  EXPECT_EQ(spin->Value(), 42);  // the last value read
  spin->setText("12a");
  // Text that is no number reads as 0, not as the last value, unlike empty text.
  EXPECT_EQ(spin->Value(), 0);
  spin->MinValue = 3;
  spin->MaxValue = 9;
  spin->setText("99999999999");  // beyond 32 bits
  // A number too large to read gives the lower limit 3, not the upper 9.
  EXPECT_EQ(spin->Value(), 3);
  spin->SetValue(100);
  EXPECT_EQ(spin->text(), "9");
}

TEST_F(SpinsTest, StepsRaiseOnTestWithTheirSender) {
  spin->MinValue = 0;
  spin->MaxValue = 10;
  spin->Increment = 3;
  spin->SetValue(5);
  QTest::keyClick(spin, Qt::Key_Up);
  // 5 + 3 = 8; the next step would reach 11 and stops at 10.
  EXPECT_EQ(spin->Value(), 8);
  QTest::keyClick(spin, Qt::Key_Up);
  EXPECT_EQ(spin->Value(), 10);  // clamped
  spin->Button()->DownButton()->click();
  EXPECT_EQ(spin->Value(), 7);
  QTest::keyClick(spin, Qt::Key_Down);
  EXPECT_EQ(spin->Value(), 4);
  ASSERT_EQ(senders.size(), 4u);
  EXPECT_EQ(senders[0], spin);
  // A step by key passes the edit as sender, a step by arrow button the button pair.
  EXPECT_EQ(senders[2], spin->Button());
  EXPECT_EQ(senders[3], spin);

  // Read-only: a beep, no change, and OnTest all the same.
  spin->setReadOnly(true);
  QSignalSpy refused(spin, &TSpinsEdit::refused);
  spin->Button()->UpButton()->click();
  EXPECT_EQ(spin->Value(), 4);
  EXPECT_EQ(refused.count(), 1);
  EXPECT_EQ(senders.size(), 5u);

  // The arrow buttons repeat: once, then after 400 ms every 100 ms.
  EXPECT_TRUE(spin->Button()->UpButton()->autoRepeat());
  EXPECT_EQ(spin->Button()->UpButton()->autoRepeatDelay(), 400);
  EXPECT_EQ(spin->Button()->UpButton()->autoRepeatInterval(), 100);
}

TEST_F(SpinsTest, TypedCharacters) {
  spin->clear();
  QSignalSpy refused(spin, &TSpinsEdit::refused);
  QTest::keyClicks(spin, "-1x2+");
  // Characters are judged one by one: x is refused, yet the + at the end stays although the text
  // is then no number.
  EXPECT_EQ(spin->text(), "-12+");
  EXPECT_EQ(refused.count(), 1);
  QTest::keyClick(spin, Qt::Key_Backspace);
  EXPECT_EQ(spin->text(), "-12");

  // Editor disabled: digits and Backspace refused, the buttons still step.
  spin->SetEditorEnabled(false);
  spin->setText("5");
  // Puts the cursor behind the 5, so that Backspace would have something to delete.
  spin->setCursorPosition(1);
  QTest::keyClicks(spin, "7");
  QTest::keyClick(spin, Qt::Key_Backspace);
  EXPECT_EQ(spin->text(), "5");
  // The x from before, then the digit and the Backspace.
  EXPECT_EQ(refused.count(), 3);
  spin->Button()->UpButton()->click();
  EXPECT_EQ(spin->text(), "6");
}

}  // namespace
