// Realistic field code run the way a conversion runs it: one script object in multi-thread
// mode, for every source record Clear, DataSet, Run, GetValueMain with the source column's
// value, and Skip read afterwards. The project has user functions that call each other.
#include "kb_fixture.h"

#include "engine/script/code_implement.h"
#include "engine/script/script_error.h"
#include "tests/support/test_environment.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Runs realistic field code over three SQLite client rows, using seven user functions stored in
// the knowledge base: six tied to project 1, plus the public DataIso. For each Cenario, fMain is
// built from its declarations and body and run per row of a fresh query after Clear and
// setDataSet, with that row's column value. Each row yields SKIP, NULL, the VarToStr text or
// "Erro: " plus the ScriptError message, in ID order. The function texts break lines with a lone
// CR. MascaraCPF pads the digits to 11 and cuts them 3.3.3-2.
const char* const kMascaraCPF =
    "function MascaraCPF(S: String): String;\r"
    "var d: String;\r"
    "begin\r"
    "  d := fStrZeroStr(fOnlyNumber(S), 11);\r"
    "  Result := Copy(d, 1, 3) + '.' + Copy(d, 4, 3) + '.' + Copy(d, 7, 3) + '-' + Copy(d, 10, 2);\r"
    "end;";
// With 14 digits cut 2.3.3/4-2, "11222333000181" becomes "11.222.333/0001-81".
const char* const kMascaraCNPJ =
    "function MascaraCNPJ(S: String): String;\r"
    "var d: String;\r"
    "begin\r"
    "  d := fStrZeroStr(fOnlyNumber(S), 14);\r"
    "  Result := Copy(d, 1, 2) + '.' + Copy(d, 3, 3) + '.' + Copy(d, 6, 3) + '/' + Copy(d, 9, 4) + '-' + Copy(d, 13, 2);\r"
    "end;";
// More than 11 digits picks the CNPJ mask. A masked CPF such as "123.456.789-09" keeps 11 digits
// and takes the CPF mask, so this function also shows user functions calling each other.
const char* const kMascaraDoc =
    "function MascaraDoc(S: String): String;\r"
    "begin\r"
    "  if Length(fOnlyNumber(S)) > 11 then\r"
    "    Result := MascaraCNPJ(S)\r"
    "  else\r"
    "    Result := MascaraCPF(S);\r"
    "end;";
// Weights fall from Length+1 down to 2. For "123456789" the weights 10..2 give 210, and 210 mod 11
// = 1 < 2, so the digit is 0. For "1234567890" the weights 11..2 give 255, remainder 2, so the
// digit is 9. Thus "123.456.789-09" checks and "123.456.789-00" does not.
const char* const kDigitoCPF =
    "function DigitoCPF(Base: String): Integer;\r"
    "var i, peso, soma, r: Integer;\r"
    "begin\r"
    "  soma := 0;\r"
    "  peso := Length(Base) + 1;\r"
    "  for i := 1 to Length(Base) do\r"
    "  begin\r"
    "    soma := soma + StrToInt(Base[i]) * peso;\r"
    "    Dec(peso);\r"
    "  end;\r"
    "  r := soma mod 11;\r"
    "  if r < 2 then Result := 0 else Result := 11 - r;\r"
    "end;";
// Any digit count other than 11 is invalid, which is why the CNPJ row yields INVALIDO before any
// check digit is computed.
const char* const kCpfValido =
    "function CpfValido(S: String): Boolean;\r"
    "var d: String;\r"
    "begin\r"
    "  d := fOnlyNumber(S);\r"
    "  if Length(d) <> 11 then\r"
    "    Result := False\r"
    "  else\r"
    "    Result := (DigitoCPF(Copy(d, 1, 9)) = StrToInt(d[10])) and (DigitoCPF(Copy(d, 1, 10)) = StrToInt(d[11]));\r"
    "end;";
// The trailing space lets Pos find the last word. Empty words from double spaces are skipped by
// Continue, and da, de, do, das and dos stay lower case, so "MARIA  DE SOUZA" becomes "Maria de
// Souza".
const char* const kNomeProprio =
    "function NomeProprio(S: String): String;\r"
    "var Palavra, Resto: String; p: Integer;\r"
    "begin\r"
    "  Result := '';\r"
    "  Resto := Trim(AnsiLowerCase(S)) + ' ';\r"
    "  while Resto <> '' do\r"
    "  begin\r"
    "    p := Pos(' ', Resto);\r"
    "    Palavra := Copy(Resto, 1, p - 1);\r"
    "    Delete(Resto, 1, p);\r"
    "    if Palavra = '' then Continue;\r"
    "    if not ((Palavra = 'da') or (Palavra = 'de') or (Palavra = 'do') or (Palavra = 'das') or (Palavra = 'dos')) then\r"
    "      Palavra := AnsiUpperCase(Copy(Palavra, 1, 1)) + Copy(Palavra, 2, MaxInt);\r"
    "    if Result <> '' then Result := Result + ' ';\r"
    "    Result := Result + Palavra;\r"
    "  end;\r"
    "end;";
