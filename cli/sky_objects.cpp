#include "cli/sky_objects.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <utility>

#include "astro/calendar.h"
#include "astro/planets.h"
#include "astro/sun_moon.h"
#include "cli/command.h"
#include "cli/star_index.h"
#include "options/option_values.h"
#include "platform/ascii_case.h"
#include "scene/catalogue.h"
#include "scene/markers.h"

namespace {

// The Greek letters in the order of the Latin letters the Symbol font draws them with, with
// their names and their UTF-8 forms.
struct GreekLetter {
    char Latin;
    const char* Name;
    const char* Utf8;
};
constexpr GreekLetter kGreek[] = {
    {'a', "alpha", "α"},   {'b', "beta", "β"},  {'g', "gamma", "γ"},   {'d', "delta", "δ"},
    {'e', "epsilon", "ε"}, {'z', "zeta", "ζ"},  {'h', "eta", "η"},     {'q', "theta", "θ"},
    {'i', "iota", "ι"},    {'k', "kappa", "κ"}, {'l', "lambda", "λ"},  {'m', "mu", "μ"},
    {'n', "nu", "ν"},      {'x', "xi", "ξ"},    {'o', "omicron", "ο"}, {'p', "pi", "π"},
    {'r', "rho", "ρ"},     {'s', "sigma", "σ"}, {'t', "tau", "τ"},     {'u', "upsilon", "υ"},
    {'f', "phi", "φ"},     {'c', "chi", "χ"},   {'y', "psi", "ψ"},     {'w', "omega", "ω"},
};

// The Latin letters with diacritics of U+00C0..U+017F as their base letters (a blank: no letter).
constexpr char kLatin1Letters[] =
    "AAAAAAACEEEEIIIIDNOOOOO OUUUUYTsaaaaaaaceeeeiiiidnooooo ouuuuyty";
constexpr char kLatinExtendedA[] =
    "AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGgGgGgHhHhIiIiIiIiIiIiJjKkkLlLlLlL"
    "lLlNnNnNnnNnOoOoOoOoRrRrRrSsSsSsSsTtTtTtUuUuUuUuUuUuWwYyYZzZzZzs";
static_assert(sizeof kLatin1Letters == 0x40 + 1 && sizeof kLatinExtendedA == 0x80 + 1);

// The base letter of the two-byte UTF-8 letter at `text[i]` that has a diacritic ("é" is 'e'),
// or 0.
char BaseLetter(const std::string& text, std::size_t i) {
    if (i + 1 >= text.size())
        return 0;
    const unsigned lead = static_cast<unsigned char>(text[i]);
    const unsigned next = static_cast<unsigned char>(text[i + 1]);
    if (lead < 0xC3 || lead > 0xC5 || (next & 0xC0) != 0x80)
        return 0;
    const unsigned code = ((lead & 0x1F) << 6) | (next & 0x3F);
    const char base = code < 0x100 ? kLatin1Letters[code - 0xC0] : kLatinExtendedA[code - 0x100];
    return base == ' ' ? 0 : base;
}

// One name of an object in matching form: lower case letters and digits only, a Greek letter as
// its Symbol-font Latin letter, a letter with a diacritic as its base letter.
// The superscript digits of a component ("α¹ Cen"), in UTF-8, by their value.
constexpr const char* kSuperscriptDigits[] = {"⁰", "¹", "²", "³", "⁴", "⁵", "⁶", "⁷", "⁸", "⁹"};

std::string Folded(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80) {
            if (std::isalnum(byte))
                out += AsciiLower(static_cast<char>(byte));
            ++i;
            continue;
        }
        bool digit = false;
        for (int d = 0; d < 10; ++d) {
            const std::size_t n = std::char_traits<char>::length(kSuperscriptDigits[d]);
            if (text.compare(i, n, kSuperscriptDigits[d]) == 0) {
                out += char('0' + d);
                i += n;
                digit = true;
                break;
            }
        }
        if (digit)
            continue;
        bool greek = false;
        for (const GreekLetter& g : kGreek) {
            const std::size_t n = std::char_traits<char>::length(g.Utf8);
            if (text.compare(i, n, g.Utf8) == 0) {
                out += g.Latin;
                i += n;
                greek = true;
                break;
            }
        }
        if (greek)
            continue;
        if (const char base = BaseLetter(text, i)) {
            out += AsciiLower(base);
            i += 2;
            continue;
        }
        const unsigned char c = static_cast<unsigned char>(text[i++]);
        if (std::isalnum(c))
            out += static_cast<char>(AsciiLower(c));
    }
    return out;
}

