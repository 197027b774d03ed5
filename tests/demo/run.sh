#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs scripts/demo.sh, the README's first command, and checks what it shows
# (and the summary of the second, scripts/test.sh, below):
# the UDR module declared, a row that looks like a fault explained on the
# line after it, the legacy module's call allowed by UdfAccess and refused
# with UdfAccess = None (its script saying why), and the mixed table repaired
# row by row with cs_repair, cs_detect naming what each row was in.
set -uo pipefail
cd "$(dirname "$0")/../.." || exit 2
out=build/demo-test.out
mkdir -p build
scripts/demo.sh >"$out" 2>&1
status=$?
[ "$status" -eq 0 ] || { cat "$out"; echo "  FAIL  scripts/demo.sh exited with $status"; exit 1; }
failed=0
shows() { # NAME EXTENDED_REGEX
  if grep -Eq "$2" "$out"; then echo "  ok    $1"; else echo "  FAIL  $1"; failed=1; fi
}
shows "the UDR module, in Firebird 3.0" '^The UDR module libquelvar_udr\.so in embedded Firebird 3\.0\.[0-9]+,'
shows "a UDR call" '^ +cs_out\(s\) +Prilis zlutoucky kun upel dabelske ody\.$'
shows "the legacy call with UdfAccess = Restrict" "^  cs_out\(x'9E6C759D6F75E86BFD'\) -> zlutoucky$"
shows "the legacy call refused with UdfAccess = None" "^  cs_out\(x'9E6C759D6F75E86BFD'\) -> module name or entrypoint could not be found$"
# A row that looks like a fault has its reason on the next line.
explained() { # NAME ROW_REGEX NOTE_REGEX
  if awk -v row="$2" -v note="$3" 'found { exit !($0 ~ note) } $0 ~ row { found = 1 } END { exit !found }' "$out"; then
    echo "  ok    $1"
  else
    echo "  FAIL  $1"
    failed=1
  fi
}
explained "code 7 reading ISO 8859-2's ž as ľ, where it shows" '^ +cs_out_def\(s, 7\) +Prilis llutoucky ' '^ +\^ llutoucky: '
explained "code 1's Á and Č, where they show" '^ +cs_convert\(s, 1, 4\) +PŘÁLIŠ ' '^ +\^ Á, Č for Í, É, Ú, Ů: '
explained "cs_upper leaving ä, ö, ü, where it shows" '^ +cs_upper\(s\) +MüLLER: ' '^ +\^ ä, ö, ü stay: '
shows "the legacy script refused with UdfAccess = None, saying why" \
  '^  quelvar_udf\.sql: nothing was declared: the server did not load the module'
shows "... naming UdfAccess and the UDR set" '^  .*declare the UDR set with quelvar_udr\.sql, which'
# id, where the row came from, cs_detect's answer, the stored bytes, the repair.
for row in '1 +Windows-1250 +4 .* Žluťoučký kůň úpěl$' '2 +CP852 \(DOS\) +6 .* Dědeček řeže dříví$' \
  '3 +Kamenický \(DOS\) +5 .* Příliš šťastná děvčata$' '4 +ISO 8859-2 \(Unix\) +9 .* Šťovík, řeřicha a žito$' \
  '5 +UTF-8 \(web\) +10 .* Žena s dítětem$'; do
  shows "repair row ${row%% *}" "^$row"
done
shows "after the UPDATE every row reads as code 4" '^4 +ISO 8859-2 \(Unix\) +4 +Šťovík, řeřicha a žito$'
shows "after the UPDATE the UTF-8 row reads as code 4" '^5 +UTF-8 \(web\) +4 +Žena s dítětem$'
[ "$failed" -eq 0 ] || cat "$out"

# The README's second command, scripts/test.sh, ends with each skipped
# test's reason, from its log: here for a small JUnit file of ctest's form.
work=build/demo-test-summary
rm -rf "$work" && mkdir -p "$work/logs"
cat >"$work/results.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<testsuite name="(empty)"
	tests="4"
	>
	<testcase name="unit.a" classname="unit.a" time="0.1" status="run">
	</testcase>
	<testcase name="tree.prepare" classname="tree.prepare" time="0.1" status="notrun">
		<skipped message="SKIP_RETURN_CODE=77"/>
	</testcase>
	<testcase name="tree.sql" classname="tree.sql" time="0.1" status="notrun">
		<skipped message="SKIP_RETURN_CODE=77"/>
	</testcase>
	<testcase name="cases.x" classname="cases.x" time="0.1" status="notrun">
		<skipped message="SKIP_RETURN_CODE=77"/>
	</testcase>
</testsuite>
XML
printf 'SKIPPED: no tree; name one\n' | tee "$work/logs/tree.prepare.log" >"$work/logs/tree.sql.log"
printf 'one line\n  skip  cases/x.sql: no PSQL functions\n' >"$work/logs/cases.x.log"
summary=$(scripts/test.sh --summary "$work/results.xml" "$work/logs" 2>&1)
for line in '^  2 skipped: no tree; name one$' '^    tree\.prepare, tree\.sql$' \
  '^  1 skipped: cases/x\.sql: no PSQL functions$' '^1 passed, 0 failed, 3 skipped$'; do
  if grep -Eq "$line" <<<"$summary"; then echo "  ok    test.sh's summary: $line"; else echo "  FAIL  test.sh's summary: $line"; failed=1; fi
done
[ "$failed" -eq 0 ] || echo "$summary"
exit $failed
