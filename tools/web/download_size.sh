#!/bin/sh
# The browser build's whole download: each file the page loads, as served and gzipped.
# Exits 1 when the total as served is not under 4 MB.
#   download_size.sh BUILD_WEB_DIR
set -eu
dir=${1:-build-web}
limit=4000000
total=0
total_gz=0
printf '%-12s %10s %10s\n' file bytes gzip-9
for f in index.html zonkar.js zonkar.wasm zonkar.data; do
    [ -f "$dir/$f" ] || { echo "download_size: no $dir/$f"; exit 2; }
    bytes=$(wc -c <"$dir/$f")
    gz=$(gzip -9 -c "$dir/$f" | wc -c)
    printf '%-12s %10d %10d\n' "$f" "$bytes" "$gz"
    total=$((total + bytes))
    total_gz=$((total_gz + gz))
done
printf '%-12s %10d %10d\n' total "$total" "$total_gz"
if [ "$total" -ge "$limit" ]; then
    echo "download_size: $total bytes, not under $limit"
    exit 1
fi
