#pragma once
// TfrmFrameDataBaseOrigemDestino (frmDabaseOrigemDestino): step 2, the source and target
// databases of the current project. Each side has its kind list, version list, one panel
// of fields per kind (only the chosen kind's shows), Testar and Conectar/Desconectar, and
// a button that loads the settings saved for any project. A successful test or connection
// saves the side's section of Ostravelt.cfg (BaseOstraveltOrg<id> / BaseOstraveltDest<id>);
// a connection opens the data module's connection of the kind's access layer and sets the
// run context that the later steps and the engine read. The schedule runner of the desktop
// drives this same frame: it loads a project's sections and presses Conectar.
// GUI thread only; the connections it opens belong to the data module.
#include "common/connection/connection_factory.h"
#include "common/connection/type_connection.h"
#include "desktop/base/tfrm_frame_principal.h"
#include "desktop/wizard/paineis_conexao.h"

#include <QString>
#include <memory>

class DbConnection;
class QComboBox;
namespace Ui {
class TfrmFrameDataBaseOrigemDestino;
}

class TfrmFrameDataBaseOrigemDestino : public TfrmFramePrincipal {
    Q_OBJECT
public:
    explicit TfrmFrameDataBaseOrigemDestino(TDMOstravelt& dm, QWidget* parent = nullptr);
    ~TfrmFrameDataBaseOrigemDestino() override;

    // CarregaValoresOrigDestDataBase: the project's saved section(s) into the side(s), with
    // the kind's panel shown; sets TipoBaseOrigem / TipoBaseDestino to the saved kind.
    void CarregaValoresOrigDestDataBase(int conversaoId, TTypeConnection lado);

    // The commands, as their buttons run them.
    void btnTestarClick() { testar(TTypeConnection::tcOrigem); }
    void btnTestDestClick() { testar(TTypeConnection::tcDestino); }
    void btnConectarClick() { conectarOuDesconectar(TTypeConnection::tcOrigem); }
    void btnConectDestClick() { conectarOuDesconectar(TTypeConnection::tcDestino); }
    void btnCarregarConexoesOrgClick() { carregarConexoesSalvas(TTypeConnection::tcOrigem); }
    void btnCarregarConexoesDestClick() { carregarConexoesSalvas(TTypeConnection::tcDestino); }

    // The kind chosen on a side (trimmed) and whether that kind's connection is open.
    QString tipoSelecionado(TTypeConnection lado) const;
    bool conectado(TTypeConnection lado) const;
    // The side's panel read into ConectarBase's parameters (what Test, Connect and the
    // saved section take).
    ArgumentosConexao parametros(TTypeConnection lado) const;
    // "Permite Suporte Transacional?" of an ODBC target (step 6's commit group follows it).
    bool suporteTransacionalDestino() const;

    // Choosing a kind and a version, as the lists do when the user picks an item.
    void escolherTipo(TTypeConnection lado, const QString& tipo);
    void escolherVersao(TTypeConnection lado, const QString& versao);

signals:
    // A side was connected: what was listed from the old connection is stale.
    void ladoConectado(TTypeConnection lado);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Dialogo {            // the side's open dialog (OpenDialogOrigem / OpenDialogDest)
        QString filtro;
        QString titulo;
        QString arquivo;        // FileName: the last file chosen, kept across cancels
    };

    QComboBox* listaTipos(TTypeConnection lado) const;
    QComboBox* listaVersoes(TTypeConnection lado) const;
    const PainelConexao* painelAtual(TTypeConnection lado) const;
    DbConnection* conexaoDoTipo(TTypeConnection lado, const QString& tipo) const;
    Dialogo& dialogo(TTypeConnection lado) { return lado == TTypeConnection::tcDestino ? dialogoDestino_ : dialogoOrigem_; }

    void ligarComandos();
    void ligarHabilitacoes();
    void tipoMudou(TTypeConnection lado);
    void versaoMudou(TTypeConnection lado);
    void CarregarVersoesBanco(const QString& tipo, QComboBox* lista);
    void carregarFontesODBC(QComboBox* lista);
    void limparCampos(TTypeConnection lado);
    void carregarLado(int conversaoId, TTypeConnection lado);

    void testar(TTypeConnection lado);
    void conectarOuDesconectar(TTypeConnection lado);
    // The target's Test and Connect buttons: a SQLite target file that does not exist yet, in
    // a folder that may be written, is created empty when the user agrees (No ends the
    // command); a source never gets a new file.
    void oferecerCriacaoSQLiteDestino();
    bool conectarBase(TTypeConnection lado, const ArgumentosConexao& a, bool testar);
    void gravarSecao(TTypeConnection lado, const ArgumentosConexao& a);
    void aplicarEstadoConexao(TTypeConnection lado);
    void carregarConexoesSalvas(TTypeConnection lado);

    // Pickers: the side's dialog over a field.
    void escolherArquivoBase(TTypeConnection lado, const char* campo);
    void escolherArquivoAccess(TTypeConnection lado, const char* campo);
    void escolherSystemDatabase(TTypeConnection lado, const char* campo);
    void escolherPasta(const char* campo);

    std::unique_ptr<Ui::TfrmFrameDataBaseOrigemDestino> ui_;
    Dialogo dialogoOrigem_;
    Dialogo dialogoDestino_;
};
