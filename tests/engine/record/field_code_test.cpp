// FormatarValorCampo: the field code's result written by type code, as an SQL literal for
// the conversion run and as a plain file value for the bulk path; what fMain receives; Skip.
#include "pipeline_fixture.h"

#include "engine/record/field_code.h"
#include "engine/script/code_implement.h"
#include "engine/record/value_literals.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace {

using enum TFieldType;

// Wraps a script body in the fMain function that the field code must define, so each case only
// gives the statements that run between begin and end.
QString fMain(const QString& corpo)
{
    return QStringLiteral("function fMain(Value: Variant): Variant;\nbegin\n  ") + corpo + QStringLiteral("\nend;");
}

class FieldCode : public ::testing::Test {
protected:
    // Builds an active field code of the given type that reads source field V, runs
    // FormatarValorCampo on the fixture's row and returns what it wrote. semAspas true asks for
    // the bulk-file form instead of the SQL literal, and kind picks the conversion formats. valor
    // enters as the current value and comes back as the result.
    QString formatar(const QString& tipo, const QString& corpo, bool semAspas = false, const char* kind = "PostgreSQL",
                     std::optional<QString> padrao = std::nullopt, bool* skip = nullptr, QString valor = QString())
    {
        CampoCodigo c;
        c.codigoAtivo = QStringLiteral("S");
        c.codigo = fMain(corpo);
        c.tipo = tipo;
        c.campoOrigem = QStringLiteral("V");
        c.padrao = std::move(padrao);
        const FormatosConversao f = FormatosConversaoPadrao(QString::fromLatin1(kind));
        bool pular = false;
        // The Skip flag goes to the caller's variable when one is given, otherwise to the local
        // pular, so tests that pass &skip can see what several calls do to one flag.
        FormatarValorCampo(c, script_, semAspas, linha_.linha(), f, {&memo_, {}}, skip ? *skip : pular, valor);
        return valor;
    }

    BaseProjetoTeste base_;
    MemoLista memo_;
    // The script engine writes its messages into memo_, and the first test requires memo_ to stay
    // empty.
    TCodeImplement script_{DonoScript::Aplicacao, &memo_, 0, 0, &base_.kb(), 7200, true};
    // One string column V holding "abc" is the source value fMain gets when the field has no
    // default.
    LinhaFixa linha_{{{QStringLiteral("V"), ftString, QStringLiteral("abc")}}};
};

TEST_F(FieldCode, TheResultIsWrittenByTheFieldsTypeCode)
{
    // Each case pairs a fMain body with the conversion-run literal and the bulk-file value. For
    // example, type N turns '1,5' into 1.5, blank text becomes NULL in both forms, and B True
    // gives '1' in SQL but True in a file.
    const struct {
        const char* tipo;
        const char* corpo;
        QString literal;   // conversion run
        QString arquivo;   // bulk files
    } casos[] = {
        {"S", "Result := 'O''Neil';", QStringLiteral("'O''Neil'"), QStringLiteral("O'Neil")},
        {"S", "Result := '  ';", QStringLiteral("NULL"), QStringLiteral("NULL")},
        {"S", "Result := Null;", QStringLiteral("NULL"), QStringLiteral("NULL")},
        {"I", "Result := 42;", QStringLiteral("42"), QStringLiteral("42")},
        {"I", "Result := '1); DROP TABLE T; --';", QString(), QStringLiteral("1); DROP TABLE T; --")},
        {"N", "Result := '1,5';", QStringLiteral("1.5"), QStringLiteral("1.5")},
        {"D", "Result := '2024-01-31';", QStringLiteral("'2024-01-31'"), QStringLiteral("2024-01-31")},
        {"D", "Result := EncodeDate(2024, 1, 31);", QStringLiteral("'2024-01-31'"), QStringLiteral("2024-01-31")},
        {"D", "Result := '';", QStringLiteral("NULL"), QStringLiteral("NULL")},
        {"T", "Result := '10:11:12';", QStringLiteral("'10:11:12'"), QStringLiteral("10:11:12")},
        {"T", "Result := '31/01/2024 10:11:12';", QStringLiteral("'10:11:12'"), QStringLiteral("10:11:12")},
        {"TS", "Result := '2024-01-31 10:11:12';", QStringLiteral("'2024-01-31 10:11:12'"),
         QStringLiteral("2024-01-31 10:11:12")},
        {"DT", "Result := EncodeDate(2024, 1, 31);", QStringLiteral("'2024-01-31 00:00:00'"),
         QStringLiteral("31/01/2024")},
        {"B", "Result := True;", QStringLiteral("'1'"), QStringLiteral("True")},
        {"B", "Result := 'talvez';", QStringLiteral("'talvez'"), QStringLiteral("talvez")},
        {"BL", "Result := 'x''y';", QStringLiteral("'x''y'"), QStringLiteral("x'y")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.tipo) + " " + c.corpo);
        if (c.literal.isEmpty())
            EXPECT_THROW(formatar(QString::fromLatin1(c.tipo), QString::fromUtf8(c.corpo)), ErroValorCampo);
        else
            EXPECT_EQ(formatar(QString::fromLatin1(c.tipo), QString::fromUtf8(c.corpo)), c.literal);
        // The file form is checked for every case, including the one that throws as a literal,
        // where the text passes through unchanged.
        EXPECT_EQ(formatar(QString::fromLatin1(c.tipo), QString::fromUtf8(c.corpo), true), c.arquivo);
    }
    // Neither the formatting nor the rejected case may leave messages in the memo; on failure the
    // test prints the messages it found.
    EXPECT_TRUE(memo_.linhas().isEmpty()) << memo_.linhas().join('\n').toStdString();
}

