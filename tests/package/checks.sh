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

# files PREFIX BINDIR LAYOUT: the install holds exactly the game, its manual
# pages and its documents, each where the layout ("gnu" or "debian") says.
check_files() {
    local prefix=$1 bindir=$2 layout=$3
    local expected
    case $layout in
    gnu)
        expected=$(printf '%s\n' \
            "$bindir/tyurma" \
            share/doc/tyurma/LICENSE \
            share/doc/tyurma/README.md \
            share/man/man6/tyurma.6 \
            share/man/ru/man6/tyurma.6 \
            "${desktop_files[@]}" | LC_ALL=C sort)
        ;;
    debian)
        # The documents are debhelper's to install.
        expected=$(printf '%s\n' \
            "$bindir/tyurma" \
            share/man/man6/tyurma.6 \
            share/man/ru/man6/tyurma.6 \
            "${desktop_files[@]}" | LC_ALL=C sort)
        ;;
    *) fail "unknown layout $layout" ;;
    esac
    same "the installed files" "$expected" "$(cd "$prefix" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)"
    [ -x "$prefix/$bindir/tyurma" ] || fail "the installed game is not executable"
    local page
    if [ "$layout" = gnu ]; then
        # SEE ALSO names the README in this prefix.
        local docs="s|/usr/share/doc/tyurma/|$prefix/share/doc/tyurma/|"
        cmp -s "$prefix/share/man/man6/tyurma.6" <(sed "$docs" "$SOURCE_DIR/doc/tyurma.6") || fail "the installed manual page is not doc/tyurma.6"
        cmp -s "$prefix/share/man/ru/man6/tyurma.6" <(sed "$docs" "$SOURCE_DIR/doc/ru/tyurma.6") || fail "the installed Russian manual page is not doc/ru/tyurma.6"
        grep -qF "$prefix/share/doc/tyurma/" "$prefix/share/man/man6/tyurma.6" || fail "SEE ALSO does not name $prefix/share/doc/tyurma/"
        cmp -s "$prefix/share/doc/tyurma/LICENSE" "$SOURCE_DIR/LICENSE" || fail "the installed licence is not LICENSE"
    else
        for page in doc/tyurma.6:share/man/man6/tyurma.6 doc/ru/tyurma.6:share/man/ru/man6/tyurma.6; do
            cmp -s "$SOURCE_DIR/${page%%:*}" "$prefix/${page#*:}" || fail "${page#*:} is not ${page%%:*}"
        done
    fi
    desktop_documents "$prefix"
}

# The desktop's files below share/, each installed as the tree has it.
desktop_files=(
    share/applications/tyurma.desktop
    share/icons/hicolor/scalable/apps/tyurma.svg
    share/metainfo/org.example.tyurma.metainfo.xml
)
desktop_documents() {
    local prefix=$1 file
    for file in "${desktop_files[@]}"; do
        cmp -s "$prefix/$file" "$SOURCE_DIR/packaging/desktop/$(basename "$file")" \
            || fail "$file is not packaging/desktop/$(basename "$file")"
    done
}