// The Greek letters' short forms of the designation lists: the three letters of the Bright
// Star Catalogue ("Alp", "The") and of the usual astronomical abbreviation ("alf", "tet", "ksi"),
// in the order of kGreek; empty where they are the name itself.
constexpr const char* kGreekShort[][2] = {
    {"alp", "alf"}, {"bet", ""},    {"gam", ""}, {"del", ""}, {"eps", ""}, {"zet", ""},
    {"", ""},       {"the", "tet"}, {"iot", ""}, {"kap", ""}, {"lam", ""}, {"", ""},
    {"", ""},       {"", "ksi"},    {"omi", ""}, {"", ""},    {"", ""},    {"sig", ""},
    {"", ""},       {"ups", ""},    {"", ""},    {"", ""},    {"", ""},    {"ome", ""},
};
static_assert(std::size(kGreekShort) == std::size(kGreek));

// Whether `text` from `start` begins with the word `word` (in any case) followed by something
// other than a letter.
bool StartsWithWord(const std::string& text, std::size_t start, const char* word) {
    const std::size_t n = std::char_traits<char>::length(word);
    return n > 0 && text.size() >= start + n &&
           std::equal(word, word + n, text.begin() + start,
                      [](char a, char b) { return a == AsciiLower(b); }) &&
           (text.size() == start + n || !std::isalpha(static_cast<unsigned char>(text[start + n])));
}

// A query in matching form: a Greek letter's name or short form as its first word becomes the
// letter.
std::string FoldedQuery(const std::string& query) {
    std::string text = query;
    const std::size_t start = text.find_first_not_of(" \t");
    if (start != std::string::npos) {
        for (std::size_t g = 0; g < std::size(kGreek); ++g) {
            for (const char* word : {kGreek[g].Name, kGreekShort[g][0], kGreekShort[g][1]}) {
                if (StartsWithWord(text, start, word)) {
                    text.replace(start, std::char_traits<char>::length(word),
                                 std::string(1, kGreek[g].Latin));
                    return Folded(text);
                }
            }
        }
    }
    return Folded(text);
}

// A stored star name ("@a C Ma, Sirius": '@' before the letter that the Symbol font draws) as a
// user reads it, and its parts: the Bayer designation and the proper name.
std::string ShownStarName(const std::string& stored) {
    std::string out;
    for (std::size_t i = 0; i < stored.size(); ++i) {
        if (stored[i] == '@' && i + 1 < stored.size()) {
            const char latin = stored[++i];
            const auto g = std::find_if(std::begin(kGreek), std::end(kGreek),
                                        [latin](const GreekLetter& l) { return l.Latin == latin; });
            out += g != std::end(kGreek) ? g->Utf8 : std::string(1, latin);
        } else {
            out += stored[i];
        }
    }
    return out;
}

std::vector<std::string> NameParts(const std::string& shown, char separator) {
    std::vector<std::string> parts{shown};
    std::size_t start = 0;
    for (std::size_t i = 0; i <= shown.size(); ++i) {
        if (i == shown.size() || shown[i] == separator) {
            if (i > start)
                parts.push_back(shown.substr(start, i - start));
            start = i + 1;
        }
    }
    return parts;
}

