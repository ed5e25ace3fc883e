#pragma once
// Pictures of the knowledge-base gate and the administration windows: step 1 (empty,
// creating, connected), login and password change, groups, users, permissions, version
// history and options. Run last: creating a base rewrites the fixture's configuration.
class DesktopFixture;
class QMenuBar;

// menu: a main window's MainMenuPrincipal, listed by the permissions window.
void salvarJanelasAdministracao(DesktopFixture& t, QMenuBar* menu);
