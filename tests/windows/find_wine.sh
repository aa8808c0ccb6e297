# Finds Wine for the scripts that run the Windows build; sourced. Sets
# "wine" to the program that starts a Windows program, and "wineserver" to
# its server, or fails naming the package to install.
#
# Debian's wine64 package installs the 64-bit loader without a wrapper on
# the PATH; elsewhere "wine64" or "wine" is on the PATH.
find_wine() {
    local candidate
    wine="" wineserver=""
    for candidate in /usr/lib/wine/wine64 "$(command -v wine64 || true)" "$(command -v wine || true)"; do
        if [ -n "$candidate" ] && [ -x "$candidate" ]; then
            wine=$candidate
            break
        fi
    done
    if [ -z "$wine" ]; then
        echo "Wine was not found: install wine64" >&2
        return 1
    fi
    wineserver=$(dirname "$wine")/wineserver64
    [ -x "$wineserver" ] || wineserver=$(dirname "$wine")/wineserver
    if [ ! -x "$wineserver" ]; then
        wineserver=$(command -v wineserver || true)
    fi
    return 0
}
