// noxsky plot: the three formats, the curves at the pixels the samples give, the horizon
// crossings where noxsky riseset times the rising and setting, and the words it refuses.
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/noxsky.h"

namespace {

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened reads as an empty
// string, which Decode turns into an image of no size.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Rows run from the top down without padding, so pixel (x, y) is at y * width + x.
struct Image {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels; // 0x00RRGGBB
    std::uint32_t At(int x, int y) const {
        // A point outside the image answers a value with the top byte set. Decode clears that byte
        // in its pixels, so searches that run over an edge find no match there and need no bounds
        // check.
        if (x < 0 || y < 0 || x >= width || y >= height)
            return 0xFFFFFFFF;
        return pixels[std::size_t(y) * width + x];
    }
};

// Bytes that libpng cannot read give an image of 0 by 0, so the callers' checks of size or pixels
// fail instead of a crash.
Image Decode(const std::string& bytes) {
    Image out;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        return out;
    // The format must be set between the two libpng calls: the first fills in the file's own
    // format, the second converts to the one asked for. BGRA bytes read as a little-endian word
    // are 0xAARRGGBB, and the mask below drops the alpha.
    image.format = PNG_FORMAT_BGRA;
    std::vector<std::uint32_t> words(std::size_t(image.width) * image.height);
    if (!png_image_finish_read(&image, nullptr, words.data(), 0, nullptr))
        return out;
    out.width = int(image.width);
    out.height = int(image.height);
    for (std::uint32_t w : words)
        out.pixels.push_back(w & 0xFFFFFF);
    return out;
}

// One row of the --tsv answer: an object's altitude at one time, and the pixel and colour its
// curve should have there.
struct Sample {
    std::string time, object;
    double altitude = 0;
    int x = 0, y = -1; // y -1: outside the plotted altitudes
    std::uint32_t colour = 0;
};

std::vector<Sample> Samples(const std::string& tsv) {
    std::vector<Sample> samples;
    std::istringstream lines(tsv);
    std::string line;
    // The first line is the header. Rows without exactly seven fields are dropped, so a caller
    // that needs them all must check the count.
    std::getline(lines, line);
    while (std::getline(lines, line)) {
        const std::vector<std::string> f = TsvFields(line);
        if (f.size() != 7)
            continue;
        // The fourth field is not used. The colour loses its first character and is read as
        // hexadecimal, which gives the 0x00RRGGBB form of Image and lets the two be compared
        // directly.
        samples.push_back({f[0], f[1], std::stod(f[2]), std::stoi(f[4]),
                           f[5] == "-" ? -1 : std::stoi(f[5]),
                           std::uint32_t(std::stoul(f[6].substr(1), nullptr, 16))});
    }
    return samples;
}

// Minutes since midnight of the date of "YYYY-MM-DDTHH:MM", and that date.
double Minutes(const std::string& time) {
    // The hours are at characters 11 and 12, the minutes at 14 and 15: "2027-01-05T03:20" gives 3
    // * 60 + 20 = 200. Seconds and a zone's offset are ignored.
    return std::stoi(time.substr(11, 2)) * 60 + std::stoi(time.substr(14, 2));
}

// Checks that each sample's pixel, or one beside it, has the curve's colour, where no other
// curve passes within three pixels; answers how many samples were checked.
int CurvePixelsFound(const Image& image, const std::vector<Sample>& samples) {
    int checked = 0;
    for (const Sample& s : samples) {
        if (s.y < 0)
            continue;
        // Near a crossing another curve may be drawn over this one, so a missing colour there
        // would prove nothing.
        bool crowded = false;
        for (const Sample& o : samples)
            crowded |= o.object != s.object && o.y >= 0 && std::abs(o.x - s.x) <= 3 &&
                       std::abs(o.y - s.y) <= 3;
        if (crowded)
            continue;
        // The colour must match exactly, so a pixel blended with the background does not count;
        // the neighbours allow for rounding of the curve's position.
        bool found = false;
        for (int dy = -1; dy <= 1 && !found; ++dy)
            for (int dx = -1; dx <= 1 && !found; ++dx)
                found = image.At(s.x + dx, s.y + dy) == s.colour;
        EXPECT_TRUE(found) << s.object << " at " << s.time << " (" << s.x << ", " << s.y << ")";
        ++checked;
    }
    // Without a floor on this count, a run with no samples, or with all of them skipped, would
    // pass unnoticed.
    return checked;
}

// Each test gets a new folder of its own, removed with all its contents even when an ASSERT ends
// the test early.
class NoxskyPlot : public testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the unique name over the X's in place, so the pattern has to be a string
        // it can change.
        std::string pattern = testing::TempDir() + "noxsky_plot_XXXXXX";
        folder_ = mkdtemp(pattern.data());
    }
    void TearDown() override { std::system(("rm -rf '" + folder_ + "'").c_str()); }
    std::string folder_;
};

