#include "cli/scene_json.h"

#include <cmath>
#include <cstdio>

#include "cli/scene_overlays.h"
#include "scene/scene.h"
#include "scene/title.h"

namespace {

// The characters of 0x80..0x9F in the Windows character set; 0 where it has none.
constexpr char16_t kHighControls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// JSON has no infinity and no NaN: such a value is a fault of the scene, never printed.
std::string Real(const char* name, double value) {
    if (!std::isfinite(value))
        throw SceneJsonError(std::string("the view's ") + name + " is not a finite number");
    char text[40];
    std::snprintf(text, sizeof text, "%.9g", value);
    return text;
}

std::string Char(char c) {
    return JsonString(WindowsTextToUtf8(std::string(1, c)));
}

} // namespace

std::string WindowsTextToUtf8(const std::string& text) {
    std::string out;
    for (unsigned char byte : text) {
        if (byte >= 0x80 && byte < 0xA0)
            AppendUtf8(out, kHighControls[byte - 0x80] ? kHighControls[byte - 0x80] : 0xFFFD);
        else
            AppendUtf8(out, byte);
    }
    return out;
}

std::string JsonString(const std::string& utf8) {
    std::string out = "\"";
    for (unsigned char c : utf8) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", c);
            out += escape;
        } else {
            out += char(c);
        }
    }
    return out + "\"";
}

std::string SceneJson(const Scene& scene) {
    const MapState& state = scene.State();
    const ScrollThumbs thumbs = ShownThumbsFor(state);

    std::string json = "{\"title\": " + JsonString(WindowsTextToUtf8(BuildTitle(state)));
    json += ", \"hthumb\": " + std::to_string(thumbs.Horizontal);
    json += ", \"vthumb\": " + std::to_string(thumbs.Vertical);
    json += ", \"view\": {\"ra\": " + Real("ra", state.CentreRA()) +
            ", \"dec\": " + Real("dec", state.CentreDec()) +
            ", \"field\": " + Real("field", state.Field()) +
            ", \"scale\": " + Real("scale", state.ScaleX()) + "}";

    json += ", \"stars\": [";
    bool first = true;
    scene.Stars().ForEach([&](Object* item) {
        const auto& star = *static_cast<const StarItem*>(item);
        json += first ? "[" : ", [";
        first = false;
        json += std::to_string(star.X) + ", " + std::to_string(star.Y) + ", " +
                std::to_string(star.Class) + ", " + Char(star.Spectral) + ", " +
                std::to_string(star.Number) + "]";
    });
    json += "]";

    if (state.Shows(Layer::Messier) && scene.DeepSky()) {
        json += ", \"" + std::string(Describe(Layer::Messier).JsonKeys[0]) + "\": [";
        first = true;
        scene.DeepSky()->ForEach([&](Object* item) {
            const auto& object = *static_cast<const DeepSkyItem*>(item);
            json += first ? "[" : ", [";
            first = false;
            json += std::to_string(object.X) + ", " + std::to_string(object.Y) + ", " +
                    std::to_string(object.Number) + ", " + Char(object.Kind) + "]";
        });
        json += "]";
    }
    json += OverlaySceneJson(scene);
    return json + "}\n";
}
