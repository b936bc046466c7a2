#pragma once
// The guardian angels of the chart of the current tab, opened as a document tab of
// their own from the main menu.
class TDocumentHtml;

// Writes the angels page of the current natal chart and shows it in a new document
// tab; nullptr when no chart tab is current or the page could not be written (the
// user has been told).
TDocumentHtml* OpenAngelsDocument();
