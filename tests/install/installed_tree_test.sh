#!/usr/bin/env bash
# Installs the build into a temporary DESTDIR and checks the tree as a distribution would:
# the files under the one id, the validators of the desktop file and the metainfo, nothing
# of the tools installed, and the installed program answering --version.
#   installed_tree_test.sh <build folder>
set -euo pipefail
build="$1"
id=app.tallimor.Tallimor
fail() { echo "FAIL: $*" >&2; exit 1; }

for tool in desktop-file-validate appstreamcli; do
  command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/install-deps installs it)"
done

destdir="$(mktemp -d)"
trap 'rm -rf "$destdir"' EXIT
DESTDIR="$destdir" cmake --install "$build" --prefix /usr >/dev/null
root="$destdir/usr"

expected=(
  bin/tallimor
  "share/applications/$id.desktop"
  "share/metainfo/$id.metainfo.xml"
  "share/icons/hicolor/scalable/apps/$id.svg"
  share/man/man1/tallimor.1.gz
  share/doc/tallimor/changelog.Debian.gz
  share/lintian/overrides/tallimor
)
for size in 16 22 24 32 48 64 128 256 512; do
  expected+=("share/icons/hicolor/${size}x${size}/apps/$id.png")
done
for file in "${expected[@]}"; do
  [ -s "$root/$file" ] || fail "$file is not installed"
done

# Exactly these files: no tool, benchmark or test comes along.
installed="$(cd "$root" && find . -type f | sed 's|^\./||' | sort)"
wanted="$(printf '%s\n' "${expected[@]}" | sort)"
[ "$installed" = "$wanted" ] || fail "installed files differ from the expected ones:
$(diff <(echo "$wanted") <(echo "$installed") || true)"

# Each size is a real image of that size, drawn from the master.
for size in 16 48 512; do
  header="$(head -c 24 "$root/share/icons/hicolor/${size}x${size}/apps/$id.png" | od -An -tx1 -j16 | tr -d ' \n')"
  printf -v want '%08x%08x' "$size" "$size"
  [ "$header" = "$want" ] || fail "the ${size} px icon is $header, not ${size}x${size}"
done

desktop-file-validate "$root/share/applications/$id.desktop" || fail "desktop-file-validate refused the desktop file"
appstreamcli validate --no-net "$root/share/metainfo/$id.metainfo.xml" || fail "appstreamcli refused the metainfo"
grep -q "^Icon=$id\$" "$root/share/applications/$id.desktop" || fail "the desktop file names another icon"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$root/share/metainfo/$id.metainfo.xml" \
  || fail "the metainfo launches another desktop file"
manual="$(gzip -dc "$root/share/man/man1/tallimor.1.gz")"
grep -q '^\.SH FILES' <<<"$manual" || fail "the manual page has no FILES section"
grep -q 'Displays version information' <<<"$manual" || fail "the manual page does not list the options"
grep -q '^tallimor \\- ' <<<"$manual" || fail "the manual page is not named tallimor"

version="$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$root/bin/tallimor" --version)"
[ "$version" = "Tallimor $(sed -n 's/.*kAppVersion = "\(.*\)";/\1/p' "$build/generated/config.h")" ] \
  || fail "the installed program answered \"$version\""
echo "installed tree is complete and valid"
