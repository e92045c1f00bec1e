// The built-in catalogues as the program reads them: found by name and type, locked, read by
// number; the star names through the string table.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/kernel/kernel.h"
#include "scene/catalogue.h"

namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr double ArcsecondRad = Pi / (180.0 * 3600.0);

std::uint32_t Bits(float f) {
    std::uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

class Catalogues : public ::testing::Test {
  protected:
    void SetUp() override {
        stars_ = LoadStarsResource(nullptr);
        messier_ = LoadMessierResource(nullptr);
        ASSERT_NE(stars_, 0);
        ASSERT_NE(messier_, 0);
    }
    void TearDown() override {
        FreeResource(stars_);
        FreeResource(messier_);
    }
    std::vector<StarRecord> AllStars() const {
        CatalogueLock lock(stars_);
        std::vector<StarRecord> all;
        for (int n = 1; n <= StarCount; ++n) {
            all.push_back(lock.Star(n));
        }
        return all;
    }
    static std::string Name(int number) {
        char buffer[StarNameBufferSize];
        const int length = LoadStarName(nullptr, number, buffer);
        EXPECT_EQ(length, int(std::strlen(buffer)));
        return buffer;
    }

    HGLOBAL stars_ = 0;
    HGLOBAL messier_ = 0;
};

TEST_F(Catalogues, ResourcesHaveTheirStoredSizesAndZeroPadding) {
    const HRSRC stars = FindResource(nullptr, "STARS", "CATALOGUE");
    const HRSRC messier = FindResource(nullptr, "MESSIEROBJECTS", "MESSIER");
    ASSERT_NE(stars, nullptr);
    ASSERT_NE(messier, nullptr);
    EXPECT_EQ(SizeofResource(nullptr, stars), StarsResourceSize);
    EXPECT_EQ(SizeofResource(nullptr, messier), MessierResourceSize);

    const auto* s = static_cast<const unsigned char*>(LockResource(stars_));
    for (std::size_t i = StarCount * StarRecordSize; i < StarsResourceSize; ++i) {
        ASSERT_EQ(s[i], 0) << "byte " << i;
    }
    UnlockResource(stars_);
    const auto* m = static_cast<const unsigned char*>(LockResource(messier_));
    for (std::size_t i = DeepSkyCount * DeepSkyRecordSize; i < MessierResourceSize; ++i) {
        ASSERT_EQ(m[i], 0) << "byte " << i;
    }
    UnlockResource(messier_);
}

TEST_F(Catalogues, TheLockIsReleasedWhenTheReaderReturns) {
    // UnlockResource answers whether locks remain after it.
    {
        CatalogueLock lock(stars_);
        lock.Star(1);
        ASSERT_NE(LockResource(stars_), nullptr);
        EXPECT_TRUE(UnlockResource(stars_));
    }
    ASSERT_NE(LockResource(stars_), nullptr);
    EXPECT_FALSE(UnlockResource(stars_));
}

// Records whose bytes are known exactly, from the bright stars' precise positions.
TEST_F(Catalogues, TellingStarsReadByteForByte) {
    struct Row {
        int number;
        std::uint32_t ra, dec;
        int cls;
        char letter;
        const char* name;
    };
    const Row rows[] = {
        {495, 0x3f299349, 0x3fc76afb, 2, 'F', "@a U Mi, Polaris"},
        {1635, 0x3fe246fa, 0xbe956067, 0, 'A', "@a C Ma, Sirius"},
        {4604, 0x409bf43f, 0x3f2d497c, 0, 'A', "@a Lyr, Vega"},
    };
    CatalogueLock lock(stars_);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.number);
        const StarRecord r = lock.Star(row.number);
        EXPECT_EQ(Bits(r.Position.RA), row.ra);
        EXPECT_EQ(Bits(r.Position.Dec), row.dec);
        EXPECT_EQ(r.Class, row.cls);
        EXPECT_EQ(r.Spectral, row.letter);
        EXPECT_EQ(Name(row.number), row.name);
    }
    const StarRecord sirius = lock.Star(1635);
    EXPECT_FLOAT_EQ(sirius.Position.RA, 1.7677910f);
    EXPECT_FLOAT_EQ(sirius.Position.Dec, -0.2917511f);
}

