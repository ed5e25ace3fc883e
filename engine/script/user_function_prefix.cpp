/*
 * Reads a conversion's user functions from VESK_FUNCOES and assembles either the script prefix or
 * a list of names. MontarSQLFuncoes writes a UNION query whose first column tags each row with its
 * group, and Ler runs that query, copying each row into a LinhaFuncao. For the prefix,
 * MontarCodigoFuncoes calls Ler twice: once for the forward headers and once for the bodies. Along
 * the way it records, in the optional MapaPrefixo, the character range each function occupies in
 * the returned text.
 */
#include "engine/script/user_function_prefix.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// One query row. grupo is 0 for functions of the conversion, 1 for those with no conversion, and 2
// for the row selected by functionId.
struct LinhaFuncao {
    int grupo = 0;
    int id = 0;
    QString codigo;
    QString nome;
    QString cabecalho;
};

QString Texto(const QVariant& v)
{
    // Text blobs come from the Firebird driver as bytes.
    if (v.typeId() == QMetaType::QByteArray)
        return QString::fromUtf8(v.toByteArray());
    return v.toString();
}

// Columns are read by position, so their order must match MontarSQLFuncoes: group, id, code, name,
// header. A failed prepare or exec throws DbConnectionError with the driver's message.
std::vector<LinhaFuncao> Ler(DbConnection& conexao, int convId, int functionId, int kind, int pass)
{
    QSqlQuery q(conexao.database());
    q.setForwardOnly(true);
    if (!q.prepare(MontarSQLFuncoes(functionId, kind, pass)))
        throw DbConnectionError(q.lastError().text().toStdString());
    q.bindValue(QStringLiteral(":VESK_CONVERSAO_ID"), convId);
    if (!q.exec())
        throw DbConnectionError(q.lastError().text().toStdString());
    std::vector<LinhaFuncao> linhas;
    while (q.next()) {
        LinhaFuncao l;
        l.grupo = q.value(0).toInt();
        l.id = q.value(1).toInt();
        l.codigo = Texto(q.value(2));
        l.nome = Texto(q.value(3));
        l.cabecalho = Texto(q.value(4));
        linhas.push_back(std::move(l));
    }
    return linhas;
}

}   // namespace

QString MontarSQLFuncoes(int functionId, int kind, int pass)
{
    const QString colunas = QStringLiteral(
        "F.VESK_FUNCOES_ID, F.VESK_FUNCOES_CODE, F.VESK_FUNCOES_NAME, F.VESK_FUNCOES_HEADER FROM VESK_FUNCOES F ");
    // Only kind 1 drops the edited function from both groups; functionId 7 adds AND
    // F.VESK_FUNCOES_ID <> 7 to each. The id is written into the text rather than bound.
    const QString exclusao = functionId != 0 && kind == 1
                                 ? QStringLiteral(" AND F.VESK_FUNCOES_ID <> %1").arg(functionId)
                                 : QString();
    QString sql = QStringLiteral("SELECT 0 AS GRUPO, ") + colunas
                  + QStringLiteral("WHERE F.VESK_CONVERSAO_ID = :VESK_CONVERSAO_ID") + exclusao
                  + QStringLiteral(" UNION ALL SELECT 1 AS GRUPO, ") + colunas
                  + QStringLiteral("WHERE F.VESK_CONVERSAO_ID IS NULL") + exclusao;
    // In pass 2 the edited function comes back as group 2, which ORDER BY 1 places after groups 0
    // and 1. The order of rows within a group is not fixed by the query.
    if (pass == 2 && functionId != 0)
        sql += QStringLiteral(" UNION ALL SELECT 2 AS GRUPO, ") + colunas
               + QStringLiteral("WHERE F.VESK_FUNCOES_ID = %1").arg(functionId);
    sql += QStringLiteral(" ORDER BY 1");
    return sql;
}

QString MontarCodigoFuncoes(int convId, int kind, int functionId, DbConnection& conexao, int idConnection,
                            MapaPrefixo* mapa)
{
    const QChar cr(u'\r');
    // Kind 2 ignores idConnection and mapa. It lists the names of the other functions, each as
    // <F>name</F>, joined by carriage returns.
    if (kind == 2) {
        QString lista;
        for (const LinhaFuncao& l : Ler(conexao, convId, functionId, 2, 1)) {
            // The kind 2 query has no exclusion, so the edited function is skipped here instead.
            if (l.id == functionId)
                continue;
            if (!lista.isEmpty())
                lista += cr;
            lista += QStringLiteral("<F>") + l.nome + QStringLiteral("</F>");
        }
        return lista;
    }
    MapaPrefixo local;
    // Without a caller's map, a local one is filled and then discarded, so the code below can
    // write to it unconditionally. The map is reset first either way.
    MapaPrefixo& m = mapa ? *mapa : local;
    m = MapaPrefixo();
    QString declaracoes;
    bool primeira = true;
    for (const LinhaFuncao& l : Ler(conexao, convId, functionId, 1, 2)) {
        if (!primeira)
            declaracoes += cr;
        primeira = false;
        const int inicio = int(declaracoes.size());
        declaracoes += QStringLiteral("function ") + l.cabecalho.trimmed() + QStringLiteral(" Forward;");
        // Ranges are half-open offsets into the final text. The declarations come first in that
        // text, so their offsets need no shift.
        m.trechos.push_back({inicio, int(declaracoes.size()), l.nome});
        if (l.grupo == 2) {
            m.forwardEditadaInicio = inicio;
            m.forwardEditadaFim = int(declaracoes.size());
        }
    }
    declaracoes += cr;
    declaracoes += QStringLiteral("function GetIdCurrentConnection: Integer; Forward;");

    // The result is the declarations, one carriage return, then the bodies, so body offsets are
    // shifted by the declarations' length plus one. With 120 characters of declarations, the first
    // body starts at 121.
    const int base = int(declaracoes.size()) + 1;
    QString corpos;
    primeira = true;
    // Pass 1 returns no row for the edited function, so its body is absent from the prefix while
    // its forward header is present.
    for (const LinhaFuncao& l : Ler(conexao, convId, functionId, 1, 1)) {
        if (!primeira)
            corpos += cr;
        primeira = false;
        const int inicio = base + int(corpos.size());
        corpos += l.codigo;
        m.trechos.push_back({inicio, base + int(corpos.size()), l.nome});
    }
    const int inicioId = base + int(corpos.size());
    // The connection number is written into the body as an integer literal.
    corpos += QStringLiteral("function GetIdCurrentConnection: Integer;") + cr + QStringLiteral("begin") + cr
              + QStringLiteral("  Result := %1;").arg(idConnection) + cr + QStringLiteral("end;");
    m.trechos.push_back({inicioId, base + int(corpos.size()), QStringLiteral("GetIdCurrentConnection")});
    return declaracoes + cr + corpos;
}
