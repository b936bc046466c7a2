#pragma once
// The results of a relocation search: one scored city per entry, the best 400 kept.
// A newcomer enters a full list only by displacing the lowest score, and only when it
// scores strictly higher; memory stays bounded however many cities are scored.
#include <QString>
#include <vector>

struct TAList {
  int Score = 0;
  QString Country;    // the country's name in the interface language
  QString City;       // the city's name as the atlas stores it
  int CountryNumber = 0;
  int CityIndex = 0;
};

class TAnalyseList {
public:
  static constexpr int Capacity = 400;

  TAnalyseList() { Items.reserve(Capacity); }
  // Keeps the entry when the list has room or when it beats the lowest score kept.
  // True when it was kept.
  bool Add(int score, const QString& country, const QString& city, int countryNumber, int cityIndex);
  // Highest score first; entries of equal score keep their arrival order, so that the
  // same scores offered in the same order always give the same list.
  void SortByScore();
  // Removes the second of two neighbouring entries with the same score and city.
  void RemoveDuplicates();
  int Count() const { return int(Items.size()); }
  void Clear() { Items.clear(); }

  std::vector<TAList> Items;

private:
  int LowestIndex() const;
};
