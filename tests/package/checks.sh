#!/usr/bin/env bash
# Checks of the game as players get it. Each CTest case runs one of them:
#
#   checks.sh CHECK ARGUMENTS...
#
# Every check says what it found wrong and fails; a tool that is missing
# fails the check too.
set -euo pipefail

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

need() {
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null 2>&1 || fail "$tool is not installed"
    done
}

# Compares two texts and shows the difference.
same() {
    local what=$1 expected=$2 actual=$3
    if [ "$expected" != "$actual" ]; then
        diff -u <(printf '%s\n' "$expected") <(printf '%s\n' "$actual") >&2 || true
        fail "$what differs from what was expected"
    fi
}

# install BUILD PREFIX CONFIG: a fresh install into PREFIX.
check_install() {
    local build=$1 prefix=$2 config=$3
    rm -rf "$prefix"
    cmake --install "$build" --prefix "$prefix" --config "$config"
}

# files PREFIX BINDIR LAYOUT VERSION: the install holds exactly the game,
# its manual page and its documents, each where the layout ("gnu" or
# "debian") says.
check_files() {
    local prefix=$1 bindir=$2 layout=$3 version=$4
    local expected
    case $layout in
    gnu)
        expected=$(printf '%s\n' \
            "$bindir/tyurma" \
            share/doc/tyurma/LICENSE \
            share/doc/tyurma/README.md \
            share/man/man6/tyurma.6 | LC_ALL=C sort)
        ;;
    debian)
        expected=$(printf '%s\n' \
            "$bindir/tyurma" \
            share/doc/tyurma/README.md.gz \
            share/doc/tyurma/changelog.gz \
            share/doc/tyurma/copyright \
            share/man/man6/tyurma.6.gz | LC_ALL=C sort)
        ;;
    *) fail "unknown layout $layout" ;;
    esac
    same "the installed files" "$expected" "$(cd "$prefix" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)"
    [ -x "$prefix/$bindir/tyurma" ] || fail "the installed game is not executable"
    if [ "$layout" = gnu ]; then
        cmp -s "$prefix/share/man/man6/tyurma.6" "$SOURCE_DIR/doc/tyurma.6" || fail "the installed manual page is not doc/tyurma.6"
        cmp -s "$prefix/share/doc/tyurma/LICENSE" "$SOURCE_DIR/LICENSE" || fail "the installed licence is not LICENSE"
    else
        debian_documents "$prefix" "$version"
    fi
}

# debian_documents PREFIX VERSION: the documents of Debian's layout below
# PREFIX (/usr in a package) are the tree's own; the compressed ones are what
# "gzip -9n" makes of them, byte for byte, so that no name or time stamp of
# the build leaks in; and the changelog is one that Debian's tools read,
# whose newest entry is this version of tyurma.
debian_documents() {
    need gzip dpkg-parsechangelog
    local prefix=$1 version=$2 doc=$1/share/doc/tyurma pair source packed
    cmp -s "$doc/copyright" "$SOURCE_DIR/packaging/debian/copyright" \
        || fail "the installed copyright is not packaging/debian/copyright"
    for pair in doc/tyurma.6:share/man/man6/tyurma.6.gz \
                packaging/debian/changelog:share/doc/tyurma/changelog.gz \
                README.md:share/doc/tyurma/README.md.gz; do
        source=$SOURCE_DIR/${pair%%:*} packed=$prefix/${pair#*:}
        cmp -s <(gzip -9n -c "$source") "$packed" \
            || fail "${pair#*:} is not ${pair%%:*} compressed with gzip -9n"
    done

    local work
    work=$(mktemp -d)
    gzip -dc "$doc/changelog.gz" >"$work/changelog"
    dpkg-parsechangelog -l "$work/changelog" >"$work/parsed" 2>"$work/errors" \
        || fail "dpkg-parsechangelog cannot read the changelog: $(cat "$work/errors")"
    [ ! -s "$work/errors" ] || fail "dpkg-parsechangelog complains: $(cat "$work/errors")"
    same "the changelog's package" tyurma "$(sed -n 's/^Source: //p' "$work/parsed")"
    same "the changelog's newest version" "$version" "$(sed -n 's/^Version: //p' "$work/parsed")"
    rm -rf "$work"
}

# copyright COPYRIGHT LICENSE: the machine-readable copyright file grants
# tyurma under the very text of LICENSE, by the same holders and year.
check_copyright() {
    local copyright=$1 license=$2
    same "the copyright file's format" "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" \
        "$(head -n 1 "$copyright")"
    # The stanza for every file, up to the next empty line.
    local stanza
    stanza=$(sed -n '/^Files: \*$/,/^$/p' "$copyright")
    [ -n "$stanza" ] || fail "no stanza for 'Files: *' in $copyright"
    same "the copyright holders" "$(sed -n 's/^Copyright (c) //p' "$license")" \
        "$(sed -n 's/^Copyright: //p' <<<"$stanza")"
    grep -qx 'License: Expat' <<<"$stanza" || fail "the files are not under 'License: Expat'"
    # The licence's text follows its name, each line indented by one blank,
    # an empty one written " .".
    same "the licence text" "$(sed -n '/^Permission/,$p' "$license")" \
        "$(sed -n '/^License: Expat$/,/^[^ ]/{/^ /p}' <<<"$stanza" | sed 's/^ //; s/^\.$//')"
}
# runtime BINARY: the binary loads no shared library but the C library's own
# and the terminal database under the line editor: the packages link the C++
# runtime and libedit in (TYURMA_STATIC_RUNTIME).
check_runtime() {
    need readelf
    local binary=$1 needed library
    needed=$(readelf -d "$binary" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
    [ -n "$needed" ] || fail "readelf found no needed libraries at all in $binary"
    for library in $needed; do
        case $library in
            libc.so.* | libm.so.* | ld-linux*.so.*) ;;
            # A copy of it inside the game would be an embedded library.
            libtinfo.so.*) ;;
            *) fail "$binary needs $library, which is not part of the C library" ;;
        esac
    done
}

