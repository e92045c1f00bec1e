// The program group: DDE initialisation, the conversation with PROGMAN, the commands, clean-up.
#include "installer/program_group.h"

#include "platform/dde/ddeml.h"
#include "platform/gdi/charsets.h"

namespace {

// Every DDE program has a callback; a client that serves nothing answers every transaction with
// no data.
HDDEDATA DdeCallback(UINT, UINT, HCONV, HSZ, HSZ, HDDEDATA, DWORD, DWORD) {
    return nullptr;
}

constexpr DWORD ExecuteTimeoutMs = 10000;

// Why `command` was not carried out, in words.
std::string WhyRefused(DWORD instance, HCONV conversation, const std::string& command) {
    UINT error = DdeGetLastError(instance);
    if (error == DMLERR_EXECACKTIMEOUT)
        return "Program Manager did not answer " + command;
    if (error == DMLERR_BUSY)
        return "Program Manager was busy with " + command;
    std::string why(DdeQueryRefusal(conversation, nullptr, 0), '\0');
    DdeQueryRefusal(conversation, why.data(), DWORD(why.size() + 1));
    // The service speaks of host paths, in UTF-8.
    return why.empty() ? "Program Manager refused " + command : Utf8ToWindows(why);
}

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
        // A refused or timed-out command does not stop the ones after it; the first failure is
        // told afterwards, with the reason the service gave, since a group without its items
        // is no group made.
        std::string failure;
        for (const std::string& command : commands) {
            if (DdeClientTransaction(reinterpret_cast<const BYTE*>(command.c_str()),
                                     DWORD(command.size() + 1), conversation, nullptr, CF_TEXT,
                                     XTYP_EXECUTE, ExecuteTimeoutMs, nullptr) ||
                !failure.empty())
                continue;
            failure = WhyRefused(instance, conversation, command);
        }
        if (!failure.empty()) {
            MessageBeep(MB_ICONHAND);
            std::string text = "The program group could not be created: " + failure + ".";
            MessageBox(owner, text.c_str(), "DDE Error", MB_ICONHAND);
        }
    }
    if (conversation)
        DdeDisconnect(conversation);
    if (service)
        DdeFreeStringHandle(instance, service);
    if (topic)
        DdeFreeStringHandle(instance, topic);
    DdeUninitialize(instance);
}
