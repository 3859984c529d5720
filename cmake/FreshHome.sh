#!/bin/sh
# Runs a test in an empty private home: settings, databases and camera
# records a previous run left there must not change this run's outcome.
# usage: FreshHome.sh <home> <command> [arguments...]
home="$1"
shift
rm -rf "$home" && mkdir -p "$home/tmp" || exit 1
exec "$@"
