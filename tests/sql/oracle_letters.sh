#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Prints SQL that fills oracle_letter(code, col, b): the byte of each of the
# 32 Czech letters in each encoding code, worked out from the code pages of
# iconv and recode rather than taken from the module. The few places where
# the module's encodings knowingly depart from a code page are listed below,
# each once, so that a reader sees them.
set -euo pipefail
export LC_ALL=C.UTF-8

# Columns 0..31: the letters, then their capitals in the same order.
letters=(á č ď é ě í ľ ň ó ř š ť ú ů ý ž Á Č Ď É Ě Í Ľ Ň Ó Ř Š Ť Ú Ů Ý Ž)

hex_of() { od -An -tx1 | tr -d ' \n'; }

# Code 1 writes the Windows-1250 byte of a letter as CP852 text converted to
# Windows-1250. Windows-1250 lacks the box-drawing characters that eight
# capitals become, and the conversion wrote a look-alike; for ú it wrote the
# middle dot, not the dot above.
declare -A code1_look_alike=([12]=b7 [16]=2d [17]=2b [19]=2b [20]=a6 [21]=2d [22]=2b [28]=2b [29]=2b)

# Codes 5 to 7 keep ľ and Ľ at their Windows-1250 bytes, code 7 has Ť at 0xCB.
declare -A keep_lL=([6]=be [22]=bc)
declare -A iso_extra=([27]=cb)

byte_in() { # CHARSET LETTER
  case "$1" in
    KEYBCS2) printf '%s' "$2" | recode -f UTF-8..KEYBCS2 | hex_of ;;
    *) printf '%s' "$2" | iconv -f UTF-8 -t "$1" | hex_of ;;
  esac
}

# A byte of CHARSET read as CP852 and converted to Windows-1250.
through_cp852() { # CHARSET LETTER
  local byte
  byte=$(byte_in "$1" "$2")
  printf '%b' "\\x$byte" | iconv -f CP852 -t CP1250 2>/dev/null | hex_of
}

emit() { echo "INSERT INTO oracle_letter (code, col, b) VALUES ($1, $2, $((16#$3)));"; }

for col in "${!letters[@]}"; do
  letter=${letters[$col]}
  if [ -n "${code1_look_alike[$col]:-}" ]; then
    b=${code1_look_alike[$col]}
    # Outside ú, iconv too must find no Windows-1250 byte for it.
    [ "$col" -eq 12 ] || [ -z "$(through_cp852 CP1250 "$letter")" ] || {
      echo "oracle_letters.sh: $letter unexpectedly converts" >&2; exit 1; }
  else
    b=$(through_cp852 CP1250 "$letter")
  fi
  emit 1 "$col" "$b"
  emit 2 "$col" "$(through_cp852 KEYBCS2 "$letter")"
  emit 3 "$col" "$(byte_in CP1250 "$letter")"
  emit 4 "$col" "$(byte_in CP1250 "$letter")"
  emit 5 "$col" "${keep_lL[$col]:-$(byte_in KEYBCS2 "$letter")}"
  emit 6 "$col" "${keep_lL[$col]:-$(byte_in CP852 "$letter")}"
  emit 7 "$col" "${keep_lL[$col]:-${iso_extra[$col]:-$(byte_in ISO-8859-2 "$letter")}}"
  emit 8 "$col" "$(byte_in ASCII//TRANSLIT "$letter")"
done
