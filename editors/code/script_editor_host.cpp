/*
 * Builds and serves the script side of the field-code and user-function editors. NovoScriptEditor
 * makes one TCodeImplement per editor action, bound to the knowledge-base connection and then
 * given the run context's base kinds and the data module's six source and target connections.
 * CarregarArvoreFuncoes fills a tree with two kinds of function: the script layer's own, listed by
 * such an object, and the project's user functions, read from VESK_FUNCOES. DadoNo and NivelNo
 * read a node's stored id and depth back. MarcarErroCompilacao moves the editor to a compile
 * error, and HelpFuncaoScript looks a function's help up in a fixed table.
 */
#include "editors/code/script_editor_host.h"

#include "common/runtime/dm_ostravelt.h"
#include "editors/code/pascal_editor.h"

#include <QApplication>
#include <QHash>
#include <QStyle>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QTreeWidget>

namespace {

// The help of the script functions, one line each.
const QHash<QString, QStringList>& TextosHelp()
{
    // Parameter lines that fReplaceWords and fStringReplace share, appended after each one's own
    // first line.
    static const QStringList replaceParams{
        QStringLiteral("Param: _AText: String = Informe o texto que será substituido a palavra desejada"),
        QStringLiteral("Param: _ASearchText: String = Informe a palavra a ser substituida."),
        QStringLiteral("Param: _AReplaceText: String = Informe a palavra a nova palavra para ser substiuida."),
        QStringLiteral("Param: _AReplaceFlags: TReplaceFlags = Informe rfReplaceAll para susbtituir todas as palavras."),
        QStringLiteral("Result: String")};
    // Parameter lines that fLPad and fRPad share.
    static const QStringList padParams{QStringLiteral("Param: _AText: String; Texto de entrada."),
                                       QStringLiteral("Param: _APad: Integer; = Quantidade que será preenchida."),
                                       QStringLiteral("Param: _ACaractere: String = Caracter a ser acrescentado."),
                                       QStringLiteral("Result: String")};
    // The connection-id parameter line that fGetValueField and fGetCompareValue both list.
    static const QString idConexao = QStringLiteral(
        "Param: _AIdCurrentConnect: Integer = Informe o Id de Conexão Corrente. Utilize a função GetIdCurrentConnection.");
    // Keyed by the exact function name as the tree shows it. The first line of each list names and
    // describes the function; the rest are its parameters and result. Built once on the first
    // call, as a function-local static.
    static const QHash<QString, QStringList> textos{
        {QStringLiteral("fStrZeroStr"),
         {QStringLiteral("fStrZeroStr - Função Preenche com zeros a esquerda para campos do tipo String. "),
          QStringLiteral("Param: _AText: String = Texto de Entrada. "),
          QStringLiteral("Param: _AQuant: Integer = Quantidade que será preenchida. "), QStringLiteral("Return: String.")}},
        {QStringLiteral("fGetValueField"),
         {QStringLiteral("fGetValueField - Função retorna determinado valor dos dados de seu SQL/Tabela Origem."),
          QStringLiteral("Param: _AFieldName: String = Informe o campo do SQL/Tabela Origem para retornar o valor."),
          idConexao, QStringLiteral("Return: Variant.")}},
        {QStringLiteral("fOnlyNumber"),
         {QStringLiteral("fOnlyNumber - Função retorna somente números de uma determinada String. Ignorando as letras."),
          QStringLiteral("Param: _AValue: String = Informe o texto que será extraído somente os números"),
          QStringLiteral("Result: String")}},
        {QStringLiteral("fOnlyCharacter"),
         {QStringLiteral("fOnlyCharacter - Função retorna somente letras de uma determinada String. Ignorando os números."),
          QStringLiteral("Param: _AValue: String = Informe o texto que será extraído somente os números"),
          QStringLiteral("Result: String")}},
        {QStringLiteral("fReplaceWords"),
         QStringList{QStringLiteral("fReplaceWords - Função substitui palavras de uma determinada String desde que a "
                                    "mesma seja examente igual ao informado.")} + replaceParams},
        {QStringLiteral("fRaiseException"),
         {QStringLiteral("fRaiseException - Função para estourar uma erro de exceção."),
          QStringLiteral("Param: _AMensage: String = Informe a mensagem de erro que desejada retornar.")}},
        {QStringLiteral("fStringReplace"),
         QStringList{QStringLiteral("fStringReplace - Função substitui palavras de uma determinada String desde que a "
                                    "mesma encontre na cadeia de string.")} + replaceParams},
        {QStringLiteral("fiif"),
         {QStringLiteral("fiif - Função fornece uma contraparte para um valor Verdadeiro ou Falso."),
          QStringLiteral("Param: _ACondicao: Boolean = Informe uma condição para realizar o retorno do Valor."),
          QStringLiteral("Param: _ARetorno_True: Variant = Informe o Valor de retorno caso a função seja Verdadeira."),
          QStringLiteral("Param: _ARetorno_False: Variant = Informe o Valor de retorno caso a função seja Falsa."),
          QStringLiteral("Result: Variant")}},
        {QStringLiteral("fFormatDateTime"),
         {QStringLiteral("fFormatDateTime - Função para Formatar Data e Hora."),
          QStringLiteral("Param: _AFormat: String = Informe a mascara de formatação Ex.: mm/dd/yyyy hh:mm:sss"),
          QStringLiteral("Para: _ADateTime: TDateTime = Informe a data e hora que será formatada."),
          QStringLiteral("Result: TDateTime")}},
        {QStringLiteral("fLPad"),
         QStringList{QStringLiteral("fLPad - Função Preenche com Caracteres a esquerda para campos do tipo String")} +
             padParams},
        {QStringLiteral("fRPad"),
         QStringList{QStringLiteral("fRPad - Função Preenche com Caracteres a Direita para campos do tipo String")} +
             padParams},
        {QStringLiteral("fGetCompareValue"),
         {QStringLiteral("fGetCompareValue - Função captura um determinado valor na base de origem/destino e compara "
                         "se o valor é True ou False de acordo com parâmetros."),
          QStringLiteral("Param: _ASQL: String - Informe o SELECT a ser pesquisado em sua base de dados."),
          QStringLiteral("Param: _AFieldCompare: String - Informe o nome do campo para comparação. No caso o nome do "
                         "campodo SELECT"),
          QStringLiteral("Param: _AValueCompare: Variant - Informe o valor de comparação que será comparado com sua "
                         "sentença SQL"),
          QStringLiteral("Param: _ASourceTarget: TTypeConnection[tcOrigem, tcDestino] - Informe tcOrigem/tcDestino "
                         "para pesquisar na base origem/destino"),
          idConexao,
          QStringLiteral("Result: Boolean - Caso encontre o valor informado nos parâmetros acima retorna True se não "
                         "False;")}},
        {QStringLiteral("GetIdCurrentConnection"),
         {QStringLiteral("GetIdCurrentConnection - Função retorna um Id de Conexão Corrente."),
          QStringLiteral("Result: Integer")}},
    };
    return textos;
}

// The picture of a node by its image index: 0 a function, 1 to 4 the groups.
QIcon IconeNo(int imagem)
{
    // Only two pictures exist: index 0 gets the file icon, and every other index, the group nodes
    // 1 to 4, gets the folder icon.
    QStyle* estilo = QApplication::style();
    return estilo->standardIcon(imagem == 0 ? QStyle::SP_FileIcon : QStyle::SP_DirIcon);
}

QTreeWidgetItem* NovoNo(QTreeWidgetItem* pai, const QString& texto, int dado, int imagem)
{
    // Adding the item under pai makes the tree own it. Qt::UserRole holds the data DadoNo reads,
    // and UserRole+1 keeps the image index.
    auto* no = new QTreeWidgetItem(pai, QStringList{texto});
    no->setData(0, Qt::UserRole, dado);
    no->setData(0, Qt::UserRole + 1, imagem);
    no->setIcon(0, IconeNo(imagem));
    return no;
}

}  // namespace

