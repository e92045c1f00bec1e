// Resources embedded at build time, found by module, type and name.
#include <cctype>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ascii_case.h"
#include "platform/kernel/handle_table.h"
#include "platform/kernel/kernel.h"
#include "platform/kernel/resource_table.h"

using kernel_detail::HandleEntry;

namespace {

struct Module {
    std::string name; // upper case; "" for the program
    std::vector<std::pair<const EmbeddedResource*, std::size_t>> tables;
    // The string table, gathered from the STRING resources when first asked for.
    bool stringsReady = false;
    std::map<UINT, std::string_view> strings;
};

struct Registry {
    std::vector<std::unique_ptr<Module>> modules; // modules[0] is the program
    std::map<const EmbeddedResource*, HGLOBAL> loaded;
    Registry() { modules.push_back(std::make_unique<Module>()); }
};

// A function-local static: generated tables register from static initialisers in other
// translation units, possibly before anything here would otherwise be constructed.
Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

std::string Upper(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = AsciiUpper(c);
    return out;
}

bool SameText(const char* a, const char* b) {
    for (;; ++a, ++b) {
        if (AsciiUpper(static_cast<unsigned char>(*a)) !=
            AsciiUpper(static_cast<unsigned char>(*b)))
            return false;
        if (!*a)
            return true;
    }
}

Module* ModuleOf(HINSTANCE instance) {
    Registry& r = TheRegistry();
    if (!instance)
        return r.modules[0].get();
    for (auto& m : r.modules)
        if (reinterpret_cast<HINSTANCE>(m.get()) == instance)
            return m.get();
    return nullptr;
}

// A name or type as the caller gave it: an integer id, "#123", or a text.
struct Key {
    const char* text = nullptr;
    WORD id = 0;
};

Key KeyOf(LPCSTR p) {
    Key k;
    if (IS_INTRESOURCE(p)) {
        k.id = WORD(reinterpret_cast<std::uintptr_t>(p));
        return k;
    }
    if (p[0] == '#' && p[1]) {
        unsigned long v = 0;
        const char* q = p + 1;
        while (*q >= '0' && *q <= '9' && v <= 0xFFFF)
            v = v * 10 + unsigned(*q++ - '0');
        if (!*q && v <= 0xFFFF) {
            k.id = WORD(v);
            return k;
        }
    }
    k.text = p;
    return k;
}

bool Matches(const Key& k, const char* text, WORD id) {
    if (k.text)
        return text && SameText(k.text, text);
    return !text && id == k.id;
}

const EmbeddedResource* Resolve(HRSRC resource) {
    return reinterpret_cast<const EmbeddedResource*>(resource);
}

void GatherStrings(Module& m) {
    // A STRING resource holds records of a little-endian 16-bit id, a 16-bit length and the
    // bytes; the embedding tool has checked the layout and that no id repeats.
    for (auto& [table, count] : m.tables)
        for (std::size_t i = 0; i < count; ++i) {
            const EmbeddedResource& r = table[i];
            if (r.typeName || r.typeId != 6)
                continue;
            std::size_t at = 0;
            while (at + 4 <= r.size) {
                UINT id = r.data[at] | (r.data[at + 1] << 8);
                std::size_t n = r.data[at + 2] | (r.data[at + 3] << 8);
                at += 4;
                if (at + n > r.size)
                    break;
                m.strings.emplace(id,
                                  std::string_view(reinterpret_cast<const char*>(r.data + at), n));
                at += n;
            }
        }
    m.stringsReady = true;
}

} // namespace

bool RegisterEmbeddedResources(const char* module, const EmbeddedResource* table,
                               std::size_t count) {
    Registry& r = TheRegistry();
    std::string name = Upper(module ? module : "");
    Module* target = nullptr;
    for (auto& m : r.modules)
        if (m->name == name)
            target = m.get();
    if (!target) {
        r.modules.push_back(std::make_unique<Module>());
        target = r.modules.back().get();
        target->name = name;
    }
    target->tables.emplace_back(table, count);
    target->stringsReady = false;
    target->strings.clear();
    return true;
}

