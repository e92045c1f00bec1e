/*
 * Reads two tab-separated tables from the program's resources and answers lookups between
 * catalogue records, HR numbers, designations and IAU names. The star table is parsed once, on the
 * first lookup, into a vector addressed by record and a map from HR number to record. The IAU
 * names are parsed separately on their first use and go through that map, so asking for them
 * builds the star index too. After that nothing changes, and callers may keep the pointers and
 * references they are given. A missing resource reads as empty text and simply leaves its table
 * without entries.
 */
#include "cli/star_index.h"

#include <cstdlib>
#include <numbers>
#include <string_view>
#include <unordered_map>

#include "platform/kernel/kernel.h"
#include "scene/catalogue.h"

namespace {

// The Bayer letters as the Bright Star Catalogue abbreviates them, in the order of the Latin
// letters the Symbol font draws them with.
struct BayerLetter {
    const char* Abbreviation;
    char Latin;
    const char* Utf8;
};
// The Latin letter follows the font and not the sound, as with 'h' for η, 'q' for θ and 'y' for ψ.
// Abbreviations are compared with exact case and without a component digit.
constexpr BayerLetter kBayer[] = {
    {"Alp", 'a', "α"}, {"Bet", 'b', "β"}, {"Gam", 'g', "γ"}, {"Del", 'd', "δ"}, {"Eps", 'e', "ε"},
    {"Zet", 'z', "ζ"}, {"Eta", 'h', "η"}, {"The", 'q', "θ"}, {"Iot", 'i', "ι"}, {"Kap", 'k', "κ"},
    {"Lam", 'l', "λ"}, {"Mu", 'm', "μ"},  {"Nu", 'n', "ν"},  {"Xi", 'x', "ξ"},  {"Omi", 'o', "ο"},
    {"Pi", 'p', "π"},  {"Rho", 'r', "ρ"}, {"Sig", 's', "σ"}, {"Tau", 't', "τ"}, {"Ups", 'u', "υ"},
    {"Phi", 'f', "φ"}, {"Chi", 'c', "χ"}, {"Psi", 'y', "ψ"}, {"Ome", 'w', "ω"},
};

// The superscript digits of a component, in UTF-8.
constexpr const char* kSuperscript[] = {"⁰", "¹", "²", "³", "⁴", "⁵", "⁶", "⁷", "⁸", "⁹"};

std::string ResourceText(const char* name) {
    const HRSRC found = FindResource(nullptr, name, "NAMELIST");
    if (found == nullptr)
        return {};
    const HGLOBAL loaded = LoadResource(nullptr, found);
    const char* bytes = static_cast<const char*>(LockResource(loaded));
    // The length comes from the resource itself, since its bytes need not end in a null; the text
    // is copied before the resource is released.
    std::string text(bytes, SizeofResource(nullptr, found));
    UnlockResource(loaded);
    FreeResource(loaded);
    return text;
}

// The tab-separated fields of each line that is not a comment.
template <typename Take> void ForEachRow(const std::string& text, Take take) {
    std::vector<std::string_view> fields;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string_view line(text.data() + start, end - start);
        // Moving on before the test below lets skipped lines advance too; otherwise the loop would
        // never end.
        start = end + 1;
        if (line.empty() || line[0] == '#')
            continue;
        fields.clear();
        for (std::size_t from = 0;;) {
            const std::size_t tab = line.find('\t', from);
            fields.push_back(line.substr(from, tab == std::string_view::npos ? tab : tab - from));
            if (tab == std::string_view::npos)
                break;
            from = tab + 1;
        }
        take(fields);
    }
}

// Anything but plain digits gives 0, including the "-" of an empty column, so 0 stands for "no
// number" throughout the index.
int WholeNumber(std::string_view text) {
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return 0;
        value = value * 10 + (c - '0');
    }
    return value;
}

struct Index {
    std::vector<StarDesignation> Stars; // by record - 1
    std::unordered_map<int, int> RecordByHr;
};

