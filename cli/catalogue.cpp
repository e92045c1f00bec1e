// noxsky catalogue stars|deepsky|names [--tsv]: lists the built-in catalogue records as the
// program reads them, so that a star can be looked up and a script can check the data.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "cli/command.h"
#include "cli/table.h"
#include "options/options.h"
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

// Writes every record of a built-in catalogue as `columns`, a row for each record number of the
// locked catalogue from `row`. The catalogues are built in; a program without them was built
// wrongly.
template <typename Row>
int List(HGLOBAL resource, const char* what, int count, std::vector<TableColumn> columns, bool tsv,
         Row row) {
    if (resource == 0) {
        PrintError("catalogue", std::string("this program carries no ") + what);
        return kFailureStatus;
    }
    Table out(std::move(columns));
    {
        const CatalogueLock lock(resource);
        for (int n = 1; n <= count; ++n)
            out.AddRow(row(lock, n));
    }
    FreeResource(resource);
    out.Write(tsv);
    return 0;
}

// The columns that the two catalogues share: the number and the position. The text puts the
// unit after the hours and a degree sign after the degrees.
std::vector<TableColumn> PositionColumns(int numberWidth) {
    return {TableColumn("number", "", numberWidth).AlignRight().After(""),
            TableColumn("ra_hours").After(" "), TableColumn("ra_rad").After(" "),
            TableColumn("dec_deg").After(" "), TableColumn("dec_rad").After(" ")};
}

std::vector<TableCell> PositionCells(int n, int numberWidth, const SkyPosition& position) {
    const double ra = position.RA;
    const double dec = position.Dec;
    return {
        {std::to_string(n), Format("%*d", numberWidth, n)},
        {Format("%.6f", Hours(position.RA)), Format("%9.6f h", Hours(position.RA))},
        {Format("%.9g", ra), Format("%11.9f", ra)},
        {Format("%.6f", Degrees(position.Dec)), Format("%+10.6f\xC2\xB0", Degrees(position.Dec))},
        {Format("%.9g", dec), Format("%+12.9f", dec)}};
}

int Stars(bool tsv) {
    std::vector<TableColumn> columns = PositionColumns(4);
    columns.push_back(TableColumn("class"));
    columns.push_back(TableColumn("spectral").After(" "));
    columns.push_back(TableColumn("name"));
    return List(
        LoadStarsResource(nullptr), "star catalogue", StarCount, std::move(columns), tsv,
        [](const CatalogueLock& lock, int n) {
            const StarRecord r = lock.Star(n);
            char name[StarNameBufferSize];
            LoadStarName(nullptr, n, name);
            std::vector<TableCell> row = PositionCells(n, 4, r.Position);
            row.push_back(std::to_string(r.Class));
            row.push_back({std::string(1, r.Spectral), Format("%3s", Letter(r.Spectral).c_str())});
            row.push_back(name);
            return row;
        });
}

int DeepSky(bool tsv) {
    std::vector<TableColumn> columns = PositionColumns(3);
    columns.push_back(TableColumn("magnitude").After(" "));
    columns.push_back(TableColumn("kind").After(" "));
    columns.push_back(TableColumn("name").After(" "));
    return List(LoadMessierResource(nullptr), "deep-sky catalogue", DeepSkyCount,
                std::move(columns), tsv, [](const CatalogueLock& lock, int n) {
                    const DeepSkyRecord r = lock.DeepSky(n);
                    const std::string name(r.NameText());
                    std::vector<TableCell> row = PositionCells(n, 3, r.Position);
                    row.push_back({Format("%.2f", double(r.Magnitude)),
                                   Format("%5.2f", double(r.Magnitude))});
                    row.push_back(std::string(1, r.Kind));
                    row.push_back({name, "\"" + name + "\""});
                    return row;
                });
}

int Names(bool tsv) {
    Table out(
        {TableColumn("number", "", 4).AlignRight().After(""), TableColumn("name").After(" ")});
    for (int n = 1; n <= StarCount; ++n) {
        char name[StarNameBufferSize];
        if (LoadStarName(nullptr, n, name) > 0)
            out.AddRow({std::to_string(n), name});
    }
    out.Write(tsv);
    return 0;
}

int RunCatalogue(int argc, char** argv) {
    std::string what;
    bool tsv = false;
    OptionTable table;
    table.Options = {FlagOption("--tsv", tsv)};
    table.TakeOperand = [&what](const std::string& word) -> OptionRefusal {
        if (!what.empty())
            return "unexpected argument " + QuoteWord(word);
        what = word;
        return std::nullopt;
    };
    const ParseResult parsed = ParseOptions(table, std::vector<std::string>(argv, argv + argc));
    if (parsed.What == ParseResult::Status::Help) {
        return Usage(stdout, 0);
    }
    if (parsed.What == ParseResult::Status::Refused) {
        PrintError("catalogue", "unexpected argument " + QuoteWord(parsed.Error.Word));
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
        PrintError("catalogue", "no catalogue " + QuoteWord(what) + " (stars, deepsky, names)");
    }
    return Usage(stderr, 2);
}

const CommandRegistration registration("catalogue",
                                       "list the built-in stars, deep-sky objects or star names",
                                       RunCatalogue);

} // namespace
