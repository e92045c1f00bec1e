// The program group: DDE initialisation, the conversation with PROGMAN, the commands, clean-up.
#include "installer/program_group.h"

#include "platform/dde/ddeml.h"

namespace {

// Every DDE program has a callback; a client that serves nothing answers every transaction with
// no data.
HDDEDATA DdeCallback(UINT, UINT, HCONV, HSZ, HSZ, HDDEDATA, DWORD, DWORD) {
    return nullptr;
}

constexpr DWORD ExecuteTimeoutMs = 10000;

} // namespace

std::vector<std::string> GroupCommands(const std::string& targetDir) {
    return {
        "[CreateGroup(Noxtel \xA9 for Windows,ZERBO)]",
        "[ShowGroup(Noxtel \xA9 for Windows,1)]",
        "[AddItem(" + targetDir + "\\NOXTEL.EXE,Noxtel 1.1)]",
        "[AddItem(" + targetDir + "\\NOXTEL.HLP,Noxtel help)]",
    };
}

void CreateProgramGroup(HWND owner, const std::vector<std::string>& commands) {
    DWORD instance = 0;
    if (DdeInitialize(&instance, DdeCallback, APPCMD_CLIENTONLY, 0) != DMLERR_NO_ERROR) {
        MessageBeep(MB_ICONHAND);
        MessageBox(owner, "Error in DDE Initialize", "DDE Error", MB_ICONHAND);
        return;
    }
    HSZ service = DdeCreateStringHandle(instance, "PROGMAN", CP_WINANSI);
    HSZ topic = DdeCreateStringHandle(instance, "PROGMAN", CP_WINANSI);
    HCONV conversation = DdeConnect(instance, service, topic, nullptr);
    if (DdeGetLastError(instance) != DMLERR_NO_ERROR) {
        MessageBeep(MB_ICONHAND);
        MessageBox(owner, "Cannot communicate with Program Manager", "DDE Error", MB_ICONHAND);
    } else {
        // A refused or timed-out command does not stop the ones after it.
        for (const std::string& command : commands)
            DdeClientTransaction(reinterpret_cast<const BYTE*>(command.c_str()),
                                 DWORD(command.size() + 1), conversation, nullptr, CF_TEXT,
                                 XTYP_EXECUTE, ExecuteTimeoutMs, nullptr);
    }
    if (conversation)
        DdeDisconnect(conversation);
    if (service)
        DdeFreeStringHandle(instance, service);
    if (topic)
        DdeFreeStringHandle(instance, topic);
    DdeUninitialize(instance);
}
