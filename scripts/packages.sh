# Installs the Debian packages given as arguments that are not installed yet,
# through apt-get, as root or with sudo. Sourced by the other scripts, or run
# as the installer scripts/test.sh calls:
#
#   bash scripts/packages.sh missing PACKAGE...   prints those not installed
#   bash scripts/packages.sh install PACKAGE...   installs those not installed

# missing_packages PACKAGE...: prints, one a line, those that are not
# installed. Without dpkg nothing can be told, and nothing is printed.
missing_packages() {
    local pkg status
    command -v dpkg-query >/dev/null 2>&1 || return 0
    for pkg in "$@"; do
        # The whole status, read before it is looked at: no pipe whose
        # reader may stop early.
        status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
        if [[ $status != *'install ok installed'* ]]; then
            printf '%s\n' "$pkg"
        fi
    done
}

# list_packages FILE: the packages a list file names, one a line. One
# package a line; "#" starts a comment. A line may end in "if-missing=CMD":
# the package is needed only when the command CMD is not found. So a
# package that brings a command is not installed over another that already
# brings it (Debian's npm conflicts with a nodejs that bundles its own npm).
# A line "include OTHER" names the packages of the list OTHER, a path from
# the folder of FILE, so that packages many lists need are named once.
list_packages() {
    local pkg condition rest
    while read -r pkg condition rest; do
        [ -n "$pkg" ] || continue
        if [ "$pkg" = include ]; then
            [ -f "$(dirname "$1")/$condition" ] || { echo "$1: no list $condition to include" >&2; return 1; }
            list_packages "$(dirname "$1")/$condition" || return 1
            continue
        fi
        if [[ $condition == if-missing=* ]] && command -v "${condition#if-missing=}" >/dev/null 2>&1; then
            continue
        fi
        printf '%s\n' "$pkg"
    done < <(sed 's/#.*//' "$1")
}

packages_updated=
ensure_packages() {
    local missing
    if ! command -v dpkg-query >/dev/null 2>&1; then
        echo "No dpkg here: make sure these are installed: $*" >&2
        return 0
    fi
    mapfile -t missing < <(missing_packages "$@")
    [ ${#missing[@]} -eq 0 ] && return 0

    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        if ! command -v sudo >/dev/null 2>&1; then
            echo "Missing packages: ${missing[*]}; install them as root (apt-get install)." >&2
            return 1
        fi
        sudo=(sudo)
    fi
    echo "Installing: ${missing[*]}"
    if [ -z "$packages_updated" ]; then
        "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q || return 1
        packages_updated=yes
    fi
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
    case ${1:-} in
    missing) shift; missing_packages "$@" ;;
    install) shift; ensure_packages "$@" ;;
    *) echo "usage: $0 missing|install PACKAGE..." >&2; exit 2 ;;
    esac
fi
