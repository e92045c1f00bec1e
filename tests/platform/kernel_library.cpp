// A library for the kernel's LoadLibrary tests: one visible entry.
extern "C" __attribute__((visibility("default"))) int KernelTestEntry() {
    return 42;
}
