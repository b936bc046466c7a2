// The chart place and the atlas: the place record refreshed from its row before a
// computation, and the country name kept with the chart.
#include "chart/AstroEvent.h"
#include "foundation/AtlasService.h"
#include "foundation/DataModule.h"
#include "foundation/ResTexts.h"

void TAstroEvent::RefreshPlaceFromAtlas()
{
  TTrueDate &date = Chart.Date;
  TAtlasService *atlas = AtlasService();
  if (!atlas) return;
  // Computed places (midpoints of two places, places given by coordinates) bear this name.
  if (date.Place.CityName == GetResTextNum(2349)) return;
  if (!atlas->LocateTCity(date.Place)) return;
  // Only the place's own row may replace it: the atlas's current row may belong to
  // another chart's place when this one is not found.
  const tcity found = atlas->GetCurrentCity();
  if (found.CityName.isEmpty() || found.CountryNumber != date.Place.CountryNumber) return;
  const bool same = date.Place.Indx >= 0 ? found.Indx == date.Place.Indx
                                          : FoldCityName(found.CityName) == FoldCityName(date.Place.CityName);
  if (same) date.SetCity(found);
}

void TAstroEvent::SetCountryText()
{
  const tcity &place = Chart.Date.Place;
  TAtlasService *atlas = AtlasService();
  if (atlas) atlas->LocateTCity(place);
  // A place without a country keeps no name of the previous place's country.
  if (place.CountryNumber == 0 || !atlas) {
    Chart.ExtraText.clear();
    return;
  }
  Chart.ExtraText = atlas->CountryName(place.CountryNumber);
}
