/*
 * Builds a field's script program from the project's user-function prefix and the field's code,
 * then runs its fMain. Compile joins the two texts, checks each routine through verificarRotina,
 * and maps a compiler offset back to a place in the user's text or in a user function. In editor
 * mode Run compiles on every call. In multi-thread mode it keeps compiled programs, failures
 * included, in a cache keyed by the code text. The script functions at the end find the calling
 * thread's object by its registered name and read its data set or its connections.
 */
#include "engine/script/code_implement.h"

#include "common/errors/ostravelt_error.h"
#include "engine/script/qt_values.h"
#include "engine/script/script_functions.h"
#include "engine/script/script_registry.h"
#include "engine/script/variant_rules.h"

#include <stdexcept>

namespace {

// The script functions offered to the code, copied into FListFunc by each object.
const QString kNomesFuncoes[] = {
    QStringLiteral("fStrZeroStr"),     QStringLiteral("fGetValueField"),  QStringLiteral("fOnlyNumber"),
    QStringLiteral("fOnlyCharacter"),  QStringLiteral("fFormatDateTime"), QStringLiteral("fReplaceWords"),
    QStringLiteral("fRaiseException"), QStringLiteral("fStringReplace"),  QStringLiteral("fiif"),
    QStringLiteral("fRPad"),           QStringLiteral("fLPad"),           QStringLiteral("fGetCompareValue"),
    QStringLiteral("GetIdCurrentConnection"),
};

// Distinct code texts kept compiled at once; one more clears the whole cache rather than dropping
// a single entry.
constexpr int kMaximoCache = 256;

}   // namespace

TCodeImplement::TCodeImplement(DonoScript AOwner, MemoLog* _AMemOutptut, int _AConvId, int _AFunctionId,
                               DbConnection* _AConnectionVesk, int _AIdConnection, bool _AMultThread)
    : nome_(QStringLiteral("CodeImplement%1").arg(_AIdConnection)),
      FCodeConnection(std::make_unique<TCodeConnection>(QStringLiteral("CCodeConnection%1").arg(_AIdConnection))),
      FMemo(_AMemOutptut),
      FIdConnection(_AIdConnection),
      FTag(_AMultThread ? 2 : 0)
{
    for (const QString& n : kNomesFuncoes)
        FListFunc << n;
    // Conversion 0 loads no user functions: the prefix, the name list and mapa_ stay empty, and
    // the code compiles alone.
    if (_AConvId != 0) {
        if (!_AConnectionVesk)
            throw std::invalid_argument("TCodeImplement: sem conexão com a base de conhecimento");
        // Mode 1 gives the prefix text and fills mapa_ with the ranges that local and Compile use;
        // mode 2 gives the name list that verificarRotina searches.
        FCodeFunctionsIndexes = MontarCodigoFuncoes(_AConvId, 1, _AFunctionId, *_AConnectionVesk, _AIdConnection, &mapa_);
        listaNomes_ = MontarCodigoFuncoes(_AConvId, 2, _AFunctionId, *_AConnectionVesk, _AIdConnection);
    }
    // Registered last: nothing above can leave a dangling entry behind.
    if (AOwner == DonoScript::Aplicacao) {
        ScriptRegistry::instance().registrar(nome_, this);
        registrado_ = true;
    }
}

TCodeImplement::~TCodeImplement()
{
    // Only a registered object is removed, so an editor-owned one never touches the registry.
    if (registrado_)
        ScriptRegistry::instance().remover(nome_, this);
}

// Rebuilds a heading under the given name from the compiled parameters, joined by ';' with no
// space. For example, a function Soma with a: Integer and var b: string that gives Integer becomes
// "Soma(a: Integer;var b: string): Integer;".
QString TCodeImplement::cabecalho(const script::Routine& r, const QString& nome) const
{
    QStringList parametros;
    for (const script::Parametro& p : r.parametros) {
        // A var/const/out mode is kept, so that the stored heading declares the same routine.
        QString modo;
        switch (p.modo) {
        case script::ModoParametro::Var: modo = QStringLiteral("var "); break;
        case script::ModoParametro::Const: modo = QStringLiteral("const "); break;
        case script::ModoParametro::Out: modo = QStringLiteral("out "); break;
        default: break;
        }
        parametros << modo + p.nome + QStringLiteral(": ") + p.tipoEscrito;
    }
    QString h = nome + QLatin1Char('(') + parametros.join(QLatin1Char(';')) + QLatin1Char(')');
    if (r.funcao)
        h += QStringLiteral(": ") + r.resultadoEscrito;
    return h + QLatin1Char(';');
}