HINSTANCE GetProgramInstance() {
    return reinterpret_cast<HINSTANCE>(TheRegistry().modules[0].get());
}

HINSTANCE GetModuleHandle(LPCSTR name) {
    if (!name)
        return GetProgramInstance();
    std::string wanted = Upper(name);
    for (auto& m : TheRegistry().modules)
        if (!m->name.empty() && m->name == wanted)
            return reinterpret_cast<HINSTANCE>(m.get());
    return nullptr;
}

HRSRC FindResource(HINSTANCE instance, LPCSTR name, LPCSTR type) {
    Module* m = ModuleOf(instance);
    if (!m || !name || !type)
        return nullptr;
    Key n = KeyOf(name), t = KeyOf(type);
    for (auto& [table, count] : m->tables)
        for (std::size_t i = 0; i < count; ++i)
            if (Matches(t, table[i].typeName, table[i].typeId) &&
                Matches(n, table[i].name, table[i].nameId))
                return reinterpret_cast<HRSRC>(const_cast<EmbeddedResource*>(&table[i]));
    return nullptr;
}

HRSRC FindFirstResource(HINSTANCE instance, LPCSTR type) {
    Module* m = ModuleOf(instance);
    if (!m || !type)
        return nullptr;
    Key t = KeyOf(type);
    for (auto& [table, count] : m->tables)
        for (std::size_t i = 0; i < count; ++i)
            if (Matches(t, table[i].typeName, table[i].typeId))
                return reinterpret_cast<HRSRC>(const_cast<EmbeddedResource*>(&table[i]));
    return nullptr;
}

HGLOBAL LoadResource(HINSTANCE instance, HRSRC resource) {
    if (!resource || !ModuleOf(instance))
        return 0;
    Registry& r = TheRegistry();
    const EmbeddedResource* res = Resolve(resource);
    auto it = r.loaded.find(res);
    if (it != r.loaded.end()) {
        ++kernel_detail::FindHandle(it->second)->loads;
        return it->second;
    }
    HGLOBAL h = kernel_detail::AllocateHandle(HandleEntry::Kind::Resource);
    if (!h)
        return 0;
    HandleEntry* e = kernel_detail::FindHandle(h);
    e->resource = res;
    e->loads = 1;
    r.loaded.emplace(res, h);
    return h;
}

void* LockResource(HGLOBAL loaded) {
    HandleEntry* e = kernel_detail::FindHandle(loaded);
    if (!e || e->kind != HandleEntry::Kind::Resource)
        return e ? GlobalLock(loaded) : nullptr;
    ++e->locks;
    return const_cast<unsigned char*>(e->resource->data);
}

BOOL UnlockResource(HGLOBAL loaded) {
    return GlobalUnlock(loaded);
}

BOOL FreeResource(HGLOBAL loaded) {
    HandleEntry* e = kernel_detail::FindHandle(loaded);
    if (!e || e->kind != HandleEntry::Kind::Resource)
        return TRUE;
    if (--e->loads == 0) {
        TheRegistry().loaded.erase(e->resource);
        kernel_detail::ReleaseHandle(loaded);
    }
    return FALSE;
}

DWORD SizeofResource(HINSTANCE instance, HRSRC resource) {
    if (!resource || !ModuleOf(instance))
        return 0;
    return DWORD(Resolve(resource)->size);
}

int LoadString(HINSTANCE instance, UINT id, char* buffer, int bufferSize) {
    if (!buffer || bufferSize <= 0)
        return 0;
    buffer[0] = '\0';
    Module* m = ModuleOf(instance);
    if (!m)
        return 0;
    if (!m->stringsReady)
        GatherStrings(*m);
    auto it = m->strings.find(id);
    if (it == m->strings.end())
        return 0;
    std::size_t n = std::min<std::size_t>(it->second.size(), std::size_t(bufferSize - 1));
    std::memcpy(buffer, it->second.data(), n);
    buffer[n] = '\0';
    return int(n);
}
