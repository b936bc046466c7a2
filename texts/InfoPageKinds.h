#pragma once
// The information pages of a chart by kind. Each page registers the method that
// builds it under its kinds when its part of the program starts; the information
// panel builds a registered kind and shows its default kind for the others.
#include <functional>
#include <initializer_list>
#include <vector>

class TConstructInfos;

// Builds the page of `kind` for the builder's chart into the builder's file
// (`offset` is the step of the symbolic-degree page); false when nothing was written.
using TInfoPageBuilder = std::function<bool(TConstructInfos& builder, int kind, int offset)>;

void RegisterInfoPageBuilder(std::initializer_list<int> kinds, const TInfoPageBuilder& builder);
void UnregisterInfoPageBuilder(int kind);
bool HasInfoPageBuilder(int kind);
// Runs the builder of the kind; false when none is registered or it wrote nothing.
bool BuildInfoPageOfKind(TConstructInfos& builder, int kind, int offset);
// The kinds that have a builder, in increasing order.
std::vector<int> RegisteredInfoKinds();
