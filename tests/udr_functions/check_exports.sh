#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The UDR module must export what its version script lists (the engine's
# one entry point) and nothing else, and need no Firebird library: it
# reaches the engine only through the interfaces the entry point is handed.
#   check_exports.sh MODULE VERSION_SCRIPT
set -euo pipefail
module=$1
# shellcheck source=tests/support/exports.sh
source "$(dirname "$0")/../support/exports.sh"
expected=$(exported_names "$2" | sort | xargs)
exported=$(nm -D --defined-only "$module" | awk '{print $NF}' | sort | xargs)
status=0
[ "$exported" = "$expected" ] || { echo "exports: '$exported', wanted: '$expected'"; status=1; }
for name in $expected; do
  nm -D --defined-only "$module" | grep -Eq "^[0-9a-f]+ T $name\$" || { echo "$name is not a function"; status=1; }
done
if readelf -d "$module" | grep -E 'NEEDED.*\[lib(fbclient|ib_util|Engine)'; then
  echo "needs a Firebird library"; status=1
fi
"$(dirname "$0")/../support/check_full_relro.sh" "$module" || status=1
[ "$status" -eq 0 ] && echo "exports and needed libraries as required"
exit "$status"
