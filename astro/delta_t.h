// ΔT = TT − UT1 in seconds: the difference between the uniform time scale of the theories of
// motion and universal time, which follows the Earth's rotation.
#pragma once

// ΔT at an instant (modified Julian date, universal time), from the polynomials of Espenak and
// Meeus (delta_t.cpp names the source); years outside the fitted centuries take its long-term
// parabola.
double DeltaTSeconds(double dayNumber);