// Expects yyyymmdd text. On the third row's empty NASC, StrToInt fails on an empty piece with "''
// não é um valor inteiro válido".
const char* const kDataIso =
    "function DataIso(S: String): TDateTime;\r"
    "begin\r"
    "  Result := EncodeDate(StrToInt(Copy(S, 1, 4)), StrToInt(Copy(S, 5, 2)), StrToInt(Copy(S, 7, 2)));\r"
    "end;";

struct Cenario {
    const char* nome;
    const char* coluna;        // the source column whose value fMain receives
    const char* declaracoes;   // between the heading of fMain and its begin
    const char* corpo;
    std::vector<const char*> esperado;   // one per record; "SKIP", "NULL" or "Erro: ..."
};

// For the phone case, the first row's "9876-5432" has 8 digits, so DDD '11' is prepended. That
// gives d = "1198765432", Copy(d, 3, 4) = "9876" and the last four digits are "5432". The second
// row already has 11 digits and skips the lookup; the third is NULL, so d is empty and the result
// is Null. Vistos reads 1 again on row 3, so neither it nor Skip survives a record. 'rua Rua Nova'
// loses both whole-word matches regardless of case.
const Cenario kCenarios[] = {
    {"CPF or CNPJ mask by user functions that call each other", "DOC", "", "Result := MascaraDoc(VarToStr(Value));",
     {"123.456.789-09", "11.222.333/0001-81", "123.456.789-00"}},
    {"document digits zero-padded", "DOC", "", "Result := fStrZeroStr(fOnlyNumber(Value), 14);",
     {"00012345678909", "11222333000181", "00012345678900"}},
    {"CPF check digits by a user function", "DOC", "",
     "if CpfValido(VarToStr(Value)) then Result := 'VALIDO' else Result := 'INVALIDO';", {"VALIDO", "INVALIDO", "INVALIDO"}},
    {"yyyymmdd text to dd/mm/yyyy, empty to NULL", "NASC", "",
     "if Trim(VarToStr(Value)) = '' then Result := Null else Result := fFormatDateTime('dd/mm/yyyy', DataIso(Value));",
     {"15/02/1980", "31/12/2000", "NULL"}},
    {"a conversion error leaves the script", "NASC", "",
     "Result := YearOf(EncodeDate(2024, 6, 1)) - YearOf(DataIso(Value));", {"44", "24", "Erro: '' não é um valor inteiro válido"}},
    {"inactive clients are skipped", "STATUS", "", "if Value = 'I' then Skip := True;\n  Result := Value;", {"A", "SKIP", "A"}},
    {"proper names by a user function", "NOME", "", "Result := NomeProprio(VarToStr(Value));",
     {"João da Silva", "Maria de Souza", "Ana"}},
    {"phone with the area code of another column", "FONE", "var d: String;",
     "d := fOnlyNumber(VarToStr(Value));\n"
     "  if d = '' then\n    Result := Null\n  else\n  begin\n"
     "    if Length(d) <= 9 then d := VarToStr(fGetValueField('DDD', GetIdCurrentConnection)) + d;\n"
     "    Result := '(' + Copy(d, 1, 2) + ') ' + Copy(d, 3, Length(d) - 6) + '-' + Copy(d, Length(d) - 3, 4);\n  end;",
     {"(11) 9876-5432", "(21) 99876-5432", "NULL"}},
    {"postal code padded and masked", "CEP", "var d: String;",
     "if VarIsNull(Value) then Result := 'N/I' else\n  begin\n    d := fLPad(fOnlyNumber(Value), 8, '0');\n"
     "    Result := Copy(d, 1, 5) + '-' + Copy(d, 6, 3);\n  end;",
     {"01310-100", "20040-020", "N/I"}},
    {"amount as text with a decimal point", "SALDO", "",
     "if VarIsNull(Value) then Result := '0.00' else Result := fStringReplace(FormatFloat('0.00', Value), ',', '.', [rfReplaceAll]);",
     {"1234.50", "0.00", "0.00"}},
    {"gender codes by case", "SEXO", "",
     "case VarToStr(Value) of\n    'M': Result := 'Masculino';\n    'F': Result := 'Feminino';\n  else\n    Result := 'Não informado';\n  end;",
     {"Masculino", "Feminino", "Não informado"}},
    {"e-mail in lower case and checked", "EMAIL", "var s: String;",
     "s := AnsiLowerCase(Trim(VarToStr(Value)));\n"
     "  if (Pos('@', s) > 1) and (Pos('.', Copy(s, Pos('@', s), MaxInt)) > 0) then Result := s else Result := Null;",
     {"joao@exemplo.com", "NULL", "NULL"}},
    {"street types abbreviated as whole words", "RUA", "",
     "Result := fReplaceWords(fReplaceWords(VarToStr(Value), 'Rua', 'R.', [rfReplaceAll, rfIgnoreCase]), 'Avenida', 'Av.', "
     "[rfReplaceAll, rfIgnoreCase]);",
     {"R. das Flores", "Av. Brasil", "R. R. Nova"}},
    {"city code looked up in the source", "CIDADE", "",
     "if fGetCompareValue('SELECT COUNT(*) AS N FROM CIDADES WHERE CODIGO = ' + VarToStr(Value), 'N', 1, tcOrigem, "
     "GetIdCurrentConnection) then\n    Result := Value\n  else\n    Result := 0;",
     {"3550308", "3304557", "0"}},
    {"fiif with a NULL default", "SALDO", "",
     "Result := fiif(VarIsNull(Value), 'SEM SALDO', fiif(Value > 1000, 'ALTO', 'BAIXO'));", {"ALTO", "SEM SALDO", "BAIXO"}},
    {"conversion error caught by try..except", "NASC", "",
     "try\n    Result := StrToInt(Copy(Value, 1, 4));\n  except\n    Result := -1;\n  end;", {"1980", "2000", "-1"}},
    {"a required field raises its own message", "NOME", "",
     "if Length(Trim(Value)) < 4 then fRaiseException('Nome curto demais: ' + Value);\n  Result := AnsiUpperCase(Value);",
     {"JOÃO DA SILVA", "MARIA  DE SOUZA", "Erro: Nome curto demais: ana"}},
    {"code built from the record's id", "ID", "", "Result := 'CLI-' + fStrZeroStr(IntToStr(Value), 6);",
     {"CLI-000001", "CLI-000002", "CLI-000003"}},
    {"Skip set by one field code counts per record only", "ID", "var Vistos: Integer;",
     "Vistos := Vistos + 1;\n  if Value = 2 then Skip := True;\n  Result := Vistos;", {"1", "SKIP", "1"}},
};

}   // namespace

