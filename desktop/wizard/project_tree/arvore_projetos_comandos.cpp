// The commands of the project tree's menu (ArvoreProjetos, see arvore_projetos.h): each
// asks what it needs, writes to the knowledge base, and only then changes the tree.
#include "desktop/wizard/project_tree/arvore_projetos.h"

#include "common/config/config_file.h"
#include "common/repository/project_repository_project.h"
#include "common/runtime/dm_ostravelt.h"
#include "common/ui/silent_cancel.h"
#include "common/ui/uihooks.h"
#include "dbaccess/repository/project_copy.h"
#include "dbaccess/repository/project_repository_hooks.h"
#include "dbaccess/repository/project_repository_tree.h"
#include "desktop/admin/comandos_pacote_projeto.h"
#include "desktop/wizard/project_tree/modelo_arvore_projetos.h"
#include "desktop/wizard/project_tree/visao_arvore_projetos.h"

namespace {

// The answer of an input box, or nullopt when it was cancelled or left blank.
std::optional<QString> nomeDigitado(UiHooks& ui, const char* titulo, const char* rotulo, const QString& inicial = {})
{
    // The answer comes back untrimmed; only the blank test trims, so an answer of spaces alone
    // counts as cancelled.
    const std::optional<QString> resposta =
        ui.perguntarTexto(QString::fromUtf8(titulo), QString::fromUtf8(rotulo), inicial);
    if (!resposta || resposta->trimmed().isEmpty())
        return std::nullopt;
    return resposta;
}

}  // namespace

void ArvoreProjetos::InserirPasta()
{
    // With no parent id the folder is written at the top level, and its node is appended after
    // every other top-level node.
    const auto nome = nomeDigitado(dm_.ui(), "Informe o Nome da Pasta.", "Pasta:");
    if (!nome)
        return;
    const int id = GravarNovaPasta(dm_.SQLConectionBaseOstravelt(), *nome, std::nullopt);
    modelo_->adicionar({}, TipoNoArvore::Pasta, id, *nome, FiguraNo::PastaFechada);
}

void ArvoreProjetos::InserirSubPasta()
{
    // A top-level folder takes the subfolder under itself; a second-level node of either kind
    // takes it under its own parent, so the new folder sits beside that node.
    const QModelIndex no = selecionado();
    const int nivel = modelo_->nivel(no);
    if (!(nivel == 0 && modelo_->ehPasta(no)) && nivel != 1)
        return;
    const auto nome = nomeDigitado(dm_.ui(), "Informe o Nome da SubPasta.", "SubPasta:");
    if (!nome)
        return;
    // The parent index is persistent so that it is still valid when the node is added after the
    // write.
    const QPersistentModelIndex pai(nivel == 0 ? no : no.parent());
    const int id = GravarNovaPasta(dm_.SQLConectionBaseOstravelt(), *nome, modelo_->id(pai));
    // Row 0 puts the new subfolder ahead of the parent's other children.
    modelo_->adicionar(pai, TipoNoArvore::Pasta, id, *nome, FiguraNo::PastaFechada, 0);
}

void ArvoreProjetos::RenomearPasta()
{
    const QPersistentModelIndex no(selecionado());
    if (!modelo_->ehPasta(no))
        return;
    const auto nome = nomeDigitado(dm_.ui(), "Informe o Novo Nome da Pasta.", "Pasta:", modelo_->nome(no));
    if (!nome)
        return;
    // The knowledge base gets the trimmed name while the tree shows the name as typed.
    GravarNomePasta(dm_.SQLConectionBaseOstravelt(), modelo_->id(no), nome->trimmed());
    modelo_->renomear(no, *nome);
}

void ArvoreProjetos::RemoverPasta()
{
    const QPersistentModelIndex no(selecionado());
    // The confirmation is asked before the knowledge base is checked, so the warnings below come
    // only after a Yes.
    if (!modelo_->ehPasta(no) || !dm_.ui().perguntar(QStringLiteral("Deseja remover a pasta selecionada?")))
        return;
    DbConnection& kb = dm_.SQLConectionBaseOstravelt();
    const int id = modelo_->id(no);
    // Only an empty folder is deleted: projects are checked first, then subfolders, and either one
    // stops the command with its own warning.
    if (PastaTemProjetos(kb, id)) {
        dm_.ui().mostrarAviso(QStringLiteral("Atenção não será possivel Remover a pasta pois existem Projetos Vinculadas a mesma."));
        return;
    }
    if (PastaTemSubPastas(kb, id)) {
        dm_.ui().mostrarAviso(QStringLiteral("Atenção não será possivel Remover a pasta pois existem SubPastas Vinculadas verifique."));
        return;
    }
    ApagarPasta(kb, id);
    modelo_->remover(no);
}

