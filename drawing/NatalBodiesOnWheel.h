#pragma once
// Set by a chart tab around the drawing of a panel whose layout entry asks for the natal
// chart with the panel's chart: the natal bodies (the second chart's) then join the
// chart's own in the main glyph ring. Off for every other drawing.
extern bool NatalBodiesOnWheel;
