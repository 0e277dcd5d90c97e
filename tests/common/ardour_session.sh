# Sourced by the Ardour checks: a home of their own for Ardour 7 with one
# plug-in installed, its scanner run over it, and what an export needs.
ardour_common=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# ardour_home SCANNER FOLDER FORMAT PLUGIN: exits 77 when Ardour 7 is missing;
# sets work (removed on exit), HOME and installed, and points Ardour's FORMAT
# plug-in path at $HOME/FOLDER with a copy of PLUGIN in it.
ardour_home() {
  scanner=/usr/lib/ardour7/$1
  if [ ! -x "$scanner" ] || ! command -v ardour7-lua >/dev/null; then
    echo "Ardour 7 is not installed: skipped"
    exit 77
  fi
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  export HOME=$work/home
  mkdir -p "$HOME/$2" "$HOME/.config/ardour7"
  cp -r "$4" "$HOME/$2/"
  installed=$HOME/$2/$(basename "$4")
  # Ardour takes a cached scan only if it is newer than the binary, in whole seconds.
  find "$installed" -exec touch -m -d "2000-01-01" {} +
  cat >"$HOME/.config/ardour7/config" <<CONFIG
<?xml version="1.0" encoding="UTF-8"?>
<Ardour><Config><Option name="use-$3" value="1"/><Option name="plugin-path-$3" value="$HOME/$2"/></Config></Ardour>
CONFIG
}

# The scanner writes the cache that Ardour's sessions read the plug-in from.
ardour_scan() {
  LD_LIBRARY_PATH=/usr/lib/ardour7 "$scanner" -v -f "$installed" >"$work/scan.log" 2>&1 || {
    cat "$work/scan.log"
    exit 1
  }
}

# For exports: the Lua processor "Orbivane Test DC" (0.5 left, -0.25 right)
# and the export preset "Orbivane float WAV" (32-bit float WAV), by its id
# 6f0c2d7e-8b7b-4c59-9a55-0a1e5a3c1f19.
ardour_export_setup() {
  mkdir -p "$HOME/.config/ardour7/scripts" "$HOME/.config/ardour7/export"
  cp "$ardour_common/ardour_constant_input.lua" "$HOME/.config/ardour7/scripts/"
  cp "$ardour_common/ardour_float_wav.preset" "$HOME/.config/ardour7/export/"
}

# Runs an export session, COMMAND..., its output in LOG and its export in
# FOLDER. Ardour 7.3 now and then corrupts its own heap and dies in such a
# session (README, Hosts), mostly as it tears the session down: a death after
# the export (LOG says "exported:" and FOLDER holds the file) is reported and
# the export kept; a death before it runs the session again, up to three
# times. Any other failure prints LOG and fails.
ardour_export_session() {  # LABEL FOLDER LOG COMMAND...
  local label=$1 folder=$2 log=$3 attempt status
  shift 3
  for attempt in 1 2 3; do
    status=0
    "$@" >"$log" 2>&1 || status=$?
    [ "$status" -ne 0 ] || return 0
    if grep -q '^exported:' "$log" && compgen -G "$folder/ardour*.wav" >/dev/null; then
      echo "$label: Ardour died (status $status) closing its session, after the export"
      return 0
    fi
    if [ "$status" -le 128 ] || [ "$attempt" -eq 3 ]; then
      cat "$log"
      return 1
    fi
    echo "$label: Ardour died (status $status) in the session; again"
    rm -rf "$folder/session" "$folder"/ardour*.wav
  done
}
