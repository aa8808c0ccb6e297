#pragma once

#include <string>

namespace tyurma {

// Runs every command handler whose word stems occur in the line, in a fixed
// order, each with the whole line; an exit word then ends the program; a line
// that ran no handler is answered under the redrawn scene.
void dispatchCommand(const std::u16string& line);

}  // namespace tyurma
