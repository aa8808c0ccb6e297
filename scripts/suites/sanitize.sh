#!/usr/bin/env bash
# Every unit, end-to-end and terminal test of the native suite, with the game
# and the tests built by clang with AddressSanitizer (leaks included) and
# UndefinedBehaviorSanitizer. Any report ends the process with a failure:
# a scripted game then also writes to standard error, which fails its case.
# Then the same tests built by clang with LLVM's libc++ instead of libstdc++.
set -euo pipefail
cd "$(dirname "$0")/../.."
jobs=$(nproc)

for tool in clang++ cmake ldd; do
    command -v "$tool" >/dev/null || { echo "missing: $tool" >&2; exit 1; }
done

# links PATTERN BINARY...: whether one of the binaries loads a shared
# library whose path matches PATTERN (an extended regular expression). All
# of what ldd tells is read before it is matched: a matcher that stopped
# reading at its first match could make ldd fail on a broken pipe.
links() {
    local pattern=$1 libraries
    shift
    libraries=$(ldd "$@") || { echo "ldd cannot read $*" >&2; exit 1; }
    [[ $libraries =~ $pattern ]]
}
libstdcxx='libstdc\+\+\.so'
libcxx_so='libc\+\+\.so'

flags="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
cmake -S . -B build/sanitize \
    -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_FLAGS="-O1 -g $flags" \
    -DCMAKE_EXE_LINKER_FLAGS="$flags" \
    -DTYURMA_BUILD_TESTS=ON -DTYURMA_REQUIRE_TESTS=ON
cmake --build build/sanitize --parallel "$jobs"
# This build is the other library's: each check of what the libc++ build
# below links must tell the two apart here first.
links "$libstdcxx" build/sanitize/tyurma || { echo "the libstdc++ build does not use libstdc++" >&2; exit 1; }
if links "$libcxx_so" build/sanitize/tyurma; then
    echo "the libstdc++ build links libc++" >&2
    exit 1
fi

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:exitcode=86:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:exitcode=87"
export LSAN_OPTIONS="exitcode=88"
# The hostile-input tests measure the game's own time and memory, which the
# sanitizers multiply by design; the native suite runs them.
ctest --test-dir build/sanitize --output-on-failure --parallel "$jobs" -E '^Sizes/HostileInput'

# The same tests once more, built by clang against LLVM's own C++ library
# (libc++, the one macOS has) with its assertions on, so that the game
# relies on nothing that only GNU's libstdc++ happens to give. Debian's
# GoogleTest is built for libstdc++; its sources are built here for libc++.
libcxx=build/sanitize-libcxx
# Its checks are turned on by one macro up to LLVM 17 and by the hardening
# mode from 18 on (Debian 12 has clang 14, Debian 13 clang 19).
if [ "$(clang++ -dumpversion | cut -d. -f1)" -ge 18 ]; then
    libcxx_checks=-D_LIBCPP_HARDENING_MODE=_LIBCPP_HARDENING_MODE_DEBUG
else
    libcxx_checks=-D_LIBCPP_ENABLE_ASSERTIONS=1
fi
libcxx_flags="-stdlib=libc++ $libcxx_checks"
cmake -S /usr/src/googletest -B "$libcxx/googletest" \
    -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_CXX_FLAGS="$libcxx_flags" -DBUILD_GMOCK=OFF \
    -DCMAKE_INSTALL_PREFIX="$PWD/$libcxx/googletest-installed"
cmake --build "$libcxx/googletest" --parallel "$jobs"
cmake --install "$libcxx/googletest" >/dev/null
cmake -S . -B "$libcxx/game" \
    -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_FLAGS="-O1 -g $libcxx_flags" \
    -DCMAKE_PREFIX_PATH="$PWD/$libcxx/googletest-installed" \
    -DTYURMA_BUILD_TESTS=ON -DTYURMA_REQUIRE_TESTS=ON
cmake --build "$libcxx/game" --parallel "$jobs"
# Nothing of libstdc++ may have been linked in.
if links "$libstdcxx" "$libcxx/game/tyurma" "$libcxx/game/tests/tyurma_unit_tests"; then
    echo "the libc++ build links libstdc++" >&2
    exit 1
fi
links "$libcxx_so" "$libcxx/game/tyurma" || { echo "the libc++ build does not use libc++" >&2; exit 1; }
ctest --test-dir "$libcxx/game" --output-on-failure --parallel "$jobs"
