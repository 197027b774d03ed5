// SPDX-License-Identifier: MIT
// Runs one statement as a Qt 6 application would, through QtSql's QIBASE
// driver: the connection's character set given as ISC_DPB_LC_CTYPE (or, for
// "default", left as the driver leaves it), the parameters bound as
// QStrings, and every column of the first row printed as the application
// gets it, in UTF-8.
//
//   quelvar_qt_client DATABASE CHARSET SQL [PARAMETER...]
//
// DATABASE is HOST/PORT:PATH; the user and password come from ISC_USER and
// ISC_PASSWORD. A parameter is text, or null: for SQL NULL. Each column is
// printed on a line of its own, or NULL; with QUELVAR_EXAMPLE_HEX=1 as the
// hex pairs of its UTF-8 bytes. An error prints "error " and the driver's
// message, and exits 1.
#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QVariant>
#include <cstdio>
#include <cstdlib>

namespace {

void print_line(const QByteArray& bytes) {
  std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stdout);
  std::fputc('\n', stdout);
}

int fail(const QSqlError& error) {
  print_line("error " + error.text().simplified().toUtf8());
  return 1;
}

QVariant parameter_value(const QString& argument) {
  if (argument == QStringLiteral("null:")) return QVariant(QMetaType::fromType<QString>());
  return argument;
}

QByteArray shown(const QVariant& value, bool hex) {
  if (value.isNull()) return "NULL";
  const QByteArray text = value.toString().toUtf8();
  return hex ? text.toHex(' ').toUpper() : text;
}

int run(const QStringList& arguments) {
  QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"));
  db.setDatabaseName(arguments.at(1));
  db.setUserName(qEnvironmentVariable("ISC_USER"));
  db.setPassword(qEnvironmentVariable("ISC_PASSWORD"));
  if (arguments.at(2) != QStringLiteral("default"))
    db.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=") + arguments.at(2));
  if (!db.open()) return fail(db.lastError());
  QSqlQuery query(db);
  if (!query.prepare(arguments.at(3))) return fail(query.lastError());
  for (qsizetype i = 4; i < arguments.size(); ++i) query.addBindValue(parameter_value(arguments.at(i)));
  if (!query.exec()) return fail(query.lastError());
  if (!query.next()) return query.lastError().isValid() ? fail(query.lastError()) : 0;
  const bool hex = std::getenv("QUELVAR_EXAMPLE_HEX") != nullptr;
  for (int i = 0; i < query.record().count(); ++i) print_line(shown(query.value(i), hex));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  const QStringList arguments = QCoreApplication::arguments();
  if (arguments.size() < 4) {
    std::fprintf(stderr, "usage: quelvar_qt_client DATABASE CHARSET SQL [PARAMETER...]\n");
    return 2;
  }
  const int status = run(arguments);
  QSqlDatabase::removeDatabase(QSqlDatabase::defaultConnection);
  return status;
}
