#pragma once
// The pages of a printed chart while the wheel printer of the print jobs is still to
// come: the chart's header lines, its wheel as a picture and, by layout, the panels
// of the renderer beside it (aspect grid, positions, almutens, past and future
// aspects; for Indian charts the Ashtakavarga and the dasas). Drawn on the painter of
// a running print job (IsPrinting set, PrinterDC the painter), in world units of a
// page 800 units wide.
#include <functional>
#include <vector>

class QPainter;
class TAstroEvent;

enum class TChartPageLayout { Classic, Simple, Indian };

// Draws the pages of `layout` for `chart`; `newPage` starts each page after the first.
void PrintChartPages(QPainter& page, TAstroEvent& chart, TChartPageLayout layout, const std::function<void()>& newPage);

// The wheels of the chart in each of `variants` (divisional charts 1..19, harmonics
// 100..111: the chart record's VariantType), four to a page under the chart's header,
// each named; the chart's own variant is put back afterwards.
void PrintChartVariantPages(QPainter& page, TAstroEvent& chart, const std::vector<int>& variants,
                            const std::function<void()>& newPage);