# lint PAGE: the manual page formats without a single warning, the way the
# manual reader formats it (its encoding found by preconv, for a UTF-8
# terminal).
check_lint() {
    need groff
    local page=$1 out
    out=$(groff -k -Tutf8 -man -ww -z "$page" 2>&1) || fail "groff failed on $page: $out"
    [ -z "$out" ] || fail "groff complains about $page: $out"
}

# deb_build CPACK_CONFIG DIR: one .deb made afresh into DIR.
check_deb_build() {
    need cpack dpkg-shlibdeps
    local config=$1 dir=$2
    rm -rf "$dir"
    cpack -G DEB --config "$config" -B "$dir"
    local debs=("$dir"/tyurma_*.deb)
    [ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "expected one tyurma_*.deb in $dir, found: ${debs[*]}"
}

the_deb() {
    local debs=("$1"/tyurma_*.deb)
    [ -f "${debs[0]}" ] || fail "no .deb in $1"
    printf '%s\n' "${debs[0]}"
}

# deb_control DIR VERSION: the control fields of the package.
check_deb_control() {
    need dpkg-deb dpkg
    local deb field
    deb=$(the_deb "$1")
    local version=$2
    same "Package" tyurma "$(dpkg-deb -f "$deb" Package)"
    same "Version" "$version" "$(dpkg-deb -f "$deb" Version)"
    same "Section" games "$(dpkg-deb -f "$deb" Section)"
    same "Architecture" "$(dpkg --print-architecture)" "$(dpkg-deb -f "$deb" Architecture)"
    same "Maintainer" "the tyurma contributors <tyurma@example.org>" "$(dpkg-deb -f "$deb" Maintainer)"
    [ "$(basename "$deb")" = "tyurma_${version}_$(dpkg --print-architecture).deb" ] \
        || fail "the file is named $(basename "$deb")"

    local depends
    depends=$(dpkg-deb -f "$deb" Depends)
    [[ $depends =~ (^|, )libc6\ \(\>=\ [0-9.]+\)($|,) ]] || fail "Depends does not ask for libc6 by version: '$depends'"
    # The package links the C++ runtime in (TYURMA_STATIC_RUNTIME).
    [[ $depends != *libstdc++* && $depends != *libgcc* ]] \
        || fail "Depends asks for the C++ runtime: '$depends'"

    # The summary, then the long text in English and in Russian.
    local description
    description=$(dpkg-deb -f "$deb" Description)
    [[ $(head -n 1 <<<"$description") == "Russian text adventure: escape from a prison floor" ]] \
        || fail "the summary line is: $(head -n 1 <<<"$description")"
    grep -q 'text adventure for the terminal' <<<"$description" || fail "no English description"
    grep -q 'Текстовая приключенческая игра' <<<"$description" || fail "no Russian description"
    # Debian's rules: every line of the long text starts with a blank, an
    # empty one is written " .".
    local body
    body=$(dpkg-deb -I "$deb" control | sed -n '/^Description:/,/^[^ ]/p' | sed '1d;/^[^ ]/d')
    [ -n "$body" ] || fail "the long description is empty"
    ! grep -qvE '^ ([^ ].*|\.)$' <<<"$body" || fail "malformed description lines: $(grep -vE '^ ([^ ].*|\.)$' <<<"$body")"
}

# deb_contents DIR BINDIR LAYOUT: what the package holds, and with which modes.
check_deb_contents() {
    need dpkg-deb
    local deb listing bindir=$2 layout=$3
    deb=$(the_deb "$1")
    listing=$(dpkg-deb -c "$deb")
    local files expected
    files=$(awk '$1 !~ /^d/ {print $1, $2, $6}' <<<"$listing" | LC_ALL=C sort -k3)
    case $layout in
    gnu)
        expected=$(printf '%s\n' \
            "-rwxr-xr-x root/root ./usr/$bindir/tyurma" \
            '-rw-r--r-- root/root ./usr/share/doc/tyurma/LICENSE' \
            '-rw-r--r-- root/root ./usr/share/doc/tyurma/README.md' \
            '-rw-r--r-- root/root ./usr/share/man/man6/tyurma.6')
        ;;
    debian)
        expected=$(printf '%s\n' \
            "-rwxr-xr-x root/root ./usr/$bindir/tyurma" \
            '-rw-r--r-- root/root ./usr/share/doc/tyurma/README.md.gz' \
            '-rw-r--r-- root/root ./usr/share/doc/tyurma/changelog.gz' \
            '-rw-r--r-- root/root ./usr/share/doc/tyurma/copyright' \
            '-rw-r--r-- root/root ./usr/share/man/man6/tyurma.6.gz')
        ;;
    *) fail "unknown layout $layout" ;;
    esac
    same "the files of the package" "$expected" "$files"
}

