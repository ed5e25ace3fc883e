#pragma once
// The data module: the one object through which both programs reach the databases.
// It owns the knowledge-base connection, one connection per side and access layer for
// the wizard, the configuration file routines and the program-wide run context.
// Its connections belong to the thread that created it (the main thread); workers open
// their own from copied settings. It never touches a widget.
#include "common/config/config_file.h"
#include "common/connection/connection_diagnostic.h"
#include "common/connection/connection_factory.h"
#include "common/connection/db_connection.h"
#include "common/kb/kb_dataset_definitions.h"
#include "common/runtime/run_context.h"
#include "common/runtime/thread_registry.h"

#include <QObject>
#include <QSqlQuery>

class UiHooks;

class TDMOstravelt {
public:
    // DataModuleCreate; the configuration file is the one in the program's folder.
    TDMOstravelt(Programa programa, UiHooks& ui);
    // DataModuleDestroy: closes the connections.
    ~TDMOstravelt();
    TDMOstravelt(const TDMOstravelt&) = delete;
    TDMOstravelt& operator=(const TDMOstravelt&) = delete;

    Programa programa() const { return programa_; }
    UiHooks& ui() const { return ui_; }
    RunContext& contexto() { return contexto_; }
    const ConfigFile& config() const { return config_; }

    DbConnection& SQLConectionBaseOstravelt() { return kb_; }
    DbConnection& SQLConectionBaseOrigem() { return dbxOrigem_; }
    DbConnection& SQLConectionBaseDestino() { return dbxDestino_; }
    DbConnection& ADOConectionOrigem() { return adoOrigem_; }
    DbConnection& ADOConectionDestino() { return adoDestino_; }
    DbConnection& ZConnectionOrigem() { return zeosOrigem_; }
    DbConnection& ZConnectionDestino() { return zeosDestino_; }

    // Scratch queries: a new query on the connection, for one task.
    QSqlQuery oQryTMPOstravelt() const { return QSqlQuery(kb_.database()); }
    QSqlQuery oQryBaseOrigem() const { return QSqlQuery(dbxOrigem_.database()); }
    QSqlQuery oQryBaseDestino() const { return QSqlQuery(dbxDestino_.database()); }
    QSqlQuery oQryADOTmp() const { return QSqlQuery(adoOrigem_.database()); }
    QSqlQuery oQryADOTmpDest() const { return QSqlQuery(adoDestino_.database()); }
    QSqlQuery oQryZeosTmp() const { return QSqlQuery(zeosOrigem_.database()); }
    QSqlQuery oQryZeosTmpDest() const { return QSqlQuery(zeosDestino_.database()); }

    bool ConectarBase(const QString& _ATipoConexao, const QString& _ANomeServ, const QString& _ACaminhoNomeBase,
                      const QString& _AUsuario, const QString& _ASenha, const QString& _ACharSet,
                      const QString& _ADialeto, DbConnection* _ASQLConect, bool _ATestar, bool _AWinAutentic,
                      const QString& _ADriverVersao, DbConnection* _AZConnection, DbConnection* _AADOConnection);

    void SetIni(const QString& sModulo, const QString& sDriverName, const QString& sHost, const QString& sDatabase,
                const QString& sUser_Name, const QString& sPassword, const QString& sCharSet, const QString& sDialeto,
                const QString& sWinAutentic, const QString& sDriverVersao) const
    {
        config_.SetIni(sModulo, sDriverName, sHost, sDatabase, sUser_Name, sPassword, sCharSet, sDialeto,
                       sWinAutentic, sDriverVersao);
    }
    QString GetIni(const QString& _AModulo) const { return config_.GetIni(_AModulo); }
    void RemoveIni(const QString& sModulo) const { config_.RemoveIni(sModulo); }
    QString GetStyleIni() const { return config_.GetStyleIni(); }

    // The thread registry (RxMemGerencThreads / RxMemGerencThreadsItem), empty at creation.
    RegistroThreads& registroThreads() { return registro_; }
    // The knowledge-base datasets the editors share; none is opened here. Their events
    // (kb_dataset_events.h) are bound at creation.
    DatasetsBase& datasets() { return datasets_; }
    // The next id of VESK_CONVERSAO_TABELAS; 0 after showing the error.
    int GetSeqConvTabela();

    // Objects of the window layer that live as long as the data module, found by their
    // class (the code editors' shared completion lists, which the data module holds as its
    // stylers). They go with the data module, before its connections close.
    QObject& anexos() { return anexos_; }

    // The style to apply at creation (desktop only): empty for the default look.
    const QString& estiloVisual() const { return estilo_; }

    // The instance of this program, while it exists.
    static TDMOstravelt* instancia();

private:
    Programa programa_;
    UiHooks& ui_;
    ConfigFile config_;
    RunContext contexto_;
    QString estilo_;
    DbConnection kb_{Layer::DbExpress, QStringLiteral("SQLConectionBaseOstravelt")};
    DbConnection dbxOrigem_{Layer::DbExpress, QStringLiteral("SQLConectionBaseOrigem")};
    DbConnection dbxDestino_{Layer::DbExpress, QStringLiteral("SQLConectionBaseDestino")};
    DbConnection adoOrigem_{Layer::Ado, QStringLiteral("ADOConectionOrigem")};
    DbConnection adoDestino_{Layer::Ado, QStringLiteral("ADOConectionDestino")};
    DbConnection zeosOrigem_{Layer::Zeos, QStringLiteral("ZConnectionOrigem")};
    DbConnection zeosDestino_{Layer::Zeos, QStringLiteral("ZConnectionDestino")};
    RegistroThreads registro_;
    DatasetsBase datasets_;
    QObject anexos_;   // last: destroyed first
};
