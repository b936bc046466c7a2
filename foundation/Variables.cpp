#include "foundation/Variables.h"

TVariables Vars;
