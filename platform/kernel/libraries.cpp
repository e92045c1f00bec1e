// Shared libraries of the program, loaded from its own folder with the system's dynamic loader.
#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <map>
#include <string>

#include "platform/kernel/kernel.h"
#include "platform/kernel/resource_table.h"

namespace {

struct Libraries {
    std::map<std::string, HINSTANCE> byPath;
    std::map<HINSTANCE, void*> handles;
    std::string lastError;
};

// Never destroyed: a library's code may still run while the program's statics go away.
Libraries& TheLibraries() {
    static Libraries* libraries = new Libraries;
    return *libraries;
}

int CopyOut(const std::string& text, char* buffer, int bufferSize) {
    if (!buffer || bufferSize <= 0)
        return 0;
    std::size_t n = std::min(text.size(), std::size_t(bufferSize - 1));
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return int(n);
}

std::string ProgramFolder() {
    char path[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0)
        return {};
    std::string p(path, std::size_t(n));
    std::size_t slash = p.rfind('/');
    return slash == std::string::npos ? std::string() : p.substr(0, slash);
}

} // namespace

int GetProgramFolder(char* buffer, int bufferSize) {
    return CopyOut(ProgramFolder(), buffer, bufferSize);
}

HINSTANCE LoadLibrary(LPCSTR fileName) {
    Libraries& libs = TheLibraries();
    libs.lastError.clear();
    if (!fileName || !*fileName) {
        libs.lastError = "no library file named";
        return nullptr;
    }
    std::string name(fileName);
    std::string path = name;
    if (name.find('/') == std::string::npos) {
        std::string folder = ProgramFolder();
        if (folder.empty()) {
            libs.lastError = name + ": the program's own folder cannot be found";
            return nullptr;
        }
        path = folder + "/" + name;
    }
    if (auto it = libs.byPath.find(path); it != libs.byPath.end())
        return it->second;
    // A bare path is never searched for: dlopen of "x/y" with a slash takes it as given.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        libs.lastError = why ? why : path + ": cannot be loaded";
        return nullptr;
    }
    // The module of the library's resources: its file name without the extension.
    std::string stem = path.substr(path.rfind('/') + 1);
    stem = stem.substr(0, stem.find('.'));
    HINSTANCE module = GetModuleHandle(stem.c_str());
    if (!module || module == GetProgramInstance()) {
        RegisterEmbeddedResources(stem.c_str(), nullptr, 0);
        module = GetModuleHandle(stem.c_str());
    }
    libs.byPath[path] = module;
    libs.handles[module] = handle;
    return module;
}

FARPROC GetProcAddress(HINSTANCE library, LPCSTR name) {
    Libraries& libs = TheLibraries();
    auto it = libs.handles.find(library);
    if (it == libs.handles.end() || !name)
        return nullptr;
    void* symbol = dlsym(it->second, name);
    FARPROC proc = nullptr;
    static_assert(sizeof proc == sizeof symbol);
    std::memcpy(&proc, &symbol, sizeof proc);
    return proc;
}

int GetLibraryErrorText(char* buffer, int bufferSize) {
    return CopyOut(TheLibraries().lastError, buffer, bufferSize);
}
