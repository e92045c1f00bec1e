// The installed rasterizer, and what the drawing layer derives from it.
#include "platform/gdi/rasterizer.h"

#include <algorithm>
#include <map>
#include <utility>

namespace raster {
namespace {

Rasterizer*& Installed() {
    static Rasterizer* rasterizer = nullptr;
    return rasterizer;
}

} // namespace

void SetRasterizer(Rasterizer* rasterizer) {
    Installed() = rasterizer;
}

Rasterizer* GetRasterizer() {
    Rasterizer* installed = Installed();
    return installed ? installed : &BuiltInRasterizer();
}

int PixelSizeForCellHeight(const std::string& file, int cellHeight) {
    static std::map<std::pair<std::string, int>, int> sizes;
    auto key = std::make_pair(file, cellHeight);
    if (auto it = sizes.find(key); it != sizes.end())
        return it->second;
    int best = std::max(1, cellHeight * 3 / 4);
    Rasterizer* r = GetRasterizer();
    if (!r)
        return best; // not cached: the real answer comes once a rasterizer is there
    for (int px = std::max(1, cellHeight / 2); px <= cellHeight; ++px) {
        FontRequest request;
        request.file = file;
        request.pixelSize = px;
        int h = r->OpenFont(request, nullptr);
        if (!h)
            break;
        FontMetrics m = r->Metrics(h);
        if (m.ascent + m.descent <= cellHeight)
            best = px;
    }
    sizes.emplace(key, best);
    return best;
}

} // namespace raster
