#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The module must export the seven entry points of its frozen export list
# (quelvar_udf.map.expected) and nothing else, and must record libib_util as
# needed: without it the server dies at the first call with "undefined
# symbol: ib_util_malloc".
set -euo pipefail
module=$1
here=$(dirname "$0")
# shellcheck source=tests/support/exports.sh
source "$here/../support/exports.sh"
expected=$(exported_names "$here/quelvar_udf.map.expected" | sort | xargs)
exported=$(nm -D --defined-only "$module" | awk '{print $NF}' | sort | xargs)
status=0
if [ "$exported" != "$expected" ]; then
  echo "exports: '$exported'"; echo "wanted:  '$expected'"; status=1
fi
for name in $expected; do
  nm -D --defined-only "$module" | grep -Eq "^[0-9a-f]+ T $name\$" || { echo "$name is not a function"; status=1; }
done
readelf -d "$module" | grep -q 'NEEDED.*\[libib_util\.so\]' || { echo "libib_util.so is not needed"; status=1; }
nm -D --undefined-only "$module" | grep -q ' ib_util_malloc$' || { echo "ib_util_malloc not imported"; status=1; }
"$here/../support/check_full_relro.sh" "$module" || status=1
[ "$status" -eq 0 ] && echo "exports and needed libraries as required"
exit "$status"