# deb_lintian DIR: Debian's own checker finds no error and no warning in the
# package. Its notes of lesser weight are shown in the log but pass.
check_deb_lintian() {
    need lintian
    local deb out status=0
    deb=$(the_deb "$1")
    # No configuration file or LINTIAN_* variable of this machine may hide
    # a tag. lintian warns on standard error that it runs as root; that is
    # the test machine's business, not the package's.
    out=$(lintian --no-cfg --ignore-lintian-env --display-info --pedantic --show-overrides \
        --fail-on error,warning "$deb") || status=$?
    printf '%s\n' "$out"
    ! grep -qE '^[EW]: ' <<<"$out" || fail "lintian reports: $(grep -E '^[EW]: ' <<<"$out")"
    [ "$status" -eq 0 ] || fail "lintian failed with status $status"
}

# deb_install DIR ROOT BINDIR: the package installed by dpkg into a throwaway root
# with a dpkg database of its own. The root has no C library package, so
# only that dependency is overridden.
check_deb_install() {
    need dpkg
    local deb root=$2 bindir=$3
    deb=$(the_deb "$1")
    rm -rf "$root"
    mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
    : >"$root/var/lib/dpkg/status"
    dpkg --root="$root" --force-depends --log=/dev/null -i "$deb"
    same "the package's state" "install ok installed" "$(dpkg-query --root="$root" -W -f='${Status}' tyurma)"
    [ -x "$root/usr/$bindir/tyurma" ] || fail "no /usr/$bindir/tyurma after installing"
}

# deb_documents ROOT VERSION: the documents the package installed are the
# tree's own, as Debian's layout ships them.
check_deb_documents() {
    debian_documents "$1/usr" "$2"
}

# deb_man ROOT LAYOUT: after the install, the manual reader finds the page by
# name in section 6 and shows it.
check_deb_man() {
    need man
    local root=$1 layout=$2 page found out errors
    case $layout in
        gnu) page=$root/usr/share/man/man6/tyurma.6 ;;
        debian) page=$root/usr/share/man/man6/tyurma.6.gz ;;
        *) fail "unknown layout $layout" ;;
    esac
    export LC_ALL=C.UTF-8 MANWIDTH=80 MANPATH="$root/usr/share/man"
    found=$(man -w tyurma)
    same "the page man finds" "$page" "$found"
    errors=$(mktemp)
    local by_name by_file
    by_name=$(man 6 tyurma 2>"$errors")
    by_file=$(man -l "$found" 2>>"$errors")
    for out in "$by_name" "$by_file"; do
        [[ $(head -n 1 <<<"$out") =~ ^TYURMA\(6\).*Игры.*TYURMA\(6\)$ ]] || fail "the page's header is: $(head -n 1 <<<"$out")"
        grep -q '^ИМЯ$' <<<"$out" || fail "the page has no ИМЯ section"
        grep -q 'tyurma - Тюрьма, текстовая приключенческая игра' <<<"$out" || fail "the name line is missing"
        grep -q '^КОД ВОЗВРАТА$' <<<"$out" || fail "the page has no exit status section"
    done
    [ ! -s "$errors" ] || fail "man complained: $(cat "$errors")"
    rm -f "$errors"
}

