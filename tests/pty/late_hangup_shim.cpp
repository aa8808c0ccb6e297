// Preloaded into the game: the moment between a terminal's other side
// closing and the kernel hanging the terminal up, held open. The terminal
// then shows POLLHUP to a poll and ends reads, yet still answers
// tcgetattr; so here a terminal that answers EIO is given the settings it
// last had. A game that asks only tcgetattr whether its terminal is gone
// takes such a hangup for a key press or the end of input.
#include <cerrno>
#include <cstring>

#include <dlfcn.h>
#include <termios.h>

extern "C" int tcgetattr(int fd, struct termios* settings)
{
    using Call = int (*)(int, struct termios*);
    static Call real = [] {
        void* found = dlsym(RTLD_NEXT, "tcgetattr");
        Call call = nullptr;
        std::memcpy(&call, &found, sizeof call);
        return call;
    }();
    static struct termios last;
    static bool had = false;
    if (real == nullptr) {
        errno = ENOSYS;
        return -1;
    }
    const int result = real(fd, settings);
    if (result == 0) {
        last = *settings;
        had = true;
        return 0;
    }
    if (errno == EIO && had) {
        *settings = last;
        return 0;
    }
    return result;
}
