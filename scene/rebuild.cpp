#include "scene/rebuild.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "scene/catalogue.h"
#include "scene/map_state.h"

namespace {

// The declination terms of the stars of one catalogue, kept between rebuilds. They are made again
// when the records are others (another catalogue, or the same one loaded elsewhere).
struct StarTerms {
    std::vector<unsigned char> records; // a copy of the records the terms were made from
    std::vector<DeclinationTerms> terms;
};

const std::vector<DeclinationTerms>& TermsOfStars(const unsigned char* records, int count) {
    static StarTerms kept;
    const std::size_t bytes = std::size_t(count) * StarRecordSize;
    if (kept.records.size() != bytes ||
        !std::equal(records, records + bytes, kept.records.begin())) {
        kept.records.assign(records, records + bytes);
        kept.terms.resize(std::size_t(count));
        for (int i = 0; i < count; ++i)
            kept.terms[std::size_t(i)] =
                TermsOf(DecodeStarRecord(records + StarRecordSize * i).Position.Dec);
    }
    return kept.terms;
}

} // namespace

void ProjectStars(const MapState& state, const unsigned char* records, int count,
                  Collection& stars) {
    stars.FreeAll();
    if (count <= 0 || !records)
        return;
    const std::vector<DeclinationTerms>& terms = TermsOfStars(records, count);
    // cos(distance from the centre) is at most sin(dec) sin(dec0) + cos(dec) cos(dec0), its
    // value at the centre's right ascension; a star for which even that is well below the
    // visibility limit (farther in declination alone than the visible cap reaches) is out of view
    // without its right-ascension term. The margin is far above the float rounding of the sum.
    constexpr float kRejectBelow = kVisibleCosLimit - 1e-4f;
    for (int number = 1; number <= count; ++number) {
        const DeclinationTerms t = terms[std::size_t(number - 1)];
        if (state.MeridianCloseness(t) < kRejectBelow)
            continue;
        const StarRecord record = DecodeStarRecord(records + StarRecordSize * (number - 1));
        const auto pixel = state.ProjectToScreen(record.Position.RA, t);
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