# debian_documents ROOT: the documents the package installed below ROOT are
# the tree's own; the compressed ones are what "gzip -9n" makes of them, byte
# for byte, so that no name or time stamp of the build leaks in; and the
# changelog is one that Debian's tools read, whose newest entry is the
# source's.
debian_documents() {
    need gzip dpkg-parsechangelog
    local root=$1 doc=$1/usr/share/doc/tyurma pair source packed
    cmp -s "$doc/copyright" "$SOURCE_DIR/debian/copyright" \
        || fail "the installed copyright is not debian/copyright"
    for pair in doc/tyurma.6:usr/share/man/man6/tyurma.6.gz \
                doc/ru/tyurma.6:usr/share/man/ru/man6/tyurma.6.gz \
                debian/changelog:usr/share/doc/tyurma/changelog.Debian.gz \
                NEWS:usr/share/doc/tyurma/NEWS.gz \
                README.md:usr/share/doc/tyurma/README.md.gz; do
        source=$SOURCE_DIR/${pair%%:*} packed=$root/${pair#*:}
        cmp -s <(gzip -9n -c "$source") "$packed" \
            || fail "${pair#*:} is not ${pair%%:*} compressed with gzip -9n"
    done

    local work
    work=$(mktemp -d)
    gzip -dc "$doc/changelog.Debian.gz" >"$work/changelog"
    dpkg-parsechangelog -l "$work/changelog" >"$work/parsed" 2>"$work/errors" \
        || fail "dpkg-parsechangelog cannot read the changelog: $(cat "$work/errors")"
    [ ! -s "$work/errors" ] || fail "dpkg-parsechangelog complains: $(cat "$work/errors")"
    same "the changelog's package" tyurma "$(sed -n 's/^Source: //p' "$work/parsed")"
    same "the changelog's newest version" "$(debian_version)" "$(sed -n 's/^Version: //p' "$work/parsed")"
    rm -rf "$work"
}

# The version of Debian's package, from the source's debian/changelog.
debian_version() {
    dpkg-parsechangelog -l "$SOURCE_DIR/debian/changelog" -S Version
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

# lint PAGE DEVICE...: the manual page formats without a single warning, the
# way the manual reader formats it (its encoding found by preconv) for each
# device: utf8 for a UTF-8 terminal, ascii for the C locale's.
check_lint() {
    need groff
    local page=$1 device out
    shift
    for device in "$@"; do
        out=$(groff -k -T"$device" -man -ww -z "$page" 2>&1) || fail "groff -T$device failed on $page: $out"
        [ -z "$out" ] || fail "groff -T$device complains about $page: $out"
    done
}

# manual_numbers GAME PAGE PAGE_RU: the numbers the manual pages give (how many
# items the player carries, how much health a medkit gives, the weapon
# slots) are the game's own, as scripted games show them.
check_manual_numbers() {
    local game=$1 page=$2 page_ru=$3 work
    work=$(mktemp -d)
    # play NAME INPUT [ARGUMENT...]: the game's output, without the screen
    # clearing.
    play() {
        local name=$1 input=$2
        shift 2
        "$game" "$@" <"$input" | sed 's/\x1b\[[0-9]*[HJ]//g' >"$work/$name.out" \
            || fail "the game failed on $name"
    }
    # scripted NAME: the scripted game of tests/e2e/cases.txt so named, with
    # the arguments of its line.
    scripted() {
        local arguments
        # The arguments of its line, as the one reader of the list gives
        # them (none holds a blank, a comma or a quote).
        "${CMAKE:-cmake}" -DOUT="$work/games.json" -P "$SOURCE_DIR/tests/e2e/list_cases.cmake"
        read -r -a arguments < <(sed -n "s/.*\"name\": \"$1\", .*\"args\": \[\([^]]*\)\].*/\1/p" "$work/games.json" |
            tr -d '"' | tr ',' ' ')
        play "$1" "$SOURCE_DIR/tests/e2e/cases/$1.in" "${arguments[@]}"
    }
    scripted medkit
    scripted fight_eof
    scripted all_items

    local heal slots first last items
    heal=$(sed -n 's/^Ты восстановил \([0-9]*\) единиц здоровья\.$/\1/p;T;q' "$work/medkit.out")
    [ -n "$heal" ] || fail "no medkit was used in the medkit game"
    # The slots of the first weapon dialogue, "N) weapon" each.
    slots=$(sed -n '1,/Такого/p' "$work/fight_eof.out" | sed -n '/^Чем хочешь вооружиться?$/,$p' | grep -c '^[0-9]*) ')
    first=$(sed -n '/^Чем хочешь вооружиться?$/{n;p;q}' "$work/fight_eof.out" | sed 's/).*//')
    last=$((first + slots - 1))
    [ "$slots" -gt 0 ] || fail "no weapon dialogue in the fight_eof game"
    # Every item of the game taken, none dropped or used.
    items=$(grep -c '^Ты взял предмет: ' "$work/all_items.out" || true)
    ! grep -q '^Ты бросил\|^Ты восстановил' "$work/all_items.out" || fail "the items game dropped or used an item"

    # number WORD: a number written in words in English or in Russian.
    number() {
        case $1 in
            one | один | одна | одну) echo 1 ;; two | два | две) echo 2 ;;
            three | три) echo 3 ;; four | четыре) echo 4 ;; five | пять) echo 5 ;;
            six | шесть) echo 6 ;; seven | семь) echo 7 ;; eight | восемь) echo 8 ;;
            *) echo "$1" ;;
        esac
    }
    # said PAGE PATTERN: the first match of the sed pattern's group in the
    # page's text, its lines joined.
    said() {
        local found
        found=$(tr '\n' ' ' <"$1" | sed -n "s/.*$2.*/\\1/p")
        [ -n "$found" ] || fail "$(basename "$(dirname "$1")")/$(basename "$1") no longer says: $2"
        number "$found"
    }
    local en=$page ru=$page_ru
    same "the items carried (English page)" "$items" "$(said "$en" 'You can carry \([a-z0-9]*\) items')"
    same "the items carried (Russian page)" "$items" "$(said "$ru" 'можно нести \([^ ]*\) предмет')"
    same "a medkit's health (English page)" "$heal" "$(said "$en" 'a medkit heals up to \([0-9]*\) points of health')"
    same "a medkit's health (Russian page)" "$heal" "$(said "$ru" 'аптечка лечит до \([0-9]*\) единиц здоровья')"
    same "the weapon slots (English page)" "$slots" "$(said "$en" 'the game shows \([a-z0-9]*\) weapon slots')"
    same "the weapon slots (Russian page)" "$slots" "$(said "$ru" 'показывает \([^ ]*\) слотов оружия')"
    same "the first and last slot (English page)" "$first $last" "$(said "$en" 'slot number from \([0-9]* to [0-9]*\)' | sed 's/ to / /')"
    same "the first and last slot (Russian page)" "$first $last" "$(said "$ru" 'номер слота от \([0-9]* до [0-9]*\)' | sed 's/ до / /')"
    rm -rf "$work"
}

