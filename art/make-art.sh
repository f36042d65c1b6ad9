#!/usr/bin/env bash
# Turns the PNG source art into the files the resource script names:
#   make-art.sh PNGDIR OUTDIR
# OUTDIR/Quellix.ico   64, 48, 40, 32, 24, 20, 16 px at 32 bpp (alpha and AND
#                      mask), 32 and 16 px at 8 bpp (256 colours, AND mask) for old systems
# OUTDIR/<name>.bmp    32 bpp BI_RGB, bottom-up, straight (not premultiplied)
#                      alpha in the fourth byte; fully transparent pixels are 0,0,0,0:
#                      a picture at 100 %
# OUTDIR/<name>-125.dib and so on: its drawings for the other scales, the same
#                      without the file header (a packed DIB, which the resource
#                      script includes as it is)
# Only bash, coreutils and ImageMagick's own convert.
set -euo pipefail

src=$1 out=$2
IM=/usr/bin/convert
[ -x "$IM" ] || { echo "make-art: $IM (ImageMagick) is missing" >&2; exit 1; }
mkdir -p "$out"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

le16() { printf "\\x$(printf %02x $(($1 & 255)))\\x$(printf %02x $((($1 >> 8) & 255)))"; }
le32() { le16 $(($1 & 65535)); le16 $((($1 >> 16) & 65535)); }
u32at() { od -An -tu4 -j"$2" -N4 "$1" | tr -d ' '; }
u16at() { od -An -tu2 -j"$2" -N2 "$1" | tr -d ' '; }

# size PNG: its width, after checking that it is square.
size() {
  local wh
  wh=$("$IM" "$1" -format '%w %h' info:)
  [ "${wh% *}" = "${wh#* }" ] || { echo "make-art: $1 is not square ($wh)" >&2; exit 1; }
  echo "${wh% *}"
}

# Bottom-up BGRA rows, transparent pixels black.
bgra() { "$IM" "$1" -alpha set -background black -alpha background -flip -depth 8 BGRA:-; }

# The icon's AND mask: 1 where the pixel is less than half opaque, rows
# padded to 32 bits, bottom-up.
andmask() {
  local w=$2 pw=$(( ($2 + 31) / 32 * 32 ))
  "$IM" "$1" -alpha extract -threshold 50% -background black -gravity NorthWest \
    -extent "${pw}x$w" -flip PBM:"$tmp/mask.pbm"
  tail -c $(( pw / 8 * w )) "$tmp/mask.pbm"
}

bmp32() {
  local w n
  w=$(size "$1"); n=$((w * w * 4))
  {
    printf BM; le32 $((54 + n)); le32 0; le32 54
    le32 40; le32 "$w"; le32 "$w"; le16 1; le16 32; le32 0; le32 "$n"; le32 2835; le32 2835; le32 0; le32 0
    bgra "$1"
  } > "$2"
}

# Icon images as DIBs (height doubled for the AND mask) in $tmp/ico.N.
dib32() {
  local w n m
  w=$(size "$1"); n=$((w * w * 4)); m=$(( (w + 31) / 32 * 4 * w ))
  {
    le32 40; le32 "$w"; le32 $((2 * w)); le16 1; le16 32; le32 0; le32 $((n + m)); le32 0; le32 0; le32 0; le32 0
    bgra "$1"
    andmask "$1" "$w"
  } > "$2"
}

dib8() {
  local w bmp="$tmp/palette.tmp" bits comp colours off m
  w=$(size "$1"); m=$(( (w + 31) / 32 * 4 * w ))
  # Edges are blended over the classic 3D face grey; clear pixels are black
  # so that the XOR part leaves the screen as it is.
  "$IM" "$1" \( +clone -background '#c0c0c0' -alpha remove \) \
    \( -clone 0 -alpha extract -threshold 50% \) -delete 0 -compose multiply -composite \
    -dither None -colors 256 -type Palette -compress None BMP3:"$bmp"
  bits=$(u16at "$bmp" 28); comp=$(u32at "$bmp" 30); colours=$(u32at "$bmp" 46); off=$(u32at "$bmp" 10)
  [ "$bits" = 8 ] && [ "$comp" = 0 ] || { echo "make-art: $1 did not come out as 8-bit BI_RGB" >&2; exit 1; }
  [ "$colours" = 0 ] && colours=256
  {
    le32 40; le32 "$w"; le32 $((2 * w)); le16 1; le16 8; le32 0; le32 $((w * w + m)); le32 0; le32 0
    le32 "$colours"; le32 0
    tail -c +$((14 + 40 + 1)) "$bmp" | head -c $((off - 54 + w * w))
    andmask "$1" "$w"
  } > "$2"
}

ico() {
  local dest=$1 n=0 entries=() f
  shift
  while [ $# -gt 0 ]; do
    "dib$1" "$src/$2.png" "$tmp/ico.$n"
    entries+=("$1 $(size "$src/$2.png") $tmp/ico.$n")
    n=$((n + 1)); shift 2
  done
  {
    le16 0; le16 1; le16 "$n"
    local offset=$((6 + 16 * n)) bpp w len
    for f in "${entries[@]}"; do
      read -r bpp w f <<< "$f"
      len=$(stat -c %s "$f")
      printf "\\x$(printf %02x $((w & 255)))\\x$(printf %02x $((w & 255)))\\x00\\x00"
      le16 1; le16 "$bpp"; le32 "$len"; le32 "$offset"
      offset=$((offset + len))
    done
    for f in "${entries[@]}"; do cat "${f##* }"; done
  } > "$dest"
}

for name in status0 status1 status2 status3 status4 status5 \
            legend_red legend_blue legend_green btn_refresh btn_run; do
  bmp32 "$src/$name.png" "$tmp/$name.bmp"
  for drawing in "$name-125" "$name-150" "$name-200"; do
    bmp32 "$src/$drawing.png" "$tmp/$drawing.bmp"
    tail -c +15 "$tmp/$drawing.bmp" > "$tmp/$drawing.dib"
    rm "$tmp/$drawing.bmp"
  done
done
ico "$tmp/Quellix.ico" 32 icon64 32 icon48 32 icon40 32 icon32 32 icon24 32 icon20 32 icon16 8 icon32 8 icon16
mv "$tmp"/*.bmp "$tmp"/*.dib "$tmp/Quellix.ico" "$out/"
