#include "foundation/TextCodec.h"

#include "platform/SaveFile.h"

#include <QFile>
#include <QStringDecoder>

namespace {
// Windows-1252 codes 0x80 to 0x9F; the unassigned ones keep their C1 value.
const char16_t kHigh1252[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
}  // namespace

QString DecodeWindows1252(const QByteArray& bytes) {
  QString out(bytes.size(), Qt::Uninitialized);
  QChar* d = out.data();
  for (const char ch : bytes) {
    const auto b = static_cast<unsigned char>(ch);
    *d++ = (b >= 0x80 && b < 0xA0) ? QChar(kHigh1252[b - 0x80]) : QChar(b);
  }
  return out;
}

std::optional<char> Windows1252Byte(QChar c) {
  const char16_t u = c.unicode();
  if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return static_cast<char>(u);
  for (int i = 0; i < 32; ++i)
    if (kHigh1252[i] == u) return static_cast<char>(0x80 + i);
  return std::nullopt;
}

QString DecodeTextBytes(QByteArray bytes) {
  // One mark is dropped; a U+FEFF after it belongs to the text.
  if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
  QString text = utf8.decode(bytes);
  if (!utf8.hasError()) return text;
  return DecodeWindows1252(bytes);
}

QByteArray TextFileBytes(const QString& text) {
  // A text that begins with U+FEFF would lose it to the reader, which takes
  // leading EF BB BF for a byte-order mark: a mark goes before it.
  if (text.startsWith(QChar(0xFEFF))) return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
  return text.toUtf8();
}

std::optional<QString> ReadTextFile(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
  return DecodeTextBytes(f.readAll());
}

bool WriteTextFile(const QString& path, const QString& text) {
  TSaveFile f(path);
  if (!f.open(QIODevice::WriteOnly)) return false;
  const QByteArray bytes = TextFileBytes(text);
  if (f.write(bytes) != bytes.size()) {
    f.cancelWriting();
    return false;
  }
  return f.commit();
}