// The two ends come from a catalogue of lesser precision: within two seconds of arc.
TEST_F(Catalogues, TheEndsOfTheCatalogue) {
    struct Row {
        int number;
        double ra, dec;
        int cls;
        char letter;
    };
    const Row rows[] = {
        {1, 0.0013828097, -0.7730079889, 6, 'G'},
        {StarCount, 6.2828121185, -1.1445373297, 4, 'B'},
    };
    CatalogueLock lock(stars_);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.number);
        const StarRecord r = lock.Star(row.number);
        EXPECT_NEAR(r.Position.RA * std::cos(row.dec), row.ra * std::cos(row.dec),
                    2 * ArcsecondRad);
        EXPECT_NEAR(r.Position.Dec, row.dec, 2 * ArcsecondRad);
        EXPECT_EQ(r.Class, row.cls);
        EXPECT_EQ(r.Spectral, row.letter);
        EXPECT_EQ(Name(row.number), "");
    }
}

TEST_F(Catalogues, StarsAreSortedByRightAscensionWithinOneTurn) {
    const auto all = AllStars();
    for (int i = 0; i < StarCount; ++i) {
        ASSERT_GE(all[i].Position.RA, 0.0f) << "record " << i + 1;
        ASSERT_LT(all[i].Position.RA, float(2 * Pi)) << "record " << i + 1;
        ASSERT_LE(std::fabs(all[i].Position.Dec), float(Pi / 2)) << "record " << i + 1;
        if (i > 0) {
            ASSERT_LE(all[i - 1].Position.RA, all[i].Position.RA) << "record " << i + 1;
        }
    }
}

TEST_F(Catalogues, PolarisIsTheMostNorthernStar) {
    const auto all = AllStars();
    int north = 0;
    for (int i = 1; i < StarCount; ++i) {
        if (all[i].Position.Dec > all[north].Position.Dec) {
            north = i;
        }
    }
    EXPECT_EQ(north + 1, 495);
}

TEST_F(Catalogues, ClassCountsAndSpectralLetters) {
    const auto all = AllStars();
    int classes[8] = {};
    std::map<char, int> letters;
    for (const StarRecord& r : all) {
        ASSERT_LE(r.Class, 7);
        ++classes[r.Class];
        ++letters[r.Spectral];
    }
    const int expected[8] = {10, 12, 68, 186, 633, 1598, 3365, 8};
    for (int c = 0; c < 8; ++c) {
        EXPECT_EQ(classes[c], expected[c]) << "class " << c;
    }
    for (const auto& [letter, count] : letters) {
        EXPECT_NE(std::string("OBAFGKMCNW? ").find(letter), std::string::npos)
            << "letter '" << letter << "' (" << count << " stars)";
    }
    // The mix of the sky: every main letter is there in its usual share.
    for (const char c : std::string("OBAFGKM")) {
        EXPECT_GT(letters[c], 30) << c;
    }
}

