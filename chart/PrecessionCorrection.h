#pragma once
// Whether returns correct for precession: option code 1 always, code 2 only in the
// sidereal zodiac, 0 never (a code above 2 is taken, and stored, as 2).
bool PrecessionCorrectionOn();
