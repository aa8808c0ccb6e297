#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace tyurma {

struct World;

// A command handler gets the whole typed line and finds its own object in it.
using CommandHandler = void (*)(World& world, const std::u16string& line);

// A row of the command table: the word stems that select it, any of them
// anywhere in the line, and its handler.
struct Command {
    std::vector<std::u16string_view> stems;
    CommandHandler handler;
};

// Every row is tried, in this order; the last one, the exit, never returns.
extern const std::array<Command, 6> commandTable;

// Runs every command handler whose word stems occur in the line, in table
// order, each with the whole line; a line that ran no handler is answered
// under the redrawn scene.
void dispatchCommand(World& world, const std::u16string& line);

}  // namespace tyurma
