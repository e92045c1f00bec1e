// noxsky catalogue stars|deepsky|names [--tsv]: lists the built-in catalogue records as the
// program reads them, so that a star can be looked up and a script can check the data.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "cli/command.h"
#include "cli/options.h"
#include "scene/catalogue.h"

namespace {

constexpr double Pi = 3.14159265358979323846;

double Hours(float ra) {
    return double(ra) * 12.0 / Pi;
}
double Degrees(float dec) {
    return double(dec) * 180.0 / Pi;
}

// A letter as a column: a blank letter is shown as "' '" so that columns stay apart.
std::string Letter(char c) {
    return c == ' ' ? "' '" : std::string(1, c);
}

int Usage(std::FILE* out, int status) {
    std::fprintf(out,
                 "usage: noxsky catalogue stars|deepsky|names [--tsv]\n"
                 "\n"
                 "Lists the built-in records as the program reads them:\n"
                 "  stars    number, right ascension (h, rad), declination (deg, rad), class,\n"
                 "           spectral letter, name (5,880 records)\n"
                 "  deepsky  number, right ascension (h, rad), declination (deg, rad),\n"
                 "           magnitude, kind letter, name (169 records)\n"
                 "  names    the star names: record number and text (98 entries)\n"
                 "--tsv writes tab-separated columns under a header line.\n");
    return status;
}

// Lists every record of a built-in catalogue: under `header` with --tsv, then `print` for each
// record number of the locked catalogue. The catalogues are built in; a program without them was
// built wrongly.
template <typename Print>
int List(HGLOBAL resource, const char* what, int count, const char* header, bool tsv, Print print) {
    if (resource == 0) {
        PrintError("catalogue", std::string("this program carries no ") + what);
        return 1;
    }
    if (tsv) {
        std::printf("%s\n", header);
    }
    {
        const CatalogueLock lock(resource);
        for (int n = 1; n <= count; ++n) {
            print(lock, n);
        }
    }
    FreeResource(resource);
    return 0;
}

int Stars(bool tsv) {
    return List(LoadStarsResource(nullptr), "star catalogue", StarCount,
                "number\tra_hours\tra_rad\tdec_deg\tdec_rad\tclass\tspectral\tname", tsv,
                [tsv](const CatalogueLock& lock, int n) {
                    const StarRecord r = lock.Star(n);
                    char name[StarNameBufferSize];
                    LoadStarName(nullptr, n, name);
                    const double ra = r.Position.RA;
                    const double dec = r.Position.Dec;
                    if (tsv) {
                        std::printf("%d\t%.6f\t%.9g\t%.6f\t%.9g\t%d\t%c\t%s\n", n,
                                    Hours(r.Position.RA), ra, Degrees(r.Position.Dec), dec, r.Class,
                                    r.Spectral, name);
                    } else {
                        std::printf("%4d %9.6f h %11.9f %+10.6f\xC2\xB0 %+12.9f  %d %3s%s%s\n", n,
                                    Hours(r.Position.RA), ra, Degrees(r.Position.Dec), dec, r.Class,
                                    Letter(r.Spectral).c_str(), name[0] ? "  " : "", name);
                    }
                });
}

int DeepSky(bool tsv) {
    return List(LoadMessierResource(nullptr), "deep-sky catalogue", DeepSkyCount,
                "number\tra_hours\tra_rad\tdec_deg\tdec_rad\tmagnitude\tkind\tname", tsv,
                [tsv](const CatalogueLock& lock, int n) {
                    const DeepSkyRecord r = lock.DeepSky(n);
                    const std::string name(r.NameText());
                    const double ra = r.Position.RA;
                    const double dec = r.Position.Dec;
                    if (tsv) {
                        std::printf("%d\t%.6f\t%.9g\t%.6f\t%.9g\t%.2f\t%c\t%s\n", n,
                                    Hours(r.Position.RA), ra, Degrees(r.Position.Dec), dec,
                                    double(r.Magnitude), r.Kind, name.c_str());
                    } else {
                        std::printf("%3d %9.6f h %11.9f %+10.6f\xC2\xB0 %+12.9f %5.2f %c \"%s\"\n",
                                    n, Hours(r.Position.RA), ra, Degrees(r.Position.Dec), dec,
                                    double(r.Magnitude), r.Kind, name.c_str());
                    }
                });
}

int Names(bool tsv) {
    if (tsv) {
        std::printf("number\tname\n");
    }
    for (int n = 1; n <= StarCount; ++n) {
        char name[StarNameBufferSize];
        if (LoadStarName(nullptr, n, name) > 0) {
            std::printf(tsv ? "%d\t%s\n" : "%4d %s\n", n, name);
        }
    }
    return 0;
}

int RunCatalogue(int argc, char** argv) {
    std::string what;
    bool tsv = false;
    OptionTable table;
    table.Options = {FlagOption("--tsv", tsv)};
    table.TakeOperand = [&what](const std::string& word) -> OptionRefusal {
        if (!what.empty())
            return "unexpected argument '" + word + "'";
        what = word;
        return std::nullopt;
    };
    const ParseResult parsed = ParseOptions(table, std::vector<std::string>(argv, argv + argc));
    if (parsed.What == ParseResult::Status::Help) {
        return Usage(stdout, 0);
    }
    if (parsed.What == ParseResult::Status::Refused) {
        PrintError("catalogue", "unexpected argument '" + parsed.Error.Word + "'");
        return Usage(stderr, 2);
    }
    if (what == "stars") {
        return Stars(tsv);
    }
    if (what == "deepsky") {
        return DeepSky(tsv);
    }
    if (what == "names") {
        return Names(tsv);
    }
    if (what.empty()) {
        PrintError("catalogue", "say which catalogue");
    } else {
        PrintError("catalogue", "no catalogue '" + what + "' (stars, deepsky, names)");
    }
    return Usage(stderr, 2);
}

const CommandRegistration registration("catalogue",
                                       "list the built-in stars, deep-sky objects or star names",
                                       RunCatalogue);

} // namespace
