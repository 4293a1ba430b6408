#!/usr/bin/env bash
# Packs the build with CPack's DEB generator, as scripts/package does for a release build,
# and checks the package as Debian's tools see it: the run-time packages dpkg-shlibdeps
# cannot see, the -dbgsym beside it, and lintian reporting nothing but what the README
# explains.
#   debian_package_test.sh <build folder>
set -euo pipefail
build="$1"
fail() { echo "FAIL: $*" >&2; exit 1; }
for tool in cpack dpkg-deb lintian; do
  command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/install-deps installs it)"
done

out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
(cd "$build" && cpack -G DEB -B "$out" >"$out/cpack.log" 2>&1) || { cat "$out/cpack.log" >&2; fail "cpack failed"; }
shopt -s nullglob
packages=("$out"/tallimor_*.deb)
symbols=("$out"/tallimor-dbgsym_*.ddeb)
[ "${#packages[@]}" -eq 1 ] || fail "no package"
[ "${#symbols[@]}" -eq 1 ] || fail "no -dbgsym package"

control="$(dpkg-deb -f "${packages[0]}")"
depends="$(sed -n 's/^Depends: //p' <<<"$control")"
recommends="$(sed -n 's/^Recommends: //p' <<<"$control")"
for package in fonts-material-design-icons-iconfont libqt6svg6 libqt6core6 libqt6printsupport6 libzxing2; do
  grep -q "\\b$package\\b" <<<"$depends" || fail "Depends lacks $package: $depends"
done
for package in fonts-roboto gstreamer1.0-plugins-good qt6-wayland; do
  grep -q "\\b$package\\b" <<<"$recommends" || fail "Recommends lacks $package: $recommends"
done
contents="$(dpkg-deb -c "${packages[0]}")"
grep -q ' \./usr/bin/tallimor$' <<<"$contents" || fail "the program is not in the package"
debug="$(dpkg-deb -c "${symbols[0]}")"
grep -q '/usr/lib/debug/\.build-id/.*\.debug$' <<<"$debug" || fail "the -dbgsym package holds no symbols"

# The one tag the README explains: no licence has been chosen yet.
report="$(lintian --tag-display-limit 0 "${packages[0]}" 2>/dev/null || true)"
unexplained="$(grep -E '^[EWX]: ' <<<"$report" | grep -v ': no-copyright-file$' || true)"
[ -z "$unexplained" ] || fail "lintian reports what the README does not explain:
$unexplained"
echo "the package is complete and lintian-clean"