// A deep-sky name (" M 31 NGC 224 Andromeda") split into its designations ("M 31", "NGC 224")
// and its common name ("Andromeda").
std::vector<std::string> DeepSkyParts(const std::string& name) {
    std::vector<std::string> words;
    for (std::size_t i = 0; i < name.size();) {
        const std::size_t start = name.find_first_not_of(' ', i);
        if (start == std::string::npos)
            break;
        const std::size_t end = std::min(name.find(' ', start), name.size());
        words.push_back(name.substr(start, end - start));
        i = end;
    }
    std::vector<std::string> parts{name};
    std::string common;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const bool catalogue = words[i] == "M" || words[i] == "NGC" || words[i] == "IC";
        if (catalogue && i + 1 < words.size() &&
            std::isdigit(static_cast<unsigned char>(words[i + 1][0]))) {
            parts.push_back(words[i] + " " + words[i + 1]);
            ++i;
        } else {
            common += (common.empty() ? "" : " ") + words[i];
        }
    }
    if (!common.empty())
        parts.push_back(common);
    return parts;
}

struct Entry {
    SkyObject Object;
    std::vector<std::string> Keys; // folded names
    // The folded designations of a star (HR number, Bayer letter, Flamsteed number), which
    // come after every name: "Eta Car" is the nebula's name before it is the star's designation.
    std::vector<std::string> DesignationKeys;
    int Class = 0; // a star's: where a designation names several, the brightest is meant
};

// The star of record `n` as a user is shown it, its names and its designations.
Entry StarEntry(int n, const StarRecord& r, const std::vector<std::vector<std::string>>& iau) {
    char buffer[StarNameBufferSize];
    const int length = LoadStarName(nullptr, n, buffer);
    const std::string shown =
        length > 0 ? ShownStarName(std::string(buffer, length)) : "star " + std::to_string(n);
    std::vector<std::string> names = NameParts(shown, ',');
    names.push_back("#" + std::to_string(n));
    Entry e{
        {SkyObject::Kind::Star, n, shown, r.Position.RA, r.Position.Dec,
         "class " + std::to_string(r.Class) + ", spectral letter " + std::string(1, r.Spectral)},
        {},
        {},
        r.Class};
    e.Object.Class = r.Class;
    e.Object.Named = length > 0;
    if (!iau[n].empty())
        e.Object.IauName = iau[n].front();
    for (const std::string& name : iau[n]) {
        names.push_back(name);
        e.Object.Detail += ", IAU name " + name;
    }
    for (const std::string& name : names) {
        std::string key = Folded(name);
        if (!key.empty())
            e.Keys.push_back(std::move(key));
    }
    if (const StarDesignation* d = StarDesignationOf(n)) {
        e.DesignationKeys = DesignationKeys(*d);
        e.Object.Designations = DesignationTexts(*d);
        e.Object.Motion = d->Place;
    }
    return e;
}

// The IAU names of each record (by record number).
std::vector<std::vector<std::string>> IauNamesByRecord() {
    std::vector<std::vector<std::string>> names(StarCount + 1);
    for (const IauName& name : IauNames())
        names[name.Record].push_back(name.Name);
    return names;
}

// The Sun, the Moon and the planets: found without the catalogues.
std::vector<Entry> Bodies() {
    std::vector<Entry> all;
    auto add = [&all](SkyObject object, const std::vector<std::string>& names) {
        Entry e{std::move(object), {}, {}, 0};
        for (const std::string& n : names)
            e.Keys.push_back(Folded(n));
        all.push_back(std::move(e));
    };
    add({SkyObject::Kind::Sun, 0, "Sun", 0, 0, ""}, {"Sun"});
    add({SkyObject::Kind::Moon, 0, "Moon", 0, 0, ""}, {"Moon"});
    // The planets by their English names, and by the names the map's popup gives them.
    for (int p = 1; p <= kPlanetCount; ++p)
        add({SkyObject::Kind::Planet, p, PlanetEnglishName(p), 0, 0, ""},
            {PlanetEnglishName(p), PlanetNames[p]});
    return all;
}

const std::vector<Entry>& BodyEntries() {
    static const std::vector<Entry> bodies = Bodies();
    return bodies;
}

