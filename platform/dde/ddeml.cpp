// Instances, string handles, conversations and execute transactions over the program's services.
#include "platform/dde/ddeml.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "platform/ascii_case.h"
#include "platform/dde/dde_service.h"
#include "platform/dde/progman.h"

namespace {

struct Instance {
    PFNCALLBACK callback = nullptr;
    DWORD command = 0;
    UINT lastError = DMLERR_NO_ERROR;
    std::map<std::uintptr_t, std::string> strings;
    std::map<std::uintptr_t, std::unique_ptr<dde::Conversation>> conversations;
};

struct Registry {
    std::map<DWORD, Instance> instances;
    std::map<std::uintptr_t, DWORD> conversationOwner;
    std::map<std::string, std::shared_ptr<dde::Service>> services;
    DWORD nextInstance = 1;
    std::uintptr_t nextHandle = 1;
    Registry() { services["PROGMAN"] = std::make_shared<dde::ProgramGroupService>(); }
};

Registry& R() {
    static Registry registry;
    return registry;
}

std::string Upper(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = AsciiUpper(c);
    return out;
}

Instance* Find(DWORD instance) {
    auto it = R().instances.find(instance);
    return it == R().instances.end() ? nullptr : &it->second;
}

const std::string* Text(Instance& in, HSZ handle) {
    auto it = in.strings.find(reinterpret_cast<std::uintptr_t>(handle));
    return it == in.strings.end() ? nullptr : &it->second;
}

// Copies `text` into `buffer` (at most `max` - 1 bytes and a 0) and answers its length; a null
// buffer asks for the length only.
DWORD CopyOut(const std::string& text, char* buffer, DWORD max) {
    if (!buffer)
        return DWORD(text.size());
    if (max == 0)
        return 0;
    DWORD n = std::min<DWORD>(DWORD(text.size()), max - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = 0;
    return n;
}

} // namespace

namespace dde {

void RegisterService(const std::string& name, std::shared_ptr<Service> service) {
    if (service)
        R().services[Upper(name)] = std::move(service);
    else
        R().services.erase(Upper(name));
}

std::shared_ptr<Service> FindService(std::string_view name) {
    auto it = R().services.find(Upper(name));
    return it == R().services.end() ? nullptr : it->second;
}

} // namespace dde

UINT DdeInitialize(DWORD* instance, PFNCALLBACK callback, DWORD command, DWORD /*reserved*/) {
    if (!instance || !callback)
        return DMLERR_INVALIDPARAMETER;
    if (*instance != 0)
        return Find(*instance) ? DMLERR_NO_ERROR : DMLERR_INVALIDPARAMETER;
    Registry& r = R();
    DWORD id = r.nextInstance++;
    Instance& in = r.instances[id];
    in.callback = callback;
    in.command = command;
    *instance = id;
    return DMLERR_NO_ERROR;
}

BOOL DdeUninitialize(DWORD instance) {
    Registry& r = R();
    auto it = r.instances.find(instance);
    if (it == r.instances.end())
        return FALSE;
    for (auto& [handle, conversation] : it->second.conversations)
        r.conversationOwner.erase(handle);
    r.instances.erase(it);
    return TRUE;
}

HSZ DdeCreateStringHandle(DWORD instance, LPCSTR text, int codePage) {
    Instance* in = Find(instance);
    if (!in)
        return nullptr;
    if (!text || (codePage != CP_WINANSI && codePage != 0)) {
        in->lastError = DMLERR_INVALIDPARAMETER;
        return nullptr;
    }
    std::uintptr_t handle = R().nextHandle++;
    in->strings[handle] = text;
    return reinterpret_cast<HSZ>(handle);
}

BOOL DdeFreeStringHandle(DWORD instance, HSZ handle) {
    Instance* in = Find(instance);
    if (!in)
        return FALSE;
    return in->strings.erase(reinterpret_cast<std::uintptr_t>(handle)) ? TRUE : FALSE;
}

DWORD DdeQueryString(DWORD instance, HSZ handle, char* buffer, DWORD max, int /*codePage*/) {
    Instance* in = Find(instance);
    const std::string* text = in ? Text(*in, handle) : nullptr;
    return text ? CopyOut(*text, buffer, max) : 0;
}

HCONV DdeConnect(DWORD instance, HSZ service, HSZ topic, const CONVCONTEXT* /*context*/) {
    Instance* in = Find(instance);
    if (!in)
        return nullptr;
    const std::string* serviceName = Text(*in, service);
    const std::string* topicName = Text(*in, topic);
    if (!serviceName || !topicName) {
        in->lastError = DMLERR_INVALIDPARAMETER;
        return nullptr;
    }
    std::shared_ptr<dde::Service> server = dde::FindService(*serviceName);
    std::unique_ptr<dde::Conversation> conversation =
        server ? server->Connect(*topicName) : nullptr;
    if (!conversation) {
        in->lastError = DMLERR_NO_CONV_ESTABLISHED;
        return nullptr;
    }
    std::uintptr_t handle = R().nextHandle++;
    in->conversations[handle] = std::move(conversation);
    R().conversationOwner[handle] = instance;
    return reinterpret_cast<HCONV>(handle);
}

BOOL DdeDisconnect(HCONV conversation) {
    Registry& r = R();
    auto owner = r.conversationOwner.find(reinterpret_cast<std::uintptr_t>(conversation));
    if (owner == r.conversationOwner.end())
        return FALSE;
    if (Instance* in = Find(owner->second))
        in->conversations.erase(owner->first);
    r.conversationOwner.erase(owner);
    return TRUE;
}

HDDEDATA DdeClientTransaction(const BYTE* data, DWORD length, HCONV conversation, HSZ /*item*/,
                              UINT format, UINT type, DWORD timeout, DWORD* result) {
    if (result)
        *result = DDE_FNOTPROCESSED;
    Registry& r = R();
    auto owner = r.conversationOwner.find(reinterpret_cast<std::uintptr_t>(conversation));
    if (owner == r.conversationOwner.end())
        return nullptr;
    Instance* in = Find(owner->second);
    if (!in)
        return nullptr;
    auto fail = [&](UINT error) -> HDDEDATA {
        in->lastError = error;
        return nullptr;
    };
    // Only synchronous execute transactions of text are served.
    if (type != XTYP_EXECUTE || timeout == TIMEOUT_ASYNC || !data || length == 0 ||
        (format != CF_TEXT && format != 0))
        return fail(DMLERR_INVALIDPARAMETER);
    const char* text = reinterpret_cast<const char*>(data);
    const void* zero = std::memchr(text, 0, length);
    std::size_t size = zero ? std::size_t(static_cast<const char*>(zero) - text) : length;
    dde::Conversation& server = *in->conversations.at(owner->first);
    switch (server.Execute(std::string_view(text, size), timeout)) {
    case dde::ExecuteResult::Processed:
        if (result)
            *result = DDE_FACK;
        return reinterpret_cast<HDDEDATA>(std::uintptr_t(1)); // TRUE: the command was done
    case dde::ExecuteResult::NotProcessed:
        return fail(DMLERR_NOTPROCESSED);
    case dde::ExecuteResult::Busy:
        if (result)
            *result = DDE_FBUSY;
        return fail(DMLERR_BUSY);
    case dde::ExecuteResult::TimedOut:
        return fail(DMLERR_EXECACKTIMEOUT);
    }
    return fail(DMLERR_SYS_ERROR);
}

DWORD DdeQueryRefusal(HCONV conversation, char* buffer, DWORD max) {
    Registry& r = R();
    auto owner = r.conversationOwner.find(reinterpret_cast<std::uintptr_t>(conversation));
    Instance* in = owner == r.conversationOwner.end() ? nullptr : Find(owner->second);
    if (!in)
        return 0;
    return CopyOut(in->conversations.at(owner->first)->Refusal(), buffer, max);
}

UINT DdeGetLastError(DWORD instance) {
    Instance* in = Find(instance);
    if (!in)
        return DMLERR_DLL_NOT_INITIALIZED;
    UINT error = in->lastError;
    in->lastError = DMLERR_NO_ERROR;
    return error;
}
