#!/usr/bin/env bash
# Checks the Debian package that scripts/package.sh built in BUILD_DIR: its
# control fields, that it holds exactly what the install rules install under
# /usr, owned by root and stripped, and that lintian finds nothing wrong.
# Usage: package_test.sh BUILD_DIR
set -euo pipefail
build=$1
shopt -s nullglob
debs=("$build"/quillon_*.deb)
((${#debs[@]} == 1)) || { echo "FAIL: want one package in $build, found ${#debs[@]}" >&2; exit 1; }
deb=${debs[0]}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
expect_eq() { [[ $2 == "$3" ]] || fail "$1: got '$2', want '$3'"; }

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
expect_eq Package "$(dpkg-deb -f "$deb" Package)" quillon
expect_eq Version "$(dpkg-deb -f "$deb" Version)" "$version-1"
expect_eq Architecture "$(dpkg-deb -f "$deb" Architecture)" "$(dpkg --print-architecture)"
expect_eq Section "$(dpkg-deb -f "$deb" Section)" video
[[ $(dpkg-deb -f "$deb" Maintainer) =~ ^[^\<]+\ \<[^@\>]+@[^\>]+\>$ ]] || fail "Maintainer is not 'name <address>'"
depends=$(dpkg-deb -f "$deb" Depends | tr ',' '\n' | sed 's/^ *//; s/ (.*//')
# From dpkg-shlibdeps: the libraries the programs link.
for package in libc6 libstdc++6 libqt6widgets6 libcurl4 libjsoncpp25 libzip4 zlib1g qt6-qpa-plugins; do
  grep -qxF "$package" <<< "$depends" || fail "Depends lacks $package: $(tr '\n' ' ' <<< "$depends")"
done

# The same files as an install of the build tree under /usr; nothing elsewhere.
DESTDIR=$work/staged cmake --install "$build" --prefix /usr > /dev/null
(cd "$work/staged" && find . -type f | sort) > "$work/installed"
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sort > "$work/packaged"
diff -u "$work/installed" "$work/packaged" || fail "package contents differ from the install rules"
owners=$(dpkg-deb -c "$deb" | awk '{print $2}' | sort -u)
expect_eq "owners in the package" "$owners" "root/root"

dpkg-deb -x "$deb" "$work/unpacked"
for program in "$work"/unpacked/usr/bin/*; do
  file -b "$program" | grep -q ', stripped' || fail "${program##*/} is not stripped"
done

# lintian refuses nothing at warning level or above (it only advises running as a user).
lintian --fail-on error,warning "$deb" > "$work/lintian" 2>&1 || fail "lintian: $(cat "$work/lintian")"
grep -E '^[EW]: ' "$work/lintian" && fail "lintian reports errors or warnings"

((failures == 0)) || { echo "$failures check(s) failed" >&2; exit 1; }
echo "package $deb: all checks passed"
