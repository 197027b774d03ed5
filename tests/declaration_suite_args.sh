# SPDX-License-Identifier: MIT
# The arguments of a suite that runs against a declaration script, sourced
# with them: BUILD_DIR DECLARATION_SCRIPT. Sets build, declaration, kind (the
# script's name), modules (the UDF directory, QUELVAR_MODULE_DIR overrides)
# and udr_modules (the UDR module directory, QUELVAR_UDR_DIR overrides).
[ $# -eq 2 ] || { echo "usage: $0 BUILD_DIR DECLARATION_SCRIPT" >&2; exit 2; }
build=$(cd "$1" && pwd) || exit 2
declaration=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
[ -f "$declaration" ] || { echo "no such declaration script: $2" >&2; exit 2; }
kind=$(basename "$declaration" .sql)
modules=${QUELVAR_MODULE_DIR:-$build/src}
udr_modules=${QUELVAR_UDR_DIR:-$build/udr}
