#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A module loaded into the server is linked with full RELRO (-z now): its
# GOT is bound at load time and then read-only for the life of the process.
set -uo pipefail
module=$1
status=0
readelf -d "$module" | grep -Eq '\((FLAGS|FLAGS_1)\).*\bNOW\b' || { echo "$module: not linked with -z now"; status=1; }
readelf -lW "$module" | grep -q GNU_RELRO || { echo "$module: no RELRO segment"; status=1; }
exit "$status"
