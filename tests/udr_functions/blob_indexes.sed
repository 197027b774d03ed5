# SPDX-License-Identifier: MIT
# The engine's own error for an index key, as 3.0 words it: later engines
# name the index and its schema first.
/^-\{0,1\}Expression evaluation error/d
/^-\{0,1\}unsuccessful metadata update/d
/^-CREATE INDEX/d
s/"PUBLIC"\.//g
s/^-//
s/"\([A-Z_]*\)"/\1/g
