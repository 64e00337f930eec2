#!/bin/sh
# fetch_debian_source.sh NAME DEST
# Unpacks Debian 12's source package NAME, Debian's patches applied, into DEST.
# apt-get checks the files against the release's signed index on the way.
set -eu
name=$1
dest=$2
mkdir -p "$(dirname "$dest")"
work=$(mktemp -d "$(dirname "$dest")/.fetch-$name.XXXXXX")
trap 'rm -rf "$work"' EXIT
if ! (cd "$work" && apt-get source -q "$name/bookworm" >log 2>&1); then
  cat "$work/log" >&2
  echo "fetch_debian_source.sh: cannot get the source of $name; scripts/install-deps.sh adds the deb-src entry it needs" >&2
  exit 1
fi
unpacked=$(find "$work" -mindepth 1 -maxdepth 1 -type d)
rm -rf "$dest"
mv "$unpacked" "$dest"