// The names, as the program has always stored them (spellings included).
const std::map<int, std::string>& StoredNames() {
    static const std::map<int, std::string> names = {
        {32, "@a And"},
        {35, "@b Cas"},
        {87, "@a Phe"},
        {132, "@a Cas"},
        {146, "@b Cen"},
        {199, "@g Cas"},
        {241, "@b And"},
        {321, "@a Eri, Arhernar"},
        {415, "@g And"},
        {421, "@a Ari"},
        {495, "@a U Mi, Polaris"},
        {623, "@b Per"},
        {681, "@a Per"},
        {991, "@a Tau, Aldebaran"},
        {1152, "@b Ori, Rigel"},
        {1160, "@a Aur, Capella"},
        {1209, "@g Ori, Bellatrix"},
        {1214, "@b Tau"},
        {1245, "@d Ori"},
        {1280, "@e Ori"},
        {1311, "@z Ori"},
        {1343, "@k Ori"},
        {1380, "@a Ori, Betelgeize"},
        {1400, "@b Aur"},
        {1518, "@b C Ma"},
        {1527, "@a Car"},
        {1597, "@g Gem"},
        {1635, "@a C Ma, Sirius"},
        {1715, "@e C Ma"},
        {1757, "@d C Ma"},
        {1846, "@h C Ma"},
        {1916, "@a Gem, Kastor"},
        {1939, "@a C Mi, Procion"},
        {1974, "@b Gem, Pollux"},
        {2071, "@z Pup"},
        {2096, "@g Vel"},
        {2151, "@e Car"},
        {2256, "@d Vel"},
        {2354, "@l Vel"},
        {2379, "@b Car"},
        {2402, "@i Car"},
        {2422, "???"},
        {2441, "@a Hya"},
        {2539, "???"},
        {2599, "@a Leo, Regul"},
        {2827, "@b U Ma"},
        {2833, "@a U Ma"},
        {2986, "@b Leo"},
        {3001, "@g U Ma"},
        {3023, "???"},
        {3122, "@a Cru"},
        {3143, "@g Cru"},
        {3181, "@g Cen"},
        {3205, "@b Cru"},
        {3228, "@e U Ma"},
        {3334, "@z U Ma"},
        {3339, "@a Vir, Spica"},
        {3387, "@e Cen"},
        {3422, "@h U Ma"},
        {3482, "@b Cen"},
        {3492, "@q Cen"},
        {3493, "???"},
        {3520, "@a Boo, Arctur"},
        {3590, "@h Cen"},
        {3602, "@a Cen"},
        {3608, "@a Lup"},
        {3651, "@b U Mi"},
        {3830, "@a Cr B, Gemma"},
        {3947, "@d Sco"},
        {4061, "@a Sco, Antares"},
        {4091, "@z Oph"},
        {4137, "@a Tr A"},
        {4143, "@e Sco"},
        {4144, "???"},
        {4220, "@h Oph"},
        {4326, "@l Sco"},
        {4331, "@a Oph"},
        {4340, "@q Sco"},
        {4360, "@k Sco"},
        {4417, "@g Dra"},
        {4537, "@e Sgr"},
        {4604, "@a Lyr, Vega"},
        {4694, "@s Sgr"},
        {4701, "???"},
        {4942, "@a Aql, Altair"},
        {5089, "@g Cyg"},
        {5098, "@a Pav"},
        {5166, "@a Cyg, Deneb"},
        {5185, "@e Cyg"},
        {5306, "@a Cep"},
        {5323, "???"},
        {5324, "???"},
        {5401, "@e Peg"},
        {5479, "@a Cru"},
        {5608, "@b Cru"},
        {5662, "@a Ps A, Fomalgaut"},
        {5684, "@b Peg"},
        {5689, "@a Peg"},
    };
    return names;
}

TEST_F(Catalogues, TheNinetyEightNamesExactlyAndNoOthers) {
    ASSERT_EQ(StoredNames().size(), 98u);
    int named = 0;
    for (int n = 1; n <= StarCount; ++n) {
        const std::string name = Name(n);
        const auto wanted = StoredNames().find(n);
        if (wanted == StoredNames().end()) {
            ASSERT_EQ(name, "") << "record " << n;
        } else {
            ++named;
            EXPECT_EQ(name, wanted->second) << "record " << n;
        }
    }
    EXPECT_EQ(named, 98);
}

TEST_F(Catalogues, NamesGoWithTheBrightestClassesAndTheUnknownEntries) {
    const auto all = AllStars();
    for (int n = 1; n <= StarCount; ++n) {
        const int cls = all[n - 1].Class;
        const std::string name = Name(n);
        if (cls <= 2) {
            EXPECT_NE(name, "") << "record " << n << " of class " << cls << " has no name";
            EXPECT_EQ(name[0], '@') << "record " << n;
        } else if (cls == 7) {
            EXPECT_EQ(name, "???") << "record " << n;
        } else {
            EXPECT_EQ(name, "") << "record " << n << " of class " << cls;
        }
    }
}

// Each name sits on the star it names, wherever the text itself says otherwise.
TEST_F(Catalogues, NamedStarsAreWhereTheyShouldBe) {
    struct Row {
        int number;
        double raHours, decDegrees; // J2000, to a tenth of a minute and a minute
        int cls;
    };
    const Row rows[] = {
        {146, 0.7265, -17.9866, 2},   // beta Ceti, though named "@b Cen"
        {3482, 14.0637, -60.3730, 1}, // beta Centauri
        {5479, 22.1372, -46.9610, 2}, // alpha Gruis, named "@a Cru"
        {5608, 22.7111, -46.8847, 2}, // beta Gruis, named "@b Cru"
        {3122, 12.4433, -63.0991, 1}, // alpha Crucis
        {991, 4.5987, 16.5093, 1},    // Aldebaran
        {3339, 13.4199, -11.1613, 1}, // Spica
        {1152, 5.2423, -8.2016, 0},   // Rigel
        {1527, 6.3992, -52.6957, 0},  // Canopus
    };
    CatalogueLock lock(stars_);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.number);
        const StarRecord r = lock.Star(row.number);
        EXPECT_NEAR(r.Position.RA * 12 / Pi, row.raHours, 0.002);
        EXPECT_NEAR(r.Position.Dec * 180 / Pi, row.decDegrees, 0.02);
        EXPECT_EQ(r.Class, row.cls);
    }
}

