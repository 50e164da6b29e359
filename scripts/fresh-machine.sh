#!/usr/bin/env bash
# Checks the three commands of the README's first shell block on a bare
# Debian 12, each as root in a chroot, in a clean clone of this checkout
# (committed files only) inside a fresh copy of a minimal bookworm root. The
# first (build and run an example) and the second (every test) get a root
# each. The third installs what the first built, so it runs after it in the
# same root; there the installed nagibar and nagibar-plot must work from the
# PATH in a new directory, and removing the files cmake --install listed
# must leave nothing of them in /usr. Then, still there, the README's
# command that builds the Debian package runs, the package is installed with
# apt-get, checked the same way, purged, and nothing of it may be left in
# /usr. Reports each step's exit status, time and last lines of output, and
# fails if any fails. When the Debian mirror cannot be reached or the base
# root cannot be built, it says so and exits 0: there is nothing to check on.
#
# The base root is built once with debootstrap and kept as a tarball in
# /var/cache/nagibar-fresh-machine (delete it to rebuild); every root is a
# copy of it, so nothing installed by the first command can hide a missing
# install step in the second. Downloaded packages are kept there too, only
# to save the download: a fresh root still has to install them.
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
if [ "${#commands[@]}" -ne 3 ]; then
  say "FAILED: the README's first shell block holds ${#commands[@]} commands, not 3"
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

# 3. The steps. Each runs as root in a fresh root made by new_root, as a
# shell text eval'ed in the clone. A README command may start with sudo,
# which a minimal root lacks and root does not need.
new_root() {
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
}

# Runs step $2 in root $1 and reports its status, time and last lines;
# sets `status`.
run_step() {
  local root=$1 step=$2 log=$1.log start seconds
  start=$(date +%s)
  status=0
  # In the background, so that a signal to this script is acted on at once
  # (a foreground command would hold the trap back until it ended).
  timeout "$limit" taskset -c "$cpus" chroot "$root" /usr/bin/env -i HOME=/root TERM=xterm \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    bash -c 'sudo() { "$@"; }; cd /root/nagibar && eval "$1"' bash "$step" </dev/null >"$log" 2>&1 &
  command_pid=$!
  wait "$command_pid" || status=$?
  command_pid=""
  seconds=$(($(date +%s) - start))

  say "'$step': status $status after $((seconds / 60))m $((seconds % 60))s; its last lines:"
  # The program's moves to column 1 become line ends, its other cursor moves
  # blanks, so that its screen reads.
  sed 's/\x1b\[[0-9]*;1H/\n/g; s/\x1b\[[0-9;]*H/ /g; s/\x1b\[[0-9;]*[A-Za-z]//g' "$log" |
    grep -v '^[[:space:]]*$' | tail -n 15 | sed 's/^/  | /'
  rm -f "$log"
}

# Keeps the packages root $1 downloaded, and removes it.
close_root() {
  find "$1/var/cache/apt/archives" -maxdepth 1 -name '*.deb' ! -name 'nagibar_*' -exec cp -n -t "$debs.new/" {} +
  end_processes_in "$1"
  remove_root "$1"
}