# zip DIR VERSION: the Windows package holds the game, the README, the
# licence and the starter in one folder, and the game needs no DLL but the
# system's own.
check_zip() {
    need unzip x86_64-w64-mingw32-objdump
    local dir=$1 version=$2
    local top="tyurma-$version-windows-x86_64"
    local zip="$dir/$top.zip"
    [ -f "$zip" ] || fail "no $top.zip in $dir: $(ls "$dir")"
    same "the files of the .zip" "$(printf '%s\n' "$top/LICENSE" "$top/README.md" "$top/tyurma.cmd" "$top/tyurma.exe")" \
        "$(unzip -Z1 "$zip" | grep -v '/$' | LC_ALL=C sort)"

    local unpacked
    unpacked=$(mktemp -d)
    unzip -q "$zip" -d "$unpacked"
    local file
    for file in LICENSE README.md packaging/windows/tyurma.cmd; do
        cmp -s "$SOURCE_DIR/$file" "$unpacked/$top/$(basename "$file")" || fail "$(basename "$file") in the .zip is not $file"
    done
    # cmd.exe misreads a script whose lines end in a bare line feed.
    [ "$(grep -c $'\r$' "$unpacked/$top/tyurma.cmd")" -eq "$(wc -l <"$unpacked/$top/tyurma.cmd")" ] \
        || fail "tyurma.cmd has a line without CR LF"
    grep -q 'tyurma\.exe' "$unpacked/$top/tyurma.cmd" || fail "tyurma.cmd does not start tyurma.exe"

    local exe="$unpacked/$top/tyurma.exe"
    [[ $(x86_64-w64-mingw32-objdump -f "$exe") == *'file format pei-x86-64'* ]] || fail "tyurma.exe is no 64-bit Windows program"
    bash "$SOURCE_DIR/tests/windows/check_imports.sh" x86_64-w64-mingw32-objdump "$exe" \
        || fail "tyurma.exe needs a DLL that does not come with Windows"
    rm -rf "$unpacked"
}

# zip_run DIR VERSION WORK: the game from the .zip, under Wine, answers its
# options in code page 866 with CR LF, refuses a wrong argument on standard
# error, and plays the opening fight (tests/windows/run_case.sh).
check_zip_run() {
    need unzip iconv
    local dir=$1 version=$2 work=$3
    local top="tyurma-$version-windows-x86_64" wine
    wine=$(command -v wine || command -v wine64 || echo /usr/lib/wine/wine64)
    [ -x "$wine" ] || fail "Wine is not installed"
    rm -rf "$work"
    mkdir -p "$work"
    unzip -q "$dir/$top.zip" -d "$work"
    export WINEPREFIX="$work/wine" WINEDEBUG=-all
    local exe="$work/$top/tyurma.exe" cases="$SOURCE_DIR/tests/e2e/cases"
    # The first start makes the Wine prefix and says so on standard error.
    "$wine" "$exe" --version </dev/null >/dev/null 2>&1 || fail "Wine cannot start tyurma.exe"
    dos() { iconv -f UTF-8 -t CP866 "$1" | sed -z 's/\n/\r\n/g'; }

    # run NAME STATUS STDOUT-FILE STDERR-FILE ARGUMENT...: an empty file name
    # means that stream stays empty.
    run() {
        local name=$1 status=$2 out=$3 err=$4 got
        shift 4
        got=0
        "$wine" "$exe" "$@" <"$cases/opening.in" >"$work/$name.stdout" 2>"$work/$name.stderr" || got=$?
        [ "$got" -eq "$status" ] || fail "$name: exit status $got, expected $status"
        if [ -n "$out" ]; then
            cmp -s <(dos "$out") "$work/$name.stdout" || fail "$name: standard output differs: $(od -c "$work/$name.stdout" | head -n 5)"
        else
            [ ! -s "$work/$name.stdout" ] || fail "$name: standard output was written"
        fi
        if [ -n "$err" ]; then
            cmp -s <(dos "$err") "$work/$name.stderr" || fail "$name: standard error differs: $(od -c "$work/$name.stderr" | head -n 5)"
        else
            [ ! -s "$work/$name.stderr" ] || fail "$name: standard error was written: $(cat "$work/$name.stderr")"
        fi
    }
    run version 0 "$WORK_DIR/version.out" "" --version
    run help 0 "$SOURCE_DIR/tests/package/help.out" "" --help
    run misuse 2 "" "$SOURCE_DIR/tests/package/misuse.err" --hepl
    bash "$SOURCE_DIR/tests/windows/run_case.sh" "$work/runs" opening \
        "$cases/opening.in" "$cases/opening.out $cases/eof.out" "$wine" "$exe"
}

check=$1
shift
"check_$check" "$@"
