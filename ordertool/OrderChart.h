#pragma once
// The natal chart of an order: tropical, at the birth place the atlas finds for it.
#include "ordertool/ArtworkText.h"
#include "ordertool/OrderList.h"

#include "chart/AstroEvent.h"

// Computes the chart of `order` into `event`; false with `error` set when the city is not in
// the atlas or the date or time cannot be.
bool ComputeOrderChart(TAstroEvent& event, const TCommande& order, QString* error);

// What the artwork and the document read of a computed chart.
TArtworkChart ArtworkChartOf(TAstroEvent& event);
