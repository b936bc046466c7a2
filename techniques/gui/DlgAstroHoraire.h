#pragma once
// "Poser une question au ciel": the horary question chosen in the list of "Quest.txt", with
// the moment (now, unless changed) and the place (the default city, unless changed) of the
// asking. After OK the caller reads House, QuestionIndex, JulDay and City.
#include "foundation/TrueDate.h"
#include "techniques/AstroHoraire.h"

#include <QDialog>
#include <functional>
#include <vector>

class QLabel;
class QListWidget;
class QPushButton;
class QTextBrowser;

class TDlgAstroHoraire : public QDialog {
  Q_OBJECT
 public:
  explicit TDlgAstroHoraire(QWidget* owner);

  void ListBox1Click();
  void PDJButton1Click();  // "Modifier la date"
  void PDJButton2Click();  // "Modifier la ville"
  void Button1Click();     // OK
  void Button3Click();     // help

  double JulDay = 0;  // civil (clock) time at the place: now there, unless the user set a date
  tcity City;
  std::vector<int> Houses;
  int House = 0;
  int QuestionIndex = -1;
  // Opens the help page of a topic (the main window's help).
  std::function<void(int)> ShowHelpTopic;

  QLabel* LabelDate = nullptr;
  QLabel* LabelPlace = nullptr;
  QLabel* LabelDescription = nullptr;
  QListWidget* ListBox1 = nullptr;
  QTextBrowser* HelpView = nullptr;
  QPushButton* PDJButton1 = nullptr;
  QPushButton* PDJButton2 = nullptr;
  QPushButton* Button1 = nullptr;
  QPushButton* Button2 = nullptr;
  QPushButton* Button3 = nullptr;

 private:
  void ShowDate();
  void ShowPlace();
  // This moment on the clock of the chosen place.
  double NowAtCity() const;
  bool m_dateChosen = false;
};
