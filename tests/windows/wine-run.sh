#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a Windows program under wine: headless, in the prefix WINEPREFIX, with
# no Mono or Gecko download and no desktop files. wine takes the ANSI code
# page from the name of the Unix locale (the prefix's registry does not set
# it): cs_CZ gives Windows-1250, whether or not glibc has that locale.
set -euo pipefail
: "${WINEPREFIX:?wine-run.sh needs WINEPREFIX}"
export WINEPREFIX WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
unset DISPLAY WAYLAND_DISPLAY
exec env LC_ALL=cs_CZ.UTF-8 wine "$@"
