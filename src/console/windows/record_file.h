#pragma once

// The Windows side of the record of a game.

#include <string>
#include <string_view>
#include <vector>

namespace tyurma::windows {

// Writes what the record holds that is not in its file yet; the console's
// control handler calls it, on a thread of its own, before the process
// ends. What the game then says on standard error when the record broke
// off (now or before), or nothing.
std::u16string writeRecordOnControlEvent();

// The arguments of a command line as the C runtime splits it: white space
// between arguments, double quotes around spaces, backslashes literal but
// before a double quote.
std::vector<std::wstring> splitCommandLine(std::wstring_view line);

}  // namespace tyurma::windows