the_deb() {
    local debs=("$1"/tyurma_*.deb)
    [ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "expected one tyurma_*.deb in $1, found: ${debs[*]}"
    printf '%s\n' "${debs[0]}"
}

# deb_control DIR: the control fields of the package.
check_deb_control() {
    need dpkg-deb dpkg dpkg-parsechangelog
    local deb field
    deb=$(the_deb "$1")
    local version
    version=$(debian_version)
    same "Package" tyurma "$(dpkg-deb -f "$deb" Package)"
    same "Version" "$version" "$(dpkg-deb -f "$deb" Version)"
    same "Section" games "$(dpkg-deb -f "$deb" Section)"
    same "Architecture" "$(dpkg --print-architecture)" "$(dpkg-deb -f "$deb" Architecture)"
    same "Maintainer" "the tyurma contributors <tyurma@example.org>" "$(dpkg-deb -f "$deb" Maintainer)"
    [ "$(basename "$deb")" = "tyurma_${version}_$(dpkg --print-architecture).deb" ] \
        || fail "the file is named $(basename "$deb")"

    # The libraries the game loads, each by the version it needs, as
    # dpkg-shlibdeps finds them.
    local depends library
    depends=$(dpkg-deb -f "$deb" Depends)
    for library in libc6 libedit2 'libstdc\+\+6'; do
        [[ $depends =~ (^|, )$library\ \(\>=\ [0-9][^\)]*\)($|,) ]] \
            || fail "Depends does not ask for $library by version: '$depends'"
    done
    same "the package's Homepage" "https://tyurma.example.org/" "$(dpkg-deb -f "$deb" Homepage)"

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

# deb_contents DIR: what the package holds, and with which modes.
check_deb_contents() {
    need dpkg-deb
    local deb listing
    deb=$(the_deb "$1")
    listing=$(dpkg-deb -c "$deb")
    local files expected desktop=() file
    files=$(awk '$1 !~ /^d/ {print $1, $2, $6}' <<<"$listing" | LC_ALL=C sort -k3)
    for file in "${desktop_files[@]}"; do
        desktop+=("-rw-r--r-- root/root ./usr/$file")
    done
    expected=$(printf '%s\n' \
        '-rwxr-xr-x root/root ./usr/games/tyurma' \
        '-rw-r--r-- root/root ./usr/share/doc/tyurma/NEWS.gz' \
        '-rw-r--r-- root/root ./usr/share/doc/tyurma/README.md.gz' \
        '-rw-r--r-- root/root ./usr/share/doc/tyurma/changelog.Debian.gz' \
        '-rw-r--r-- root/root ./usr/share/doc/tyurma/copyright' \
        '-rw-r--r-- root/root ./usr/share/man/man6/tyurma.6.gz' \
        '-rw-r--r-- root/root ./usr/share/man/ru/man6/tyurma.6.gz' \
        "${desktop[@]}" | LC_ALL=C sort -k3)
    same "the files of the package" "$expected" "$files"
    # Every entry, folders included, is root's, so that nothing of the
    # building machine is packed (deb_same checks their times).
    local strangers
    strangers=$(awk '$2 != "root/root"' <<<"$listing")
    [ -z "$strangers" ] || fail "entries not owned by root: $strangers"
}

# deb_same DIR DIR: the .debs of two builds of the same sources, apart, are
# the same bytes (diffoscope shows what differs); every entry of them carries
# the time of the newest changelog entry, as dpkg-buildpackage gives it.
check_deb_same() {
    need dpkg-deb cmp diffoscope dpkg-parsechangelog
    local first second debs=0
    for first in "$1"/*.deb; do
        second=$2/$(basename "$first")
        [ -f "$second" ] || fail "$(basename "$first") was not built the second time (in $2)"
        if ! cmp -s "$first" "$second"; then
            diffoscope --text - "$first" "$second" >&2 || true
            fail "two builds of the same sources differ: $first $second"
        fi
        debs=$((debs + 1))
    done
    [ "$debs" -ge 2 ] || fail "expected the game's .deb and its debug symbols in $1, found $debs .debs"
    local epoch stamp times
    epoch=$(dpkg-parsechangelog -l "$SOURCE_DIR/debian/changelog" -S Timestamp)
    first=$(the_deb "$1")
    stamp=$(TZ=UTC date -d "@$epoch" '+%Y-%m-%d %H:%M')
    times=$(dpkg-deb -c "$first" | awk '{print $4, $5}' | sort -u)
    same "the times of the package's entries" "$stamp" "$times"
    # awk joins the fields with one blank: the day stands unpadded, as
    # %-d gives it (ar pads days 1 to 9).
    times=$(TZ=UTC ar tv "$first" | awk '{print $4, $5, $6, $7}' | sort -u)
    same "the times of the package's parts" "$(TZ=UTC date -d "@$epoch" '+%b %-d %H:%M %Y')" "$times"
}

# deb_flags WORK: the .deb's game was compiled and linked with every flag that
# dpkg-buildflags gives for Debian's hardening, as debhelper's CMake build
# (in WORK, where scripts/package.sh ran dpkg-buildpackage) recorded them.
check_deb_flags() {
    need dpkg-buildflags dpkg-architecture
    local builds=("$1"/tyurma-*/obj-"$(dpkg-architecture -qDEB_HOST_GNU_TYPE)")
    [ -d "${builds[0]}" ] || fail "no build folder of dpkg-buildpackage in $1"
    local build=${builds[0]} compile link flag
    compile=$(cat "$build"/CMakeFiles/tyurma_core.dir/flags.make "$build"/CMakeFiles/tyurma.dir/flags.make)
    link=$(cat "$build"/CMakeFiles/tyurma.dir/link.txt)
    for flag in $(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get CPPFLAGS) \
                $(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get CXXFLAGS); do
        [[ $flag == -ffile-prefix-map=* ]] && continue
        [[ " $compile " == *" $flag "* ]] || fail "the game is compiled without $flag"
    done
    for flag in $(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get LDFLAGS); do
        [[ " $link " == *" $flag "* ]] || fail "the game is linked without $flag"
    done
    [[ " $compile " == *" -D_FORTIFY_SOURCE="[1-9]* ]] || fail "the game is compiled without _FORTIFY_SOURCE"
}

