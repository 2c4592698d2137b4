#!/bin/sh
# Runs one test executable in a world of its own: fresh HOME and XDG folders,
# pinned time zone and locale, offscreen platform. Usage: run_isolated.sh TZ LC_ALL program [args...]
set -eu
tz=$1; locale=$2; shift 2
root=$(mktemp -d "${TMPDIR:-/tmp}/horalto-test.XXXXXX")
trap 'chmod -R u+w "$root" 2>/dev/null; rm -rf "$root"' EXIT INT TERM
mkdir -p "$root/home" "$root/config" "$root/data" "$root/cache" "$root/runtime" "$root/tmp"
chmod 700 "$root/runtime"
export HOME="$root/home"
export XDG_CONFIG_HOME="$root/config" XDG_DATA_HOME="$root/data" XDG_CACHE_HOME="$root/cache"
export XDG_RUNTIME_DIR="$root/runtime"
export TMPDIR="$root/tmp"
export TZ="$tz" LC_ALL="$locale" LANG="$locale" LANGUAGE=
export QT_QPA_PLATFORM=offscreen
# Only read by sanitizer builds.
export LSAN_OPTIONS="suppressions=$(dirname "$0")/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
unset DISPLAY WAYLAND_DISPLAY QT_LOGGING_RULES QT_MESSAGE_PATTERN 2>/dev/null || true
"$@"
