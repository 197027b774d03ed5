<?php
// SPDX-License-Identifier: MIT
// The README's application cases through PHP's PDO_Firebird, over the
// network: prints one line "name: result" per case, the result as the
// application gets it (NULL, the text, or the error PDO gives). A case
// whose character set is '' leaves it out of the DSN.
//
//   php pdo_client.php HOST/PORT:DATABASE USER PASSWORD
[$_, $database, $user, $password] = $argv;

function run(string $database, string $user, string $password, string $charset, string $sql, array $parameters): string {
    try {
        $dsn = "firebird:dbname=$database" . ($charset === '' ? '' : ";charset=$charset");
        $pdo = new PDO($dsn, $user, $password,
                       [PDO::ATTR_ERRMODE => PDO::ERRMODE_EXCEPTION]);
        $statement = $pdo->prepare($sql);
        $statement->execute($parameters);
        $value = $statement->fetchColumn();
        return $value === null ? 'NULL' : (string) $value;
    } catch (PDOException $e) {
        return 'error ' . $e->getCode() . ' ' . trim(preg_replace('/\s+/', ' ', $e->getMessage()));
    }
}

$charset_query = 'SELECT TRIM(c.rdb$character_set_name) FROM mon$attachments a JOIN rdb$character_sets c'
    . ' ON c.rdb$character_set_id = a.mon$character_set_id WHERE a.mon$attachment_id = CURRENT_CONNECTION';
$utf8_parameter = 'SELECT CAST(cs_out(CAST(? AS VARCHAR(200) CHARACTER SET WIN1250)) AS VARCHAR(200) CHARACTER SET WIN1250)'
    . ' FROM rdb$database';
$cases = [
    ['connection character set, not told', '', $charset_query, []],
    ['connection character set, charset=UTF8', 'UTF8', $charset_query, []],
    ['UTF8 parameter, not told', '', $utf8_parameter, ['žluťoučký']],
    ['UTF8 parameter', 'UTF8',
     'SELECT CAST(cs_out(CAST(? AS VARCHAR(200) CHARACTER SET WIN1250)) AS VARCHAR(200) CHARACTER SET WIN1250) FROM rdb$database',
     ['žluťoučký kůň']],
    ['WIN1250 parameter', 'WIN1250', 'SELECT cs_out(CAST(? AS VARCHAR(200))) FROM rdb$database',
     [iconv('UTF-8', 'WINDOWS-1250', 'žluťoučký kůň')]],
    ['NULL through a cast parameter', 'NONE', 'SELECT cs_out(CAST(? AS VARCHAR(200))) FROM rdb$database', [null]],
    ['NULL code through a cast parameter', 'NONE',
     'SELECT cs_out_def(CAST(? AS VARCHAR(200)), CAST(? AS INTEGER)) FROM rdb$database', ['abc', null]],
    ['NULL through a bare parameter', 'NONE', 'SELECT cs_out(?) FROM rdb$database', [null]],
    ['a text longer than the declaration', 'NONE', 'SELECT OCTET_LENGTH(cs_out(CAST(? AS VARCHAR(3000)))) FROM rdb$database',
     [str_repeat('a', 2001)]],
    ['a text longer than the declaration, UTF8', 'UTF8',
     'SELECT OCTET_LENGTH(cs_out(CAST(? AS VARCHAR(3000)))) FROM rdb$database', [str_repeat('a', 2001)]],
    ['a bare parameter', 'NONE', 'SELECT OCTET_LENGTH(cs_out(?)) FROM rdb$database', ['abc']],
];
foreach ($cases as [$name, $charset, $sql, $parameters]) {
    echo $name, ': ', run($database, $user, $password, $charset, $sql, $parameters), "\n";
}