std::optional<std::pair<int, QModelIndex>> ArvoreProjetos::pastaCandidata() const
{
    const QModelIndex no = selecionado();
    if (!no.isValid())
        return std::nullopt;
    // A top-level folder stands for itself, a top-level project for no folder, and any deeper node
    // for its parent. Example: folder 7 was clicked, then its project was selected; the parent's
    // id is 7, equal to FCodPastaClique_, so (7, that folder) comes back.
    const QModelIndex pasta = modelo_->nivel(no) == 0 ? (modelo_->ehPasta(no) ? no : QModelIndex()) : no.parent();
    // The folder stands only when it is the top-level node clicked last.
    if (!modelo_->ehPasta(pasta) || modelo_->id(pasta) != FCodPastaClique_)
        return std::nullopt;
    return std::make_pair(modelo_->id(pasta), pasta);
}

void ArvoreProjetos::InserirProjeto()
{
    const auto nome = nomeDigitado(dm_.ui(), "Informe o Nome do Novo Projeto Conversão.", "Nome Projeto Conversão:",
                                   QStringLiteral("Novo Projeto Conversão"));
    if (!nome)
        return;
    // Without a candidate folder the project is written with no folder and shown at the top level.
    const auto pasta = pastaCandidata();
    const QPersistentModelIndex pai(pasta ? pasta->second : QModelIndex());
    const int id = GravarNovoProjeto(dm_.SQLConectionBaseOstravelt(), nome->trimmed(),
                                     pasta ? std::optional<int>(pasta->first) : std::nullopt);
    modelo_->adicionar(pai, TipoNoArvore::Projeto, id, *nome, FiguraNo::Projeto);
}

void ArvoreProjetos::RenomearProjeto()
{
    const QPersistentModelIndex no(selecionado());
    if (!modelo_->ehProjeto(no))
        return;
    const auto nome = nomeDigitado(dm_.ui(), "Informe o Novo Nome do Projeto de Conversão.", "Renomear Projeto Conversão:",
                                   modelo_->nome(no));
    if (!nome)
        return;
    GravarNomeProjeto(dm_.SQLConectionBaseOstravelt(), modelo_->id(no), nome->trimmed());
    modelo_->renomear(no, *nome);
}

void ArvoreProjetos::LocalizarProjeto()
{
    const auto texto = nomeDigitado(dm_.ui(), "Informe o Nome da Conversão a Localizar.", "Conversão:");
    if (!texto)
        return;
    // Matching is by case-insensitive prefix on the first hit in depth-first order. For example,
    // "cli" finds "Clientes" but not "Novo Cliente". A search with no hit changes nothing and
    // shows no message.
    const QString procurado = texto->trimmed();
    // Only projects already loaded at the second level are searched.
    for (const QModelIndex& no : modelo_->todosEmOrdem()) {
        if (modelo_->nivel(no) == 1 && modelo_->ehProjeto(no)
            && modelo_->nome(no).startsWith(procurado, Qt::CaseInsensitive)) {
            visao()->setCurrentIndex(no);
            visao()->scrollTo(no);
            return;
        }
    }
}

void ArvoreProjetos::RetirarProjetoPasta()
{
    const QPersistentModelIndex no(selecionado());
    // Only a project inside a folder can be taken out; a top-level project is left as it is.
    if (!modelo_->ehProjeto(no) || modelo_->nivel(no) == 0)
        return;
    GravarPastaDoProjeto(dm_.SQLConectionBaseOstravelt(), modelo_->id(no), std::nullopt);
    // The plain project picture replaces a current-project mark before the node moves to the end
    // of the top level.
    modelo_->definirFigura(no, FiguraNo::Projeto);
    modelo_->mover(no, QModelIndex());
}

