#!/bin/bash
# unpack_zip.sh ZIP DIR: unpacks the Windows zip into DIR (emptied first) and checks it:
# one folder, Zonkar, holding the game, its data in data/ and the README, and a game
# that needs no DLL but the system's own.
set -u
[ $# -eq 2 ] || { echo "usage: unpack_zip.sh ZIP DIR"; exit 2; }
zip=$1 dir=$2
fail() {
    echo "FAIL: $*"
    exit 1
}
[ -f "$zip" ] || fail "no $zip"
rm -rf "$dir"
mkdir -p "$dir"
unzip -q "$zip" -d "$dir" || fail "$zip does not unpack"
game=$dir/Zonkar
for f in zonkar.exe README.txt data/PALDATAZonkar.PAL data/ZKART/zkWorld.BMP data/ZKART/ZONKARSPLASH.BMP \
         data/ZKSOUND/zkSplash.WAV; do
    [ -s "$game/$f" ] || fail "the zip holds no Zonkar/$f"
done
[ "$(ls "$dir")" = Zonkar ] || fail "the zip holds more than the folder Zonkar: $(ls "$dir" | tr '\n' ' ')"
# The DLLs every Windows has (names in any case); the compiler's runtimes must be linked in.
system_dlls="advapi32.dll gdi32.dll kernel32.dll ole32.dll user32.dll winmm.dll msvcrt.dll"
for dll in $(x86_64-w64-mingw32-objdump -p "$game/zonkar.exe" | sed -n 's/^\tDLL Name: //p' | tr A-Z a-z); do
    case " $system_dlls " in
        *" $dll "*) ;;
        *) fail "zonkar.exe needs $dll, which Windows does not have" ;;
    esac
done
x86_64-w64-mingw32-objdump -p "$game/zonkar.exe" | grep -q 'Subsystem.*Windows GUI' ||
    fail "zonkar.exe is not a GUI program: a console window would open"
echo "PASS: $(cd "$game" && find . -type f | wc -l) files in Zonkar/, only system DLLs"
