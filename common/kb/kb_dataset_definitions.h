#pragma once
// The knowledge-base datasets the editors share, as data: each one's SELECT, parameters,
// the table its provider writes back, the provider's update mode and its columns with
// their key/where/upd/req flags. DatasetsBase holds one open-able instance of each for
// the data module; the editors set parameters, open, edit and apply through it.
#include "common/kb/kb_dataset.h"

#include <memory>
#include <vector>

const QList<DefinicaoDatasetKb>& DatasetsBaseConhecimento();
const DefinicaoDatasetKb* DatasetBaseConhecimento(const QString& nome);

class DatasetsBase {
public:
    DatasetsBase();
    KbDataset& dataset(const QString& nome);   // raises ErroDataset for an unknown name

    KbDataset& cdsConvTabelas() { return dataset(QStringLiteral("cdsConvTabelas")); }
    KbDataset& cdsCampos() { return dataset(QStringLiteral("cdsCampos")); }
    KbDataset& cdsQueryHistorico() { return dataset(QStringLiteral("cdsQueryHistorico")); }
    KbDataset& cdsQueryHistoricoCode() { return dataset(QStringLiteral("cdsQueryHistoricoCode")); }
    KbDataset& cdsAgendamento() { return dataset(QStringLiteral("cdsAgendamento")); }
    KbDataset& cdsDocumento() { return dataset(QStringLiteral("cdsDocumento")); }
    KbDataset& cdsConsDocumentos() { return dataset(QStringLiteral("cdsConsDocumentos")); }
    KbDataset& cdsCadDocPad() { return dataset(QStringLiteral("cdsCadDocPad")); }
    KbDataset& cdsQryConsConv() { return dataset(QStringLiteral("cdsQryConsConv")); }
    KbDataset& cdsValidacoes() { return dataset(QStringLiteral("cdsValidacoes")); }
    KbDataset& cdsGrupoUsuarios() { return dataset(QStringLiteral("cdsGrupoUsuarios")); }
    KbDataset& cdsUsuarios() { return dataset(QStringLiteral("cdsUsuarios")); }
    KbDataset& cdsFromToSettings() { return dataset(QStringLiteral("cdsFromToSettings")); }
    KbDataset& cdsLookupManter() { return dataset(QStringLiteral("cdsLookupManter")); }
    KbDataset& cdsVariaveisForm() { return dataset(QStringLiteral("cdsVariaveisForm")); }
    KbDataset& cdsLookupVariaveis() { return dataset(QStringLiteral("cdsLookupVariaveis")); }
    KbDataset& cdsExcecaoIgnorar() { return dataset(QStringLiteral("cdsExcecaoIgnorar")); }

private:
    std::vector<std::unique_ptr<KbDataset>> datasets_;
};
