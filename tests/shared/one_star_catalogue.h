#pragma once
// The program's star catalogue of the build, loaded for a test when the program has none,
// with one star alone selected (by its nomenclature name). Header-only: included by
// relative path.
#include "chart/FixedStars.h"
#include "foundation/Variables.h"

#include <QString>

#include <memory>

class TOneStarCatalogue {
public:
  // False when the catalogue cannot be read or holds no such star.
  bool Select(const QString& nomenclature) {
    own_ = LoadedStars() == nullptr;
    if (own_) {
      auto stars = std::make_unique<TLoadStars>();
      if (!stars->Load(FixedStarCatalogPath(qEnvironmentVariable("MYREL_BASE_DIR") + "/astro_datas"), {})) return false;
      SetLoadedStars(std::move(stars));
    }
    Vars.StarsUsed.fill(false);
    const TLoadStars* cat = LoadedStars();
    for (int i = 0; i < cat->Count(); ++i)
      if (cat->TTabStar[size_t(i)].Nomenclature == nomenclature) {
        Vars.StarsUsed[size_t(i)] = true;
        Magnitude = cat->TTabStar[size_t(i)].Magnitude;
        return true;
      }
    return false;
  }
  ~TOneStarCatalogue() {
    if (own_) SetLoadedStars(nullptr);
  }
  double Magnitude = 0;

private:
  bool own_ = false;
};
