// The planetarium in a web page: the same application and main window as noxtel, on the page's
// window host. The page's address gives the state options as noxtel's command line does
// (noxtel.html?view=83.8,-5.4,25&place=-70.4,-24.6&date=2024-03-15&time=21:00&layers=all);
// a wrong one is said in a message box and the map opens at the program's own start. The custom
// controls are linked in. When the program ends (File, Exit or Alt+X) the page says so and
// offers to start it again.
#include <emscripten.h>

#include <new>
#include <string>
#include <vector>

#include "bwcc/bwcc.h"
#include "options/scene_options.h"
#include "options/start_options.h"
#include "platform/host_web/web_host.h"
#include "platform/kernel/kernel.h"
#include "platform/user/user.h"
#include "toolbar/drawing_objects.h"
#include "window/star_map_app.h"

namespace {

// The address's options as words, separated by the unit separator (a character no address
// value keeps after decoding is taken as a separator only where the page put it).
EM_JS(char*, nox_page_address_words, (), {
    const words = Module.noxtelPage.addressWords();
    return allocateUTF8(words.join(String.fromCharCode(31)));
});
EM_JS(void, nox_page_ended, (), { Module.noxtelPage.ended(); });

std::vector<std::string> AddressWords() {
    char* joined = nox_page_address_words();
    std::vector<std::string> words;
    std::string text = joined ? joined : "";
    std::free(joined);
    if (text.empty())
        return words;
    std::size_t at = 0;
    for (;;) {
        std::size_t end = text.find('\x1f', at);
        words.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
        if (end == std::string::npos)
            break;
        at = end + 1;
    }
    return words;
}

// Reads the address's state options into `start`. Answers what a message box is to say first:
// the reason when one is refused, the options when the address asks for help (?help).
std::string ReadAddress(StartState& start) {
    SceneOptions options;
    const ParseResult parsed = ParseOptions(StateOptionTable(options), AddressWords());
    switch (parsed.What) {
    case ParseResult::Status::Refused:
        return "The address's options cannot be used: " + parsed.Error.Message +
               ".\n\nThe map opens at the program's own start.";
    case ParseResult::Status::Help:
        return "The page's address takes view=, place=, date=, time= and layers=, with the "
               "values that noxtel's --view, --place, --date, --time and --layers take, e.g.\n\n"
               "noxtel.html?view=83.8,-5.4,25&place=-70.4,-24.6&date=2024-03-15&time=21:00"
               "&layers=all";
    case ParseResult::Status::Run:
        start = StartStateOf(options);
        break;
    }
    return {};
}

} // namespace

int main() {
    StartWebHost();
    StartState start;
    if (const std::string said = ReadAddress(start); !said.empty())
        MessageBox(nullptr, said.c_str(), "Noxtel", MB_OK | MB_ICONEXCLAMATION);
    int status = 1;
    if (!BWCCRegister(GetProgramInstance())) {
        MessageBox(nullptr, "The custom controls could not be registered.", "Noxtel",
                   MB_OK | MB_ICONHAND);
    } else {
        try {
            StartToolBarModule();
            StarMapApp app("DADERO");
            app.SetStartState(start);
            status = app.Run();
        } catch (const std::bad_alloc&) {
            MessageBox(nullptr, "Out of memory.", "Noxtel", MB_OK | MB_ICONHAND);
        }
    }
    ShowProgramEnded();
    nox_page_ended();
    return status;
}