QString TCodeImplement::verificarRotina(const script::Routine& r)
{
    // Returns a message for a routine that may not be defined, and an empty string otherwise; the
    // name is compared in upper case with outer spaces removed.
    const QString n = r.nome.trimmed().toUpper();
    if (n == QLatin1String("FMAIN")) {
        // fMain must be a function taking one Variant by value and returning a Variant, the shape
        // GetValueMainValor calls.
        const bool valido = r.funcao && r.resultado->kind == script::TK::Variant && r.parametros.size() == 1
                            && r.parametros[0].tipo->kind == script::TK::Variant && !r.parametros[0].porReferencia();
        if (!valido)
            return QStringLiteral("Número de parâmetros inválido");
    } else if (n.startsWith(QLatin1Char('F'))) {
        return QStringLiteral("Function Initiated with letter \"F\" reserved. Function Error: ") + r.nome;
    }
    // The bookkeeping below serves the editors only; multi-thread mode skips it.
    if (FTag != 0)
        return QString();
    static const QString g = QStringLiteral("GETIDCURRENTCONNECTION");
    // A name found inside GETIDCURRENTCONNECTION, such as that name itself, leaves the bookkeeping
    // unchanged.
    const bool dentroDeG = g.contains(n);
    if (!dentroDeG)
        ultimoNome_ = r.nome;
    // Only routines absent from the project's other user functions are counted. The match uses the
    // <F>name</F> markers in upper case, so a name that is a prefix of another does not match it.
    if (!dentroDeG
        && !listaNomes_.toUpper().contains(QStringLiteral("<F>") + ultimoNome_.trimmed().toUpper() + QStringLiteral("</F>")))
        ++contagem_;
    if (!dentroDeG)
        ultimoCabecalho_ = cabecalho(r, ultimoNome_);
    return QString();
}

// Turns an offset in the joined text into a place. Past the prefix, lines count from the user's
// own text: with a 100-character prefix, inicioUsuario is 101 and offset 105 is offset 4 into the
// user's code. Otherwise the prefix range holding the offset names the user function. An offset in
// no range is counted over the whole text.
QString TCodeImplement::local(const QString& texto, int offset, int inicioUsuario) const
{
    int linha = 1, coluna = 1;
    if (offset >= inicioUsuario) {
        script::LinhaColuna(texto.mid(inicioUsuario), offset - inicioUsuario, linha, coluna);
        return QStringLiteral("(%1:%2)").arg(linha).arg(coluna);
    }
    for (const TrechoPrefixo& t : mapa_.trechos) {
        if (offset >= t.inicio && offset <= t.fim) {
            script::LinhaColuna(texto.mid(t.inicio, t.fim - t.inicio), offset - t.inicio, linha, coluna);
            return QStringLiteral("Função de usuário %1 (%2:%3)").arg(t.funcao).arg(linha).arg(coluna);
        }
    }
    script::LinhaColuna(texto, offset, linha, coluna);
    return QStringLiteral("Funções de usuário (%1:%2)").arg(linha).arg(coluna);
}

QString TCodeImplement::mensagem(const script::ErroCompilacao& erro, const QString& texto, int inicioUsuario) const
{
    const QString onde = local(texto, erro.offset, inicioUsuario);
    return QStringLiteral("[Erro] %1: %2").arg(onde, erro.mensagem);
}

QString TCodeImplement::LocalDoErro(const script::ScriptError& erro) const
{
    const script::CompiledProgram* p = executorPrograma();
    if (!p || erro.posicao < 0)
        return QString();
    // The user's text starts after the prefix and the '\r' that Compile puts between them; this is
    // the same count Compile uses.
    const int inicioUsuario = FCodeFunctionsIndexes.isEmpty() ? 0 : int(FCodeFunctionsIndexes.size()) + 1;
    return local(p->fonte, erro.posicao, inicioUsuario);
}

