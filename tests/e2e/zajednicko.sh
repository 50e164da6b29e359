# Shared by the end-to-end scripts, sourced after their usage line: the
# program's path, a temporary directory removed on exit, the background
# program's pid (killed on exit if still running), `fail` and
# `procitaj_formulu`.
program=$(realpath "$1")
dir=$(mktemp -d)
pid=""

cleanup() {
  if [ -n "$pid" ]; then kill -KILL "$pid" 2>/dev/null || true; fi
  rm -rf "$dir"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# The formula behind "Gotovo! ..." in the raw output $1: a cursor move, the
# formula, a line end, and nothing more. Sets `formula`.
procitaj_formulu() {
  local raw ostatak
  raw=$(cat "$1"; echo x)
  raw=${raw%x}
  ostatak=${raw#*Gotovo! Najbolja nadena funkcija:}
  [ "$ostatak" != "$raw" ] || fail "$1: no 'Gotovo! Najbolja nadena funkcija:'"
  [[ "$ostatak" != *"Gotovo!"* ]] || fail "$1: the result is printed twice"
  local re=$'^\e\\[[0-9;]*H([^\e\n ]+)\n$'
  [[ "$ostatak" =~ $re ]] || fail "$1: the result is not a cursor move, one formula and a line end: $(printf '%q' "$ostatak")"
  formula=${BASH_REMATCH[1]}
}
