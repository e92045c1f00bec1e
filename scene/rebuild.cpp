#include "scene/rebuild.h"

#include <cstdint>

#include "platform/kernel/kernel.h"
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
    const auto* records = static_cast<const unsigned char*>(LockResource(starsResource));
    if (records)
        ProjectStars(state, records, StarCount, stars);
    else
        stars.FreeAll();
    UnlockResource(starsResource);
}

void RebuildDeepSky(const MapState& state, HGLOBAL messierResource, Collection& deepSky) {
    const auto* records = static_cast<const unsigned char*>(LockResource(messierResource));
    if (records)
        ProjectDeepSky(state, records, DeepSkyCount, deepSky);
    else
        deepSky.FreeAll();
    UnlockResource(messierResource);
}