std::vector<Entry> AllObjects() {
    std::vector<Entry> all = BodyEntries();
    if (HGLOBAL stars = LoadStarsResource(nullptr)) {
        const std::vector<std::vector<std::string>> iau = IauNamesByRecord();
        {
            const CatalogueLock lock(stars);
            for (int n = 1; n <= StarCount; ++n)
                all.push_back(StarEntry(n, lock.Star(n), iau));
        }
        FreeResource(stars);
    }
    if (HGLOBAL deepSky = LoadMessierResource(nullptr)) {
        {
            const CatalogueLock lock(deepSky);
            for (int n = 1; n <= DeepSkyCount; ++n) {
                const DeepSkyRecord r = lock.DeepSky(n);
                std::string name(r.NameText());
                const std::size_t first = name.find_first_not_of(' ');
                name = first == std::string::npos ? "deep-sky object " + std::to_string(n)
                                                  : name.substr(first);
                Entry e{{SkyObject::Kind::DeepSky, n, name, r.Position.RA, r.Position.Dec,
                         std::string("kind ") + r.Kind},
                        {},
                        {},
                        0};
                for (const std::string& part : DeepSkyParts(name)) {
                    std::string key = Folded(part);
                    if (!key.empty())
                        e.Keys.push_back(std::move(key));
                }
                all.push_back(std::move(e));
            }
        }
        FreeResource(deepSky);
    }
    return all;
}

// The star of one record, without the whole index.
std::optional<SkyObject> StarOfRecord(int n) {
    if (n < 1 || n > StarCount)
        return std::nullopt;
    HGLOBAL stars = LoadStarsResource(nullptr);
    if (!stars)
        return std::nullopt;
    std::optional<SkyObject> object;
    {
        const CatalogueLock lock(stars);
        object = StarEntry(n, lock.Star(n), IauNamesByRecord()).Object;
    }
    FreeResource(stars);
    return object;
}

// The record number of a query "#N" (blanks around allowed), or nothing for a query of another
// form; `malformed` says whether it starts with '#' without being that.
std::optional<int> RecordNumberQuery(const std::string& query, bool& malformed) {
    malformed = false;
    const std::size_t start = query.find_first_not_of(" \t");
    if (start == std::string::npos || query[start] != '#')
        return std::nullopt;
    const std::size_t end = query.find_last_not_of(" \t");
    const std::optional<int> number =
        ParseInteger(std::string_view(query).substr(start + 1, end - start), 5);
    malformed = !number || *number < 1 || *number > StarCount;
    return malformed ? std::nullopt : number;
}

const std::vector<Entry>& Objects() {
    static const std::vector<Entry> objects = AllObjects();
    return objects;
}

std::size_t EditDistance(const std::string& a, const std::string& b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1])});
            diagonal = above;
        }
    }
    return row[b.size()];
}

} // namespace

const char* PlanetEnglishName(int planet) {
    static constexpr const char* kEnglish[kPlanetCount + 1] = {
        "", "Mercury", "Venus", "Mars", "Jupiter", "Saturn", "Uranus", "Neptune"};
    return planet >= 1 && planet <= kPlanetCount ? kEnglish[planet] : "";
}

std::vector<SkyObject> NamedStars(int faintest) {
    std::vector<SkyObject> stars;
    for (const Entry& e : Objects())
        if (e.Object.What == SkyObject::Kind::Star && e.Object.Named && e.Object.Class <= faintest)
            stars.push_back(e.Object);
    return stars;
}

std::string ShortName(const SkyObject& object) {
    return object.IauName.empty() ? object.Name : object.IauName;
}

