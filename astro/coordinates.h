// Conversions between ecliptic, equatorial and horizontal coordinates.
//
// Angles are radians (double); the sidereal time is in hours, the epoch a fractional year in
// single precision. Azimuth is measured from the south point toward the west: south 0, west
// +pi/2, north -pi, east -pi/2.
#pragma once

// Right ascension in -pi/2..3pi/2 (not reduced to one turn) and declination; the obliquity of the
// ecliptic follows the epoch year.
void EclipticToEquatorial(double longitude, double latitude, float epochYear,
                          double& rightAscension, double& declination);
// Azimuth in [-pi, pi) and altitude for an observer at the given latitude and sidereal time.
void EquatorialToHorizontal(double rightAscension, double declination, double observerLatitude,
                            double siderealTime, double& azimuth, double& altitude);
// Right ascension in [0, 2pi) and declination; any azimuth is accepted.
void HorizontalToEquatorial(double azimuth, double altitude, double observerLatitude,
                            double siderealTime, double& rightAscension, double& declination);
