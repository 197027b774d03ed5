# shellcheck shell=bash
# SPDX-License-Identifier: MIT
# Sourced by the SQL benchmarks: how a figure spreads over the runs, and how
# loaded the machine was while they ran.

# Numbers on stdin, one a line; prints "median q1 q3 min max count skipped".
# The quartiles lie between the sorted values (as R's default type 7), so
# the median of an even count is the mean of the middle two. A line that is
# not a number (a run where the figure is undefined) counts as skipped.
stats_summary() {
  awk '$1 ~ /^-?[0-9]+(\.[0-9]*)?([eE][-+]?[0-9]+)?$/ { print; next } NF { print "skip" }' |
    sort -g | awk '
      function at(p, h, l) {
        h = (n - 1) * p + 1
        l = int(h)
        return l >= n ? v[n] : v[l] + (h - l) * (v[l + 1] - v[l])
      }
      $1 == "skip" { skipped++; next }
      { v[++n] = $1 + 0 }
      END {
        if (n == 0) { print "- - - - - 0", skipped + 0; exit }
        print at(0.5), at(0.25), at(0.75), v[1], v[n], n, skipped + 0
      }'
}

# stats_summary's figures, each times SCALE, printed by the printf FORMAT,
# which takes median, q1, q3, min and max in that order; WIDTH is the width
# of the "-" printed when no run has the figure. Runs without it are named.
stats_format() { # FORMAT [SCALE] [WIDTH]
  stats_summary | awk -v format="$1" -v scale="${2:-1}" -v width="${3:-1}" '{
    if ($6 == 0) printf "%" width "s", "-"
    else printf format, $1 * scale, $2 * scale, $3 * scale, $4 * scale, $5 * scale
    if ($7 > 0) printf " (undefined in %d of %d runs)", $7, $6 + $7
    printf "\n"
  }'
}

# The load average over 1, 5 and 15 minutes.
stats_load() { cut -d' ' -f1-3 /proc/loadavg; }

# What the runs shared the machine with: its processors, and the load
# average at the start (as stats_load printed it then) and now.
stats_load_line() { # LOAD_AT_START
  echo "machine: $(nproc) processors; load average (1, 5, 15 min) $1 at the start, $(stats_load) at the end"
}
