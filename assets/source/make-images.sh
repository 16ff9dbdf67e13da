#!/usr/bin/env bash
# Regenerates the brand pictures under assets/images from the drawings here.
# Needs rsvg-convert (Debian librsvg2-bin) and ImageMagick. Run from anywhere.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
out="$here/../images"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

mark() { # x y scale background foreground accent
  sed -e "s/@X@/$1/" -e "s/@Y@/$2/" -e "s/@S@/$3/" -e "s/@BG@/$4/" -e "s/@FG@/$5/" -e "s/@ACCENT@/$6/" "$here/mark.svg.in"
}

# logo.jpg: the mark and the name on the primary navy, for the login brand panel.
cat > "$tmp/logo.svg" <<SVG
<svg xmlns="http://www.w3.org/2000/svg" width="480" height="200">
  <rect width="480" height="200" fill="#00306E"/>
  $(mark 30 40 1 '#FFFFFF' '#00306E' '#03DAC6')
  <text x="175" y="118" font-family="DejaVu Sans" font-weight="bold" font-size="50" fill="#FFFFFF">Tarvendo</text>
  <text x="178" y="152" font-family="DejaVu Sans" font-size="22" fill="#BFD3EE">Cashier</text>
</svg>
SVG

# logo_char.jpeg: the mark alone on navy, for the start-up screen.
cat > "$tmp/logo_char.svg" <<SVG
<svg xmlns="http://www.w3.org/2000/svg" width="240" height="240">
  <rect width="240" height="240" fill="#00306E"/>
  $(mark 40 40 1.333 '#FFFFFF' '#00306E' '#03DAC6')
</svg>
SVG

# login.png: a till with a receipt, under the logo on the brand panel.
cat > "$tmp/login.svg" <<SVG
<svg xmlns="http://www.w3.org/2000/svg" width="360" height="300">
  <rect width="360" height="300" fill="#00306E"/>
  <rect x="70" y="150" width="220" height="110" rx="14" fill="#FFFFFF"/>
  <rect x="95" y="170" width="120" height="40" rx="6" fill="#00306E"/>
  <g fill="#BFD3EE">
    <rect x="230" y="170" width="18" height="14" rx="3"/><rect x="254" y="170" width="18" height="14" rx="3"/>
    <rect x="230" y="190" width="18" height="14" rx="3"/><rect x="254" y="190" width="18" height="14" rx="3"/>
    <rect x="230" y="210" width="18" height="14" rx="3"/><rect x="254" y="210" width="18" height="14" rx="3"/>
  </g>
  <rect x="60" y="262" width="240" height="14" rx="6" fill="#BFD3EE"/>
  <path d="M120 150V40h110v110" fill="#FFFFFF" stroke="#BFD3EE" stroke-width="4"/>
  <path d="M120 40l11-10 11 10 11-10 11 10 11-10 11 10 11-10 11 10 11-10 11 10" fill="none" stroke="#BFD3EE" stroke-width="4"/>
  <g stroke="#00306E" stroke-width="6" stroke-linecap="round">
    <path d="M140 70h70"/><path d="M140 92h50"/><path d="M140 114h62"/>
  </g>
  <circle cx="285" cy="95" r="26" fill="#03DAC6"/>
  <path d="M273 95l9 9 16-18" fill="none" stroke="#00306E" stroke-width="6" stroke-linecap="round" stroke-linejoin="round"/>
</svg>
SVG

# logo_black.jpeg: the receipt logo, black on white (thermal paper prints black only).
cat > "$tmp/logo_black.svg" <<SVG
<svg xmlns="http://www.w3.org/2000/svg" width="380" height="120">
  <rect width="380" height="120" fill="#FFFFFF"/>
  $(mark 20 10 0.833 '#000000' '#FFFFFF' '#FFFFFF')
  <text x="135" y="78" font-family="DejaVu Sans" font-weight="bold" font-size="44" fill="#000000">Tarvendo</text>
</svg>
SVG

for name in logo logo_char login logo_black; do
  rsvg-convert "$tmp/$name.svg" -o "$tmp/$name.png"
done
convert "$tmp/logo.png" -quality 92 "$out/logo.jpg"
convert "$tmp/logo_char.png" -quality 92 "$out/logo_char.jpeg"
cp "$tmp/login.png" "$out/login.png"
convert "$tmp/logo_black.png" -background white -flatten -quality 95 "$out/logo_black.jpeg"
