#!/usr/bin/env bash
# How long the whole scripted walkthrough takes the game, against `cat` of
# the same output: the floor for any program that writes those bytes.
#
#   ./scripts/bench-walkthrough.sh [ROUNDS [RUNS]]
#
# It builds the game three times in Release, with the shared C++ runtime,
# with it linked in (TYURMA_STATIC_RUNTIME), and as Debian's package has it
# (the shared runtime, Debian's hardening flags), checks that each plays the walkthrough
# byte for byte, then times ROUNDS (default 60) rounds. In each round every
# candidate and `cat` run RUNS times (default 20) one after another, in an
# order that alternates between rounds; a round gives each candidate the
# ratio of its time to cat's, and the median of those ratios is printed.
# BENCH_CMAKE_OPTIONS adds CMake options to all three builds, for instance
# "-DTYURMA_LINE_EDITING=OFF"; BENCH_CASE names another scripted game to
# time, played with the arguments of its line (walkthrough_plain: in plain
# text).
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/packages.sh
mapfile -t libedit < <(list_packages scripts/libedit.packages)
ensure_packages cmake g++ make "${libedit[@]}"

rounds=${1:-60}
runs=${2:-20}
jobs=$(nproc)
work=build/bench
mkdir -p "$work"

case=${BENCH_CASE:-walkthrough}
# The game's input file and arguments as the one reader of the list gives
# them (none holds a blank, a comma or a quote).
cmake -DOUT="$work/games.json" -P tests/e2e/list_cases.cmake
input=$(sed -n "s/.*\"name\": \"$case\", \"input\": \"\([^\"]*\)\".*/\1/p" "$work/games.json")
cp "tests/e2e/cases/$input" "$work/walkthrough.in"
cp "tests/e2e/cases/$case.out" "$work/walkthrough.out"
read -r -a arguments < <(sed -n "s/.*\"name\": \"$case\", .*\"args\": \[\([^]]*\)\].*/\1/p" "$work/games.json" | tr -d '"' | tr ',' ' ')

variants=(shared static deb)
declare -A games
for variant in "${variants[@]}"; do
    if [ "$variant" = deb ]; then
        # Debian's package, as dpkg-buildpackage installs it into the
        # package: the shared runtime, Debian's hardening flags, stripped
        # (BENCH_CMAKE_OPTIONS do not reach debian/rules).
        BUILD_DIR=$work/package ./scripts/package.sh deb >/dev/null
        games[$variant]=$(echo "$work"/package/debian/tyurma-*/debian/tyurma/usr/games/tyurma)
    else
        static=OFF
        [ "$variant" = static ] && static=ON
        cmake -S . -B "$work/$variant" -DCMAKE_BUILD_TYPE=Release \
            -DTYURMA_BUILD_TESTS=OFF -DTYURMA_STATIC_RUNTIME=$static ${BENCH_CMAKE_OPTIONS:-} >/dev/null
        cmake --build "$work/$variant" --parallel "$jobs" >/dev/null
        games[$variant]=$work/$variant/tyurma
    fi
    if ! cmake -DGAME="${games[$variant]}" -DCASE="$case" -DNAME="$variant" -DWORK="$work/check" \
        -P tests/e2e/run_case.cmake >"$work/check-$variant.log" 2>&1; then
        cat "$work/check-$variant.log" >&2
        echo "the $variant build does not play $case as expected" >&2
        exit 1
    fi
done

# Microseconds that RUNS runs of one command take.
time_game() {
    local game=$1 i start end
    start=${EPOCHREALTIME/./}
    for ((i = 0; i < runs; i++)); do
        "$game" "${arguments[@]}" <"$work/walkthrough.in" >/dev/null
    done
    end=${EPOCHREALTIME/./}
    echo $((end - start))
}
time_cat() {
    local i start end
    start=${EPOCHREALTIME/./}
    for ((i = 0; i < runs; i++)); do
        cat "$work/walkthrough.out" >/dev/null
    done
    end=${EPOCHREALTIME/./}
    echo $((end - start))
}

median() {
    sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# Warm the caches first.
time_cat >/dev/null
for variant in "${variants[@]}"; do time_game "${games[$variant]}" >/dev/null; done

declare -A ratios
for ((round = 0; round < rounds; round++)); do
    for variant in "${variants[@]}"; do
        if ((round % 2)); then
            game_us=$(time_game "${games[$variant]}")
            cat_us=$(time_cat)
        else
            cat_us=$(time_cat)
            game_us=$(time_game "${games[$variant]}")
        fi
        ratios[$variant]+="$(awk -v g="$game_us" -v c="$cat_us" 'BEGIN { printf "%.4f", g / c }') "
    done
done

echo "$case: $(wc -l <"$work/walkthrough.in") typed lines, $(wc -c <"$work/walkthrough.out") bytes of output"
echo "$rounds rounds of $runs runs each; median ratio of the game's time to cat's:"
for variant in "${variants[@]}"; do
    printf '  %-6s build: %s\n' "$variant" "$(tr ' ' '\n' <<<"${ratios[$variant]}" | sed '/^$/d' | median)"
done