TEST_F(NoxskyPlot, WritesPngSvgAndPdf) {
    // Only the file's extension differs between the runs, so it alone selects the format.
    for (const char* extension : {".png", ".svg", ".pdf"}) {
        const std::string path = folder_ + "/night" + extension;
        const ProgramRun run =
            Noxsky({"plot", "--output", path, "Sun", "Moon", "Vega", "--date", "2027-01-04",
                    "--place", "30.5,59.93", "--style", "print", "--size", "640x400"});
        ASSERT_EQ(run.Status, 0) << extension << ": " << run.Err;
        const std::string bytes = ReadFile(path);
        if (std::string(extension) == ".png") {
            const Image image = Decode(bytes);
            EXPECT_EQ(image.width, 640);
            EXPECT_EQ(image.height, 400);
            EXPECT_EQ(image.At(0, 0), 0xFFFFFFu); // paper
        } else if (std::string(extension) == ".svg") {
            EXPECT_NE(bytes.find("<svg"), std::string::npos);
            EXPECT_NE(bytes.find(">Vega<"), std::string::npos);
            EXPECT_NE(bytes.find("Altitudes on 2027-01-04 from 12:00 at 59.93"), std::string::npos);
        } else {
            EXPECT_EQ(bytes.rfind("%PDF-", 0), 0u);
        }
    }
}

// The curves through the samples' pixels, and the horizon crossed where riseset puts the rising
// and setting: the samples' altitudes pass zero within a minute of its times, and the curve
// meets the horizon line within 3 pixels of the x of its time.
TEST_F(NoxskyPlot, CurvesStandWhereTheSamplesSayAndMeetTheHorizonAtTheRisings) {
    const std::string path = folder_ + "/night.png";
    const std::string place = "30.5,59.93";
    const ProgramRun run = Noxsky({"plot", "--output", path, "Sun", "Moon", "Vega", "Jupiter",
                                   "--date", "2027-01-04", "--place", place, "--tsv"});
    ASSERT_EQ(run.Status, 0) << run.Err;
    const Image image = Decode(ReadFile(path));
    ASSERT_EQ(image.width, 1000);
    const std::vector<Sample> samples = Samples(run.Out);
    // Four objects, each sampled every five minutes over 24 hours with both ends included: 24 * 60
    // / 5 + 1 = 289.
    ASSERT_EQ(samples.size(), 4u * 289);

    EXPECT_GT(CurvePixelsFound(image, samples), 600);

    // The horizon: the row that the most white pixels cross.
    int horizon = 0, most = 0;
    for (int y = 0; y < image.height; ++y) {
        int white = 0;
        for (int x = 0; x < image.width; ++x)
            white += image.At(x, y) == 0xFFFFFF;
        // On a tie the upper row stays, so a line two pixels thick gives its top row; the search
        // below also looks one row to either side.
        if (white > most) {
            most = white;
            horizon = y;
        }
    }
    // x grows evenly with time from the first sample to the last.
    const double firstX = samples.front().x, lastX = samples.back().x;
    const double span = 24 * 60;
    int crossings = 0;
    // The last sample seen of each object, null before its first. The pointers stay valid because
    // samples does not change during the loop.
    std::map<std::string, const Sample*> previous;
    for (const Sample& s : samples) {
        const Sample* p = previous[s.object];
        previous[s.object] = &s;
        // An altitude of exactly zero counts as above the horizon. Past this test one altitude is
        // negative and the other is not, so the division below is never by zero.
        if (!p || (p->altitude < 0) == (s.altitude < 0))
            continue;
        // Where the samples' altitudes pass zero, in minutes of the day of the later sample.
        const double f = p->altitude / (p->altitude - s.altitude);
        // From -0.3 to 0.7 degrees, f is 0.3: the crossing is 0.3 of the way along, 3.5 minutes
        // before the later sample. With that sample at 08:00, minute is 480 - 3.5 = 476.5.
        const double minute = Minutes(s.time) - 5 * (1 - f);
        const std::string date = s.time.substr(0, 10);
        const ProgramRun times =
            Noxsky({"riseset", s.object, "--date", date, "--place", place, "--tsv"});
        ASSERT_EQ(times.Status, 0) << times.Err;
        // The newline and the tab make the match a row's whole first field; the eight characters
        // after it are the time as HH:MM:SS.
        const std::string event = s.altitude > 0 ? "\nrise\t" : "\nset\t";
        const std::size_t at = times.Out.find(event);
        ASSERT_NE(at, std::string::npos) << times.Out;
        const std::string clock = times.Out.substr(at + event.size(), 8);
        const double riseset = std::stoi(clock.substr(0, 2)) * 60 + std::stoi(clock.substr(3, 2)) +
                               std::stoi(clock.substr(6, 2)) / 60.0;
        EXPECT_NEAR(minute, riseset, 1.0) << s.object << " " << event << " " << date;
        // The x of riseset's time, from the span's start at noon of the plotted date.
        const double sinceStart = riseset - 12 * 60 + (date == "2027-01-05" ? 24 * 60 : 0);
        // A rising at 09:50 on the second day is 590 - 720 + 1440 = 1310 minutes after the start,
        // so x lies 1310/1440 of the way from firstX to lastX.
        const double x = firstX + sinceStart / span * (lastX - firstX);
        // If the curve's colour is nowhere within eight pixels along the horizon, nearest stays
        // 1000 and the check below fails.
        int nearest = 1000;
        for (int dy = -1; dy <= 1; ++dy)
            for (int px = int(x) - 8; px <= int(x) + 8; ++px)
                if (image.At(px, horizon + dy) == s.colour && std::abs(px - x) < std::abs(nearest))
                    nearest = int(std::lround(px - x));
        EXPECT_LE(std::abs(nearest), 3) << s.object << event << date << " x " << x;
        ++crossings;
    }
    // Vega never sets at latitude 59.93, where stars north of declination 30.07 stay up, so the
    // six are a rising and a setting each of the Sun, the Moon and Jupiter.
    EXPECT_GE(crossings, 6);
}

