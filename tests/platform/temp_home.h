// A folder of the test's own that stands in for the user's home: HOME, the data and config
// folders and drive C point into it while the object lives, and it is removed afterwards.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

// Gives a test a fresh temporary folder and points the process environment at it. The constructor
// saves the old values before it overwrites them and creates only the c folder; the destructor
// restores the variables and the working directory before it deletes the tree. Environment and
// working directory belong to the whole process, so the lifetimes of two objects must nest, not
// merely overlap.
class TempHome {
  public:
    TempHome() {
        char pattern[] = "/tmp/noxtel-home-XXXXXX";
        Root = mkdtemp(pattern);
        Save("HOME");
        Save("XDG_DATA_HOME");
        Save("XDG_CONFIG_HOME");
        Save("NOXTEL_DRIVE_C");
        setenv("HOME", Root.c_str(), 1);
        setenv("XDG_DATA_HOME", (Root + "/data").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (Root + "/config").c_str(), 1);
        setenv("NOXTEL_DRIVE_C", (Root + "/c").c_str(), 1);
        std::filesystem::create_directories(Root + "/c");
        char here[4096];
        Cwd = getcwd(here, sizeof here) ? here : "/";
    }
    // Leaves the folder before deleting it, so a test that changed into it does not strand the
    // process in a directory that is gone.
    ~TempHome() {
        (void)!chdir(Cwd.c_str());
        for (auto& [name, value] : saved_) {
            if (value.first)
                setenv(name.c_str(), value.second.c_str(), 1);
            else
                unsetenv(name.c_str());
        }
        // The overload with an error code does not report failures by throwing, which in a
        // destructor would end the program.
        std::error_code ignored;
        std::filesystem::remove_all(Root, ignored);
    }
    TempHome(const TempHome&) = delete;
    TempHome& operator=(const TempHome&) = delete;

    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static void Write(const std::string& path, const std::string& bytes) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }

    std::string Root;
    std::string Cwd;

  private:
    // Records whether the variable was set apart from its text, so an unset one is later removed
    // again rather than restored as empty.
    void Save(const std::string& name) {
        const char* value = getenv(name.c_str());
        saved_.push_back({name, {value != nullptr, value ? value : ""}});
    }
    std::vector<std::pair<std::string, std::pair<bool, std::string>>> saved_;
};
