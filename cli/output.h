// Standard output and input errors of noxsky's commands. A write that fails (a full disk,
// /dev/full, a file past its size limit) or a read that fails (a folder as standard input) is a
// failure of the command: a message on standard error and exit status 1.
#pragma once

#include <string>

// Whether noxsky takes its objects apart before it ends. It ends with std::_Exit once its output
// is flushed, leaving the window, the catalogues, the fonts and the glyph caches to the operating
// system (freeing them one by one took longer than drawing the chart), except in a build under
// AddressSanitizer, whose leak checker is to see everything a command made.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define NOXSKY_TEARS_DOWN 1
#endif
#endif
#ifdef NOXSKY_TEARS_DOWN
inline constexpr bool kTearDownAtExit = true;
#else
inline constexpr bool kTearDownAtExit = false;
#endif

// Flushes standard output; after any error writing it says so ("noxsky scene: cannot write
// standard output: No space left on device") and answers 1, otherwise `status`. A command may
// call it as soon as its output is written, while the reason is fresh; the error is reported
// once.
int FinishStandardOutput(const std::string& command, int status);

// Whether writing standard output has failed so far (a command that writes line by line stops
// there).
bool StandardOutputFailed();

// After reading standard input to its end: false, with a message as above, when the reading
// stopped at an error rather than at the end.
bool CheckStandardInput(const std::string& command);
