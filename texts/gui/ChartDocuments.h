#pragma once
// Documents made from the chart of the current tab and shown in tabs of their own:
// the life domains rated by the Ashtakavarga, and the reading of the planetary period
// in force at a date the user gives.
class TDocumentHtml;

// nullptr when no chart tab is current, the user cancelled, or the page could not be
// written (the user has been told).
TDocumentHtml* OpenLifeDomainsDocument();
TDocumentHtml* OpenCurrentPeriodDocument();
