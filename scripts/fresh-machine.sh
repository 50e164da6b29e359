#!/usr/bin/env bash
# Checks that the two commands of the README's first shell block work on a
# bare Debian 12: each runs, as root in a chroot, in a clean clone of this
# checkout (committed files only) inside a fresh copy of a minimal bookworm
# root. Reports each command's exit status, time and last lines of output,
# and fails if either fails. When the Debian mirror cannot be reached or the
# base root cannot be built, it says so and exits 0: there is nothing to
# check on.
#
# The base root is built once with debootstrap and kept as a tarball in
# /var/cache/nagibar-fresh-machine (delete it to rebuild); every command gets
# its own copy, so nothing installed by one run can hide a missing install
# step in another. Downloaded packages are kept there too, only to save the
# download: a fresh root still has to install them.
#
# Usage: scripts/fresh-machine.sh   (as root, or through sudo)
set -euo pipefail
script=$(realpath "$0")
if [ "$(id -u)" -ne 0 ]; then exec sudo "$script" "$@"; fi
cd "$(dirname "$script")/.."
repo=$(pwd)

cache=/var/cache/nagibar-fresh-machine
base=$cache/bookworm-minbase.tar
debs=$cache/debs
mirror=http://deb.debian.org/debian
# The commands get at most this many processors (their builds and tests use
# them all), so that the check leaves room on a shared machine.
cpu_count=4
# A command still running after this long counts as failed.
limit=90m

say() { echo "fresh-machine: $*"; }

# The README's first shell block, one command a line.
mapfile -t commands < <(awk '/^```/ { if (inside) exit; if ($0 == "```sh") inside = 1; next } inside && NF' README.md)
if [ "${#commands[@]}" -ne 2 ]; then
  say "FAILED: the README's first shell block holds ${#commands[@]} commands, not 2"
  exit 1
fi

# The mount points at or below $1, deepest first.
mounts_under() {
  awk -v d="$1" '$5 == d || index($5, d "/") == 1 { print $5 }' /proc/self/mountinfo | sort -r
}

# Removes the root $1 after unmounting whatever is mounted in it; with a
# mount left (it could be the host's /dev) it removes nothing.
remove_root() {
  local dir=$1 point
  [ -d "$dir" ] || return 0
  for point in $(mounts_under "$dir"); do
    umount -R "$point" 2>/dev/null || umount -l "$point" 2>/dev/null || true
  done
  if [ -n "$(mounts_under "$dir")" ]; then
    say "warning: $dir is still mounted on, left in place"
    return 0
  fi
  rm -rf --one-file-system "$dir"
}

# Ends the processes a command left running in the chroot $1 (a test's tmux
# server, say), one by one by their id, so that its /dev can be unmounted.
end_processes_in() {
  local p
  for p in /proc/[0-9]*; do
    [ "$(readlink "$p/root" 2>/dev/null)" = "$1" ] && kill -KILL "${p#/proc/}" 2>/dev/null
  done
  return 0
}