bool TCodeImplement::Compile(const QString& _ACode, bool _AGetMsgSucess, bool _AGetClipbrd)
{
    QString texto;
    int inicioUsuario = 0;
    if (!FCodeFunctionsIndexes.isEmpty()) {
        // The user's code follows the prefix after one '\r', which inicioUsuario counts.
        texto = FCodeFunctionsIndexes + QLatin1Char('\r') + _ACode;
        inicioUsuario = int(FCodeFunctionsIndexes.size()) + 1;
    } else {
        texto = _ACode;
    }
    if (_AGetClipbrd && clipboard_)
        clipboard_(texto);
    // verificarRotina fills these during the compile, so they start empty for each text. They
    // reach the public fields only on success, so a failure leaves the previous values.
    contagem_ = 0;
    ultimoNome_.clear();
    ultimoCabecalho_.clear();
    script::OpcoesCompilacao opcoes;
    opcoes.aoDefinirRotina = [this](const script::Routine& r) { return verificarRotina(r); };
    // The forward-declaration range recorded in mapa_ goes to the compiler as it is.
    opcoes.forwardSubstituivelInicio = mapa_.forwardEditadaInicio;
    opcoes.forwardSubstituivelFim = mapa_.forwardEditadaFim;
    script::ErroCompilacao erro;
    auto programa = script::Compilar(texto, opcoes, erro);
    if (!programa) {
        // Only the compiler's one error is kept, as a single line placed in the user's text or in
        // a user function.
        mensagens_ = QStringList{mensagem(erro, texto, inicioUsuario)};
        if (FMemo)
            for (const QString& m : mensagens_)
                FMemo->adicionar(m);
        return false;
    }
    mensagens_.clear();
    FCountFunction = contagem_;
    FLastFunctionName = ultimoNome_;
    FLastFunctionParams = ultimoCabecalho_;
    FData = std::move(programa);
    if (_AGetMsgSucess && FMemo)
        FMemo->adicionar(QStringLiteral("Compiled Successfully."));
    return true;
}

void TCodeImplement::carregar(const Compilado& c)
{
    executor_.carregar(c.programa);
    fMain_ = c.fMain;
    falhou_ = false;
}

bool TCodeImplement::Run(const QString& _ACode, bool _AGetMsgSucess, bool _AGetClipbrd)
{
    if (FTag == 0) {
        // The editors compile on every call and show the messages every time.
        if (!Compile(_ACode, _AGetMsgSucess, _AGetClipbrd)) {
            executor_.limpar();
            fMain_ = nullptr;
            falhou_ = true;
            return false;
        }
        Compilado c;
        c.programa = FData;
        c.fMain = FData->rotina(QStringLiteral("FMAIN"));
        carregar(c);
        return true;
    }
    // A conversion run: the same text of the same field comes again for every record.
    const bool mesmoTexto = ultimo_ && _ACode.size() == ultimoCodigo_.size()
                            && (_ACode.constData() == ultimoCodigo_.constData() || _ACode == ultimoCodigo_);
    // A repeated text is found by comparing the shared string data first, which is cheap when the
    // caller passes the same QString again, and then the contents. Such a call skips the hash
    // lookup.
    if (!mesmoTexto) {
        auto it = cache_.constFind(_ACode);
        if (it == cache_.constEnd()) {
            // A full cache is emptied before the new text goes in, which also drops ultimo_.
            if (cache_.size() >= kMaximoCache)
                ForgetCompiled();
            Compilado c;
            // A failing text is cached with its messages, so it is compiled and reported to the
            // memo once; later calls answer false from the entry.
            if (Compile(_ACode, _AGetMsgSucess, _AGetClipbrd)) {
                c.programa = FData;
                c.fMain = FData->rotina(QStringLiteral("FMAIN"));
            } else {
                c.mensagens = mensagens_;
            }
            it = cache_.insert(_ACode, std::move(c));
        } else if (_AGetClipbrd && clipboard_) {
            clipboard_(FCodeFunctionsIndexes.isEmpty() ? _ACode : FCodeFunctionsIndexes + QLatin1Char('\r') + _ACode);
        }
        ultimoCodigo_ = _ACode;
        // ultimo_ is taken after the insert, from the entry just found or added.
        ultimo_ = &it.value();
    }
    // Unloading here keeps the previous record's program from running, and falhou_ lets
    // GetValueMainValor raise its error.
    if (!ultimo_->programa) {
        executor_.limpar();
        fMain_ = nullptr;
        falhou_ = true;
        mensagens_ = ultimo_->mensagens;
        return false;
    }
    carregar(*ultimo_);
    return true;
}

void TCodeImplement::ForgetCompiled()
{
    cache_.clear();
    ultimo_ = nullptr;
    ultimoCodigo_.clear();
}