# deb_binary DIR: the packed game is hardened as Debian asks (a
# position-independent executable, its relocations read-only and bound at
# start, the stack protector in) and carries no .comment section.
check_deb_binary() {
    need dpkg-deb readelf
    local deb work binary=usr/games/tyurma
    deb=$(the_deb "$1")
    work=$(mktemp -d)
    dpkg-deb -x "$deb" "$work"
    local header dynamic sections symbols
    header=$(readelf -h "$work/$binary") dynamic=$(readelf -d "$work/$binary")
    sections=$(readelf -S -W "$work/$binary") symbols=$(readelf --dyn-syms -W "$work/$binary")
    grep -q 'Type:.*DYN' <<<"$header" || fail "the game is not a position-independent executable"
    grep -q 'GNU_RELRO' <<<"$(readelf -l -W "$work/$binary")" || fail "the game has no read-only relocations (relro)"
    grep -Eq '\(FLAGS\).*\bNOW\b|\(FLAGS_1\).*\bNOW\b|\(BIND_NOW\)' <<<"$dynamic" || fail "the game's symbols are not bound at start (bindnow)"
    grep -q '__stack_chk_fail' <<<"$symbols" || fail "the game has no stack protector"
    ! grep -q ' \.comment ' <<<"$sections" || fail "the game still has a .comment section"
    rm -rf "$work"
}

