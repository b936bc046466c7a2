#pragma once
// The place record of the atlas is the chart records' own.
#include "foundation/TrueDate.h"
