#pragma once
// The rows of the project tree: folders (VESK_CONVERSAO_PASTA, two levels deep) and
// projects (VESK_CONVERSAO), read the way the tree fills itself and changed the way its
// commands change them. Names are bound as parameters, stored as given (the caller trims
// where the command says so). Every routine works on the knowledge-base connection it is
// given, on its thread; a failing statement raises ErroBaseConhecimento with the engine's
// text and leaves the rows as they were. Nothing here shows anything.
#include <QList>
#include <QString>
#include <optional>

class DbConnection;

// A row of the tree's top level: a folder without parent, or a project without folder.
// Projects come first, by id; then folders, by id. Names trimmed.
struct LinhaNivelSuperior {
    int id = 0;
    QString nome;
    bool pasta = false;
};
QList<LinhaNivelSuperior> LerNivelSuperiorArvore(DbConnection& kb);

// Every folder that has a parent, by id. Names trimmed.
struct LinhaSubPasta {
    int id = 0;
    int pai = 0;
    QString nome;
};
QList<LinhaSubPasta> LerSubPastas(DbConnection& kb);

// Every project that has a folder, by id, with whether that folder is a subfolder. Names trimmed.
struct LinhaProjetoEmPasta {
    int id = 0;
    QString nome;
    int pasta = 0;
    bool subPasta = false;
};
QList<LinhaProjetoEmPasta> LerProjetosEmPastas(DbConnection& kb);

// True when the knowledge base holds neither a folder nor a project.
bool ArvoreVazia(DbConnection& kb);

// A new folder (a subfolder when pai is given) under a new id of GEN_VESK_CONVERSAO_PASTA_ID;
// returns the id.
int GravarNovaPasta(DbConnection& kb, const QString& nome, std::optional<int> pai);
void GravarNomePasta(DbConnection& kb, int pasta, const QString& nome);
bool PastaTemProjetos(DbConnection& kb, int pasta);
bool PastaTemSubPastas(DbConnection& kb, int pasta);
void ApagarPasta(DbConnection& kb, int pasta);

// A new project (VESK_BLOQUEADO "N") under a new id of GEN_VESK_CONVERSAO_ID; returns the id.
int GravarNovoProjeto(DbConnection& kb, const QString& nome, std::optional<int> pasta);
void GravarNomeProjeto(DbConnection& kb, int projeto, const QString& nome);
// The project's folder; none takes it out of every folder.
void GravarPastaDoProjeto(DbConnection& kb, int projeto, std::optional<int> pasta);
bool ProjetoTemDocumentacao(DbConnection& kb, int projeto);
bool ProjetoTemAgendamento(DbConnection& kb, int projeto);
// Deletes the project with every row that hangs from it, in one transaction: its
// validations (whose key does not cascade) and then the project row, whose other
// dependants go by cascade. Documents and schedules are the caller's to refuse first.
void ApagarProjeto(DbConnection& kb, int projeto);
