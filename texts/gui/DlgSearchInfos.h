#pragma once
// The information search: which sign, house or planet the user wants to read
// about in the information panel. Three tabs of choices; after OK the caller
// reads the kind of the choice and its number.
#include "foundation/HelpTopics.h"
#include "foundation/gui/TabSheet.h"

#include <QColor>
#include <QDialog>
#include <QWidget>

#include <array>
#include <functional>

class QLabel;
class QPushButton;
class QRadioButton;
class QTabWidget;

class TDlgSearchInfos : public QDialog {
  Q_OBJECT
public:
  static constexpr int kHelpContext = HelpTopic::InformationSearch;
  static constexpr int kNoPlanet = 31;

  explicit TDlgSearchInfos(QWidget* owner);

  // Shows the tab of a kind: 1 signs, 2 houses, 3 planets; any other value does nothing.
  void SelectTab(int kind);

  // The choice after OK: the kind (1 sign, 2 house, 3 planet), the sign and the
  // house (1..12, or -1 when not chosen), the planet (a point number, 31 for none).
  int Kind() const { return kind_; }
  int Sign() const { return sign_; }
  int House() const { return house_; }
  int Planet() const { return planet_; }

  // The points of the planet buttons in their order: the Indian order with OrderToHindu.
  static std::array<int, 9> PlanetButtonPoints(bool indianOrder);

  // Asked by the help button; the button is disabled without it.
  void SetHelp(std::function<void(int)> help);

  QTabWidget* PageControl1;
  TTabsheet *TabSheet1, *TabSheet2, *TabSheet3;
  QLabel *Label1, *Label2, *Label3;
  std::array<QRadioButton*, 33> RadioButtons{};  // RadioButton1 .. RadioButton33
  QPushButton *Button1, *Button2, *Button3;

private:
  void Button1Click();
  std::array<int, 9> planetPoints_{};
  std::function<void(int)> help_;
  int kind_ = 1, sign_ = -1, house_ = -1, planet_ = kNoPlanet;
};