# deb_lintian DIR: Debian's own checker, every tag shown, finds nothing in
# the source package and the binary ones (the .changes names them all). No
# configuration file or LINTIAN_* variable of this machine may hide a tag;
# what debian/source/lintian-overrides names, each with its reason, is not
# shown. lintian warns on standard error that it runs as root; that is the
# test machine's business, not the package's.
check_deb_lintian() {
    need lintian
    local changes=("$1"/tyurma_*.changes) out status=0
    [ -f "${changes[0]}" ] || fail "no .changes in $1"
    out=$(lintian --no-cfg --ignore-lintian-env --pedantic --display-experimental --info \
        --fail-on error,warning,info,pedantic,experimental "${changes[0]}") || status=$?
    printf '%s\n' "$out"
    [ -z "$out" ] || fail "lintian reports: $(grep -E '^[A-Z]: ' <<<"$out")"
    [ "$status" -eq 0 ] || fail "lintian failed with status $status"
}

# deb_autopkgtest DIR WORK OUT: the source package's autopkgtest
# (debian/tests/) run on the built .deb, on this machine, which it installs
# the package on: removed again after the test where it was not installed
# before.
check_deb_autopkgtest() {
    need autopkgtest dpkg-query
    local deb tree=("$2"/tyurma-*/) out=$3 before status=0
    deb=$(the_deb "$1")
    [ -f "${tree[0]}/debian/tests/control" ] || fail "no unpacked source with debian/tests in $2"
    # Installing needs root, as the test command's installs do.
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    before=$(dpkg-query -W -f='${Status}' tyurma 2>/dev/null || true)
    rm -rf "$out"
    "${sudo[@]}" autopkgtest --output-dir="$out" "$deb" "${tree[0]}" -- null || status=$?
    if [[ $before != *'install ok installed'* ]]; then
        "${sudo[@]}" dpkg --purge tyurma >/dev/null || true
    fi
    [ "$status" -eq 0 ] || fail "autopkgtest failed with status $status (see $out)"
    grep -qx 'scripted-games *PASS' "$out/summary" || fail "the scripted games did not pass: $(cat "$out/summary")"
}

# deb_install DIR ROOT: the package installed by dpkg into a throwaway root
# with a dpkg database of its own. The root has none of the libraries the game
# needs, so only the dependencies are overridden.
check_deb_install() {
    need dpkg
    local deb root=$2
    deb=$(the_deb "$1")
    rm -rf "$root"
    mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
    : >"$root/var/lib/dpkg/status"
    dpkg --root="$root" --force-depends --log=/dev/null -i "$deb"
    same "the package's state" "install ok installed" "$(dpkg-query --root="$root" -W -f='${Status}' tyurma)"
    [ -x "$root/usr/games/tyurma" ] || fail "no /usr/games/tyurma after installing"
}

# deb_documents ROOT: the documents the package installed are the tree's
# own, as Debian's layout ships them.
check_deb_documents() {
    debian_documents "$1"
}

