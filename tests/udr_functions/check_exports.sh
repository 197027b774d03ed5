#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The UDR module must export the engine's one entry point and nothing else,
# and need no Firebird library: it reaches the engine only through the
# interfaces the entry point is handed.
set -euo pipefail
module=$1
exported=$(nm -D --defined-only "$module" | awk '{print $NF}' | sort | xargs)
status=0
[ "$exported" = firebird_udr_plugin ] || { echo "exports: '$exported', wanted: 'firebird_udr_plugin'"; status=1; }
nm -D --defined-only "$module" | grep -Eq '^[0-9a-f]+ T firebird_udr_plugin$' ||
  { echo "firebird_udr_plugin is not a function"; status=1; }
if readelf -d "$module" | grep -E 'NEEDED.*\[lib(fbclient|ib_util|Engine)'; then
  echo "needs a Firebird library"; status=1
fi
"$(dirname "$0")/../support/check_full_relro.sh" "$module" || status=1
[ "$status" -eq 0 ] && echo "exports and needed libraries as required"
exit "$status"
