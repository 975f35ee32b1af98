#!/usr/bin/env bash
# Renders contact sheets of all figure pictures, with their numbers, for
# looking at the engraving: contact-sheet [output folder] (default /tmp/contact-sheet)
# Pages of 60 figures: contact-1.png .. contact-10.png.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
out="${1:-/tmp/contact-sheet}"
mkdir -p "$out"
per_page=60
page=1
for ((first = 1; first <= 560; first += per_page)); do
  args=()
  for ((f = first; f < first + per_page && f <= 560; f++)); do
    args+=(-label "$f" "$root/resources/IMAGES/$((f + 100)).png")
  done
  montage "${args[@]}" -tile 4x -geometry +6+4 -pointsize 11 -background '#e8e8e8' "$out/contact-$page.png"
  page=$((page + 1))
done
echo "contact sheets in $out"