TEST(FieldCodeScenarios, RunOverTheSourceRecordsWithTheProjectsUserFunctions)
{
    QTemporaryDir pasta;
    const QString arquivoKb = CriarBaseFuncoes(pasta.path());
    InserirProjeto(arquivoKb, 1, QStringLiteral("Migração de clientes"));
    const struct {
        int id;
        const char* cabecalho;
        const char* nome;
        const char* codigo;
        std::optional<int> projeto;
    } funcoes[] = {
        {1, "MascaraCPF(S: String): String;", "MascaraCPF", kMascaraCPF, 1},
        {2, "MascaraCNPJ(S: String): String;", "MascaraCNPJ", kMascaraCNPJ, 1},
        {3, "MascaraDoc(S: String): String;", "MascaraDoc", kMascaraDoc, 1},
        {4, "DigitoCPF(Base: String): Integer;", "DigitoCPF", kDigitoCPF, 1},
        {5, "CpfValido(S: String): Boolean;", "CpfValido", kCpfValido, 1},
        {6, "NomeProprio(S: String): String;", "NomeProprio", kNomeProprio, 1},
        {7, "DataIso(S: String): TDateTime;", "DataIso", kDataIso, std::nullopt},   // a public one
    };
    // Entries with a project are tied to project 1, inserted just above; DataIso has none.
    for (const auto& f : funcoes)
        InserirFuncao(arquivoKb, f.id, f.projeto ? 2 : 1, QString::fromUtf8(f.cabecalho), QString::fromUtf8(f.nome),
                      QString::fromUtf8(f.codigo), f.projeto);
    auto kb = ConectarBase(arquivoKb);

    const QString arquivoOrigem = createSqliteFile(pasta.path(), QStringLiteral("origem.sqlite"));
    // Row 3 carries the empty NASC, the NULL DDD, FONE, CEP, SEXO and EMAIL, and city 9999999,
    // which CIDADES lacks; these drive the NULL, N/I, error and 0 outcomes.
    execOnSqlite(arquivoOrigem,
                 {QStringLiteral("CREATE TABLE CLIENTES (ID INTEGER, NOME TEXT, DOC TEXT, NASC TEXT, STATUS TEXT, DDD TEXT, "
                                 "FONE TEXT, CEP TEXT, SALDO REAL, SEXO TEXT, EMAIL TEXT, RUA TEXT, CIDADE INTEGER)"),
                  QStringLiteral("INSERT INTO CLIENTES VALUES (1, 'joão da silva', '123.456.789-09', '19800215', 'A', '11', "
                                 "'9876-5432', '1310100', 1234.5, 'M', ' Joao@Exemplo.COM ', 'Rua das Flores', 3550308)"),
                  QStringLiteral("INSERT INTO CLIENTES VALUES (2, 'MARIA  DE SOUZA', '11.222.333/0001-81', '20001231', 'I', '21', "
                                 "'(21) 99876-5432', '20040-020', NULL, 'F', 'maria@ex', 'Avenida Brasil', 3304557)"),
                  QStringLiteral("INSERT INTO CLIENTES VALUES (3, 'ana', '123.456.789-00', '', 'A', NULL, NULL, NULL, 0, NULL, "
                                 "NULL, 'rua Rua Nova', 9999999)"),
                  QStringLiteral("CREATE TABLE CIDADES (CODIGO INTEGER, NOME TEXT)"),
                  QStringLiteral("INSERT INTO CIDADES VALUES (3550308, 'São Paulo')"),
                  QStringLiteral("INSERT INTO CIDADES VALUES (3304557, 'Rio de Janeiro')")});
    DbConnection origem(Layer::Zeos, QStringLiteral("ZConnectionOrigem"));
    ConnectionSettings s;
    s.kind = QStringLiteral("SQLite");
    s.database = arquivoOrigem;
    origem.open(s);

    {
        MemoLista log;
        // log gathers the script's messages. The object receives raw pointers to log and kb, and
        // this block ends it before origem is closed.
        TCodeImplement codigo(DonoScript::Aplicacao, &log, 1, 0, kb.get(), 4242, true);
        codigo.ClearConnections();
        codigo.CodeConnection().TypeConnectionOr = QStringLiteral("SQLite");
        // Only the source connection is set, because the city lookup uses tcOrigem and no scenario
        // reaches the target.
        codigo.CodeConnection().TypeConnectionDs = QStringLiteral("Firebird");
        codigo.CodeConnection().ZConnectonOr = &origem;

        for (const Cenario& c : kCenarios) {
            SCOPED_TRACE(c.nome);
            const QString texto = QStringLiteral("function fMain(Value: Variant): Variant;\n") + QString::fromUtf8(c.declaracoes)
                                  + QStringLiteral("\nbegin\n  ") + QString::fromUtf8(c.corpo) + QStringLiteral("\nend;");
            // The query is run again for each scenario because a forward-only result cannot be
            // rewound.
            QSqlQuery fonte(origem.database());
            fonte.setForwardOnly(true);
            ASSERT_TRUE(fonte.exec(QStringLiteral("SELECT * FROM CLIENTES ORDER BY ID"))) << fonte.lastError().text().toStdString();
            // registro reads from fonte, so fGetValueField('DDD', …) sees whichever row
            // fonte.next() last moved to.
            QueryDataSet registro(fonte);
            std::vector<std::string> obtido;
            while (fonte.next()) {
                // Clear, setDataSet and Run repeat for every record, in the order a conversion
                // uses them.
                codigo.Clear();
                codigo.setDataSet(&registro);
                // A failed compile stops the test and prints the log lines.
                ASSERT_TRUE(codigo.Run(texto, false, false)) << log.linhas().join(QLatin1Char('\n')).toStdString();
                try {
                    const QVariant r = codigo.GetValueMain(fonte.value(QString::fromUtf8(c.coluna)), false);
                    // Skip is checked before the result, so the 'I' row counts as SKIP even though
                    // Result is assigned after Skip.
                    if (codigo.GetValueVarSkip())
                        obtido.push_back("SKIP");
                    else if (!r.isValid())
                        obtido.push_back("NULL");
                    else
                        obtido.push_back(codigo.VarToStr(r).toStdString());
                } catch (const script::ScriptError& e) {
                    // An error is recorded for its own row, and the loop goes on to the next
                    // record.
                    obtido.push_back("Erro: " + e.mensagem().toStdString());
                }
            }
            const std::vector<std::string> esperado(c.esperado.begin(), c.esperado.end());
            EXPECT_EQ(obtido, esperado);
        }
        // No scenario may write to the log, including those whose rows end in errors.
        EXPECT_TRUE(log.linhas().isEmpty()) << log.linhas().join(QLatin1Char('\n')).toStdString();
    }
    origem.close();
}
