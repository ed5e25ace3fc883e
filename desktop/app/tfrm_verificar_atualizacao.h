#pragma once
// TfrmVerificarAtualizacao ("Verificar Atualização Ostravelt"): compares the installed
// version with the one published on the update server and, when they differ, offers to
// open the download page in the user's browser. It never downloads, saves or runs a
// program. The server is the one named in Ostravelt.cfg (AtualizacaoOstravelt/Servidor)
// or the maker's.
#include "desktop/base/tfrm_comum.h"

#include <QUrl>
#include <memory>

class ConsultaVersaoSite;
namespace Ui {
class TfrmVerificarAtualizacao;
}

class TfrmVerificarAtualizacao : public TfrmComum {
    Q_OBJECT
public:
    explicit TfrmVerificarAtualizacao(TDMOstravelt& dm, QWidget* parent = nullptr);
    ~TfrmVerificarAtualizacao() override;

    // The server and the two addresses under it.
    QUrl servidor() const;
    QUrl enderecoVersao() const;
    QUrl enderecoDownload() const;

    // VerificarAtualizacao: starts the check; the answer arrives later.
    void VerificarAtualizacao();

signals:
    // A check ended (with a message shown, a question asked, or an error).
    void verificacaoConcluida();

private:
    void versaoRecebida(const QString& texto);
    void falhaRecebida(const QString& mensagem);

    std::unique_ptr<Ui::TfrmVerificarAtualizacao> ui_;
    ConsultaVersaoSite* consulta_;
};
