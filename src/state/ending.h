#pragma once

#include <optional>

namespace tyurma {

// How a game ends. The rules never end the program: they say that the game
// is over, every caller stops where it stands and hands that on, and only
// main ends the program. So after the player's death or the end of the
// input nothing more is written or read.
enum class GameEnd {
    exitWord,    // the player typed it
    death,       // the dying words are on the screen and the last key waited for
    endOfInput,  // nobody is left to type, or to read what the game writes
};

// What a step of the game leaves behind: nothing while the game goes on, or
// how it ended. Never dropped: whoever takes it has to stop or pass it on.
struct [[nodiscard]] Progress {
    std::optional<GameEnd> end;

    constexpr bool over() const { return end.has_value(); }
};

inline constexpr Progress goesOn{};

}  // namespace tyurma
