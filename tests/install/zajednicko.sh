# Shared by the install scripts, sourced after their usage line: the tool
# ($1), the build directory ($2) and the project's version ($3) as `tool`,
# `build` and `version`, a temporary directory `dir` removed on exit, and
# `fail`.
tool=$1
build=$2
version=$3
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}