script::Value TCodeImplement::GetValueMainValor(const script::Value& _AValue, bool _AOutputResult)
{
    script::Value resultado;
    // With nothing loaded outside a multi-thread failure, the result is an empty Value; a loaded
    // program without fMain also gives one.
    if (executor_.carregado()) {
        if (fMain_) {
            resultado = executor_.chamar(*fMain_, {_AValue});
            // An unassigned result becomes Null, so a run can tell it apart from nothing having
            // been called.
            if (resultado.k == script::VK::Empty)
                resultado = script::Value::null();
        }
    } else if (falhou_ && FTag != 0) {
        // Never a silent empty value for every record of a run.
        throw script::ScriptError(QStringLiteral("O código do campo não compila: ") + mensagens_.join(QLatin1Char(' ')));
    }
    if (_AOutputResult && FMemo) {
        const RegionalSettings& r = executor_.runtime().regional;
        FMemo->adicionar(QStringLiteral("Value: ") + script::VarToStr(_AValue, r));
        FMemo->adicionar(QStringLiteral("Result: ") + script::VarToStr(resultado, r));
    }
    return resultado;
}

QVariant TCodeImplement::GetValueMain(const QVariant& _AValue, bool _AOutputResult)
{
    return script::QVariantDeValor(GetValueMainValor(script::ValorDeQVariant(_AValue), _AOutputResult));
}

bool TCodeImplement::GetValueVarSkip()
{
    // The SYSTEM unit's Skip is always the first global of a program.
    const script::Value* skip = executor_.globalNoSlot(0);
    // Skip counts only as a true Bool; a missing slot or any other kind means no skip.
    return skip && skip->k == script::VK::Bool && skip->i != 0;
}

void TCodeImplement::Clear()
{
    // The cache and the compile messages stay; only the record's data set and the loaded program
    // go.
    FDataSet = nullptr;
    executor_.limpar();
    fMain_ = nullptr;
    falhou_ = false;
}

void TCodeImplement::ClearConnections()
{
    FCodeConnection->ClearConnections();
}

QString TCodeImplement::VarToStr(const QVariant& valor)
{
    return script::VarToStr(script::ValorDeQVariant(valor), executor_.runtime().regional);
}

// ---- the script functions that reach back into their object --------------------------------

namespace script {

Value ValorCampoDoObjeto(const QString& campo, qint64 idConexao)
{
    // An empty field name, a missing object or an object with no data set each give an empty
    // Value; only a field that the data set lacks is an error.
    if (campo.isEmpty())
        return Value();
    // The object is found by the name its constructor built from the connection number, among
    // those registered in the calling thread.
    TCodeImplement* objeto = ScriptRegistry::instance().buscarNestaThread(QStringLiteral("CodeImplement%1").arg(idConexao));
    if (!objeto || !objeto->DataSet())
        return Value();
    QVariant valor;
    if (!objeto->DataSet()->valorCampo(campo, valor))
        throw ScriptError(QStringLiteral("Campo '%1' não encontrado").arg(campo));
    return ValorDeQVariant(valor);
}

bool CompararValorNoObjeto(const QString& sql, const QString& campo, const Value& valor, qint64 lado, qint64 idConexao,
                           const RegionalSettings& regional)
{
    const QString prefixo = QStringLiteral("Ocorreu o seguinte erro ao executar sentenção SQL.: ");
    try {
        if (sql.trimmed().isEmpty())
            throw std::runtime_error("Parâmetro [_ASQL] obrigatório o preenchimento.");
        if (campo.trimmed().isEmpty())
            throw std::runtime_error("Parâmetro [_AFieldCompare] obrigatório o preenchimento.");
        TCodeImplement* objeto =
            ScriptRegistry::instance().buscarNestaThread(QStringLiteral("CodeImplement%1").arg(idConexao));
        if (!objeto)
            throw std::runtime_error("Transação Corrente Inválida. Informe No parâmetro [_AIdCurrentConnect] a chamada da "
                                     "função GetIdCurrentConnection.");
        // lado 1 reads the target; any other number reads the source.
        const QVariant lido = objeto->CodeConnection().ValorPrimeiraLinha(lado == 1, sql, campo);
        return VarCompare(CmpOp::Eq, ValorDeQVariant(lido), valor, regional);
    } catch (const ScriptError& e) {
        throw ScriptError(prefixo + e.mensagem());
    } catch (const std::exception& e) {
        throw ScriptError(prefixo + TextoErro(e));
    }
}

}   // namespace script
