#!/usr/bin/perl
# SPDX-License-Identifier: MIT
# The README's application cases through Perl's DBD::Firebird, over the
# network: prints one line "name: result" per case, the result as the
# application gets it (NULL, the text, or the error DBI gives). A case
# whose character set is '' leaves ib_charset out of the DSN.
#
#   perl dbi_client.pl HOST PORT DATABASE USER PASSWORD
use strict;
use warnings;
use DBI;
use Encode qw(encode);

my ($host, $port, $database, $user, $password) = @ARGV;

sub run {
    my ($charset, $sql, @parameters) = @_;
    my $dsn = "dbi:Firebird:db=$database;host=$host;port=$port" . ($charset eq '' ? '' : ";ib_charset=$charset");
    my $dbh = DBI->connect($dsn, $user, $password,
                           { RaiseError => 0, PrintError => 0, AutoCommit => 1 })
        or return 'error ' . $DBI::errstr;
    my $statement = $dbh->prepare($sql) or return 'error ' . $dbh->errstr;
    $statement->execute(@parameters) or return 'error ' . $statement->errstr;
    my ($value) = $statement->fetchrow_array;
    return 'error ' . $statement->errstr if $statement->err;
    $statement->finish;
    $dbh->disconnect;
    return defined $value ? $value : 'NULL';
}

my $charset_query = 'SELECT TRIM(c.rdb$character_set_name) FROM mon$attachments a JOIN rdb$character_sets c'
    . ' ON c.rdb$character_set_id = a.mon$character_set_id WHERE a.mon$attachment_id = CURRENT_CONNECTION';
my $utf8_parameter = 'SELECT CAST(cs_out(CAST(? AS VARCHAR(200) CHARACTER SET WIN1250)) AS VARCHAR(200) CHARACTER SET WIN1250)'
    . ' FROM rdb$database';
my @cases = (
    ['connection character set, not told', '', $charset_query],
    ['connection character set, ib_charset=UTF8', 'UTF8', $charset_query],
    ['UTF8 parameter, not told', '', $utf8_parameter, encode('UTF-8', "\x{17e}lu\x{165}ou\x{10d}k\x{fd}")],
    ['UTF8 parameter', 'UTF8', $utf8_parameter, encode('UTF-8', "\x{17e}lu\x{165}ou\x{10d}k\x{fd} k\x{16f}\x{148}")],
    ['WIN1250 parameter', 'WIN1250', 'SELECT cs_out(CAST(? AS VARCHAR(200))) FROM rdb$database',
     encode('cp1250', "\x{17e}lu\x{165}ou\x{10d}k\x{fd} k\x{16f}\x{148}")],
    ['NULL through a cast parameter', 'NONE', 'SELECT cs_out(CAST(? AS VARCHAR(200))) FROM rdb$database', undef],
    ['NULL code through a cast parameter', 'NONE',
     'SELECT cs_out_def(CAST(? AS VARCHAR(200)), CAST(? AS INTEGER)) FROM rdb$database', 'abc', undef],
    ['NULL through a bare parameter', 'NONE', 'SELECT cs_out(?) FROM rdb$database', undef],
    ['a text longer than the declaration', 'NONE',
     'SELECT OCTET_LENGTH(cs_out(CAST(? AS VARCHAR(3000)))) FROM rdb$database', 'a' x 2001],
    ['a text longer than the declaration, UTF8', 'UTF8',
     'SELECT OCTET_LENGTH(cs_out(CAST(? AS VARCHAR(3000)))) FROM rdb$database', 'a' x 2001],
    ['a bare parameter', 'NONE', 'SELECT OCTET_LENGTH(cs_out(?)) FROM rdb$database', 'abc'],
);
for my $case (@cases) {
    my ($name, @run) = @$case;
    my $result = run(@run);
    $result =~ s/\s+/ /g;
    print "$name: $result\n";
}
