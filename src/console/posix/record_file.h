#pragma once

// The POSIX side of the record of a game: its file, and what a signal that
// ends the game writes of it.

namespace tyurma::posix {

// Writes what the record holds that is not in its file yet, and says on
// standard error when the record broke off (now or before). Only
// async-signal-safe calls: the handlers of the ending signals call it, so
// that a game ended by a signal leaves its record whole, or tells that it
// is not.
void writeRecordOnSignal();

// A game that refuses to start (a standard stream not open) takes away the
// record's file if it made it and wrote nothing to it; a file that was
// there before stays as it was.
void takeBackMadeRecord();

}  // namespace tyurma::posix
