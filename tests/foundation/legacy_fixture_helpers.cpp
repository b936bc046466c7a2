#include "legacy_fixture_helpers.h"

#include <cmath>
#include <cstring>

void TLegacyFixture::F64(qsizetype at, double v) {
  uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  Le(at, bits, 8);
}

void TLegacyFixture::F80(qsizetype at, double v) {
  if (v == 0) {
    Le(at, 0, 8);
    Le(at + 8, 0, 2);
    return;
  }
  int e = 0;
  const double m = std::frexp(std::fabs(v), &e);  // v = m * 2^e, m in [0.5, 1)
  const uint64_t mantissa = uint64_t(std::ldexp(m, 64));
  const uint16_t exponent = uint16_t(e - 1 + 16383);
  Le(at, mantissa, 8);
  Le(at + 8, uint64_t(exponent | (v < 0 ? 0x8000 : 0)), 2);
}

void TLegacyFixture::Text(qsizetype at, const QString& text) {
  const QByteArray b = text.toLatin1();
  for (qsizetype i = 0; i < b.size(); ++i) bytes[at + i] = b[i];
}

void TLegacyFixture::Counted(qsizetype at, const QString& text) {
  U8(at, uint8_t(text.size()));
  Text(at + 1, text);
}

TLegacyFixture TypicalLegacyFixture(qsizetype size) {
  TLegacyFixture f(size);
  f.Text(0, "Arial");
  f.U32(256 + 4 * 3, 0x00112233);                    // signeColor[3]
  f.U32(600 + 4 * 12, 0x000000AA);                   // PlanesColors, old point 12
  f.U32(600 + 4 * 23, 0x000000BB);                   // old point 23
  f.U32(600 + 4 * 39, 0x000000CC);                   // old point 39
  f.Text(773, "Times New Roman");
  f.I32(849, 0);                                     // TextInterpOptions_fs 0
  f.U8(865 + 5, 1);                                  // AspectsUsed type 5 (first copy)
  f.I32(1081, 1);                                    // TruePositions, 4-byte flag
  f.I16(1138, -2);                                   // UranusStyle
  f.Counted(1144, "Jeanne Dupré");
  f.Text(1399, "ignored.astro");
  f.Text(2313, "Cabinet Lune");
  f.U8(4567 + 12, 1);                                // AspectsCarte, old point 12
  f.U8(4610 + 23, 1);                                // CorpsRecherches1, old point 23
  f.F64(4659, 24.1);                                 // valeursideral
  f.F80(4692, 0);                                    // OrbeGenerale 0
  f.Text(4706, "Lyon");
  f.I16(4706 + 30, 33);                              // country
  f.F80(4738, -0.75);                                // DiffsvpAnayamsa
  f.F80(4825, 365.2422);                             // DureeAnneeCycleIndien
  for (int k = 0; k < 3; ++k) f.I32(4889 + 12 * 12 + 4 * k, 5 + k);  // rulers of old point 12
  f.U8(5421 + 43 * 2 + 12, 3);                       // Ascendant table, row 3, old point 12
  f.U8(5421 + 43 * 11 + 39, 4);                      // last row, old point 39
  f.U8(5945, 1);                                     // UsesEPoint, always cleared
  f.U8(5997, 1);                                     // UseTopocentricsPositions
  f.I32(5998, 31);                                   // SVPUsed out of range
  f.I32(6002, 7);                                    // Harmonic, always 1
  f.U8(6083, (1 << 0) | (1 << 4) | (1 << 7));        // Print_Options: members 0 and 4, bit 7 ignored
  f.U8(6353 + 5, 1);                                 // AspectsUsed type 5
  f.U8(6353 + 48, 1);                                // AspectsUsed type 48
  f.I32(7415, 0);                                    // Charts_kind
  f.I32(7497, 0);                                    // FontSize 0
  f.I32(7508, 90);                                   // StarsOrbInMn
  f.U8(7537 + 0, 1);                                 // OptionsExport.maisons, house 1
  f.U8(7537 + 12 + 43, 1);                           // OptionsExport.Planes, point 43
  f.U8(7537 + 64, 1);                                // OptionsExport.date
  f.U8(7650, 8);                                     // DefaultDomif
  f.U8(7651, 1);                                     // NoUseExils
  return f;
}
