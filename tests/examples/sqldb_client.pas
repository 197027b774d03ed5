{ SPDX-License-Identifier: MIT }
{ Runs one statement as a Free Pascal (or Lazarus) application would, through
  SQLdb's TIBConnection: the connection's CharSet set (or, for "default",
  left as SQLdb leaves it), the parameters set as strings, and every column
  of the first row printed as the application gets it.

    sqldb_client DATABASE CHARSET SQL [PARAMETER...]

  DATABASE is HOST/PORT:PATH; the user and password come from ISC_USER and
  ISC_PASSWORD. A parameter is text (this program's strings are UTF-8, as a
  Lazarus program's are), x:HEX for raw bytes, or null: for SQL NULL. Each
  column is printed on a line of its own, or NULL; with QUELVAR_EXAMPLE_HEX=1
  as the hex pairs of the string's bytes. A statement that is no SELECT is
  executed, and prints nothing. An error prints "error " and
  SQLdb's message, and exits 1. }
program sqldb_client;

{$mode objfpc}{$H+}

uses
  cwstring, SysUtils, StrUtils, DB, SQLDB, IBConnection;

function FromHex(const Hex: string): RawByteString;
var
  I: Integer;
begin
  Result := '';
  for I := 0 to Length(Hex) div 2 - 1 do
    Result := Result + Chr(Hex2Dec(Copy(Hex, I * 2 + 1, 2)));
  SetCodePage(Result, CP_NONE, False);
end;

function ToHex(const Bytes: RawByteString): string;
var
  I: Integer;
begin
  Result := '';
  for I := 1 to Length(Bytes) do
    Result := Result + IfThen(I > 1, ' ', '') + IntToHex(Ord(Bytes[I]), 2);
end;

procedure SetParameter(Param: TParam; const Argument: string);
begin
  if Argument = 'null:' then
    Param.Clear
  else if AnsiStartsStr('x:', Argument) then
    Param.AsString := FromHex(Copy(Argument, 3, MaxInt))
  else
    Param.AsString := Argument;
end;

procedure PrintField(Field: TField; Hex: Boolean);
var
  Bytes: RawByteString;
begin
  if Field.IsNull then
    WriteLn('NULL')
  else if Hex then
  begin
    Bytes := Field.AsString;
    WriteLn(ToHex(Bytes));
  end
  else
    WriteLn(Field.AsString);
end;

procedure Run;
var
  Connection: TIBConnection;
  Transaction: TSQLTransaction;
  Query: TSQLQuery;
  I: Integer;
begin
  Connection := TIBConnection.Create(nil);
  Transaction := TSQLTransaction.Create(nil);
  Query := TSQLQuery.Create(nil);
  try
    Connection.DatabaseName := ParamStr(1);
    if ParamStr(2) <> 'default' then
      Connection.CharSet := ParamStr(2);
    Connection.UserName := GetEnvironmentVariable('ISC_USER');
    Connection.Password := GetEnvironmentVariable('ISC_PASSWORD');
    Connection.Transaction := Transaction;
    Query.Database := Connection;
    Query.Transaction := Transaction;
    Query.SQL.Text := ParamStr(3);
    for I := 4 to ParamCount do
      SetParameter(Query.Params[I - 4], ParamStr(I));
    Query.Prepare;
    if Query.StatementType <> stSelect then
      Query.ExecSQL
    else
    begin
      Query.Open;
      for I := 0 to Query.Fields.Count - 1 do
        PrintField(Query.Fields[I], GetEnvironmentVariable('QUELVAR_EXAMPLE_HEX') <> '');
      Query.Close;
    end;
    Transaction.Commit;
    Connection.Close;
  finally
    Query.Free;
    Transaction.Free;
    Connection.Free;
  end;
end;

begin
  if ParamCount < 3 then
  begin
    WriteLn(StdErr, 'usage: sqldb_client DATABASE CHARSET SQL [PARAMETER...]');
    Halt(2);
  end;
  try
    Run;
  except
    on E: Exception do
    begin
      WriteLn('error ', StringReplace(E.Message, LineEnding, ' ', [rfReplaceAll]));
      Halt(1);
    end;
  end;
end.
