#!/usr/bin/perl
# SPDX-License-Identifier: MIT
# The README's application cases through Perl's DBD::Firebird, over the
# network: prints one line "name: result" per case, the result as the
# application gets it (NULL, the text, or the error DBI gives).
#
#   perl dbi_client.pl HOST PORT DATABASE USER PASSWORD
use strict;
use warnings;
use DBI;
use Encode qw(encode);

my ($host, $port, $database, $user, $password) = @ARGV;

sub run {
    my ($charset, $sql, @parameters) = @_;
    my $dbh = DBI->connect("dbi:Firebird:db=$database;host=$host;port=$port;ib_charset=$charset", $user, $password,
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

my @cases = (
    ['WIN1250 parameter', 'WIN1250', 'SELECT cs_out(CAST(? AS VARCHAR(200))) FROM rdb$database',
     encode('cp1250', "\x{17e}lu\x{165}ou\x{10d}k\x{fd} k\x{16f}\x{148}")],
    ['NULL through a cast parameter', 'NONE', 'SELECT cs_out(CAST(? AS VARCHAR(200))) FROM rdb$database', undef],
    ['NULL code through a cast parameter', 'NONE',
     'SELECT cs_out_def(CAST(? AS VARCHAR(200)), CAST(? AS INTEGER)) FROM rdb$database', 'abc', undef],
    ['NULL through a bare parameter', 'NONE', 'SELECT cs_out(?) FROM rdb$database', undef],
    ['a text longer than the declaration', 'NONE',
     'SELECT OCTET_LENGTH(cs_out(CAST(? AS VARCHAR(3000)))) FROM rdb$database', 'a' x 2001],
);
for my $case (@cases) {
    my ($name, @run) = @$case;
    my $result = run(@run);
    $result =~ s/\s+/ /g;
    print "$name: $result\n";
}
