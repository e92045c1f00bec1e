// The objects a user can name on the command line: the stars and deep-sky objects of the built-in
// catalogues, the seven planets, the Sun and the Moon. Names are matched as people type them:
// without regard to case, blanks or punctuation, with a Greek letter written as the letter itself
// (α), its name (alpha) or the Latin letter the program's Symbol font draws it with (a), and with
// a star or deep-sky object also by its record number ("#1635").
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "astro/sky_model.h"

// The English name of planet 1..7 ("Mercury" .. "Neptune"); the map's popup has its own
// (PlanetNames, "Uran", "Neptun"), which names the planet too.
const char* PlanetEnglishName(int planet);

struct SkyObject {
    enum class Kind { Star, DeepSky, Planet, Sun, Moon };
    Kind What = Kind::Star;
    int Number = 0;   // the record number of a star or deep-sky object, 1..7 for a planet
    std::string Name; // as shown to a user: UTF-8, the Greek letter as itself ("α C Ma, Sirius")
    // The catalogue position (J2000, radians) of a star or deep-sky object; the bodies move and
    // have theirs from BodyPosition.
    double RightAscension = 0;
    double Declination = 0;
    // A star's brightness class or a deep-sky object's kind letter, for the listing.
    std::string Detail;
    // A star's designations as a user reads them ("HR 5340", "α Boo", "16 Boo").
    std::vector<std::string> Designations = {};
    // A star's place from the Hipparcos list and its motion, where the star index has them.
    std::optional<StarPlace> Motion = {};
    // A star's brightness class, whether the name table names it, and its IAU name if any.
    int Class = 0;
    bool Named = false;
    std::string IauName = {};
};

// The stars that the name table names, of brightness class `faintest` or brighter, in catalogue
// order.
std::vector<SkyObject> NamedStars(int faintest);
// The short name of an object in a listing: a star's IAU name where it has one.
std::string ShortName(const SkyObject& object);

// The object the query names, or nothing. Exact matches of a whole name or of one of its parts
// ("Sirius", "alpha CMa" and "a C Ma" all name record 1635) win over nothing else; the first
// object in the order Sun, Moon, planets, stars, deep-sky objects is taken. A star is also found
// by its record number ("#1635": '#' and 1..5880, nothing else) and by a designation of the
// star index (star_index.h: "HR 5340", "alpha Dra", "alf Dra", "α¹ Cen", "61 Cyg"), which comes
// after every name; a designation that several stars share means the brightest.
std::optional<SkyObject> FindSkyObject(const std::string& query);

// The `count` names nearest to the query, for a query that names nothing.
std::vector<std::string> NearestSkyNames(const std::string& query, int count);

// The longest query (in characters) for which the nearest names are looked for.
constexpr std::size_t kLongestSuggestedQuery = 200;

// FindSkyObject for a command: when nothing is named, says so on standard error with the three
// nearest names ("noxsky COMMAND: nothing is named ..."), none for a longer query than
// kLongestSuggestedQuery.
std::optional<SkyObject> FindSkyObjectOrSuggest(const std::string& query, const char* command);

// The operand handler of a command that takes one QUERY word into `query`.
std::function<std::optional<std::string>(const std::string&)> TakeQuery(std::string& query);

// The right ascension and declination (radians) of a body at an instant (modified Julian date,
// universal time), computed as the map's markers compute them; a star or deep-sky object answers
// its catalogue position.
void SkyObjectPosition(const SkyObject& object, double dayNumber, double& rightAscension,
                       double& declination);
