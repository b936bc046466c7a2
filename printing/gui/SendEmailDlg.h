#pragma once
// The dialog "Courriel": mails the chart of a chart window through the user's own
// mail program. It can attach a JPEG picture of the wheel at a chosen size and the
// chart's full interpretation (the page with its style sheet and pictures), and add
// a reading help to the body. The subject is the chart's summary line. The choices
// are remembered in "Mail.ini" of the language folder, whether the dialog was
// confirmed or not.
#include "foundation/HelpTopics.h"

#include <QDialog>
#include <QString>
#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;
class QSpinBox;
class TAstroEvent;
struct TMailHandoff;

class TSendEmail : public QDialog {
  Q_OBJECT
public:
  TSendEmail(QWidget* owner, TAstroEvent& chart);
  ~TSendEmail() override;

  // Builds the attachments and hands the mail over; the dialog then closes.
  void OKBtnClick();

  // Told how the hand-over to the mail program ended.
  std::function<void(const TMailHandoff&)> MailDone;

  // The help page its Help button opens (through the program's help window).
  static constexpr int kHelpContext = HelpTopic::MailPage;

  QLabel* Image1 = nullptr;
  QLabel* Label1 = nullptr;  // the chart summary, the mail's subject
  QLabel* Label2 = nullptr;
  QCheckBox* CheckBox1 = nullptr;  // the interpretation
  QLabel* Label3 = nullptr;
  QCheckBox* CheckBox2 = nullptr;  // the chart picture
  QLabel* Label5 = nullptr;
  QLabel* Label4 = nullptr;
  QSpinBox* Edit1 = nullptr;  // picture size, percent
  QLabel* Label7 = nullptr;
  QCheckBox* lect = nullptr;  // the reading help
  QLabel* Label6 = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;
  QPushButton* HelpBtn = nullptr;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void CheckBox1Click();
  TAstroEvent& chart_;
};

// The kinds of chart whose full interpretation can go with the mail.
bool ChartMailHasInterpretation(const TAstroEvent& chart);