std::unique_ptr<TCodeImplement> NovoScriptEditor(TDMOstravelt& dm, MemoLog* memo, int convId, int functionId,
                                                 int idConexao)
{
    // Owned by Aplicacao and bound to the knowledge-base connection. memo may be null, as when the
    // tree only lists functions.
    auto host = std::make_unique<TCodeImplement>(DonoScript::Aplicacao, memo, convId, functionId,
                                                 &dm.SQLConectionBaseOstravelt(), idConexao, false);
    host->ClearConnections();
    // The context is copied once, so both base kinds below come from the same snapshot.
    const ContextoExecucao c = dm.contexto().snapshot();
    TCodeConnection& conexoes = host->CodeConnection();
    conexoes.TypeConnectionOr = c.TipoBaseOrigem;
    conexoes.TypeConnectionDs = c.TipoBaseDestino;
    conexoes.SQLConnectionOr = &dm.SQLConectionBaseOrigem();
    conexoes.AdoConnectionOr = &dm.ADOConectionOrigem();
    conexoes.SQLConnectionDs = &dm.SQLConectionBaseDestino();
    conexoes.AdoConnectionDs = &dm.ADOConectionDestino();
    conexoes.ZConnectonOr = &dm.ZConnectionOrigem();
    conexoes.ZConnectonDs = &dm.ZConnectionDestino();
    return host;
}