# The roots made (each with its log beside it) and the command running in
# one: all ended and removed on every way out.
roots=()
command_pid=""
cleanup() {
  local r
  if [ -n "$command_pid" ]; then kill "$command_pid" 2>/dev/null || true; fi
  for r in "${roots[@]}"; do
    end_processes_in "$r"
    remove_root "$r"
    rm -f "$r.log"
  done
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# 1. The mirror, which the commands install from as much as debootstrap does:
# without it nothing can be checked, and a cached root does not change that.
probe=$(mktemp)
reached=0
/usr/lib/apt/apt-helper download-file "$mirror/dists/bookworm/InRelease" "$probe" >/dev/null 2>&1 || reached=$?
rm -f "$probe"
if [ "$reached" -ne 0 ]; then
  say "SKIPPED: the Debian mirror $mirror cannot be reached, so no bare machine can install anything"
  exit 0
fi

# 2. The base root, built once.
mkdir -p "$cache" "$debs"
if [ ! -s "$base" ]; then
  if ! command -v debootstrap >/dev/null; then
    apt-get install -y -qq debootstrap >/dev/null 2>&1 || true
  fi
  if ! command -v debootstrap >/dev/null; then
    say "SKIPPED: debootstrap is not installed and could not be installed, so no bare root can be built"
    exit 0
  fi
  build=$(mktemp -d "$cache/build.XXXXXX")
  roots+=("$build")
  # A root directory as a machine has it: mktemp makes it 0700, which would
  # shut apt's own user out of its lists.
  chmod 755 "$build"
  say "building a minimal bookworm root with debootstrap (once; kept in $base)"
  if ! debootstrap --variant=minbase bookworm "$build" "$mirror" >"$build.log" 2>&1; then
    say "SKIPPED: the bare bookworm root could not be built from $mirror (is the mirror reachable?); debootstrap said:"
    tail -n 5 "$build.log" | sed 's/^/  /'
    rm -f "$build.log"
    exit 0
  fi
  rm -f "$build.log"
  # debootstrap unmounts what it mounted; tar must not walk into a mount.
  if [ -n "$(mounts_under "$build")" ]; then
    say "FAILED: $build is still mounted on after debootstrap"
    exit 1
  fi
  tar --numeric-owner -C "$build" -cf "$base.new" .
  mv "$base.new" "$base"
  remove_root "$build"
fi

# Processors for the commands: the first $cpu_count this process may use.
cpus=""
n=0
IFS=, read -ra ranges < <(awk '/^Cpus_allowed_list:/ { print $2 }' /proc/self/status)
for range in "${ranges[@]}"; do
  for ((c = ${range%-*}; c <= ${range#*-} && n < cpu_count; c++)); do
    cpus+="${cpus:+,}$c"
    n=$((n + 1))
  done
done

head=$(git rev-parse HEAD)
[ -z "$(git status --porcelain)" ] || say "note: uncommitted changes are not part of the check (it clones $head)"

# 3. Each command in a root of its own.
failed=0
mkdir -p "$debs.new"
for command in "${commands[@]}"; do
  root=$(mktemp -d /var/tmp/nagibar-fresh.XXXXXX)
  roots+=("$root")
  tar --numeric-owner -C "$root" -xf "$base"
  chmod 755 "$root"
  cp -L /etc/resolv.conf "$root/etc/resolv.conf"
  git clone -q --no-hardlinks "$repo" "$root/root/nagibar"
  git -C "$root/root/nagibar" checkout -q --detach "$head"
  find "$debs" -name '*.deb' -exec cp -t "$root/var/cache/apt/archives/" {} +

  mount -t proc proc "$root/proc"
  # /dev with its pseudo-terminals (tmux needs them); the slave mount keeps
  # the unmount from reaching the host's own.
  mount --rbind /dev "$root/dev"
  mount --make-rslave "$root/dev"

  log=$root.log
  start=$(date +%s)
  status=0
  # In the background, so that a signal to this script is acted on at once
  # (a foreground command would hold the trap back until it ended).
  timeout "$limit" taskset -c "$cpus" chroot "$root" /usr/bin/env -i HOME=/root TERM=xterm \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    bash -c 'cd /root/nagibar && eval "$1"' bash "$command" </dev/null >"$log" 2>&1 &
  command_pid=$!
  wait "$command_pid" || status=$?
  command_pid=""
  seconds=$(($(date +%s) - start))

  find "$root/var/cache/apt/archives" -maxdepth 1 -name '*.deb' -exec cp -n -t "$debs.new/" {} +
  end_processes_in "$root"
  remove_root "$root"

  say "'$command': status $status after $((seconds / 60))m $((seconds % 60))s; its last lines:"
  # The program's moves to column 1 become line ends, its other cursor moves
  # blanks, so that its screen reads.
  sed 's/\x1b\[[0-9]*;1H/\n/g; s/\x1b\[[0-9;]*H/ /g; s/\x1b\[[0-9;]*[A-Za-z]//g' "$log" |
    grep -v '^[[:space:]]*$' | tail -n 15 | sed 's/^/  | /'
  rm -f "$log"
  [ "$status" -eq 0 ] || failed=1
done
rm -rf "$debs"
mv "$debs.new" "$debs"

if [ "$failed" -ne 0 ]; then
  say "FAILED: a README command fails on a bare Debian 12"
  exit 1
fi
say "ok: both README commands pass on a bare Debian 12"
