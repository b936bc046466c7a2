#include "foundation/TrueDate.h"

void TTrueDate::SetCity(const tcity& city) {
  Place = city;
  PlaceLongitude = city.Longitude;
  PlaceLatitude = city.Latitude;
}

void TTrueDate::Assign(const TJulianDate* other) {
  if (!other) return;
  if (const auto* t = dynamic_cast<const TTrueDate*>(other)) {
    SetJjulien(t->GetJjulien());
    TrueJulDay = t->TrueJulDay;
    LastLocalJulDay = t->LastLocalJulDay;
    SetCity(t->Place);
    SpecialZone = t->SpecialZone;
    return;
  }
  TJulianDate::Assign(other);
}