// The same on other sizes, in print, and with objects that set below the plotted altitudes.
TEST_F(NoxskyPlot, CurvesStandWhereTheSamplesSayAtAnySizeAndStyle) {
    struct Case {
        const char* size;
        const char* style;
        const char* place;
    };
    // One northern and two southern places, with a wide, a square and a small picture, so that
    // neither axis's scale is tested at one value alone.
    for (const Case& c :
         {Case{"640x400", "print", "-3.7,40.4"}, Case{"1600x900", "screen", "151.2,-33.9"},
          Case{"700x700", "print", "-70.4,-24.6"}}) {
        const std::string path = folder_ + "/plot.png";
        const ProgramRun run = Noxsky({"plot", "--output", path, "Sun", "Moon", "Jupiter",
                                       "Arcturus", "M 13", "--date", "2027-05-10", "--place",
                                       c.place, "--size", c.size, "--style", c.style, "--tsv"});
        ASSERT_EQ(run.Status, 0) << run.Err;
        const Image image = Decode(ReadFile(path));
        EXPECT_GT(CurvePixelsFound(image, Samples(run.Out)), 300) << c.size << " " << c.style;
    }
}

// On a zone's clock the samples carry its offset, which changes with daylight saving; the
// samples stay five minutes apart.
TEST_F(NoxskyPlot, SamplesOnAZonesClock) {
    const ProgramRun run = Noxsky("plot Sun --date 2027-03-28 --place 10.75,59.91 --tz Europe/Oslo "
                                  "--start 00:00 --hours 6 --tsv");
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Out.rfind("time_local\tobject\t", 0), 0u) << run.Out;
    // Oslo's clock jumps from 02:00 to 03:00 that night. 01:55+01:00 is 00:55 UTC and 03:00+02:00
    // is 01:00 UTC, still five minutes apart.
    const std::size_t before = run.Out.find("\n2027-03-28T01:55:00+01:00\tSun\t");
    ASSERT_NE(before, std::string::npos) << run.Out;
    // The right side is the newline that ends the 01:55 row, so equality means that the 03:00 row
    // comes directly after it.
    EXPECT_EQ(run.Out.find("\n2027-03-28T03:00:00+02:00\tSun\t"), run.Out.find('\n', before + 1))
        << run.Out;
}

// Each case has one thing wrong. Status 2 is for missing or unusable words, 1 for a name that is
// not found or a file that cannot be written.
TEST_F(NoxskyPlot, RefusesWordsItCannotUse) {
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* message;
    };
    const std::string out = folder_ + "/p.png";
    for (const Case& c : {
             Case{{"plot", "--output", out, "--date", "2027-01-04", "--place", "1,2"},
                  2,
                  "say which objects"},
             Case{{"plot", "--output", out, "Sun", "--place", "1,2"}, 2, "--date is required"},
             Case{{"plot", "--output", out, "Sun", "--date", "2027-01-04"},
                  2,
                  "--place is required"},
             Case{{"plot", "Sun", "--date", "2027-01-04", "--place", "1,2"},
                  2,
                  "--output FILE is required"},
             Case{{"plot", "--output", out, "Sun", "--date", "2027-01-04", "--place", "1,2",
                   "--size", "100x100"},
                  2,
                  "--size wants WxH"},
             Case{{"plot", "--output", out, "Sun", "--date", "2027-01-04", "--place", "1,2",
                   "--hours", "0"},
                  2,
                  "--hours wants"},
             Case{{"plot", "--output", out, "Sun", "--date", "2027-01-04", "--place", "1,2",
                   "--style", "pastel"},
                  2,
                  "--style wants screen or print"},
             Case{{"plot", "--output", out, "Vegaa", "--date", "2027-01-04", "--place", "1,2"},
                  1,
                  "nothing is named 'Vegaa'"},
             Case{{"plot", "--output", folder_ + "/no/such/folder.png", "Sun", "--date",
                   "2027-01-04", "--place", "1,2"},
                  1,
                  "plot: "},
         }) {
        const ProgramRun run = Noxsky(c.args);
        EXPECT_EQ(run.Status, c.status) << c.message;
        EXPECT_NE(run.Err.find(c.message), std::string::npos) << run.Err;
    }
    // Checked once after the loop, since the cases that name this path share it: a file left by
    // any of them would still be there.
    EXPECT_FALSE(std::ifstream(out)) << "a refused plot writes nothing";
}

} // namespace