void MemoTexto::adicionar(const QString& linha)
{
    // The QPointer turns null once the text box is destroyed, so lines logged after that are
    // dropped instead of reaching a deleted widget.
    if (memo_)
        memo_->appendPlainText(linha);
}

void MarcarErroCompilacao(PascalEditor& editor, const QStringList& mensagens)
{
    // Marker number 8 is defined and cleared on every call, so only the newest compile's arrow
    // stays.
    constexpr int kMarcadorErro = 8;
    editor.markerDefine(QsciScintilla::RightArrow, kMarcadorErro);
    editor.setMarkerBackgroundColor(QColor(Qt::red), kMarcadorErro);
    editor.markerDeleteAll(kMarcadorErro);
    // Messages placed in a user function read "Função de usuário X (l:c)": not in this text.
    static const QRegularExpression local(QStringLiteral("^\\[Erro\\] \\((\\d+):(\\d+)\\)"));
    for (const QString& m : mensagens) {
        const QRegularExpressionMatch achou = local.match(m);
        // Messages without the leading "[Erro] (line:column)" form are skipped. Because of the
        // return below, only the first matching message is used.
        if (!achou.hasMatch())
            continue;
        const int linha = achou.captured(1).toInt() - 1;
        editor.markerAdd(linha, kMarcadorErro);
        // Columns count characters; the editor's index counts bytes of the line.
        const QString texto = editor.text(linha);
        // Example: on the line "ação x", column 4 means three characters come before it, "açã".
        // These are 5 UTF-8 bytes, so the caret goes to index 5.
        const int indice = int(texto.left(achou.captured(2).toInt() - 1).toUtf8().size());
        editor.setCursorPosition(linha, indice);
        editor.ensureLineVisible(linha);
        return;
    }
}

