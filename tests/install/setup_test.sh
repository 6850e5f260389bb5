#!/usr/bin/env bash
# The set-up script with stand-ins for dpkg-query, id and apt-get: it installs only what is
# missing, only as root, and otherwise prints the command to run. Usage: setup_test.sh SETUP_SCRIPT
set -euo pipefail
setup=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "setup: $*" >&2; exit 1; }

# The stand-ins read the machine they pretend to be from FAKE_INSTALLED and FAKE_UID, and apt-get
# logs each call instead of installing.
mkdir "$work/bin"
cat >"$work/bin/dpkg-query" <<'SCRIPT'
#!/bin/sh
for package; do :; done
case " $FAKE_INSTALLED " in *" $package "*) printf 'install ok installed' ;; *) exit 1 ;; esac
SCRIPT
cat >"$work/bin/id" <<'SCRIPT'
#!/bin/sh
echo "$FAKE_UID"
SCRIPT
cat >"$work/bin/apt-get" <<'SCRIPT'
#!/bin/sh
echo "apt-get $*" >>"$APT_LOG"
SCRIPT
chmod +x "$work/bin"/*

# Runs the set-up for TASK as user UID on a machine with INSTALLED; sets status, out and apt.
run_setup() {
  rm -f "$work/apt.log"
  status=0
  out=$(env PATH="$work/bin:$PATH" FAKE_UID="$1" FAKE_INSTALLED="$2" APT_LOG="$work/apt.log" "$setup" "$3" 2>&1) || status=$?
  apt=$(cat "$work/apt.log" 2>/dev/null || true)
}

# Everything the test set-up asks for, read off the command it prints on a bare machine.
run_setup 1000 "" test
[ "$status" = 1 ] || fail "a user on a bare machine: exit status $status"
test_packages=$(grep '^apt-get install' <<<"$out" | sed 's/^apt-get install --no-install-recommends //') ||
  fail "no apt-get install line for a user on a bare machine: $out"
run_setup 1000 "" play
play_packages=$(grep '^apt-get install' <<<"$out" | sed 's/^apt-get install --no-install-recommends //') ||
  fail "no apt-get install line for play: $out"
[ -z "$apt" ] || fail "apt-get ran for a user: $apt"
run_setup 1000 "" build
build_packages=$(grep '^apt-get install' <<<"$out" | sed 's/^apt-get install --no-install-recommends //') ||
  fail "no apt-get install line for build: $out"

# Playing needs the compiler, CMake, Ninja, pkg-config and the SDL2 and X11 headers, and no test
# tool. Building the tests needs that and the test frameworks and clang, but no tool a test runs.
for package in g++ cmake ninja-build pkg-config libsdl2-dev libx11-dev; do
  grep -qw -- "$package" <<<"$play_packages" || fail "play does not install $package: $play_packages"
done
for package in $play_packages clang libgtest-dev libbenchmark-dev; do
  grep -qw -- "$package" <<<"$build_packages" || fail "build does not install $package: $build_packages"
done
for package in clang libgtest-dev libbenchmark-dev xvfb imagemagick; do
  grep -qw -- "$package" <<<"$play_packages" && fail "play installs the test tool $package"
  grep -qw -- "$package" <<<"$test_packages" || fail "test does not install $package: $test_packages"
done
for package in xvfb imagemagick weston lintian; do
  grep -qw -- "$package" <<<"$build_packages" && fail "build installs the test tool $package"
done

# Only what is missing is named, and nothing runs when nothing is missing.
all="$test_packages"
run_setup 1000 "${all/libsdl2-dev/}" test
[ "$status" = 1 ] && grep -qx "apt-get install --no-install-recommends libsdl2-dev" <<<"$out" ||
  fail "with only libsdl2-dev missing: status $status, said: $out"
for uid in 1000 0; do
  run_setup $uid "$all" test
  [ "$status" = 0 ] && [ -z "$out" ] && [ -z "$apt" ] || fail "uid $uid, nothing missing: status $status, said $out, ran $apt"
done

# Root installs the missing ones after refreshing the package lists, waiting for another install.
run_setup 0 "${all/libgtest-dev/}" test
[ "$status" = 0 ] || fail "root: exit status $status: $out"
expected="apt-get -o DPkg::Lock::Timeout=300 update
apt-get -o DPkg::Lock::Timeout=300 install -y --no-install-recommends libgtest-dev"
[ "$apt" = "$expected" ] || fail "root ran: $apt"

# A machine that is no Debian one cannot be set up, not even the SDL2 built from Debian's source:
# one line says so and the status is not 0, so no build goes on to send the player back here.
mkdir "$work/no_debian"
ln -s "$(command -v bash)" "$work/no_debian/bash"
for task in play windows; do
  status=0
  out=$(env PATH="$work/no_debian" "$setup" $task 2>&1) || status=$?
  [ "$status" != 0 ] && [ "$(wc -l <<<"$out")" = 1 ] && grep -q "Debian only" <<<"$out" ||
    fail "no Debian system, $task: status $status, said: $out"
done
