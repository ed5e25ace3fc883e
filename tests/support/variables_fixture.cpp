#include "tests/support/variables_fixture.h"

#include "tests/support/test_environment.h"

#include <QStringList>

QString CriarBaseComVariaveis(const QString& pasta)
{
    const QString arquivo = createFirebirdFile(pasta, QStringLiteral("kb.fdb"));
    execOnFirebird(arquivo, {QStringLiteral("CREATE TABLE VESK_VARIAVEIS ("
                                            " VESK_VARIAVEIS_ID INTEGER NOT NULL,"
                                            " VESK_VARIAVEIS_TIPO INTEGER NOT NULL,"
                                            " VESK_VARIAVEIS_VAR VARCHAR(100) NOT NULL,"
                                            " VESK_VARIAVEIS_DESC VARCHAR(500),"
                                            " VESK_VARIAVEIS_TYPE CHAR(1) NOT NULL,"
                                            " VESK_VARIAVEIS_VALOR VARCHAR(10000) NOT NULL,"
                                            " VESK_CONVERSAO_ID INTEGER,"
                                            " CONSTRAINT PK_VESK_VARIAVEIS PRIMARY KEY (VESK_VARIAVEIS_ID))")});
    return arquivo;
}

void InserirVariaveis(const QString& arquivo, std::initializer_list<VariavelDeTeste> variaveis)
{
    auto literal = [](const char* texto) {
        QString v = QString::fromUtf8(texto);
        v.replace(QLatin1Char('\''), QStringLiteral("''"));
        return QLatin1Char('\'') + v + QLatin1Char('\'');
    };
    QStringList comandos;
    for (const VariavelDeTeste& v : variaveis)
        comandos << QStringLiteral("INSERT INTO VESK_VARIAVEIS VALUES (%1, %2, %3, NULL, %4, %5, %6)")
                        .arg(v.id)
                        .arg(v.projeto ? 2 : 1)
                        .arg(literal(v.nome), literal(v.tipo), literal(v.valor),
                             v.projeto ? QString::number(v.projeto) : QStringLiteral("NULL"));
    execOnFirebird(arquivo, comandos);
}
