#pragma once
// A horary chart for a moment the user enters (now by default, at the default place),
// opened in a new chart tab; false when cancelled.
bool Thmehoraire1Click();
