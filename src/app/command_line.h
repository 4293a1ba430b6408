#pragma once
#include <optional>

namespace tallimor {

// The two answers every installed program gives, --help and --version, and the refusal of an
// option it does not know, all before any window or shop file exists. Qt's own options (the
// platform, the style) pass through to the application. Answers the exit code when the run
// ends here, or nothing when the window should start.
std::optional<int> answerCommandLine(int argc, char* argv[]);

} // namespace tallimor
