// The markup filter of the user's texts on texts of 1 kB to 1 MB of three shapes: plain
// words, tags that never close ("<a " again and again) and quotes that never close
// ("<a title=\"x " again and again). Each run times the plain text of the same size beside
// its shape: "vs_plain" is the shape's time per byte over the plain text's, "ns_per_byte"
// the shape's own; both stay flat from 1 kB to 1 MB when the filter's time grows with the
// text's length.
#include "foundation/UserMarkup.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

QString Repeated(const QString& piece, qsizetype bytes) {
  QString text = piece.repeated(bytes / piece.size() + 1);
  text.truncate(bytes);
  return text;
}

const QString kPlain = QStringLiteral("Le Soleil en Bélier donne de l'élan, ");
const QString kUnclosedTag = QStringLiteral("<a ");
const QString kUnclosedQuote = QStringLiteral("<a title=\"x ");

double SecondsToFilter(const QString& text) {
  const auto start = std::chrono::steady_clock::now();
  benchmark::DoNotOptimize(FilterUserMarkup(text));
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void RunShape(benchmark::State& state, const QString& piece) {
  const qsizetype bytes = state.range(0);
  const QString text = Repeated(piece, bytes);
  const QString plain = Repeated(kPlain, bytes);
  double shapeSeconds = 0, plainSeconds = 0;
  for (auto _ : state) {
    const double seconds = SecondsToFilter(text);
    state.SetIterationTime(seconds);
    shapeSeconds += seconds;
    plainSeconds += SecondsToFilter(plain);
  }
  state.SetBytesProcessed(state.iterations() * bytes);
  state.counters["ns_per_byte"] = shapeSeconds * 1e9 / (double(state.iterations()) * double(bytes));
  state.counters["vs_plain"] = shapeSeconds / plainSeconds;
}

void BM_Plain(benchmark::State& state) { RunShape(state, kPlain); }
void BM_UnclosedTags(benchmark::State& state) { RunShape(state, kUnclosedTag); }
void BM_UnclosedQuotes(benchmark::State& state) { RunShape(state, kUnclosedQuote); }

}  // namespace

BENCHMARK(BM_Plain)->RangeMultiplier(4)->Range(1 << 10, 1 << 20)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UnclosedTags)->RangeMultiplier(4)->Range(1 << 10, 1 << 20)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UnclosedQuotes)
    ->RangeMultiplier(4)
    ->Range(1 << 10, 1 << 20)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
