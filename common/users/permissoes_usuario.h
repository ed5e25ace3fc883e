#pragma once
// The permissions of the user groups (VESK_PERMISSAO): which main-menu items (kind 1) and
// which wizard steps (kind 2, "Etapa1de6" .. "Etapa6de6") a group may open. They govern the
// desktop program's windows only; whoever holds the knowledge-base credentials reaches the
// data itself. Runs on the knowledge-base connection's thread.
#include <QList>
#include <QString>
#include <QStringList>

class DbConnection;

namespace tipo_permissao {
inline constexpr int kMenu = 1;
inline constexpr int kEtapa = 2;
}  // namespace tipo_permissao

struct LinhaPermissao {
    int tipo = tipo_permissao::kMenu;
    QString nome;        // component name, or "Etapa<n>de6"
    QString descricao;   // the caption as the permissions window lists it
    bool concedida = false;
};

// The step permission's name: "Etapa" + n + "de6".
QString NomePermissaoEtapa(int etapa);

// The trimmed names that the login's group is granted (action "S") for the kind.
QStringList PermissoesConcedidas(const QString& login, int tipo, DbConnection& conexao);

// GetPermissaoUsuario for one name: true when the login's group is granted it.
bool PermissaoConcedida(const QString& login, int tipo, const QString& nome, DbConnection& conexao);

// Whether VESK_USUARIO holds a user whose group is granted every one of the named
// main-menu items (kind 1).
bool ExisteUsuarioComPermissoes(const QStringList& nomes, DbConnection& conexao);

// Every row of the group (kind, trimmed name, description, granted).
QList<LinhaPermissao> PermissoesGrupo(int grupoId, DbConnection& conexao);

// Saves the group's rows in one transaction: a row of that group, kind and trimmed name
// is updated, any other inserted. All or nothing: a failure rolls back and raises
// ErroBaseConhecimento with the engine's text.
void GravarPermissoesGrupo(int grupoId, const QList<LinhaPermissao>& linhas, DbConnection& conexao);
