#pragma once
// The work behind tab "&3 - Mapeamento de Campos" that needs no widget: bringing a link's
// stored field mapping in line with its target table and source (AtualizarCamposConversao
// on the data module's own connections), the source's field names and types, the
// checks of "Validar Ligações", and the preview of the first records' statements
// (ConverterTabelas in preview mode, in the caller's thread). GUI thread only.
#include <QString>
#include <QStringList>

class KbDataset;
class TDMOstravelt;

// The link whose mapping is worked on.
struct LigacaoCampos {
    int tabelaId = 0;
    QString destino;   // trimmed target table name
    QString origem;    // trimmed source table name or SELECT text
};

// AtualizarCamposConversao for the link on the data module's source and target connections;
// the existing rows get their same-named source fields again when reassociar.
void SincronizarMapeamento(TDMOstravelt& dm, const LigacaoCampos& ligacao, bool reassociar);

// The field names (option 1) or type names (option 2) the link's source yields.
QStringList CamposDaOrigem(TDMOstravelt& dm, const QString& origem, int opcao);

// The type names compared by the validation: the source's and the target's spellings of
// one kind made equal.
QString NormalizarTipoOrigem(const QString& tipo);
QString NormalizarTipoDestino(const QString& tipo);

// The findings of the validation over the rows of cdsCampos, in dataset order. A mapped
// source field the source no longer yields stops the checks: what was found until then
// is in achados, and the error text in erro.
struct ResultadoValidacao {
    QStringList achados;
    QString erro;
};
ResultadoValidacao ValidarCamposMapeados(const KbDataset& campos, const QStringList& nomesOrigem,
                                         const QStringList& tiposOrigem);

// The lines the occurrence window shows for the findings.
QStringList TextoOcorrenciasValidacao(const QStringList& achados);

// The statements a run would write for the link's first `primeiros` source records, and
// the engine's totals, as the lines of the preview memo.
QStringList GerarPreviaLigacao(TDMOstravelt& dm, const LigacaoCampos& ligacao, int primeiros);
