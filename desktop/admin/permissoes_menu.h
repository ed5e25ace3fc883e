#pragma once
// The main menu as the group permissions see it: its items listed for the permissions
// window, and the items a signed-in user's group is granted enabled after the login.
// An item's component name is its action's object name, or its sub-menu's for an item
// that opens one. GUI thread only.
#include <QStringList>

class DbConnection;
class QAction;
class QMenuBar;

// The main-menu items through which the users, the groups, their permissions and the user
// control itself (the options) are reached: someone must be granted them all before user
// control may be switched on.
QStringList ItensMenuSeguranca();

// The component name of a menu item (empty for separators and unnamed items).
QString NomeItemMenu(const QAction* item);

// ListarItensMenu: every named item that is not a separator, depth first; mode 0 gives the
// caption without "&", indented by three blanks per level, mode 1 the component name.
QStringList ListarItensMenu(const QMenuBar* menu, int modo);

// HabilitarItensMenu: below a named item, each direct sub-item is enabled exactly when its
// name is granted; then every sub-item is visited the same way. The item itself does not
// change.
void HabilitarItensMenu(QAction* item, const QStringList& concedidas);

// GetPermissaoUsuario of kind 1: enables the granted items of the login's group under every
// top-level item (top-level items never change). Returns false, as the routine always did.
bool AplicarPermissoesMenu(const QString& login, QMenuBar* menu, DbConnection& conexao);

// Gives every item that a login's permissions changed its state from before the first
// login (when the knowledge base is disconnected).
void RestaurarItensMenu(QMenuBar* menu);
