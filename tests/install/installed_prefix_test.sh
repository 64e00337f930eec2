#!/usr/bin/env bash
# Installs the build tree into a temporary prefix and uses it as a desktop would:
# the programs run from there, .bhd files map to their type by name and by content
# and open in Quillon, and every install file passes its format's own validator.
# Usage: installed_prefix_test.sh BUILD_DIR MAKE_SAMPLE_BHD SKIN_ICON VERSION
set -euo pipefail
build=$1 make_sample=$2 skin_icon=$3 version=$4
app_id=example.quillon.Quillon
bhd_type=video/x-bhd

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
expect_eq() { [[ $2 == "$3" ]] || fail "$1: got '$2', want '$3'"; }

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" > /dev/null
share=$prefix/share

# Programs, and none of the maintainers' tools.
expect_eq "bhd2mp4 --version" "$("$prefix/bin/bhd2mp4" --version)" "bhd2mp4 (Quillon) $version"
[[ -x $prefix/bin/quillon ]] || fail "quillon is not installed"
for tool in skin_images app_icons skin-preview notice-reply notice-probe make-sample-bhd quillon_skin_pack; do
  [[ ! -e $prefix/bin/$tool ]] || fail "maintainers' tool $tool is installed"
done

# A conversion by the installed converter, read back by ffprobe.
"$make_sample" "$work/cam1.bhd"
"$prefix/bin/bhd2mp4" -d "$work" "$work/cam1.bhd"
expect_eq "streams of the converted file" \
  "$(ffprobe -v error -show_entries stream=codec_name -of csv=p=0 "$work/cam1.mp4" | sort | tr '\n' ' ')" "aac h264 "

# Every installed program has a man page that renders without a groff warning.
for program in "$prefix"/bin/*; do
  name=${program##*/}
  page=$share/man/man1/$name.1.gz
  if [[ ! -f $page ]]; then
    fail "$name has no man page"
    continue
  fi
  text=$(MANWIDTH=80 man --warnings -l "$page" 2> "$work/man-warnings")
  [[ ! -s $work/man-warnings ]] || fail "man page of $name: $(cat "$work/man-warnings")"
  grep -q "^NAME" <<< "$text" && grep -q "^       $name - " <<< "$text" || fail "man page of $name has no NAME line"
done
bhd2mp4_page=$(MANWIDTH=200 man -l "$share/man/man1/bhd2mp4.1.gz")
for section in SYNOPSIS "EXIT STATUS" EXAMPLES; do
  grep -q "^$section" <<< "$bhd2mp4_page" || fail "bhd2mp4 man page lacks $section"
done
# Generated from --help: each option that --help lists is in the page.
for option in $("$prefix/bin/bhd2mp4" --help | grep -oE '^  (-[a-z], )?--?[a-z]+' | grep -oE -- '--?[a-z]+$'); do
  grep -qe "$option" <<< "$bhd2mp4_page" || fail "bhd2mp4 man page lacks option $option"
done

# Install files, each checked by its format's own validator.
desktop=$share/applications/$app_id.desktop
desktop-file-validate "$desktop" || fail "desktop-file-validate rejects $desktop"
grep -qx "Exec=quillon %F" "$desktop" || fail "desktop entry does not hand files to quillon"
appstreamcli validate --no-net "$share/metainfo/$app_id.metainfo.xml" > "$work/appstream" ||
  fail "appstreamcli rejects the metainfo: $(cat "$work/appstream")"
for size in 16 22 24 32 48 64 128 256; do
  icon=$share/icons/hicolor/${size}x${size}/apps/$app_id.png
  expect_eq "size of $icon" "$(identify -format '%wx%h' "$icon" 2>&1)" "${size}x${size}"
done
expect_eq "pixels that differ between the 48 px icon and the skin's" \
  "$(compare -metric AE -fuzz 2% "$share/icons/hicolor/48x48/apps/$app_id.png" "$skin_icon" null: 2>&1)" "0"

# File type and default application, in a private user data folder.
export XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config XDG_DATA_DIRS=/usr/share
export XDG_CURRENT_DESKTOP="" DE=""
mkdir -p "$XDG_DATA_HOME/applications" "$XDG_CONFIG_HOME"
xdg-mime install --mode user "$share/mime/packages/quillon-bhd.xml"
cp "$desktop" "$XDG_DATA_HOME/applications/"
update-desktop-database "$XDG_DATA_HOME/applications"

cp "$work/cam1.bhd" "$work/renamed-recording"
cp "$work/cam1.mp4" "$work/renamed-movie"
head -c 100 /dev/urandom > "$work/noise.bhd"
while read -r file want; do
  expect_eq "type of ${file##*/}" "$(xdg-mime query filetype "$file")" "$want"
done << CASES
$work/cam1.bhd $bhd_type
$work/renamed-recording $bhd_type
$work/noise.bhd $bhd_type
$work/renamed-movie video/mp4
CASES
expect_eq "application for $bhd_type" "$(xdg-mime query default "$bhd_type")" "$app_id.desktop"

((failures == 0)) || { echo "$failures check(s) failed" >&2; exit 1; }
echo "installed prefix: all checks passed"
