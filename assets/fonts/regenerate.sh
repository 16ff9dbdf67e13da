#!/usr/bin/env bash
# Regenerates the bundled Alexandria fonts (SIL OFL 1.1): for each weight the
# screens use, the arabic and latin subsets of the npm package
# @fontsource/alexandria 5.3.0 are decompressed and merged into one TTF, so
# that one font file shapes Arabic and draws Latin digits.
# Needs npm, woff2_decompress (Debian woff2) and fontTools (python3-fonttools).
set -euo pipefail
# The system Python: python3-fonttools is installed for it.
python=${PYTHON:-/usr/bin/python3}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

npm pack --silent @fontsource/alexandria@5.3.0 >/dev/null
tar xzf fontsource-alexandria-5.3.0.tgz
cp package/LICENSE "$here/OFL.txt"

for weight in 300 400 500 600 700; do
  for subset in arabic latin; do
    cp "package/files/alexandria-$subset-$weight-normal.woff2" .
    woff2_decompress "alexandria-$subset-$weight-normal.woff2"
  done
  "$python" -m fontTools.merge --output-file="$here/Alexandria-$weight.ttf" \
    "alexandria-arabic-$weight-normal.ttf" "alexandria-latin-$weight-normal.ttf"
  # One family for every weight: the subsets name the light and the medium
  # weights as families of their own ("Alexandria Light"), which would make
  # each weight a separate family once installed.
  "$python" - "$here/Alexandria-$weight.ttf" "$weight" <<'PY'
import sys
from fontTools.ttLib import TTFont
path, weight = sys.argv[1], int(sys.argv[2])
style = {300: "Light", 400: "Regular", 500: "Medium", 600: "SemiBold", 700: "Bold"}[weight]
font = TTFont(path)
names = font["name"]
for name_id in (1, 2, 16, 17):
    names.removeNames(nameID=name_id)
names.setName("Alexandria", 1, 3, 1, 0x409)
names.setName("Bold" if weight == 700 else "Regular", 2, 3, 1, 0x409)
names.setName("Alexandria", 16, 3, 1, 0x409)
names.setName(style, 17, 3, 1, 0x409)
font.save(path)
PY
done