void CarregarArvoreFuncoes(QTreeWidget& arvore, TDMOstravelt& dm, int convId)
{
    // The tree is rebuilt from scratch. The fixed nodes and the Owner list are made first, so a
    // failing query below leaves them in place with no user functions.
    arvore.clear();
    // The root is made directly, without NovoNo, so it has no image index in UserRole+1; its icon
    // is that of index 0.
    auto* raiz = new QTreeWidgetItem(&arvore, QStringList{QStringLiteral("Function")});
    raiz->setData(0, Qt::UserRole, NoFunction);
    raiz->setIcon(0, IconeNo(NoFunction));
    // Owner, Mine, Public and Private store their NoArvoreFuncoes value as data, so DadoNo tells
    // the fixed nodes apart; their images run from 4 down to 1.
    QTreeWidgetItem* owner = NovoNo(raiz, QStringLiteral("Owner"), NoOwner, 4);
    QTreeWidgetItem* mine = NovoNo(raiz, QStringLiteral("Mine"), NoMine, 3);
    QTreeWidgetItem* publicas = NovoNo(mine, QStringLiteral("Public"), NoPublic, 2);
    QTreeWidgetItem* privadas = NovoNo(mine, QStringLiteral("Private"), NoPrivate, 1);
    {
        // A temporary script object only lists the script layer's functions, and the block ends
        // its life before the query runs. Each of these children carries data 0.
        const auto host = NovoScriptEditor(dm, nullptr, 0, 0, IdListaFuncoes);
        for (const QString& nome : host->ListFunction())
            NovoNo(owner, nome, 0, 0);
    }
    QSqlQuery q(dm.SQLConectionBaseOstravelt().database());
    q.setForwardOnly(true);
    const QString select = QStringLiteral(
        "SELECT F.VESK_FUNCOES_ID, F.VESK_FUNCOES_TYPE, F.VESK_FUNCOES_HEADER, F.VESK_FUNCOES_NAME "
        "FROM VESK_FUNCOES F ");
    // One result holds both the project's own functions and the ones with no project, sorted by
    // name (the fourth column). convId is bound, not pasted into the text.
    q.prepare(select + QStringLiteral("WHERE F.VESK_CONVERSAO_ID = :VESK_CONVERSAO_ID UNION ALL ") + select +
              QStringLiteral("WHERE F.VESK_CONVERSAO_ID IS NULL ORDER BY 4"));
    q.bindValue(QStringLiteral(":VESK_CONVERSAO_ID"), convId);
    // A failed query raises DbConnectionError with the database's text.
    if (!q.exec())
        throw DbConnectionError(q.lastError().text().toStdString());
    QSet<int> vistos;
    QTreeWidgetItem* anterior = nullptr;
    while (q.next()) {
        const int id = q.value(0).toInt();
        // Only the first row of an id is kept, so a function that appears in both halves of the
        // union shows once.
        if (vistos.contains(id))
            continue;
        vistos.insert(id);
        const int tipo = q.value(1).toInt();
        // Type 1 goes under Public and type 2 under Private. Any other type takes the parent of
        // the previous row; with none yet, it becomes a top-level item of the tree. Example: types
        // 1 then 5 put the second function under Public too.
        QTreeWidgetItem* pai = tipo == 1 ? publicas : tipo == 2 ? privadas : anterior;
        QTreeWidgetItem* no = pai ? NovoNo(pai, q.value(3).toString(), id, 0)
                                  : new QTreeWidgetItem(&arvore, QStringList{q.value(3).toString()});
        // Set here because the top-level branch skips NovoNo; either way the node holds the
        // function's id.
        no->setData(0, Qt::UserRole, id);
        no->setIcon(0, IconeNo(0));
        anterior = pai;
    }
}

int DadoNo(const QTreeWidgetItem* no)
{
    // A null node gives 0, the same value as a script function's node.
    return no ? no->data(0, Qt::UserRole).toInt() : 0;
}

int NivelNo(const QTreeWidgetItem* no)
{
    // Starting at -1 makes the root level 0: Function 0, Owner and Mine 1, Public and Private 2,
    // and the user functions under them 3.
    int nivel = -1;
    for (; no; no = no->parent())
        ++nivel;
    return nivel;
}

QString HelpFuncaoScript(const QString& nome)
{
    const auto it = TextosHelp().constFind(nome);
    // An unknown name, such as a group node's text, gets the hint to pick a function and press F1.
    if (it == TextosHelp().constEnd())
        return QStringLiteral("Selecione a Função e Pressione F1 para Help.");
    // The lines are joined with CR only, with no LF.
    return it->join(QLatin1Char('\r'));
}
