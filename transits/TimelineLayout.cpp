#include "transits/TimelineLayout.h"

#include <algorithm>
#include <cmath>
#include <utility>

bool BarsIntersect(const TTimelineBar& a, const TTimelineBar& b) {
  return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

bool IsInstantTimelineKind(int kind) { return (kind >= 3 && kind <= 10) || kind == 14 || (kind >= 16 && kind <= 18); }

TTimelineBar EventBar(const TTransinfos& e, const TTimelineFrame& f) {
  const double day = std::round(f.dayWidthPx);
  double x1, x2;
  if (IsInstantTimelineKind(e.EventKind)) {
    // The column of the local date: the day begun, not the nearest midnight (a moment after
    // local noon belongs to its own day, not to the next).
    x1 = std::floor(e.ExactJD - e.ZoneOffset - f.viewStartJD) * day;
    x2 = x1 + f.markWidth;
  } else {
    x1 = day * (e.StartJD - e.ZoneOffset - f.viewStartJD);
    x2 = day * (e.EndJD - e.ZoneOffset - f.viewStartJD);
  }
  if (x2 < x1) std::swap(x1, x2);
  if (x1 < 0) x1 = 0;
  if (x2 > f.timelineWidth) x2 = (f.periodEndJD - f.viewStartJD) * f.dayWidthPx;
  if (std::fabs(x2 - x1) < 12) x2 = x1 + 12;
  return {int(std::lround(x1)), f.barTop, int(std::lround(x2)), f.barBottom};
}

void SeparateBars(std::vector<TTimelineBar>& bars, int& maxBottom) {
  for (;;) {
    const int n = int(bars.size());
    for (int i = n - 1; i >= 1; --i) {
      // A bar moved off bar i never meets it again: each restart settles one more.
      bool moved = true;
      while (moved) {
        moved = false;
        for (int j = i - 1; j >= 0; --j) {
          if (!BarsIntersect(bars[size_t(j)], bars[size_t(i)])) continue;
          while (BarsIntersect(bars[size_t(j)], bars[size_t(i)])) {
            bars[size_t(j)].top -= 3;
            bars[size_t(j)].bottom -= 3;
          }
          moved = true;
          break;
        }
      }
    }
    int minTop = 0;
    for (const TTimelineBar& b : bars) minTop = std::min(minTop, b.top);
    if (minTop >= 0) return;
    for (TTimelineBar& b : bars) {
      b.top -= minTop;
      b.bottom -= minTop;
      maxBottom = std::max(maxBottom, b.bottom);
    }
  }
}

void SeparateBarsForLayout(std::vector<TTimelineBar>& bars, int& maxBottom) {
  const auto anyMeet = [&bars] {
    for (size_t i = 0; i < bars.size(); ++i)
      for (size_t j = i + 1; j < bars.size(); ++j)
        if (BarsIntersect(bars[i], bars[j])) return true;
    return false;
  };
  // A bar pushed up may meet one settled before it; the rounds go on until none meets. Bars
  // only climb, so this ends; the bound keeps a pathological list from holding the window.
  for (int round = 0; round < 3 || (round < 64 && anyMeet()); ++round) SeparateBars(bars, maxBottom);
  for (const TTimelineBar& b : bars) maxBottom = std::max(maxBottom, b.bottom);
}

QString TimelineClassName(int kind) {
  switch (kind) {
    case 0: return QStringLiteral("et_text");
    case 3:
    case 4: return QStringLiteral("et_mouvement");
    case 15: return QStringLiteral("et_house");
    case 16: return QStringLiteral("et_ingres");
    case 17: return QStringLiteral("et_eclipse");
    default: return QStringLiteral("et_asp");
  }
}

void RemoveMirroredTimelineEvents(std::vector<TTransinfos>& events) {
  const auto mirrored = [](const TTransinfos& a, const TTransinfos& b) {
    return (a.Body1 == b.Body2 || a.Body2 == b.Body1) && a.AspectType == b.AspectType && a.EventKind == b.EventKind &&
           std::fabs(a.ExactJD - b.ExactJD) < 0.075 && std::fabs(a.StartJD - b.StartJD) < 0.075 &&
           std::fabs(a.EndJD - b.EndJD) < 0.075;
  };
  for (int i = int(events.size()) - 1; i >= 0; --i) {
    if (i >= int(events.size())) continue;
    for (int j = int(events.size()) - 1; j >= 0; --j) {
      if (j == i || !mirrored(events[size_t(j)], events[size_t(i)])) continue;
      events.erase(events.begin() + j);
      if (j < i) --i;  // entry i moved down one place
    }
  }
}
