// The class library's standard commands, in a header of their own so that the resources of a
// program (a menu, a button bar) can name them: the resource embedder reads it as a header of ids.
#pragma once

// The standard command that closes the main window (and so ends the program).
constexpr unsigned CM_EXIT = 24340;
