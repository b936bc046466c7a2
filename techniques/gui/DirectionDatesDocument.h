#pragma once
// "Dates des directions": the dates at which the planets come by direction to the angles
// and the luminaries of the chart shown, in a document tab of their own.

void Datesdesdirections1Click();
