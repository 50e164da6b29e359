#!/usr/bin/env bash
# scripts/slojevi.sh on small trees of rooms: a clean one passes, and each
# kind of fault is named and fails the check. Usage: slojevi_test.sh SCRIPT
set -uo pipefail
provjera="$1"
korijen=$(mktemp -d)
trap 'rm -rf "$korijen"' EXIT
neuspjeha=0

# Writes the files of a tree: each argument is path=included,included,...
stablo() {
  local d="$korijen/$1"
  shift
  rm -rf "$d"
  for opis in "$@"; do
    local f="$d/${opis%%=*}"
    mkdir -p "$(dirname "$f")"
    : >"$f"
    local uk="${opis#*=}"
    [ "$uk" = "$opis" ] && continue
    IFS=, read -ra popis <<<"$uk"
    for u in "${popis[@]}"; do echo "#include \"$u\"" >>"$f"; done
  done
}

# Runs the check on tree $1 and expects status $2 and every further argument
# as a line of its output.
ocekuj() {
  local ime="$1" status="$2"
  shift 2
  local izlaz
  izlaz=$(bash "$provjera" "$korijen/$ime" 2>&1)
  local s=$?
  if [ "$s" -ne "$status" ]; then
    echo "$ime: status $s, expected $status"$'\n'"$izlaz"
    neuspjeha=$((neuspjeha + 1))
  fi
  for redak in "$@"; do
    if ! grep -qxF -- "$redak" <<<"$izlaz"; then
      echo "$ime: no line '$redak' in"$'\n'"$izlaz"
      neuspjeha=$((neuspjeha + 1))
    fi
  done
}

stablo cisto platform/sat.h platform/sat.cpp=platform/sat.h tree/cvor.h=platform/sat.h \
  tree/cvor.cpp=tree/cvor.h,platform/sat.h nagibar/main.cpp=tree/cvor.h,pomoc.h nagibar/pomoc.h
ocekuj cisto 0 "Includes from a lower room to a higher one: 0" "Circles of rooms: 0" \
  "Circles of files across rooms (includes, and a header to its source): 0"

# The platform's source calls into the tree, whose source reads the platform:
# one upward include that closes a circle of four files over two rooms.
stablo gore platform/sat.h platform/sat.cpp=platform/sat.h,tree/cvor.h tree/cvor.h \
  tree/cvor.cpp=tree/cvor.h,platform/sat.h
ocekuj gore 1 "Includes from a lower room to a higher one: 1" \
  "  platform/sat.cpp:2: platform -> tree (tree/cvor.h)" "Circles of rooms: 1" "  platform tree" \
  "Circles of files across rooms (includes, and a header to its source): 1" "  4 files:" \
  "    platform: sat.cpp sat.h" "    tree: cvor.cpp cvor.h"

# Upward but no circle of files: the rooms still reach each other.
stablo sobe platform/sat.cpp=tree/cvor.h tree/cvor.h tree/vrsta.cpp=platform/sat.h platform/sat.h
ocekuj sobe 1 "Includes from a lower room to a higher one: 1" "Circles of rooms: 1" \
  "Circles of files across rooms (includes, and a header to its source): 0"

stablo nepoznato platform/sat.cpp=platform/nema.h platform/sat.h
ocekuj nepoznato 1 'Not in src/: platform/sat.cpp:1 includes "platform/nema.h"'

stablo bez_reda platform/sat.h novo/x.cpp=platform/sat.h
ocekuj bez_reda 1 "In no room of the order: novo/x.cpp"

[ "$neuspjeha" -eq 0 ] || exit 1
echo "all cases pass"