std::optional<SkyObject> FindSkyObject(const std::string& query) {
    bool malformed = false;
    if (const std::optional<int> record = RecordNumberQuery(query, malformed))
        return StarOfRecord(*record);
    if (malformed)
        return std::nullopt;
    const std::string key = FoldedQuery(query);
    if (key.empty())
        return std::nullopt;
    // The bodies and the HR numbers need no index of the names.
    for (const Entry& e : BodyEntries())
        for (const std::string& k : e.Keys)
            if (k == key)
                return e.Object;
    if (key.size() > 2 && key.compare(0, 2, "hr") == 0) {
        if (const std::optional<int> hr = ParseInteger(std::string_view(key).substr(2), 5))
            if (const std::optional<int> record = RecordOfHr(*hr))
                return StarOfRecord(*record);
    }
    // Names first, then designations; a designation that several stars share (the components
    // of "61 Cyg") means the brightest of them.
    const Entry* byDesignation = nullptr;
    for (const Entry& e : Objects()) {
        for (const std::string& k : e.Keys) {
            const bool isNumberKey = k.find_first_not_of("0123456789") == std::string::npos;
            if (k == key && !isNumberKey)
                return e.Object;
        }
        if (!byDesignation || e.Class < byDesignation->Class)
            for (const std::string& k : e.DesignationKeys)
                if (k == key)
                    byDesignation = &e;
    }
    if (byDesignation)
        return byDesignation->Object;
    return std::nullopt;
}

std::vector<std::string> NearestSkyNames(const std::string& query, int count) {
    const std::string key = FoldedQuery(query);
    std::vector<std::pair<std::size_t, const Entry*>> ranked;
    for (const Entry& e : Objects()) {
        std::size_t best = std::string::npos;
        for (const std::string& k : e.Keys)
            if (k.find_first_not_of("0123456789") != std::string::npos)
                best = std::min(best, EditDistance(key, k));
        if (best != std::string::npos && e.Object.Name.rfind("star ", 0) != 0)
            ranked.emplace_back(best, &e);
    }
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> names;
    for (const auto& [distance, entry] : ranked) {
        if (int(names.size()) == count)
            break;
        names.push_back(entry->Object.Name);
    }
    return names;
}

void SkyObjectPosition(const SkyObject& object, double dayNumber, double& rightAscension,
                       double& declination) {
    std::uint16_t year = 0;
    std::uint8_t month = 0;
    double day = 0;
    DateOfDayNumber(dayNumber, year, month, day);
    float ra = 0, dec = 0, phase = 0;
    switch (object.What) {
    case SkyObject::Kind::Sun:
        SunPosition(year, month, static_cast<float>(day), ra, dec);
        rightAscension = ra;
        declination = dec;
        return;
    case SkyObject::Kind::Moon:
        MoonPosition(year, month, static_cast<float>(day), ra, dec, phase);
        rightAscension = ra;
        declination = dec;
        return;
    case SkyObject::Kind::Planet:
        PlanetPosition(object.Number, year, month, static_cast<float>(day), rightAscension,
                       declination);
        return;
    default:
        rightAscension = object.RightAscension;
        declination = object.Declination;
    }
}

std::optional<SkyObject> FindSkyObjectOrSuggest(const std::string& query, const char* command) {
    std::optional<SkyObject> object = FindSkyObject(query);
    bool malformed = false;
    if (!object && (RecordNumberQuery(query, malformed), malformed)) {
        PrintError(command, QuoteWord(query) +
                                " is not a record number: a star's is '#' and 1 to " +
                                std::to_string(StarCount));
    } else if (!object) {
        std::string message = "nothing is named " + QuoteWord(query);
        // The nearest-name search grows with the query's length: a longer one names nothing.
        std::size_t characters = 0;
        for (char c : query)
            characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        const std::vector<std::string> near = characters <= kLongestSuggestedQuery
                                                  ? NearestSkyNames(query, 3)
                                                  : std::vector<std::string>();
        for (std::size_t i = 0; i < near.size(); ++i)
            message += (i == 0 ? "; the nearest names: \"" : ", \"") + near[i] + "\"";
        PrintError(command, message);
    }
    return object;
}

std::function<std::optional<std::string>(const std::string&)> TakeQuery(std::string& query) {
    return [&query](const std::string& word) -> std::optional<std::string> {
        if (!query.empty())
            return "give one QUERY (quote a name with blanks: \"alpha Lyr\")";
        if (word.find_first_not_of(" \t\n\r\v\f") == std::string::npos)
            return "the QUERY is empty: give a name (\"Vega\", \"alpha Lyr\", \"M 31\")";
        query = word;
        return std::nullopt;
    };
}
