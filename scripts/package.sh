#!/usr/bin/env bash
# Builds what ships, in Release, and writes into dist/:
#   orbivane_VERSION_amd64.deb              every Linux form, the tools and their man pages
#   orbivane-VERSION-windows-x86.zip, -x64.zip   each form's DLLs, licences, where hosts look
#   SHA256SUMS
# Every file comes from `cmake --install`, so a package holds exactly what the
# install rules say. The Windows DLLs reuse the tests' Release builds
# (build/win-*); the Linux files are built with prefix /usr in build/package,
# since the tests' build installs for whoever runs it (/usr/local, or ~/.vst and ~/.local).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
jobs=${ORBIVANE_JOBS:-$(nproc)}

bash scripts/setup.sh

# Dates inside the packages (file times, man pages) are the last commit's, so
# the same tree packs to the same bytes.
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  SOURCE_DATE_EPOCH=$(git -C "$root" log -1 --format=%ct 2>/dev/null || date +%s)
  export SOURCE_DATE_EPOCH
fi

out=$root/build/dist.partial  # moved into dist/ only when everything is written
rm -rf "$out"
mkdir -p "$out"

# A reused build must be the Release build the tests ran; otherwise its own.
reusable() {  # reusable DIR
  [ -f "$1/CMakeCache.txt" ] && grep -qx 'CMAKE_BUILD_TYPE:STRING=Release' "$1/CMakeCache.txt" &&
    ! grep -qE '^ORBIVANE_SANITIZE:STRING=.+' "$1/CMakeCache.txt"
}

stage() {  # stage BUILD DIR [cmake --install options]: a fresh, stripped install of BUILD in DIR
  local build=$1 dir=$2
  shift 2
  rm -rf "$dir"
  mkdir -p "$dir"
  cmake --install "$build" --strip "$@" >/dev/null
  # Every ELF file as Debian strips it, whichever rule installed it; the
  # compilers' version notes go too.
  find "$dir" -type f -exec sh -c 'head -c 4 "$1" | grep -q "^.ELF" || exit 0
    strip --strip-unneeded --remove-section=.comment --remove-section=.note "$1"' _ {} \;
  find "$dir" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
}

# --- Linux: the Debian package ---
linux=$root/build/package
cmake -S "$root" -B "$linux" -DCMAKE_BUILD_TYPE=Release -DORBIVANE_WERROR=ON -DCMAKE_INSTALL_PREFIX=/usr \
  -DORBIVANE_TESTS=OFF -DORBIVANE_BENCHMARKS=OFF >/dev/null
cmake --build "$linux" -j "$jobs"
deb_root=$linux/deb-root
DESTDIR=$deb_root stage "$linux" "$deb_root"
# Modes as Debian's tools leave them: programs in /usr/bin executable, every
# other file (plug-in modules included, which hosts load, never run) not.
find "$deb_root" -type d -exec chmod 0755 {} +
find "$deb_root" -type f -exec chmod 0644 {} +
[ ! -d "$deb_root/usr/bin" ] || find "$deb_root/usr/bin" -type f -exec chmod 0755 {} +
# Absolute install destinations would land outside /usr: refuse them.
stray=$(cd "$deb_root" && find . -mindepth 1 -maxdepth 1 ! -name usr)
if [ -n "$stray" ]; then
  echo "package: install rules put files outside the prefix: $stray" >&2
  exit 1
fi

version=$(sed -n 's/^Version: //p' "$linux/packaging/control")
forms=()
[ -d "$deb_root/usr/lib/vst" ] && forms+=("VST 2")
[ -d "$deb_root/usr/lib/lv2" ] && forms+=("LV2")
[ -d "$deb_root/usr/lib/vst3" ] && forms+=("VST3")
[ -d "$deb_root/usr/lib/clap" ] && forms+=("CLAP")
# "A", "A and B", "A, B and C", ...
form_list=${forms[0]}
for ((f = 1; f < ${#forms[@]}; f++)); do
  if ((f == ${#forms[@]} - 1)); then form_list+=" and ${forms[f]}"; else form_list+=", ${forms[f]}"; fi
done

# Runtime dependencies from the binaries themselves; dpkg-shlibdeps wants a
# source package around it.
mapfile -t elves < <(find "$deb_root" -type f -exec sh -c 'head -c 4 "$1" | grep -q "^.ELF"' _ {} \; -print | sort)
shlibs_dir=$linux/shlibdeps
rm -rf "$shlibs_dir"
mkdir -p "$shlibs_dir/debian"
printf 'Source: orbivane\n\nPackage: orbivane\nArchitecture: amd64\n' >"$shlibs_dir/debian/control"
depends=$(cd "$shlibs_dir" && dpkg-shlibdeps -O "${elves[@]}" 2>/dev/null | sed -n 's/^shlibs:Depends=//p')
[ -n "$depends" ] || { echo "package: dpkg-shlibdeps found no dependencies" >&2; exit 1; }
installed_size=$(du -s -k --apparent-size "$deb_root/usr" | cut -f1)

mkdir -p "$deb_root/DEBIAN"
sed -e "s/{installed-size}/$installed_size/" -e "s/{depends}/$depends/" -e "s/{forms}/$form_list/" \
  "$linux/packaging/control" >"$deb_root/DEBIAN/control"
(cd "$deb_root" && find usr -type f -print0 | sort -z | xargs -0 md5sum) >"$deb_root/DEBIAN/md5sums"
chmod 0644 "$deb_root/DEBIAN/control" "$deb_root/DEBIAN/md5sums"
deb=orbivane_${version}_amd64.deb
dpkg-deb --root-owner-group -Zxz --build "$deb_root" "$out/$deb" >/dev/null

# --- Windows: one archive per architecture ---
zips=()
for arch in i686 x86_64; do
  build=$root/build/win-$arch
  if ! reusable "$build"; then
    build=$root/build/package-win-$arch
    cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DORBIVANE_WERROR=ON \
      -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-$arch.cmake" -DORBIVANE_TESTS=OFF -DORBIVANE_BENCHMARKS=OFF >/dev/null
  fi
  cmake --build "$build" -j "$jobs"
  [ "$arch" = i686 ] && name=x86 || name=x64
  zip_root=$build/zip-root
  stage "$build" "$zip_root" --prefix "$zip_root"
  zip=orbivane-$version-windows-$name.zip
  (cd "$zip_root" && find . -mindepth 1 | sed 's|^\./||' | LC_ALL=C sort | zip -X -q "$out/$zip" -@)
  zips+=("$zip")
done

(cd "$out" && sha256sum "$deb" "${zips[@]}" >SHA256SUMS)

mkdir -p "$root/dist"
rm -f "$root"/dist/orbivane_*.deb "$root"/dist/orbivane-*-windows-*.zip "$root/dist/SHA256SUMS"
mv "$out"/* "$root/dist/"
rmdir "$out"
for f in "$deb" "${zips[@]}" SHA256SUMS; do echo "wrote dist/$f"; done