const Index& TheIndex() {
    static const Index index = [] {
        Index built;
        // Every record gets a slot at once; one without a row keeps Record 0, by which
        // StarDesignationOf knows it is absent.
        built.Stars.resize(StarCount);
        ForEachRow(ResourceText("STARINDEX"), [&built](const std::vector<std::string_view>& f) {
            if (f.size() != 10)
                return;
            const int record = WholeNumber(f[0]);
            if (record < 1 || record > StarCount)
                return;
            StarDesignation& s = built.Stars[record - 1];
            s.Record = record;
            s.Hr = WholeNumber(f[1]);
            s.Flamsteed = WholeNumber(f[2]);
            std::string_view bayer = f[3];
            if (bayer != "-") {
                // "Alp1" splits into component 1 and "Alp", which the table then turns into 'a'. A
                // single digit is taken, which also keeps Component within kSuperscript.
                if (!bayer.empty() && bayer.back() >= '0' && bayer.back() <= '9') {
                    s.Component = bayer.back() - '0';
                    bayer.remove_suffix(1);
                }
                for (const BayerLetter& b : kBayer)
                    if (bayer == b.Abbreviation)
                        s.Bayer = b.Latin;
            }
            if (f[4] != "-")
                s.Constellation = std::string(f[4]);
            // Fields 6 and 7 may be "-": strtod then reads them as 0. The place itself needs the
            // other three.
            if (f[5] != "-" && f[8] != "-" && f[9] != "-") {
                // Milliarcseconds to radians.
                constexpr double kMas = std::numbers::pi / (180.0 * 3600.0 * 1000.0);
                // strtod needs a terminated string, which a view into the row is not, hence the
                // copy.
                auto number = [](std::string_view text) {
                    return std::strtod(std::string(text).c_str(), nullptr);
                };
                // Field 8 is in hours and field 9 in degrees: 6 h becomes π/2, and so does 90°.
                s.Place = StarPlace{number(f[8]) * std::numbers::pi / 12.0,
                                    number(f[9]) * std::numbers::pi / 180.0, number(f[5]) * kMas,
                                    number(f[6]) * kMas, number(f[7]) * kMas};
            }
            // emplace keeps the first record if an HR number occurs twice. Leaving out 0 means
            // that a lookup of an unreadable number finds nothing.
            if (s.Hr != 0)
                built.RecordByHr.emplace(s.Hr, record);
        });
        return built;
    }();
    return index;
}

// Changes ASCII letters only, leaving the bytes of UTF-8 characters as they are.
std::string LowerCase(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return text;
}

} // namespace

const StarDesignation* StarDesignationOf(int record) {
    const Index& index = TheIndex();
    if (record < 1 || record > int(index.Stars.size()) || index.Stars[record - 1].Record == 0)
        return nullptr;
    return &index.Stars[record - 1];
}

std::optional<int> RecordOfHr(int hr) {
    const Index& index = TheIndex();
    const auto found = index.RecordByHr.find(hr);
    if (found == index.RecordByHr.end())
        return std::nullopt;
    return found->second;
}

// Gives an empty string for a character that is not one of the 24 letters in the table; capitals
// do not match.
std::string GreekLetterOf(char latin) {
    for (const BayerLetter& b : kBayer)
        if (b.Latin == latin)
            return b.Utf8;
    return {};
}

// A Bayer letter or Flamsteed number means nothing without its constellation, so a star lacking
// one shows its HR number at most. Component 0 counts as none and gets no superscript.
std::vector<std::string> DesignationTexts(const StarDesignation& star) {
    std::vector<std::string> texts;
    if (star.Hr)
        texts.push_back("HR " + std::to_string(star.Hr));
    if (star.Bayer && !star.Constellation.empty())
        texts.push_back(GreekLetterOf(star.Bayer) +
                        (star.Component ? kSuperscript[star.Component] : "") + " " +
                        star.Constellation);
    if (star.Flamsteed && !star.Constellation.empty())
        texts.push_back(std::to_string(star.Flamsteed) + " " + star.Constellation);
    return texts;
}

// Keys are lower case without blanks and use the Latin letter, so a query must be brought to the
// same form before comparing.
std::vector<std::string> DesignationKeys(const StarDesignation& star) {
    std::vector<std::string> keys;
    if (star.Hr)
        keys.push_back("hr" + std::to_string(star.Hr));
    const std::string constellation = LowerCase(star.Constellation);
    if (star.Bayer && !constellation.empty()) {
        if (star.Component)
            keys.push_back(star.Bayer + std::to_string(star.Component) + constellation);
        // A star with a component also gets the key without it: component 1 of 'a' in Cen gives
        // "a1cen" and "acen". Its companions share the second key, so one key can belong to
        // several stars.
        keys.push_back(star.Bayer + constellation);
    }
    if (star.Flamsteed && !constellation.empty())
        keys.push_back(std::to_string(star.Flamsteed) + constellation);
    return keys;
}

const std::vector<IauName>& IauNames() {
    static const std::vector<IauName> names = [] {
        std::vector<IauName> list;
        ForEachRow(ResourceText("IAUNAMES"), [&list](const std::vector<std::string_view>& f) {
            if (f.size() != 3)
                return;
            // Rows whose HR number belongs to no indexed star are dropped; the others keep the
            // order of the table.
            if (const std::optional<int> record = RecordOfHr(WholeNumber(f[0])))
                list.push_back({*record, std::string(f[2])});
        });
        return list;
    }();
    return names;
}