# deb_man ROOT: after the install, the manual reader finds the pages by name
# in section 6 and shows the English one in the C locale, without a word lost
# or a warning, and the Russian one in a Russian locale.
check_deb_man() {
    need man localedef
    local root=$1
    local english=$root/usr/share/man/man6/tyurma.6.gz russian=$root/usr/share/man/ru/man6/tyurma.6.gz
    # A Russian locale of the check's own, made from the system's locale
    # sources: the machine need not have one installed.
    local locales errors
    locales=$(mktemp -d) errors=$(mktemp)
    localedef -i ru_RU -f UTF-8 "$locales/ru_RU.UTF-8" 2>"$errors" || fail "localedef cannot make ru_RU.UTF-8: $(cat "$errors")"
    : >"$errors"
    unset LANGUAGE LC_MESSAGES LC_CTYPE
    export MANWIDTH=80 MANPATH="$root/usr/share/man"

    # shows LANGUAGE PAGE ENVIRONMENT...: man finds PAGE and shows it, by name and
    # by file, under the environment given.
    local by_name by_file out
    shows() {
        local language=$1 page=$2 found
        shift 2
        found=$(env "$@" man -w tyurma)
        same "the page man finds under $*" "$page" "$found"
        by_name=$(env "$@" man 6 tyurma 2>>"$errors")
        by_file=$(env "$@" man -l "$found" 2>>"$errors")
        for out in "$by_name" "$by_file"; do
            case $language in
            en)
                [[ $(head -n 1 <<<"$out") =~ ^TYURMA\(6\).*Games.*TYURMA\(6\)$ ]] || fail "the English page's header under $*: $(head -n 1 <<<"$out")"
                grep -q '^NAME$' <<<"$out" || fail "the English page has no NAME section under $*"
                grep -q 'tyurma - Tyurma (Prison), a text adventure in Russian' <<<"$out" || fail "the English name line is missing under $*"
                grep -q '^EXIT STATUS$' <<<"$out" || fail "the English page has no EXIT STATUS section under $*"
                ;;
            ru)
                [[ $(head -n 1 <<<"$out") =~ ^TYURMA\(6\).*Игры.*TYURMA\(6\)$ ]] || fail "the Russian page's header under $*: $(head -n 1 <<<"$out")"
                grep -q '^ИМЯ$' <<<"$out" || fail "the Russian page has no ИМЯ section under $*"
                grep -q 'tyurma - Тюрьма, текстовая приключенческая игра' <<<"$out" || fail "the Russian name line is missing under $*"
                grep -q '^КОД ВОЗВРАТА$' <<<"$out" || fail "the Russian page has no exit status section under $*"
                ;;
            esac
        done
        [ ! -s "$errors" ] || fail "man complained under $*: $(sort "$errors" | uniq -c | head -n 5)"
    }
    shows en "$english" LANG=C LC_ALL=
    shows en "$english" LC_ALL=C
    # Under the C locale the English page keeps its words, in ASCII.
    [[ $(env LC_ALL=C man 6 tyurma | tr -s ' \n' '  ') == *"idi na sever"* ]] || fail "the English page under LC_ALL=C lost the command words"
    shows en "$english" LC_ALL=C.UTF-8
    shows ru "$russian" LOCPATH="$locales" LANG=ru_RU.UTF-8 LC_ALL=
    shows ru "$russian" LOCPATH="$locales" LC_ALL=ru_RU.UTF-8
    rm -rf "$locales" "$errors"
}

