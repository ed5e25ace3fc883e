/*
 * Connects a side of a scheduled project straight from its saved section of the configuration
 * file. GetConfigConexaoIni reads the section into s, the kind name is read back from the run
 * context it was given, the layer comes from the driver name, and ConectarBase opens either a data
 * module connection or one this object owns. UiCaptura sits between ConectarBase and the data
 * module's hooks to keep its last error, which erroDoDiagnostico trims to the driver's text. In
 * Proprias mode the run context is a copy held here.
 */
#include "engine/schedule/schedule_saved_connections.h"

#include "common/connection/database_kind.h"
#include "common/config/config_file.h"
#include "common/connection/connection_factory.h"
#include "common/runtime/dm_ostravelt.h"
#include "common/ui/uihooks.h"
#include "dbaccess/connection/module_connections.h"
#include "dbaccess/connection/saved_connection.h"

namespace {

// Passes everything on to the data module's hooks and keeps the last error shown, which
// is ConectarBase's diagnostic of a failed connection.
class UiCaptura : public UiHooks {
public:
    explicit UiCaptura(UiHooks& base) : base_(base) {}
    QString diagnostico;

    // Only the last text is kept, so an earlier error in the same attempt is overwritten; the user
    // still sees each one through base_.
    void mostrarErro(const QString& texto) override
    {
        diagnostico = texto;
        base_.mostrarErro(texto);
    }
    void mostrarAviso(const QString& texto) override { base_.mostrarAviso(texto); }
    void mostrarInformacao(const QString& texto) override { base_.mostrarInformacao(texto); }
    bool perguntar(const QString& texto) override { return base_.perguntar(texto); }
    void mensagemAguarde(const QString& texto, bool mostrar) override { base_.mensagemAguarde(texto, mostrar); }
    void mostrarAlerta(AlertaJanela janela, const QString& texto) override { base_.mostrarAlerta(janela, texto); }

private:
    UiHooks& base_;
};

// The driver's text inside a connection diagnostic: what stands between its heading line
// and "Possiveis Causa.". The whole diagnostic when it has another shape.
QString erroDoDiagnostico(const QString& diagnostico)
{
    // Example: "Erro ao conectar\rconnection refused\rPossiveis Causa. ..." gives "connection
    // refused".
    const int inicio = diagnostico.indexOf(QLatin1Char('\r'));
    if (inicio < 0)
        return diagnostico.trimmed();
    QString erro = diagnostico.mid(inicio + 1);
    const int fim = erro.indexOf(QStringLiteral("\rPossiveis Causa."));
    if (fim >= 0)
        erro = erro.left(fim);
    erro = erro.trimmed();
    // A heading with nothing after it, e.g. "Falha\r", falls back to the whole trimmed diagnostic.
    return erro.isEmpty() ? diagnostico.trimmed() : erro;
}

// Kinds whose saved section keeps a port; ConectarBase takes it as the dialect.
bool guardaPorta(const QString& tipo)
{
    return IsKind(tipo, DatabaseKind::MySQL) || IsKind(tipo, DatabaseKind::PostgreSQL) || IsKind(tipo, DatabaseKind::Oracle);
}

}  // namespace

ConexaoAgendamentoConfiguracao::ConexaoAgendamentoConfiguracao(TDMOstravelt& dm, Registrar registrar,
                                                               Conexoes conexoes)
    : dm_(dm), registrar_(std::move(registrar)), conexoes_(conexoes)
{
    if (conexoes_ == Conexoes::Proprias) {
        // Start from the program's values (language, service flag ...); from here on the
        // sides' kinds and paths are written here only.
        const ContextoExecucao inicial = dm_.contexto().snapshot();
        contextoProprio_.alterar([&](ContextoExecucao& c) { c = inicial; });
    }
}

ConexaoAgendamentoConfiguracao::~ConexaoAgendamentoConfiguracao() = default;

void ConexaoAgendamentoConfiguracao::fecharConexoesProprias()
{
    // Connections are only closed; the objects stay in proprias_ and the next conectar reuses
    // them.
    for (const std::unique_ptr<DbConnection>& conexao : proprias_)
        if (conexao)
            conexao->close();
}

RunContext& ConexaoAgendamentoConfiguracao::contexto()
{
    return conexoes_ == Conexoes::Proprias ? contextoProprio_ : dm_.contexto();
}

