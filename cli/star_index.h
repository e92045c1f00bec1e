// The designations and motions of the catalogue's stars, for noxsky (the map's labels keep the
// star-name table's): every record's Bright Star Catalogue number (HR), Flamsteed number, Bayer
// letter with its constellation, proper motion and parallax (the resource STARINDEX,
// star_index.txt), and the IAU's proper names linked to their stars by HR number (IAUNAMES).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "astro/sky_model.h"

struct StarDesignation {
    int Record = 0;
    int Hr = 0;        // 0: none
    int Flamsteed = 0; // 0: none
    // The Bayer letter as the Latin letter the Symbol font draws it with ('a' for alpha), 0 for
    // none; the component's digit (0 for none).
    char Bayer = 0;
    int Component = 0;
    std::string Constellation; // "Dra", "CMa"; empty for none
    // The Hipparcos place at J2000 and the motion (radians, radians a year), where the
    // Hipparcos list has the record's star at its place.
    std::optional<StarPlace> Place;
};

// The record's entry (1..5880), or null for a record the index does not hold.
const StarDesignation* StarDesignationOf(int record);

// The record of a Bright Star Catalogue number, or nothing.
std::optional<int> RecordOfHr(int hr);

// The designations of a record as a user reads them: "HR 5340", "α Boo", "16 Boo".
std::vector<std::string> DesignationTexts(const StarDesignation& star);

// The keys a record is found by, in the matching form of the object names (lower case letters
// and digits, the Bayer letter as its Symbol-font letter): "hr5340", "aboo", "16boo"; with a
// component's digit "a1cen" and, for the brighter component, "acen" too.
std::vector<std::string> DesignationKeys(const StarDesignation& star);

// The IAU names with the record each names, in the list's order.
struct IauName {
    int Record = 0;
    std::string Name;
};
const std::vector<IauName>& IauNames();

// The Greek letter of a Symbol-font Latin letter in UTF-8 ("α" for 'a'), empty for another.
std::string GreekLetterOf(char latin);
