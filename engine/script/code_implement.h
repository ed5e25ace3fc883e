#pragma once
// The script object of field code and user functions: compiles a field's code behind the
// project's user-function prefix and runs its entry function fMain once per record.
// One object per conversion thread (multi-thread mode) or per editor action (editor
// mode). It belongs to the thread that creates it and never touches a widget: compiler
// messages and preview lines go to a MemoLog (the run's log), the clipboard copy to a
// callback.
//
// Per record the conversion run calls, in this order:
//   Clear(); setDataSet(&row); Run(code, false, false); GetValueMain(value, false);
//   GetValueVarSkip();
// In multi-thread mode a code text is compiled once and reused (its globals reset at
// every Run); a code that does not compile is reported once to the memo, Run answers
// false for it every time and GetValueMain raises an error instead of giving an empty
// value. Call ForgetCompiled() when a new table starts, so that a failing field is
// reported again for the next table.
#include "common/connection/db_connection.h"
#include "common/ui/memo_log.h"
#include "common/text/regional_settings.h"
#include "engine/script/code_connection.h"
#include "engine/script/script_dataset.h"
#include "engine/script/script_program.h"
#include "engine/script/user_function_prefix.h"

#include <QHash>
#include <QStringList>
#include <QVariant>
#include <atomic>
#include <functional>
#include <memory>

// Who owns the object: an object owned by the application is registered by name so that
// the script functions find it; one owned by an editor window is not.
enum class DonoScript { Aplicacao, Janela };

class TCodeImplement {
public:
    // Raises ErroNomeDuplicado when an application-owned object with the same number
    // exists, DbConnectionError when the user functions cannot be read.
    TCodeImplement(DonoScript AOwner, MemoLog* _AMemOutptut, int _AConvId, int _AFunctionId,
                   DbConnection* _AConnectionVesk, int _AIdConnection, bool _AMultThread);
    ~TCodeImplement();
    TCodeImplement(const TCodeImplement&) = delete;
    TCodeImplement& operator=(const TCodeImplement&) = delete;

    bool Compile(const QString& _ACode, bool _AGetMsgSucess, bool _AGetClipbrd);
    bool Run(const QString& _ACode, bool _AGetMsgSucess, bool _AGetClipbrd);
    // Calls fMain; Null when it leaves its result unassigned; an invalid QVariant (empty)
    // when nothing is loaded or there is no fMain. Script errors propagate as
    // script::ScriptError (fRaiseException's message as it was given).
    QVariant GetValueMain(const QVariant& _AValue, bool _AOutputResult);
    script::Value GetValueMainValor(const script::Value& _AValue, bool _AOutputResult);
    bool GetValueVarSkip();
    void Clear();
    void ClearConnections();

    // Properties
    const QString& Name() const { return nome_; }
    int IdConnection() const { return FIdConnection; }
    const QStringList& ListFunction() const { return FListFunc; }
    ScriptDataSet* DataSet() const { return FDataSet; }
    void setDataSet(ScriptDataSet* dataSet) { FDataSet = dataSet; }
    int CountFunction() const { return FCountFunction; }
    const QString& LastFunctionName() const { return FLastFunctionName; }
    const QString& LastFunctionParams() const { return FLastFunctionParams; }
    TCodeConnection& CodeConnection() { return *FCodeConnection; }
    const QString& CodeFunctionsIndexes() const { return FCodeFunctionsIndexes; }

    // Settings of this implementation: stop request, limits, regional settings, clipboard.
    void setStopRequest(const std::atomic<bool>* parar) { executor_.runtime().parar = parar; }
    void setMaxCallDepth(int profundidade) { executor_.runtime().profundidadeMaxima = profundidade; }
    void setTimeLimitMs(qint64 ms) { executor_.runtime().prazoMs = ms; }
    // The time one call of a field's code may take in a conversion run: past it the call
    // fails like any script error, with the limit in its message.
    static constexpr qint64 kPrazoCodigoCampoMs = 30000;
    void setRegionalSettings(const RegionalSettings& r) { executor_.runtime().regional = r; }
    const RegionalSettings& regionalSettings() { return executor_.runtime().regional; }
    void setClipboardSink(std::function<void(const QString&)> destino) { clipboard_ = std::move(destino); }
    // The messages of the last compile that failed (one line each).
    const QStringList& LastCompileMessages() const { return mensagens_; }
    void ForgetCompiled();
    // A result as the run writes it: VarToStr with the object's regional settings.
    QString VarToStr(const QVariant& valor);
    // Where a run-time error of the loaded code happened: "(line:column)" in the user's
    // text, or "Função de usuário X (line:column)"; empty when unknown.
    QString LocalDoErro(const script::ScriptError& erro) const;

private:
    struct Compilado {
        std::shared_ptr<const script::CompiledProgram> programa;   // none: the code does not compile
        const script::Routine* fMain = nullptr;
        QStringList mensagens;
    };

    QString verificarRotina(const script::Routine& r);
    QString cabecalho(const script::Routine& r, const QString& nome) const;
    QString mensagem(const script::ErroCompilacao& erro, const QString& texto, int inicioUsuario) const;
    QString local(const QString& texto, int offset, int inicioUsuario) const;
    const script::CompiledProgram* executorPrograma() const { return executor_.programa(); }
    void carregar(const Compilado& c);

    QString nome_;
    std::unique_ptr<TCodeConnection> FCodeConnection;
    MemoLog* FMemo;
    std::shared_ptr<const script::CompiledProgram> FData;
    QStringList FListFunc;
    ScriptDataSet* FDataSet = nullptr;
    int FCountFunction = 0;
    int FIdConnection;
    QString FLastFunctionName;
    QString FLastFunctionParams;
    QString FCodeFunctionsIndexes;
    int FTag;                        // 0 editor mode, 2 multi-thread mode
    bool registrado_ = false;

    // Compile bookkeeping of the editors (one set per object).
    int contagem_ = 0;
    QString ultimoNome_;
    QString ultimoCabecalho_;
    QString listaNomes_;             // "<F>name</F>" of the project's other user functions
    MapaPrefixo mapa_;

    script::Executor executor_;
    const script::Routine* fMain_ = nullptr;
    bool falhou_ = false;            // the last Run did not compile
    QStringList mensagens_;
    QHash<QString, Compilado> cache_;
    QString ultimoCodigo_;
    const Compilado* ultimo_ = nullptr;
    std::function<void(const QString&)> clipboard_;
};