# desktop ROOT: the desktop entry and the AppStream metainfo pass their
# validators, and say what the game is: a terminal game, named in Russian
# and in English, with the icon the package installs.
check_desktop() {
    need desktop-file-validate appstreamcli
    local share=$1/usr/share out
    local entry=$share/applications/tyurma.desktop metainfo=$share/metainfo/org.example.tyurma.metainfo.xml
    out=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $out"
    [ -z "$out" ] || fail "desktop-file-validate complains: $out"
    out=$(appstreamcli validate --no-net --pedantic "$metainfo" 2>&1) || fail "appstreamcli validate: $out"
    field() { sed -n "s/^$1=//p" "$entry"; }
    same "Terminal" true "$(field Terminal)"
    same "Categories" "Game;AdventureGame;" "$(field Categories)"
    same "Name[ru]" "Тюрьма" "$(field 'Name\[ru\]')"
    [ -n "$(field Name)" ] && [ -n "$(field Comment)" ] && [ -n "$(field 'Comment\[ru\]')" ] \
        || fail "the entry lacks an English or Russian Name or Comment"
    same "Exec" tyurma "$(field Exec)"
    local icon
    icon=$share/icons/hicolor/scalable/apps/$(field Icon).svg
    [ -f "$icon" ] || fail "no icon $icon for Icon=$(field Icon)"
    grep -q '<svg[ >]' "$icon" || fail "$icon is no SVG"
    grep -q '<launchable type="desktop-id">tyurma.desktop</launchable>' "$metainfo" || fail "the metainfo does not launch tyurma.desktop"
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
# error, and plays the opening fight, checked as the scripted games under
# Wine are (tests/e2e/run_case.cmake).
check_zip_run() {
    need unzip iconv
    local dir=$1 version=$2 work=$3
    local top="tyurma-$version-windows-x86_64" wine wineserver
    . "$SOURCE_DIR/tests/windows/find_wine.sh"
    find_wine || fail "Wine is not installed"
    rm -rf "$work"
    mkdir -p "$work"
    unzip -q "$dir/$top.zip" -d "$work"
    export WINEPREFIX="$work/wine" WINEDEBUG=-all
    local exe="$work/$top/tyurma.exe" cases="$SOURCE_DIR/tests/e2e/cases"
    # The first start makes the Wine prefix and says so on standard error.
    "$wine" "$exe" --version </dev/null >/dev/null 2>&1 || fail "Wine cannot start tyurma.exe"

    # played WRAPPER GAME NAME OPTION...: the game checked as the scripted
    # games under Wine are (tests/e2e/run_case.cmake), started by WRAPPER
    # (a CMake list) in the current folder, with the options of the
    # compare step.
    played() {
        local wrapper=$1 game=$2 name=$3
        shift 3
        "${CMAKE:-cmake}" -DGAME="$game" -DWRAPPER="$wrapper" -DTRANSFORM=dos -DNAME="$name" \
            -DWORK="$work/runs" "$@" -P "$SOURCE_DIR/tests/e2e/run_case.cmake"
    }
    # run NAME STATUS STDOUT-FILE STDERR-FILE ARGUMENT...: tyurma.exe with
    # the arguments and the opening fight waiting as its input; an empty
    # file name means that stream stays empty.
    run() {
        local name=$1 status=$2 out=$3 err=$4 arguments
        shift 4
        arguments=$(IFS=';'; echo "$*")
        played "$wine" "$exe" "$name" -DINPUTS="$cases/opening.in" -DEXPECTED="$out" \
            -DEXPECTED_STDERR="$err" -DSTATUS="$status" -DARGS="$arguments" || fail "tyurma.exe $*: see above"
    }
    run version 0 "$WORK_DIR/version.out" "" --version
    run help 0 "$SOURCE_DIR/tests/package/help.out" "" --help
    # Windows programs answer "/?" with their help.
    run slash_help 0 "$SOURCE_DIR/tests/package/help.out" "" '/?'
    # A refusal points to the help as Windows asks for it.
    run misuse 2 "" "$SOURCE_DIR/tests/package/misuse_windows.err" --hepl
    played "$wine" "$exe" opening -DCASE=opening || fail "tyurma.exe did not play the opening fight as expected"
    played "$wine" "$exe" opening_plain -DCASE=opening_plain ||
        fail "tyurma.exe did not play the opening fight in plain text as expected"

    # tyurma.cmd started from another folder still finds the game beside
    # it, and hands over its arguments, its streams and its exit status.
    local elsewhere=$work/elsewhere cmd
    mkdir -p "$elsewhere"
    cmd=$("$wine" winepath -w "$work/$top/tyurma.cmd" 2>/dev/null | tr -d '\r')
    [ -n "$cmd" ] || fail "winepath cannot name tyurma.cmd"
    through_cmd() { (cd "$elsewhere" && played "$wine;cmd;/c" "$cmd" "$@"); }
    through_cmd cmd_version -DARGS=--version -DINPUTS="$cases/opening.in" -DEXPECTED="$WORK_DIR/version.out" \
        || fail "tyurma.cmd --version from another folder: see above"
    through_cmd cmd_misuse -DARGS=--hepl -DINPUTS="$cases/opening.in" -DEXPECTED= -DSTATUS=2 \
        -DEXPECTED_STDERR="$SOURCE_DIR/tests/package/misuse_windows.err" \
        || fail "tyurma.cmd did not hand over the game's refusal and its exit status 2: see above"
    through_cmd cmd_opening -DCASE=opening \
        || fail "the game started by tyurma.cmd from another folder did not play the opening fight as expected"
}

# sums DIR: SHA256SUMS names every other file of the release, once, and each
# sum holds.
check_sums() {
    need sha256sum
    local dir=$1
    [ -f "$dir/SHA256SUMS" ] || fail "no SHA256SUMS in $dir"
    same "the files SHA256SUMS names" "$(cd "$dir" && find . -type f ! -name SHA256SUMS -printf '%P\n' | LC_ALL=C sort)" \
        "$(sed 's/^[0-9a-f]\{64\}  //' "$dir/SHA256SUMS" | LC_ALL=C sort)"
    (cd "$dir" && sha256sum --check --strict --quiet SHA256SUMS) || fail "a sum of SHA256SUMS does not hold"
}

# source_tarball DIR VERSION: the release's source, tyurma-VERSION.tar.gz,
# unpacks into tyurma-VERSION/ and holds the source files git tracks, no
# more: no generated table, no WebAssembly, no stripped script, nothing of a
# build; and none of Debian's packaging, which its source package adds.
check_source_tarball() {
    need tar git
    local dir=$1 version=$2 listing tarball
    tarball=$dir/tyurma-$version.tar.gz
    [ -f "$tarball" ] || fail "no tyurma-$version.tar.gz in $dir"
    listing=$(tar -tzf "$tarball" | grep -v '/$')
    local outside
    outside=$(grep -v "^tyurma-$version/" <<<"$listing" || true)
    [ -z "$outside" ] || fail "files outside tyurma-$version/: $outside"
    listing=$(sed "s|^tyurma-$version/||" <<<"$listing" | LC_ALL=C sort)
    local made
    made=$(grep -E '(^|/)(build|generated|obj-[^/]*|node_modules)/|\.(inc|wasm|o|a)$|(^|/)tyurma\.js$|\.min\.js$|^debian/' <<<"$listing" || true)
    [ -z "$made" ] || fail "the source tarball holds what a build makes or Debian's packaging: $made"
    grep -qx content/prison.json <<<"$listing" || fail "the source tarball has no content/prison.json"
    grep -qx CMakeLists.txt <<<"$listing" || fail "the source tarball has no CMakeLists.txt"
    # Every file is one git tracks, as a checkout of the release has it.
    if git -C "$SOURCE_DIR" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
        local strangers
        strangers=$(LC_ALL=C comm -23 <(printf '%s\n' "$listing") <(git -C "$SOURCE_DIR" ls-files | LC_ALL=C sort))
        [ -z "$strangers" ] || fail "the source tarball holds files git does not track: $strangers"
    fi
}

# page_zip DIR VERSION: the page's zip for a static host holds the page's
# folder at its top: index.html, the service worker and every file of
# web/files.txt; the page names its files by relative addresses only, so
# that it plays from a sub-path and inside another site's frame.
check_page_zip() {
    need unzip
    local dir=$1 version=$2 zip work
    zip=$dir/tyurma-$version-page.zip
    [ -f "$zip" ] || fail "no tyurma-$version-page.zip in $dir"
    same "the files of the page's zip" \
        "$( (printf '%s\n' index.html sw.js; sed -n 's/^\(load\|kept\) \([^ ]*\).*/\2/p' "$SOURCE_DIR/web/files.txt") | LC_ALL=C sort)" \
        "$(unzip -Z1 "$zip" | LC_ALL=C sort)"
    work=$(mktemp -d)
    unzip -q "$zip" -d "$work"
    local rooted
    rooted=$(grep -Eno '(href|src)="/[^"]*"' "$work/index.html" || true)
    [ -z "$rooted" ] || fail "index.html names files from the site's root: $rooted"
    rooted=$(grep -Eno '"(start_url|scope|src)": *"/[^"]*"' "$work/manifest.webmanifest" || true)
    [ -z "$rooted" ] || fail "the manifest names the site's root: $rooted"
    grep -q "<meta name=\"tyurma-version\" content=\"$version\">" "$work/index.html" \
        || fail "index.html does not say version $version"
    rm -rf "$work"
}

check=$1
shift
"check_$check" "$@"
