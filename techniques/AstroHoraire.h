#pragma once
// Horary astrology ("Horary" windows): a question from the list "Quest.txt", each tied to
// one house, asked at a moment and a place. The horary chart of that moment is cast in the
// tropical zodiac with the horary house system; the judgement says whether the chart may be
// judged (the radical tests), which planets signify the person asking (the querent, ruler
// of house 1) and the thing asked (the quesited, ruler of the question's house), whether
// their meeting perfects, and when. The page shows the judgement beside a picture of the
// wheel.
#include "chart/AstroEvent.h"
#include "foundation/TrueDate.h"
#include "foundation/WindowObject.h"
#include "platform/MessageQueue.h"

#include <QString>
#include <array>
#include <bitset>
#include <functional>
#include <vector>

// One line of "Quest.txt": characters 1-2 the house, character 3 a separator, the rest the text.
struct THoraryQuestion {
  int House = 0;
  QString Text;
};
// The questions of the language folder's "Quest.txt"; empty when it cannot be read.
std::vector<THoraryQuestion> ReadHoraryQuestions();
// One line read; a line whose first two characters are no house 1..12 gives nothing.
std::optional<THoraryQuestion> ParseHoraryQuestion(const QString& line);

class TAstroHoraire : public TWindowObject {
 public:
  // The question `questionIndex` of "Quest.txt" (tied to `house`) asked at the civil
  // (clock) time `julDay` at `city`: the chart computed, judged, its picture and page
  // written. The settings the computation changes (zodiac, house system, the return-search
  // flag) are given back, also when it fails.
  TAstroHoraire(const tcity& city, int questionIndex, int house, double julDay);
  ~TAstroHoraire() override;
  TAstroHoraire(const TAstroHoraire&) = delete;
  TAstroHoraire& operator=(const TAstroHoraire&) = delete;

  TAstroEvent* Chart() override { return &Event; }
  QString IdentifyingText() const override { return Title; }
  // "print", "close", "call_help", "openchart" (the address lower-cased).
  bool HandleCommand(const QString& command) override;

  void SetupChart();
  // The seven tests; true when the chart may be judged. Faults holds the tests failed (1..7).
  bool IsRadical();
  // One text for each test of Faults, in their order, naming the rule and what the chart
  // shows of it (the house, the Ascendant's degree, the distance to the Sun, the points).
  QStringList RadicalFaultTexts();
  void BuildJudgement();
  // The first day, from the chart's, at which the point comes back to a degree it held
  // (within its sign) over the next 1024 days; the chart's day when none is found.
  double SameDegreeDay(int point);
  // The moment (UT) at which the point reaches the longitude, from the chart's moment; the
  // chart is the horary chart again afterwards.
  double PassageDate(int point, double longitude);
  // The point's passage into the next sign.
  double ExitDate(int point);
  // The local date text of a moment (UT) at the question's place.
  QString LocalDateText(double utJulDay);

  // ---- What the main window installs ----
  std::function<void(int)> ShowHelpTopic;
  TWindowId WindowId = 0;

  // ---- Results ----
  uint8_t QuerentSignificator = 0;
  uint8_t QuesitedSignificator = 0;
  int QuestionIndex = 0;
  int House = 1;
  QString BodyText, ImageFile, Question, Title, PageFile;
  TAstroEvent Event;
  tcity City;
  double JulDay = 0;
  int PlanetCount = 0;
  struct TDegreePoint {
    double Degree = 0;
    uint8_t Point = 0;
  };
  std::array<TDegreePoint, 44> Planets{};
  bool MoonVoid = false;
  std::bitset<8> Faults;
  // The verdict (true: A, the matter perfects) and the timing dates found (UT, 0 none).
  bool VerdictA = false;
  double ExitQuerent = 0, ExitQuesited = 0, SameDegree = 0, MeetingDate = 0, LastPointDate = 0;
  QStringList Lines;  // the judgement's lines, BodyText joined

  static constexpr int HelpTopic = 1012;

 private:
  void Compute();
  void WritePage();
  void SortPlanets();
  void AddLineOnce(const QString& line);
  void RestoreChart();
};
