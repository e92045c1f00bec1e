#include "scene/rebuild.h"

#include <cstdint>

#include "scene/catalogue.h"
#include "scene/map_state.h"

void ProjectStars(const MapState& state, const unsigned char* records, int count,
                  Collection& stars) {
    stars.FreeAll();
    for (int number = 1; number <= count; ++number) {
        const StarRecord record = DecodeStarRecord(records + StarRecordSize * (number - 1));
        const auto pixel = state.ProjectToScreen(record.Position);
        if (!pixel)
            continue;
        auto* item = new StarItem;
        item->X = pixel->X;
        item->Y = pixel->Y;
        item->Class = std::int16_t(record.Class);
        item->Spectral = record.Spectral;
        item->Number = std::int16_t(number);
        stars.Insert(item);
    }
}

void ProjectDeepSky(const MapState& state, const unsigned char* records, int count,
                    Collection& deepSky) {
    deepSky.FreeAll();
    for (int number = 1; number <= count; ++number) {
        const DeepSkyRecord record =
            DecodeDeepSkyRecord(records + DeepSkyRecordSize * (number - 1));
        const auto pixel = state.ProjectToScreen(record.Position);
        // The icon's corner must fit in 16 bits too, or it would wrap into the view.
        if (!pixel || pixel->X < INT16_MIN + 4 || pixel->Y < INT16_MIN + 4)
            continue;
        auto* item = new DeepSkyItem;
        item->X = std::int16_t(pixel->X - 4);
        item->Y = std::int16_t(pixel->Y - 4);
        item->Number = std::int16_t(number);
        item->Kind = record.Kind;
        deepSky.Insert(item);
    }
}

void RebuildStars(const MapState& state, HGLOBAL starsResource, Collection& stars) {
    const CatalogueLock lock(starsResource);
    ProjectStars(state, lock.Records(), lock.Records() ? StarCount : 0, stars);
}

void RebuildDeepSky(const MapState& state, HGLOBAL messierResource, Collection& deepSky) {
    const CatalogueLock lock(messierResource);
    ProjectDeepSky(state, lock.Records(), lock.Records() ? DeepSkyCount : 0, deepSky);
}