DbConnection& ConexaoAgendamentoConfiguracao::conexaoDoLado(Layer layer, bool origem)
{
    // DoModulo hands out the data module's own connection for that layer and side, which conectar
    // then closes and reopens.
    if (conexoes_ == Conexoes::DoModulo)
        return ConexaoDoModulo(dm_, layer, origem);
    static const char* const nomes[] = {"AgendaConexaoOrigem", "AgendaConexaoDestino"};
    // One slot for each layer and side: the layer's value times two, plus 0 for the source or 1
    // for the target. Example: layer value 1, target, gives slot 3. A slot is created on first use
    // and reused after that.
    std::unique_ptr<DbConnection>& conexao = proprias_[static_cast<int>(layer) * 2 + (origem ? 0 : 1)];
    if (!conexao)
        conexao = std::make_unique<DbConnection>(layer, QLatin1String(nomes[origem ? 0 : 1]));
    return *conexao;
}

LadoAgendamento ConexaoAgendamentoConfiguracao::conectar(int conversaoId, TTypeConnection lado)
{
    const bool origem = lado == TTypeConnection::tcOrigem;
    ConfigConexaoIni s;
    GetConfigConexaoIni(dm_.config(), contexto(), dm_.programa(), conversaoId, s, lado);
    const ContextoExecucao valores = contexto().snapshot();

    LadoAgendamento r;
    // The kind name comes from the context, which GetConfigConexaoIni has just been given.
    r.tipo = origem ? valores.TipoBaseOrigem : valores.TipoBaseDestino;
    // For a CSV section, ADataBase holds the folder, ADialeto the delimiter and AWinAutentic the
    // header option.
    if (!origem && IsKind(s.ADriver, DatabaseKind::CSV)) {
        // The export's folder, delimiter and header option, as the section saved them.
        r.diretorioCSV = s.ADataBase;
        r.delimitadorCSV = s.ADialeto;
        r.exportarCampos = s.AWinAutentic;
    }

    const QString tipo = s.ADriver.trimmed();
    // No driver means that side has no saved section. The error names the section so the log
    // points at what is missing.
    if (tipo.isEmpty()) {
        r.erro = QStringLiteral("Não há conexão salva do projeto %1 na seção %2 do arquivo de configuração.")
                     .arg(conversaoId)
                     .arg(origem ? SecaoOrigem(conversaoId) : SecaoDestino(conversaoId));
        return r;
    }
    const std::optional<Layer> layer = LayerOfName(tipo);
    // A driver name with no layer stops here, before any connection is touched.
    if (!layer) {
        r.erro = QStringLiteral("Tipo de base desconhecido: %1.").arg(tipo);
        return r;
    }
    DbConnection& conexao = conexaoDoLado(*layer, origem);
    // Closed first, so a connection left open by an earlier schedule in the same slot is reopened
    // with this project's settings.
    conexao.close();

    UiCaptura ui(dm_.ui());
    const ArgumentosConexao a{s.ADriver,
                              s.AHost,
                              s.ADataBase,
                              s.AUser,
                              s.ASenha,
                              s.ACharSet,
                              guardaPorta(tipo) ? s.APort : s.ADialeto,
                              false,
                              s.AWinAutentic,
                              s.ADriverVersao};
    // Only the argument for the side's layer is non-null, so ConectarBase opens that one
    // connection.
    const bool conectado = ConectarBase({ui, contexto(), dm_.programa()}, a,
                                        *layer == Layer::DbExpress ? &conexao : nullptr,
                                        *layer == Layer::Zeos ? &conexao : nullptr,
                                        *layer == Layer::Ado ? &conexao : nullptr);
    // Both results are checked: a true return with the connection still closed also counts as a
    // failure.
    if (!conectado || !conexao.connected()) {
        // Without a captured diagnostic, a generic text naming the driver goes to the log.
        r.erro = ui.diagnostico.isEmpty() ? QStringLiteral("Não foi possível conectar a base (%1).").arg(tipo)
                                          : erroDoDiagnostico(ui.diagnostico);
        return r;
    }
    r.conectado = true;
    r.conexao = &conexao;
    // registrar is optional; when it is empty, success is not reported.
    if (registrar_)
        registrar_(origem ? QStringLiteral("Base de Dados Origem Conectada com Sucesso...")
                          : QStringLiteral("Base de Dados Destino Conectada com Sucesso..."));
    return r;
}
