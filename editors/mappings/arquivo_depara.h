#pragma once
// The value-mapping file on disk (the writer of SalvarArquivoDepara): the name the user
// chose made into the file's name, and the mapping table written as the XML memory table
// that the editor and the conversion engine read (every column, rows in the table's order,
// no change log). The folder proposed is GetPastaDepara().
#include <QString>

class TabelaDepara;

// The trimmed name, with ".xml" appended when its upper-cased text holds no ".XML".
QString NomeArquivoDepara(const QString& escolhido);

// Writes the table into the file, replacing an existing one; raises TabelaMemoriaErro
// when the file cannot be written (an existing file is then left as it was).
void GravarArquivoDepara(const TabelaDepara& tabela, const QString& caminho);