// For Oracle a timestamp is wrapped in a conversion function even in the file form. A date-only
// value then uses TO_DATE with the full date-time mask instead of TO_TIMESTAMP.
TEST_F(FieldCode, OracleTimestampsGetTheirConversionEvenInFiles)
{
    EXPECT_EQ(formatar(QStringLiteral("TS"), QStringLiteral("Result := '2024-01-31 10:11:12';"), false, "Oracle"),
              QStringLiteral("TO_TIMESTAMP('2024-01-31 10:11:12', 'YYYY-MM-DD HH24:MI:SS.FF')"));
    EXPECT_EQ(formatar(QStringLiteral("TS"), QStringLiteral("Result := '2024-01-31';"), true, "Oracle"),
              QStringLiteral("TO_DATE('2024-01-31', 'YYYY-MM-DD HH24:MI:SS')"));
}

TEST_F(FieldCode, FMainReceivesTheDefaultTheMappedTextTheCurrentValueOrTheSourceValue)
{
    // Echoing Value as text makes the result show exactly what fMain received.
    const QString eco = QStringLiteral("Result := VarToStr(Value);");
    // A plain default.
    EXPECT_EQ(formatar(QStringLiteral("S"), eco, true, "PostgreSQL", QStringLiteral("padrão")), QStringLiteral("padrão"));
    // A placeholder default: the value made so far.
    EXPECT_EQ(formatar(QStringLiteral("S"), eco, true, "PostgreSQL", QStringLiteral("[<:V:>]"), nullptr,
                       QStringLiteral("'abc'")),
              QStringLiteral("'abc'"));
    // No default: the source value.
    EXPECT_EQ(formatar(QStringLiteral("S"), eco, true), QStringLiteral("abc"));
    // A mapping that found the key.
    CampoCodigo c;
    c.codigoAtivo = QStringLiteral("S");
    c.codigo = fMain(eco);
    c.tipo = QStringLiteral("S");
    c.campoOrigem = QStringLiteral("V");
    // A mapping default with deparaEncontrado set means the mapped text was found; valor already
    // holds it quoted, and fMain's echo must leave it as 'mapeado' under the SQLite formats.
    c.padrao = QStringLiteral("{<V>}");
    c.deparaEncontrado = true;
    c.textoDepara = QStringLiteral("mapeado");
    QString valor = QStringLiteral("'mapeado'");
    bool skip = false;
    FormatarValorCampo(c, script_, false, linha_.linha(), FormatosConversaoPadrao(QStringLiteral("SQLite")), {}, skip,
                       valor);
    EXPECT_EQ(valor, QStringLiteral("'mapeado'"));
}

TEST_F(FieldCode, InactiveOrBlankCodeLeavesValueAndSkipAsTheyAre)
{
    // One case has code marked inactive that would set Skip, and the other has active code made
    // only of blanks. Neither case may run the script.
    for (const auto& [ativo, codigo] : {std::pair{"N", "function fMain(Value: Variant): Variant; begin Skip := True; end;"},
                                        std::pair{"S", "   "}}) {
        CampoCodigo c;
        c.codigoAtivo = QString::fromLatin1(ativo);
        c.codigo = QString::fromLatin1(codigo);
        c.tipo = QStringLiteral("S");
        QString valor = QStringLiteral("'x'");
        bool skip = false;
        FormatarValorCampo(c, script_, false, linha_.linha(), FormatosConversaoPadrao(QStringLiteral("SQLite")), {}, skip,
                           valor);
        // valor and skip come out exactly as they went in.
        EXPECT_EQ(valor, QStringLiteral("'x'"));
        EXPECT_FALSE(skip);
    }
}

TEST_F(FieldCode, SkipIsTakenOnlyWhileTheRecordIsNotYetSkipped)
{
    bool skip = false;
    // Both calls share skip, so the second call shows that fMain setting Skip to False cannot
    // clear a record already marked as skipped.
    formatar(QStringLiteral("S"), QStringLiteral("Skip := True; Result := 'a';"), false, "SQLite", std::nullopt, &skip);
    EXPECT_TRUE(skip);
    formatar(QStringLiteral("S"), QStringLiteral("Skip := False; Result := 'a';"), false, "SQLite", std::nullopt, &skip);
    EXPECT_TRUE(skip);
}

}  // namespace
