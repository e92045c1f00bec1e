#include "scene/catalogue.h"

#include <cstring>

namespace {

HGLOBAL LoadNamed(HINSTANCE instance, LPCSTR name, LPCSTR type) {
    const HRSRC found = FindResource(instance, name, type);
    return found ? LoadResource(instance, found) : 0;
}

} // namespace

DeepSkyRecord DecodeDeepSkyRecord(const unsigned char* bytes) {
    DeepSkyRecord r;
    r.Position.RA = StoredFloat(bytes);
    r.Position.Dec = StoredFloat(bytes + 4);
    r.Magnitude = StoredFloat(bytes + 8);
    r.Kind = static_cast<char>(bytes[12]);
    r.NameLength = bytes[13];
    std::memcpy(r.Name, bytes + 14, DeepSkyNameCapacity);
    return r;
}

HGLOBAL LoadStarsResource(HINSTANCE instance) {
    return LoadNamed(instance, "STARS", "CATALOGUE");
}

HGLOBAL LoadMessierResource(HINSTANCE instance) {
    return LoadNamed(instance, "MESSIEROBJECTS", "MESSIER");
}

CatalogueLock::CatalogueLock(HGLOBAL resource)
    : resource_(resource), first_(static_cast<const unsigned char*>(LockResource(resource))) {}

CatalogueLock::~CatalogueLock() {
    if (first_) {
        UnlockResource(resource_);
    }
}

StarRecord CatalogueLock::Star(int number) const {
    return DecodeStarRecord(first_ + StarRecordSize * std::size_t(number - 1));
}

DeepSkyRecord CatalogueLock::DeepSky(int number) const {
    return DecodeDeepSkyRecord(first_ + DeepSkyRecordSize * std::size_t(number - 1));
}

int LoadStarName(HINSTANCE instance, int number, char (&buffer)[StarNameBufferSize]) {
    return LoadString(instance, UINT(number), buffer, StarNameBufferSize);
}
