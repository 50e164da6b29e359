# Shared by the end-to-end scripts, sourced after their usage line: the
# program's path, a temporary directory removed on exit, the background
# program's pid (killed on exit if still running) and `fail`.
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
