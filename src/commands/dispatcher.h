#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "state/ending.h"

namespace tyurma {

struct World;

// A command handler gets the whole typed line and finds its own object in
// it; it says whether the game goes on.
using CommandHandler = Progress (*)(World& world, const std::u16string& line);

// A row of the command table: the word stems that select it, any of them
// anywhere in the line, and its handler.
struct Command {
    std::vector<std::u16string_view> stems;
    CommandHandler handler;
};

// Every row is tried, in this order, the content file's; the last one is
// the exit. A new row is a row of "commands" in content/prison.json.
extern const std::span<const Command> commandTable;

// The lines of the help, which a line that ran no command and asks for it
// gets under the redrawn scene.
std::span<const char16_t* const> helpText();

// Runs every command handler whose word stems occur in the line, in table
// order, each with the whole line, until one of them ends the game; a line
// that ran no handler is answered under the redrawn scene.
Progress dispatchCommand(World& world, const std::u16string& line);

}  // namespace tyurma
