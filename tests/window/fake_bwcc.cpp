// Stand-ins for the custom-controls library that noxtel must refuse: a library of another
// version, and one without the registration entry. Neither uses the platform.
#include <cstdint>

extern "C" __attribute__((visibility("default"))) std::uint16_t BWCCGetVersion() {
    return FAKE_BWCC_VERSION;
}

#ifdef FAKE_BWCC_REGISTERS
extern "C" __attribute__((visibility("default"))) int BWCCRegister(void*) {
    return 1;
}
#endif
