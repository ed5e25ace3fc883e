#include "editors/mappings/arquivo_depara.h"

#include "common/files/memory_table.h"
#include "editors/mappings/tabela_depara.h"

QString NomeArquivoDepara(const QString& escolhido)
{
    const QString nome = escolhido.trimmed();
    if (nome.toUpper().contains(QStringLiteral(".XML")))
        return nome;
    return nome + QStringLiteral(".xml");
}

void GravarArquivoDepara(const TabelaDepara& tabela, const QString& caminho)
{
    // The memory table writes through a temporary file and renames it over the old one.
    tabela.paraTabelaMemoria().salvarArquivo(caminho);
}
