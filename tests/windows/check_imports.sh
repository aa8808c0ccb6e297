#!/usr/bin/env bash
# Fails when the program imports a DLL that is not part of Windows itself,
# such as the compiler's runtime (libstdc++-6.dll, libgcc_s_seh-1.dll,
# libwinpthread-1.dll).
#
#   check_imports.sh OBJDUMP PROGRAM.exe
set -euo pipefail
objdump=$1 program=$2
imports=$("$objdump" -p "$program" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr -d '\r')
if [ -z "$imports" ]; then
    echo "no imports found in $program: not a Windows program?" >&2
    exit 1
fi
echo "imports: $(echo $imports)"
status=0
while read -r dll; do
    case "${dll,,}" in
        kernel32.dll | msvcrt.dll | user32.dll | advapi32.dll | ucrtbase.dll | api-ms-win-*.dll) ;;
        *) echo "not a system DLL: $dll" >&2; status=1 ;;
    esac
done <<<"$imports"
exit $status
