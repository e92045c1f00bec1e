// noxsky scene end to end: the overlay and body keys are present exactly while their layers are
// on, with the shapes the buffers and markers give them.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// Just enough JSON to read the scene back.
struct Json {
    enum Kind { Null, Number, String, Array, Object } kind = Null;
    double number = 0;
    std::string text;
    std::vector<Json> items;
    std::map<std::string, Json> members;

    const Json& operator[](const std::string& key) const { return members.at(key); }
    const Json& operator[](std::size_t i) const { return items.at(i); }
    bool Has(const std::string& key) const { return members.count(key) != 0; }
};

class Parser {
  public:
    explicit Parser(const std::string& s) : s_(s) {}
    bool Parse(Json& out) {
        if (!Value(out)) {
            return false;
        }
        Space();
        return at_ == s_.size();
    }

  private:
    void Space() {
        while (at_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[at_]))) {
            ++at_;
        }
    }
    bool Eat(char c) {
        Space();
        if (at_ < s_.size() && s_[at_] == c) {
            ++at_;
            return true;
        }
        return false;
    }
    bool Str(std::string& out) {
        if (!Eat('"')) {
            return false;
        }
        while (at_ < s_.size() && s_[at_] != '"') {
            if (s_[at_] == '\\') {
                ++at_;
                if (at_ < s_.size() && s_[at_] == 'u') {
                    out += char(std::strtol(s_.substr(at_ + 1, 4).c_str(), nullptr, 16));
                    at_ += 4;
                } else if (at_ < s_.size()) {
                    out += s_[at_];
                }
            } else {
                out += s_[at_];
            }
            ++at_;
        }
        return Eat('"');
    }
    bool Value(Json& out) {
        Space();
        if (at_ >= s_.size()) {
            return false;
        }
        const char c = s_[at_];
        if (c == '{') {
            out.kind = Json::Object;
            ++at_;
            if (Eat('}')) {
                return true;
            }
            do {
                std::string key;
                Json value;
                if (!Str(key) || !Eat(':') || !Value(value)) {
                    return false;
                }
                out.members[key] = std::move(value);
            } while (Eat(','));
            return Eat('}');
        }
        if (c == '[') {
            out.kind = Json::Array;
            ++at_;
            if (Eat(']')) {
                return true;
            }
            do {
                Json value;
                if (!Value(value)) {
                    return false;
                }
                out.items.push_back(std::move(value));
            } while (Eat(','));
            return Eat(']');
        }
        if (c == '"') {
            out.kind = Json::String;
            return Str(out.text);
        }
        char* end = nullptr;
        out.kind = Json::Number;
        out.number = std::strtod(s_.c_str() + at_, &end);
        if (end == s_.c_str() + at_) {
            return false;
        }
        at_ = std::size_t(end - s_.c_str());
        return true;
    }

    const std::string& s_;
    std::size_t at_ = 0;
};

Json Scene(const std::string& args) {
    const std::string command = std::string(NOXSKY_PATH) + " scene " + args + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    std::string out;
    char buf[65536];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, pipe)) > 0;) {
        out.append(buf, n);
    }
    const int status = pclose(pipe);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << args;
    Json json;
    EXPECT_TRUE(Parser(out).Parse(json)) << out.substr(0, 300);
    return json;
}

constexpr const char* kInstant = "--date 2024-03-20 --time 22:00 ";

void ExpectPoint(const Json& p) {
    ASSERT_EQ(p.kind, Json::Array);
    ASSERT_EQ(p.items.size(), 2u);
    EXPECT_EQ(p[0].kind, Json::Number);
    EXPECT_EQ(p[1].kind, Json::Number);
}

void ExpectMarker(const Json& m) {
    ASSERT_EQ(m.items.size(), 5u);
    for (const Json& v : m.items) {
        EXPECT_EQ(v.kind, Json::Number);
    }
    EXPECT_TRUE(m[4].number == 0 || m[4].number == 1);
}

TEST(NoxskySceneOverlays, KeysComeExactlyWithTheirLayers) {
    const char* keys[] = {"parallels", "meridians", "ecliptic", "labels",    "horizon",
                          "cardinals", "sun",       "moon",     "moonPhase", "planets"};
    const Json none = Scene(kInstant);
    for (const char* key : keys) {
        EXPECT_FALSE(none.Has(key)) << key;
    }
    const Json grid = Scene(std::string(kInstant) + "--layers grid");
    const Json horizon = Scene(std::string(kInstant) + "--layers horizon");
    const Json bodies = Scene(std::string(kInstant) + "--layers sunmoon,planets");
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(grid.Has(keys[i]), i < 4) << keys[i];
        EXPECT_EQ(horizon.Has(keys[i]), i == 4 || i == 5) << keys[i];
        EXPECT_EQ(bodies.Has(keys[i]), i >= 6) << keys[i];
    }
}

TEST(NoxskySceneOverlays, TheStartUpViewWithAllLayers) {
    const Json scene = Scene(std::string(kInstant) + "--layers all");
    // Seven circles of declination reach the view (75 down to -15 degrees), of 49 samples at
    // most; 25 hour circles of up to 6 samples.
    const Json& parallels = scene["parallels"];
    ASSERT_EQ(parallels.items.size(), 7u);
    for (const Json& line : parallels.items) {
        EXPECT_LE(line.items.size(), 49u);
        for (const Json& p : line.items) {
            ExpectPoint(p);
        }
    }
    EXPECT_EQ(parallels[0].items.size(), 49u); // 75 degrees, wholly in view
    const Json& meridians = scene["meridians"];
    ASSERT_EQ(meridians.items.size(), 25u);
    for (const Json& line : meridians.items) {
        EXPECT_GE(line.items.size(), 1u);
        EXPECT_LE(line.items.size(), 6u);
    }
    EXPECT_LE(scene["ecliptic"].items.size(), 48u);
    EXPECT_LE(scene["horizon"].items.size(), 48u);
    EXPECT_GT(scene["horizon"].items.size(), 0u);

    const Json& labels = scene["labels"];
    ASSERT_EQ(labels.items.size(), 80u);
    int visible = 0;
    for (const Json& label : labels.items) {
        ASSERT_EQ(label.items.size(), 4u);
        visible += label[3].number != 0;
        if (label[3].number != 0) {
            EXPECT_EQ(label[2].text.size(), label[2].text.back() == 'h' ? 4u : 5u); // ° is 2 bytes
        }
    }
    EXPECT_GT(visible, 0);
    // The hour label of 12h, +60 degrees (row 2, column 4) and its degree label.
    EXPECT_EQ(labels[8 * 4 + 4][2].text, " 12h");
    EXPECT_EQ(labels[8 * 4 + 4][3].number, 1);
    EXPECT_EQ(labels[40 + 5 * 4 + 4][2].text, " 60\xC2\xB0");

    const Json& cardinals = scene["cardinals"];
    ASSERT_EQ(cardinals.items.size(), 4u);
    for (const Json& c : cardinals.items) {
        ASSERT_EQ(c.items.size(), 4u);
        if (c[3].number != 0) {
            EXPECT_EQ(c[2].text.size(), 1u);
        }
    }

    ExpectMarker(scene["sun"]);
    ExpectMarker(scene["moon"]);
    EXPECT_EQ(scene["moonPhase"].kind, Json::Number);
    EXPECT_GT(scene["moonPhase"].number, 0.7); // four days before the full Moon of 2024-03-25
    ASSERT_EQ(scene["planets"].items.size(), 7u);
    for (const Json& planet : scene["planets"].items) {
        ExpectMarker(planet);
    }
}

} // namespace
