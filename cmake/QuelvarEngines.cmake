# SPDX-License-Identifier: MIT
# The Firebird engines the tests know, one row each. tests/suites makes the
# ctest suites of every row from it, and the shell reads the same rows
# (scripts/firebird-engines.sh), so each row stays on one line, in quotes.
#
#   VERSION  as the engine reports it, major.minor
#   FROM     debian12: this machine's Debian packages (run on every change)
#            debian13: Debian's packages in a Debian 13 root (every change)
#            tree: a user's own install in Firebird's layout, named by
#                  QUELVAR_FIREBIRD_ROOT; its suites are skipped without one
#   LAYOUT   debian; release: /opt/firebird from 3.0 on (plugins/, bin/firebird);
#            classic25: 2.5's Classic /opt/firebird (lib/libfbembed.so,
#            bin/fb_smp_server, security2.fdb, no plugins)
#   LOG      where the engine logs: var (/var/log/firebird/firebirdX.Y.log),
#            root (firebird.log or firebirdX.Y.log in its root)
#   USERS    srp: a security database the server is told of (SecurityDatabase),
#            users made USING PLUGIN Srp; security2: security2.fdb in the
#            root, which an embedded attachment that names a user checks the
#            password against too (2.5)
#   WORDING  the version whose messages its expected files are written in:
#            BASE.fbWORDING.expected, else the nearest lower version's, else
#            BASE.expected
#   CAN      what it can do: legacy_udfs (call them at all: 6.0 crashes), udr,
#            psql_functions (CREATE FUNCTION ... AS BEGIN), replication
#            (asynchronous replicas, 4.0 on), config_table
#            (RDB$CONFIG shows the settings in force), providers (a
#            root can keep its attachments embedded), partial_indexes,
#            schemas, parallel_workers, index_built_at_commit (ALTER INDEX
#            ... ACTIVE builds it when the transaction commits),
#            ddl_waits (a CREATE of a name that another transaction has
#            made, not committed yet, waits for it; 6.0 fails at once); and the
#            engine faults the tests expect: gh6843 (Firebird's GH-6843: the
#            garbage collector of a SuperServer dies computing a key by a
#            UDR), sweep_crash (after its automatic sweep has computed one,
#            the server dies, by the time it stops at the latest)
#
# A new version is a row here, and expected files where its wording differs
# (docs/development.md).
set(QUELVAR_ENGINES
  #  VERSION FROM LAYOUT LOG USERS WORDING CAN...
  "2.5 tree classic25 root security2 2.5 legacy_udfs index_built_at_commit"
  "3.0 debian12 debian var srp 3.0 legacy_udfs udr index_built_at_commit psql_functions providers gh6843 sweep_crash ddl_waits"
  "4.0 debian13 debian root srp 3.0 legacy_udfs udr index_built_at_commit psql_functions providers gh6843 config_table replication ddl_waits"
  "5.0 tree release root srp 3.0 legacy_udfs udr partial_indexes parallel_workers index_built_at_commit psql_functions providers gh6843 config_table replication ddl_waits"
  "6.0 tree release root srp 6.0 udr partial_indexes schemas parallel_workers psql_functions providers gh6843 config_table replication"
)

# quelvar_engine(VERSION PREFIX): PREFIX_FROM, PREFIX_LAYOUT, PREFIX_LOG,
# PREFIX_USERS, PREFIX_WORDING, PREFIX_CAN (a list) and PREFIX_LABEL
# (firebird25, firebird4: the version without ".0" and without the dot).
function(quelvar_engine version prefix)
  foreach(row IN LISTS QUELVAR_ENGINES)
    string(REPLACE " " ";" fields "${row}")
    list(GET fields 0 row_version)
    if(row_version STREQUAL version)
      list(SUBLIST fields 1 5 named)
      foreach(name IN ITEMS FROM LAYOUT LOG USERS WORDING)
        list(POP_FRONT named value)
        set(${prefix}_${name} ${value} PARENT_SCOPE)
      endforeach()
      list(SUBLIST fields 6 -1 can)
      set(${prefix}_CAN ${can} PARENT_SCOPE)
      string(REGEX REPLACE "\\.0$" "" label ${version})
      string(REPLACE "." "" label ${label})
      set(${prefix}_LABEL firebird${label} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "No Firebird ${version} in cmake/QuelvarEngines.cmake")
endfunction()

# The versions, in the table's order.
set(QUELVAR_ENGINE_VERSIONS "")
foreach(row IN LISTS QUELVAR_ENGINES)
  string(REGEX MATCH "^[0-9]+\\.[0-9]+" version "${row}")
  list(APPEND QUELVAR_ENGINE_VERSIONS ${version})
endforeach()
