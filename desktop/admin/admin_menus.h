#pragma once
// The main menu's administration items: "Opções", "Grupo Usuários", "Permissões",
// "Usuários" and "Versões". Options and versions are created at their first use and kept;
// the record windows are made anew for each use (their rows come from the knowledge base
// connected then). All open modally (open()). They all work on the knowledge base: when it is not connected the
// step-1 connection runs first (with its login) and the window opens once it is complete.
// GUI thread only.
#include <QObject>
#include <QPointer>
#include <functional>

class QAction;
class QMenuBar;
class QWidget;
class TDMOstravelt;
class TfrmCadGrupoUsuarios;
class TfrmCadUsuarios;
class TfrmFrameSourceDatabase;
class TfrmOpcoes;
class TfrmPermissao;

class MenusAdministracao : public QObject {
    Q_OBJECT
public:
    // janela: the main window (owner of the windows); menu: its MainMenuPrincipal.
    MenusAdministracao(TDMOstravelt& dm, QWidget* janela, QMenuBar* menu, TfrmFrameSourceDatabase* etapa1);

    // Connects an item of the menu to its command and makes it available.
    void ligar(QAction* opcoes, QAction* grupos, QAction* permissoes, QAction* usuarios, QAction* versoes);

    void abrirOpcoes();
    void abrirGrupos();
    void abrirPermissoes();
    void abrirUsuarios();
    void abrirVersoes();

    // The windows while they exist.
    TfrmOpcoes* opcoes() const;
    TfrmCadGrupoUsuarios* grupos() const;
    TfrmPermissao* permissoes() const;
    TfrmCadUsuarios* usuarios() const;

private:
    // Runs the command now when the knowledge base is connected, else after connecting it.
    void comBaseConectada(std::function<void()> comando);

    TDMOstravelt& dm_;
    QWidget* janela_;
    QMenuBar* menu_;
    TfrmFrameSourceDatabase* etapa1_;
    QPointer<TfrmOpcoes> opcoes_;
    QPointer<TfrmCadGrupoUsuarios> grupos_;
    QPointer<TfrmPermissao> permissoes_;
    QPointer<TfrmCadUsuarios> usuarios_;
};
