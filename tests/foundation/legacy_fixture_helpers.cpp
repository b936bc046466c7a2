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
