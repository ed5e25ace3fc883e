#pragma once
// Opens a connection of a file kind the way the wizard does (ConectarBase on the data
// module's source connections) and runs queries on it through CriarQueryConexao.
#include "common/runtime/dm_ostravelt.h"
#include "dbaccess/connection/access_layers.h"
#include "dbaccess/connection/query_factory.h"
#include "tests/support/test_environment.h"

#include <QFile>
#include <gtest/gtest.h>

struct ConexaoArquivo {
    TempHome home;
    RecordingUiHooks ui;
    TDMOstravelt dm{Programa::Desktop, ui};

    bool conectar(const QString& tipo, const QString& caminho, const QString& delimitador = {},
                  const QString& versao = {})
    {
        return dm.ConectarBase(tipo, {}, caminho, {}, {}, {}, delimitador, &dm.SQLConectionBaseOrigem(), false, false,
                               versao, &dm.ZConnectionOrigem(), &dm.ADOConectionOrigem());
    }

    std::unique_ptr<ConnectionQuery> abrir(const QString& sql)
    {
        auto q = CriarQueryConexao(GetClasseConexao(dm.ADOConectionOrigem().settings().kind), 1);
        q->setSQL(sql);
        q->open();
        return q;
    }
};

inline void gravarArquivo(const QString& caminho, const QByteArray& conteudo)
{
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << caminho.toStdString();
    f.write(conteudo);
}
