#!/bin/sh
# zonkar.exe of a Windows build (make windows) in a window under Wine on a private Xvfb,
# measured as the SDL window is (bench/sdl_window.sh): the figures are Wine's, with its
# own share of the processor and memory, not a Windows machine's.
# Usage: bench/windows_window.sh BUILD_DIR WINDOWS_BUILD_DIR   Prints "win_name value" lines.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
win=$(cd "$2" && pwd)
[ -x "$win/wine-run" ] && [ -f "$win/zonkar.exe" ] || { echo "windows_window: no Windows build in $win" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat > "$work/zonkar" <<SCRIPT
#!/bin/sh
ZONKAR_WINEPREFIX='$win/wineprefix-window' exec '$win/wine-run' '$win/zonkar.exe' "\$@"
SCRIPT
chmod +x "$work/zonkar"
"$here/sdl_window.sh" "$build" "$work/zonkar" | sed 's/^/win_/'