void ArvoreProjetos::DeletarProjeto()
{
    if (!dm_.ui().perguntar(QStringLiteral("Deseja Realmente Excluir a Conversão Selecionada?")))
        return;
    // The current project is cleared as soon as the deletion is confirmed, before the project is
    // known to be deletable.
    DesconectarProjeto();
    const QPersistentModelIndex no(selecionado());
    if (!modelo_->ehProjeto(no))
        return;
    DbConnection& kb = dm_.SQLConectionBaseOstravelt();
    const int id = modelo_->id(no);
    // A project with documentation or with a schedule is kept; each case has its own warning.
    if (ProjetoTemDocumentacao(kb, id)) {
        dm_.ui().mostrarAviso(QStringLiteral(
            "Atenção não é possivel excluir a Conversão selecionada, pois há documentação lançada.\r\nVerifique."));
        return;
    }
    if (ProjetoTemAgendamento(kb, id)) {
        dm_.ui().mostrarAviso(QStringLiteral(
            "Atenção não é possivel excluir a Conversão selecionada, pois há Agendamento lançado.\r\nVerifique."));
        return;
    }
    ApagarProjeto(kb, id);
    modelo_->remover(no);
    // The project's saved source and target connections go with it.
    dm_.RemoveIni(SecaoOrigem(id));
    dm_.RemoveIni(SecaoDestino(id));
    // No node is remembered as the current one once it is gone.
    FNodeAnt_ = QPersistentModelIndex();
}

void ArvoreProjetos::ClonarProjeto()
{
    const QPersistentModelIndex no(selecionado());
    if (!modelo_->ehProjeto(no))
        return;
    DbConnection& kb = dm_.SQLConectionBaseOstravelt();
    const int novo = ClonarProjetoConversao(AmbienteDoModulo(dm_), kb, modelo_->id(no));
    // A result of zero or below means no clone was made, and the tree is left unchanged.
    if (novo <= 0)
        return;
    // The clone goes beside the original, under the same parent. Its caption is read back from the
    // knowledge base rather than taken from the original node.
    modelo_->adicionar(no.parent(), TipoNoArvore::Projeto, novo, GetDadosConversao(novo, 1, kb), FiguraNo::Projeto);
}

void ArvoreProjetos::MarcarGatilhos(bool ativar)
{
    const QModelIndex no = selecionado();
    if (!modelo_->ehProjeto(no))
        return;
    // Only the knowledge base changes; the tree shows nothing of the hooks' state.
    AtivarGatilhosConversao(AmbienteDoModulo(dm_), dm_.SQLConectionBaseOstravelt(),
                            ativar ? QStringLiteral("S") : QStringLiteral("N"), modelo_->id(no));
}

void ArvoreProjetos::ExportarProjeto()
{
    const QModelIndex no = selecionado();
    if (!modelo_->ehProjeto(no) || !VerificarVersaoFirebird(dm_))
        return;
    const QString nome = modelo_->nome(no).trimmed();
    // The free function is named with :: because the member has the same name. The message appears
    // only when it returns true.
    if (::ExportarProjeto(dm_, modelo_->id(no), nome))
        dm_.ui().mostrarInformacao(QStringLiteral("Projeto \"%1\" Exportado Com Sucesso.").arg(nome));
}

void ArvoreProjetos::ImportarProjeto()
{
    if (!VerificarVersaoFirebird(dm_))
        return;
    dm_.ui().mostrarInformacao(QStringLiteral(
        "Caso alguma variável pública coincidir com algum nome de váriavel já informada, será automáticamente renomeado "
        "o nome da variável importada. Após importar verifique as variávies públicas importadas."));
    if (!dm_.ui().perguntar(QStringLiteral("Deseja realmente importar o projeto selecionado?")))
        return;
    // Without a candidate folder the project is imported at the top level.
    const auto pasta = pastaCandidata();
    // The tree is filled again however the import ends.
    try {
        ::ImportarProjeto(dm_, pasta ? std::optional<int>(pasta->first) : std::nullopt);
    } catch (...) {
        CarregarArvore();
        // The error goes on to the caller's guard after the tree has been filled again.
        throw;
    }
    CarregarArvore();
}