# The checks of the installed program, written into the root $1 as
# /root/check-*.sh. check-installed.sh VERSION: from the PATH and in a new
# directory, the version, a short run of one search on examples/polinom
# (which no search solves in seconds) stopped by SIGINT, and the plots of
# its result; then eight searches on it, whose fitted coefficients are
# plotted too.
write_checks() {
  cat >"$1/root/check-installed.sh" <<'EOF'
set -euo pipefail
fail() { echo "FAILED: $*"; exit 1; }
for p in nagibar nagibar-plot; do command -v $p >/dev/null || fail "$p is not on the PATH"; done
echo "on the PATH: $(command -v nagibar) $(command -v nagibar-plot)"
w=$(mktemp -d /tmp/rad.XXXXXX)
cp /root/nagibar/examples/polinom/operatori /root/nagibar/examples/polinom/ulaz "$w"
cd "$w"
[ "$(nagibar --version)" = "nagibar $1" ] || fail "nagibar --version says '$(nagibar --version)', not 'nagibar $1'"
# Without job control a background job would ignore SIGINT.
env --default-signal=INT nagibar -j 1 --sjeme 1 </dev/null >nagibar.out 2>&1 &
sleep 3
kill -INT $! 2>/dev/null || fail "nagibar -j 1 ended before the SIGINT: $(tail -n 3 nagibar.out)"
s=0
wait $! || s=$?
[ $s -eq 1 ] && grep -q "^Gotovo!" nagibar.out ||
  fail "nagibar -j 1 after SIGINT: status $s, its last lines: $(tail -n 3 nagibar.out)"
[ -s ZaGnuplot ] && [ -s uzorak ] || fail "nagibar -j 1 wrote no ZaGnuplot or uzorak"
nagibar-plot
[ -s ZaGnuplot.pdf ] || fail "nagibar-plot made no ZaGnuplot.pdf"
rm ZaGnuplot.pdf
(cd / && nagibar-plot "$w")
[ -s ZaGnuplot.pdf ] || fail "nagibar-plot DIR made no ZaGnuplot.pdf"
# Eight searches, half of which fit coefficients and write them as their
# shortest exact decimals: run to the end or stopped after a few seconds,
# and plotted with the front.
w8=$(mktemp -d /tmp/rad8.XXXXXX)
cp /root/nagibar/examples/polinom/operatori /root/nagibar/examples/polinom/ulaz "$w8"
cd "$w8"
env --default-signal=INT nagibar -j 8 --sjeme 1 </dev/null >nagibar.out 2>&1 &
for _ in $(seq 50); do kill -0 $! 2>/dev/null || break; sleep 0.1; done
kill -INT $! 2>/dev/null || true
s=0
wait $! || s=$?
[ $s -le 1 ] && grep -q "^Gotovo!" nagibar.out ||
  fail "nagibar -j 8: status $s, its last lines: $(tail -n 3 nagibar.out)"
grep -qE '^plot "uzorak", .*\(-?[0-9]+(\.[0-9]{1,5}|\.[0-9]{7,})?\)' ZaGnuplot ||
  fail "nagibar -j 8 wrote no fitted coefficient into ZaGnuplot"
[ -s Fronta ] || fail "nagibar -j 8 wrote no Fronta"
nagibar-plot >plot.out 2>&1 || fail "nagibar-plot on the -j 8 run: $(cat plot.out)"
grep -q "and the front" plot.out && [ -s ZaGnuplot.pdf ] && [ -s ZaGnuplot.png ] ||
  fail "nagibar-plot on the -j 8 run made no front's page, PDF or PNG: $(cat plot.out)"
echo "nagibar --version, nagibar -j 1 stopped by SIGINT, nagibar -j 8 and nagibar-plot work from the PATH"
EOF
  # check-cmake-install.sh VERSION, after the README's install command: the
  # four files in /usr/local, the program, then the files cmake --install
  # listed are removed and must be all it installed.
  cat >"$1/root/check-cmake-install.sh" <<'EOF'
set -euo pipefail
fail() { echo "FAILED: $*"; exit 1; }
for f in /usr/local/bin/nagibar /usr/local/bin/nagibar-plot /usr/local/share/man/man1/nagibar.1.gz \
  /usr/local/share/man/man1/nagibar-plot.1.gz; do
  [ -f "$f" ] || fail "$f is not installed"
done
bash /root/check-installed.sh "$1"
xargs -d '\n' rm -f </root/nagibar/build-program/install_manifest.txt
left=$(find /usr -name '*nagibar*')
[ -z "$left" ] || fail "left in /usr after removing what cmake --install listed: $left"
EOF
  # check-package.sh VERSION: the package, built by the README's command (in
  # /root/package-command), without an error or warning from lintian,
  # installed with apt-get, checked, then purged, leaving nothing of it in
  # /usr.
  cat >"$1/root/check-package.sh" <<'EOF'
set -euo pipefail
fail() { echo "FAILED: $*"; exit 1; }
cd /root/nagibar
eval "$(cat /root/package-command)"
cd build-program
debs=(nagibar_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -s "${debs[0]}" ] || fail "cpack made no single nagibar_*.deb: ${debs[*]}"
echo "${debs[0]}: $(stat -c %s "${debs[0]}") bytes"
depends=$(dpkg-deb -f "${debs[0]}" Depends)
[ -n "$depends" ] || fail "the package has no Depends (is dpkg-shlibdeps there?)"
echo "Depends: $depends"
echo "Recommends: $(dpkg-deb -f "${debs[0]}" Recommends)"
# lintian is no part of what building the package takes, so the README's
# command does not install it. Under root it says that running as root is not
# recommended, which is no tag: only its tags count.
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends lintian >/dev/null
s=0
lintian --fail-on error,warning "${debs[0]}" >/root/lintian.out 2>&1 || s=$?
tags=$(grep -E '^[EW]: ' /root/lintian.out || true)
[ $s -eq 0 ] && [ -z "$tags" ] || fail "lintian (status $s) finds in ${debs[0]}: $(cat /root/lintian.out)"
echo "lintian: no error or warning in ${debs[0]}"
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq ./nagibar_*.deb >/dev/null
mapfile -t files < <(dpkg-query -L nagibar)
bash /root/check-installed.sh "$1"
DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq nagibar >/dev/null
! dpkg -s nagibar >/dev/null 2>&1 || fail "dpkg still knows nagibar after the purge"
for f in "${files[@]}"; do
  # A directory stays when another package has it too.
  if [ -e "$f" ] && ! { [ -d "$f" ] && dpkg-query -S "$f" >/dev/null 2>&1; }; then
    fail "$f is left after the purge"
  fi
done
left=$(find /usr -name '*nagibar*')
[ -z "$left" ] || fail "left in /usr after the purge: $left"
echo "installed with apt-get, run, purged: nothing of it is left in /usr"
EOF
}

version=$(sed -n 's/^project(Nagibar VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
# The README's command that builds the package.
mapfile -t package_commands < <(awk '/^```/ { inside = ($0 == "```sh"); next } inside && /cpack -G DEB/' README.md)
if [ "${#package_commands[@]}" -ne 1 ]; then
  say "FAILED: the README holds ${#package_commands[@]} commands with cpack -G DEB, not 1"
  exit 1
fi

failed=0
mkdir -p "$debs.new"
# The first command; in the same root the third, which installs what the
# first built, and the package, which is built from it too.
new_root
write_checks "$root"
printf '%s\n' "${package_commands[0]}" >"$root/root/package-command"
for step in "${commands[0]}" "${commands[2]}" "bash /root/check-cmake-install.sh $version" \
  "bash /root/check-package.sh $version"; do
  run_step "$root" "$step"
  if [ "$status" -ne 0 ]; then
    failed=1
    break
  fi
done
close_root "$root"

# The second command in a root of its own.
new_root
run_step "$root" "${commands[1]}"
[ "$status" -eq 0 ] || failed=1
close_root "$root"

rm -rf "$debs"
mv "$debs.new" "$debs"

if [ "$failed" -ne 0 ]; then
  say "FAILED: a README command or the installed program fails on a bare Debian 12"
  exit 1
fi
say "ok: the README commands, the installed program and its package pass on a bare Debian 12"
