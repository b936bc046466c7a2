#pragma once
// Random mutation of seed files for the parsers' fuzz targets, run as ordinary
// tests: a fixed seed and a bounded number of rounds, so that a run is the same
// every time and takes a few seconds. The mutations are those that found faults
// in readers of this kind: bytes flipped, inserted, removed or repeated, numbers
// made huge or negative, files cut, lines shuffled. Header-only.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <array>
#include <vector>

// The files of a fuzz target's corpus folder, in name order: replayed as they are, then
// mutated.
inline std::vector<QByteArray> CorpusFiles(const QString& folder) {
  std::vector<QByteArray> files;
  for (const QString& name : QDir(folder).entryList(QDir::Files, QDir::Name)) {
    QFile f(QDir(folder).filePath(name));
    if (f.open(QIODevice::ReadOnly)) files.push_back(f.readAll());
  }
  return files;
}

// The rounds of a fuzz target: `fallback` in CI, more when MYREL_FUZZ_ROUNDS asks.
inline int FuzzRounds(int fallback) {
  const int asked = qEnvironmentVariableIntValue("MYREL_FUZZ_ROUNDS");
  return asked > 0 ? asked : fallback;
}

class TFuzzMutator {
public:
  explicit TFuzzMutator(quint32 seed) : random_(seed) {}

  // One to four mutations of the seed.
  QByteArray Mutate(const QByteArray& seed) {
    QByteArray d = seed;
    const int count = 1 + int(random_.bounded(4));
    for (int i = 0; i < count; ++i) MutateOnce(d);
    return d;
  }

  int Below(int n) { return n <= 0 ? 0 : int(random_.bounded(n)); }

private:
  void MutateOnce(QByteArray& d) {
    static const std::array<QByteArray, 10> numbers = {
        "99999999999999999999", "-2147483649", "2147483648", "1e308", "-1e308", "nan", "inf", "-0", "65535", "-32769"};
    static const std::array<QByteArray, 6> tokens = {"\n", "\r\n", "\t", "\"", QByteArray(1, '\0'), "\xEF\xBB\xBF"};
    const int size = int(d.size());
    switch (random_.bounded(9)) {
      case 0:  // one bit
        if (size > 0) {
          const int at = Below(size);
          d[at] = char(d[at] ^ (1 << random_.bounded(8)));
        }
        break;
      case 1:  // one random byte
        if (size > 0) d[Below(size)] = char(random_.bounded(256));
        break;
      case 2:  // bytes in
        d.insert(Below(size + 1), QByteArray(1 + Below(8), char(random_.bounded(256))));
        break;
      case 3:  // bytes out
        if (size > 0) d.remove(Below(size), 1 + Below(64));
        break;
      case 4:  // a stretch repeated
        if (size > 0) {
          const int from = Below(size);
          d.insert(Below(size + 1), d.mid(from, 1 + Below(256)));
        }
        break;
      case 5: {  // a number made one that does not fit
        int at = Below(size);
        while (at < size && !(d[at] >= '0' && d[at] <= '9')) ++at;
        int end = at;
        while (end < size && d[end] >= '0' && d[end] <= '9') ++end;
        d.replace(at, end - at, numbers[size_t(Below(int(numbers.size())))]);
        break;
      }
      case 6:  // cut
        d.truncate(Below(size + 1));
        break;
      case 7:  // a separator, a quote, a NUL or a byte-order mark
        d.insert(Below(size + 1), tokens[size_t(Below(int(tokens.size())))]);
        break;
      default: {  // two lines swapped
        QList<QByteArray> lines = d.split('\n');
        if (lines.size() > 1) {
          std::swap(lines[Below(int(lines.size()))], lines[Below(int(lines.size()))]);
          d = lines.join('\n');
        }
        break;
      }
    }
  }

  QRandomGenerator random_;
};
