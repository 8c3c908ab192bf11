// Private to the design-time floor: where the registrations stand, so that a
// package whose registration fails midway can be undone.
#pragma once

#include <cstddef>

struct TRegistrationMark {
    size_t Palette, PropertyEditors, ComponentEditors;
};

TRegistrationMark MarkRegistrations();
void RollBackRegistrations(const TRegistrationMark& Mark);