TEST_F(Catalogues, TheLastStarIsReadFromItsTenBytesAlone) {
    // A copy of exactly the 5,880 records, with nothing after them.
    const auto* first = static_cast<const unsigned char*>(LockResource(stars_));
    std::vector<unsigned char> exact(first, first + StarCount * StarRecordSize);
    UnlockResource(stars_);
    const StarRecord fromCopy = DecodeStarRecord(exact.data() + (StarCount - 1) * StarRecordSize);
    CatalogueLock lock(stars_);
    const StarRecord fromResource = lock.Star(StarCount);
    EXPECT_EQ(Bits(fromCopy.Position.RA), Bits(fromResource.Position.RA));
    EXPECT_EQ(Bits(fromCopy.Position.Dec), Bits(fromResource.Position.Dec));
    EXPECT_EQ(fromCopy.Class, fromResource.Class);
    EXPECT_EQ(fromCopy.Spectral, fromResource.Spectral);
}

TEST(StarRecordDecoding, ReadsLittleEndianFieldsAtTheirOffsets) {
    const unsigned char bytes[10] = {0xfa, 0x46, 0xe2, 0x3f, 0x67, 0x60, 0x95, 0xbe, 0x03, 'K'};
    const StarRecord r = DecodeStarRecord(bytes);
    EXPECT_EQ(Bits(r.Position.RA), 0x3fe246fau);
    EXPECT_EQ(Bits(r.Position.Dec), 0xbe956067u);
    EXPECT_EQ(r.Class, 3);
    EXPECT_EQ(r.Spectral, 'K');
}

TEST_F(Catalogues, TellingDeepSkyObjects) {
    // J2000 positions (hours, degrees) of the objects, to about a minute of arc.
    struct Row {
        int number;
        double raHours, decDegrees;
        char kind;
        const char* name;
    };
    const Row rows[] = {
        {1, 5.5756, 22.0145, 'N', " M 1 Crab"},
        {31, 0.7123, 41.2689, 'S', " M 31 NGC 224 Andromeda"},
        {42, 5.5881, -5.3911, 'D', " M 42 NGC 1976 Orion"},
        {57, 18.8932, 33.0292, 'P', " M 57 NGC 6720 Ring"},
        {110, 0.2482, -39.1966, 'I', " NGC 55"},
        {154, 5.3930, -69.7561, 'I', ""},
        {169, 18.9925, -36.6322, 'R', " NGC 6723"},
    };
    CatalogueLock lock(messier_);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.number);
        const DeepSkyRecord r = lock.DeepSky(row.number);
        EXPECT_NEAR(r.Position.RA * 12 / Pi, row.raHours, 0.002);
        EXPECT_NEAR(r.Position.Dec * 180 / Pi, row.decDegrees, 0.02);
        EXPECT_EQ(r.Kind, row.kind);
        EXPECT_EQ(std::string(r.NameText()), row.name);
    }
}

TEST_F(Catalogues, DeepSkyRecordsAreMessierInOrderThenTheFurtherObjects) {
    CatalogueLock lock(messier_);
    const std::set<char> kinds = {'S', 'E', 'I', 'P', 'D', 'R', 'T', 'N', '*'};
    int lastNgc = 0;
    for (int n = 1; n <= DeepSkyCount; ++n) {
        SCOPED_TRACE(n);
        const DeepSkyRecord r = lock.DeepSky(n);
        const std::string name(r.NameText());
        EXPECT_TRUE(kinds.count(r.Kind)) << "kind '" << r.Kind << "'";
        EXPECT_LE(r.NameLength, DeepSkyNameCapacity);
        EXPECT_GE(r.Position.RA, 0.0f);
        EXPECT_LT(r.Position.RA, float(2 * Pi));
        if (n <= 109) {
            const std::string prefix = " M " + std::to_string(n);
            EXPECT_EQ(name.compare(0, prefix.size(), prefix), 0) << name;
            EXPECT_TRUE(name.size() == prefix.size() || name[prefix.size()] == ' ') << name;
        } else if (n != 154) {
            ASSERT_EQ(name.compare(0, 5, " NGC "), 0) << name;
            const int ngc = std::stoi(name.substr(5));
            EXPECT_GT(ngc, lastNgc) << name;
            lastNgc = ngc;
        }
    }
    EXPECT_EQ(lock.DeepSky(1).Kind, 'N');
    EXPECT_EQ(lock.DeepSky(154).NameLength, 0);
}

} // namespace
