/*
 * Writes one table of a Firebird bulk-insert run as a fixed-width external file. ArquivoExterno
 * reads the source query, keeps the fields the mapping names, sizes each one, and writes every row
 * as blank-padded CHAR fields in the target's character set, gathered in 64 KB blocks. A row
 * holding a value the fixed layout cannot carry as it is goes whole to a QDataStream rows file,
 * which LeitorRegistrosAvulsos reads back. When there are rows, it then writes the CREATE TABLE
 * ... EXTERNAL FILE script, naming the data file by the server's path. A failure, a stop or too
 * many errors leaves no work file behind.
 */
#include "engine/bulk/firebird_external_file.h"

#include "common/connection/db_connection.h"
#include "common/errors/ostravelt_error.h"
#include "common/text/datetime_format.h"
#include "common/text/general_routines.h"
#include "dbaccess/connection/connection_query.h"
#include "dbaccess/connection/connection_transaction.h"
#include "dbaccess/dialect/sql_literal.h"
#include "engine/bulk/bulk_table.h"
#include "engine/bulk/firebird_external_names.h"
#include "engine/record/file_values.h"
#include "engine/record/record_values.h"
#include "engine/record/source_row.h"
#include "engine/record/target_columns.h"
#include "engine/record/value_literals.h"
#include "engine/record/value_refusal.h"
#include "engine/run/run_logs.h"
#include "engine/run/run_status.h"
#include "engine/run/source_stream.h"

#include <QDataStream>
#include <QDateTime>
#include <QFile>
#include <QHash>
#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace {

using enum TFieldType;

// The text written for a null value. A real value whose text equals it goes to the rows file, so
// that reading back the mark always means null.
const QString kMarcaNulo = QStringLiteral("¨");
// A CHAR column holds at most 32767 bytes; the external table's record at most 64 KB.
constexpr int kMaiorColunaBytes = 32000;
// Together with kMaiorColunaBytes, bounds the widths that medirTextosLongos gives text large
// objects.
constexpr int kMaiorRegistroBytes = 64000;

// Why a row goes to the rows file: a value the fixed-width file cannot carry as it is.
struct Avulso {};

// One source field the mapping sends to the target: where it sits in the source row, how many
// characters its CHAR column holds, and the target column whose rules its values must meet.
struct Coluna {
    int indice = 0;                      // in the source row
    QString nome;                        // unquoted external name (the source field's)
    TFieldType tipo = ftUnknown;         // of the source field
    int largura = 0;                     // characters
    bool textoLongo = false;
    const TFieldDef* destino = nullptr;  // the target column it fills; null: unknown
};

// The width of a source field in characters (0: cannot be written); text large objects
// are measured apart. A date, time or timestamp column is as wide as its pattern writes
// (with milliseconds), never narrower than the widths of the rule.
int larguraDoCampo(const TFieldDef& c, const FormatosConversao& f)
{
    // Formats a fixed sample instant, whose day, month, hour, minute and second have two digits
    // and whose milliseconds are 999, then takes the larger of that length and the given minimum.
    auto padrao = [&](const QString& formato, int minimo) {
        const double amostra = DataHoraDeQt(QDateTime(QDate(2000, 12, 28), QTime(23, 59, 58, 999)));
        return qMax(minimo, int(FormatarDataConversao(formato, amostra, f.regional).size()));
    };
    switch (c.DataType) {
    case ftString: return qMin(c.Size, kMaiorColunaBytes);
    case ftSmallint:
    case ftInteger:
    case ftAutoInc:
    case ftShortint:
    // Eleven characters hold any 32-bit integer with its sign, as in "-2147483648".
    case ftByte: return 11;
    // 16 cannot hold every 64-bit number: a wider column refuses none of them.
    case ftWord:
    case ftLongWord:
    case ftLargeint: return 20;
    case ftBoolean: return 1;
    // The shortest text of any double takes up to 24 characters.
    case ftFloat:
    case ftCurrency:
    case ftExtended:
    case ftSingle: return 24;
    // At least 20, else the precision plus two for a sign and a decimal point: precision 30 gives
    // 32.
    case ftFMTBcd: return qMax(20, c.Precision + 2);
    // The precision, plus the scale and one more when there is a scale: precision 10 with size 2
    // gives 13.
    case ftBCD: return c.Precision + (c.Size >= 1 ? c.Size + 1 : 0);
    case ftDate: return padrao(f.data, 10);
    case ftTime: return padrao(f.hora, 8);
    case ftTimeStamp:
    case ftDateTime: return padrao(f.timestamp, 19);
    case ftGuid: return qMax(c.Size, 38);
    default: break;
    }
    // A null binary large object is written as the null mark; any other value sends its row to the
    // rows file, so the column only has to hold the mark.
    if (EhTipoBinarioLongo(c.DataType))
        return 11;
    // Any other type keeps its field size; a size of 0 is caught later by largurasValidas.
    return c.Size;
}

// Turns "ftString" into "TStringField" for the log line of a zero-width column.
QString classeDoCampo(TFieldType tipo)
{
    QString nome = NomeFieldType(tipo);
    if (nome.startsWith(QLatin1String("ft")))
        nome = nome.mid(2);
    return QLatin1Char('T') + nome + QStringLiteral("Field");
}

// Whether the target database keeps its texts in UTF8.
bool destinoUtf8(DbConnection* destino)
{
    if (!destino)
        return false;
    // Reads the target database's default character set; UNICODE_FSS counts as UTF8 too. With no
    // target connection, the file is written in ISO8859_1.
    ConnectionQuery q(destino->layer(), destino);
    q.setSQL(QStringLiteral("SELECT TRIM(RDB$CHARACTER_SET_NAME) FROM RDB$DATABASE"));
    q.open();
    const QString conjunto = q.next() ? q.value(0).toString().trimmed().toUpper() : QString();
    return conjunto == QLatin1String("UTF8") || conjunto == QLatin1String("UNICODE_FSS");
}

// The extraction of one table, built and run once per call of ExportarArquivoExternalFB.
class ArquivoExterno {
public:
    explicit ArquivoExterno(const TabelaBulk& t)
        : t_(t), logs_(*t.logs), th_(t.th()), f_(t.configuracao->formatos),
          dados_(ArquivoDadosExterno(t.configuracao->pastaMapeada, t.arquivo)),
          script_(ArquivoScriptExterno(t.configuracao->pastaMapeada, t.arquivo)),
          avulsos_(ArquivoRegistrosAvulsos(t.configuracao->pastaMapeada, t.arquivo))
    {
    }

    void executar()
    {
        // The source is read inside a transaction only on a DbExpress connection; for any other
        // connection the object is given null.
        TransacaoConexao trOrigem(t_.origem && t_.origem->layer() == Layer::DbExpress ? t_.origem : nullptr);
        try {
            const QString sql = SQLOrigemComVariaveis(t_.sqlOrigem, t_.conversaoId, *t_.vesk, logs_, t_.threadId, f_.regional,
                                                      t_.origem ? t_.origem->tipoLiterais() : t_.tipoOrigem);
            // Both are needed before prepararColunas: the character set caps UTF8 string widths
            // and sets the bytes per character, and the target columns can widen integer fields.
            utf8_ = destinoUtf8(t_.destino);
            if (t_.destino)
                colunasDestino_ = ColunasDestino(*t_.destino, t_.nome);
            trOrigem.iniciar();
            logs_.logar(QStringLiteral("Extraindo o Arquivo ") + dados_ + QStringLiteral(" ... Thread(") + th_ + QLatin1Char(')'));
            logs_.logar(QString());
            LeituraOrigem leitura(t_.origem);
            ConnectionQuery* consulta = &leitura.abrir(sql);
            prepararColunas(LinhaOrigem(*consulta).campos());
            std::optional<qint64> total;
            // Text large objects have no declared width, so a full read measures them and also
            // gives the count. The query is then opened again, so the rows are read from the
            // start.
            if (std::any_of(colunas_.begin(), colunas_.end(), [](const Coluna& c) { return c.textoLongo; })) {
                total = medirTextosLongos(*consulta);
                if (!total) {
                    parado();
                    trOrigem.rollback();
                    return;
                }
                consulta = &leitura.abrir(sql);
            }
            // The first row is fetched before any file is made, so a table with no rows creates no
            // data file. escreverRegistros starts on this fetched row.
            const bool temLinhas = consulta->next();
            if (temLinhas)
                criarArquivos();
            logs_.logar(QStringLiteral("Aguarde Contando Registros Para Serem Inseridos Tabela (") + t_.nome
                        + QStringLiteral(")... Thread (") + th_ + QLatin1Char(')'));
            logs_.logar(QString());
            // Without the measuring pass, the count comes from a separate counting query; no
            // answer counts as 0.
            if (!total)
                total = leitura.contar(sql).value_or(0);
            logs_.logar(QStringLiteral("Total de Registros a Serem Inseridos ") + QString::number(*total)
                        + QStringLiteral(" para Tabela: ") + t_.nome + QStringLiteral(" Thread (") + th_ + QLatin1Char(')'));
            logs_.logar(QString());
            logs_.logar(QStringLiteral("Extraindo o Arquivo ") + dados_ + QStringLiteral(" ... Thread(") + th_ + QLatin1Char(')'));
            logs_.logar(QString());
            // On a zero width or a failed row loop, the files written so far are removed and the
            // source transaction is rolled back before returning.
            if (!largurasValidas() || (temLinhas && !escreverRegistros(*consulta))) {
                descartar();
                leitura.fechar();
                trOrigem.rollback();
                return;
            }
            if (arquivo_) {
                // Writes the last partial block, whatever its size.
                gravarBloco(true);
                fecharArquivos();
                logs_.logar(QStringLiteral("Arquivo Finalizado Thread (") + th_ + QLatin1Char(')'));
            }
            logs_.logar(QStringLiteral("Total de Registros de Registros Extraídos ") + QString::number(escritos_)
                        + QStringLiteral(" Tabela: ") + t_.nome + QStringLiteral(" Thread(") + th_ + QLatin1Char(')'));
            leitura.fechar();
            trOrigem.commit();
            // The script is written only after the source transaction commits. With no rows, any
            // script or rows file under this name is removed.
            if (temLinhas) {
                gravarScript();
            } else {
                QFile::remove(script_);
                QFile::remove(avulsos_);
            }
        } catch (const std::exception& e) {
            descartar();
            trOrigem.rollback();
            logs_.logar(QStringLiteral("Ocorreu o Seguinte Erro ao executar SQL Origem: ") + TextoErro(e)
                        + QStringLiteral(" Thread(") + th_ + QLatin1Char(')'));
            t_.encerrar(FimExecucao::Falha);
        }
    }

private:
    // A UTF8 character is reserved four bytes, so a column's byte width is its width × 4; in
    // ISO8859_1 it is one byte.
    int bytesPorCaractere() const { return utf8_ ? 4 : 1; }

    // The files hold the table: its owner reads them, and the owner's group only when a
    // Firebird server (another account) reads them itself.
    QFileDevice::Permissions permissoes() const
    {
        QFileDevice::Permissions p = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
        if (t_.servidorLeArquivos)
            p |= QFileDevice::ReadGroup;
        return p;
    }

    // The source fields the field mapping names, with their external names and widths,
    // and the target columns they fill.
    void prepararColunas(const TFields& campos)
    {
        // Source fields the mapping does not name are not written at all; a mapping entry with no
        // source name is left out.
        QHash<QString, QString> destinoDaOrigem;   // upper-cased source name -> target field
        for (const CampoConversao& c : LerCamposTabelaConversao(t_.tabelaId, *t_.vesk).campos)
            if (!c.origem.isEmpty())
                destinoDaOrigem.insert(c.origem.toUpper(), c.destino);
        QStringList nomesOrigem;
        for (const TFieldDef& c : campos)
            nomesOrigem << c.FieldName;
        const QStringList nomes = NomesColunasExternas(nomesOrigem);
        for (int i = 0; i < campos.size(); ++i) {
            const auto destino = destinoDaOrigem.constFind(nomes[i]);
            if (destino == destinoDaOrigem.constEnd())
                continue;
            Coluna c;
            c.indice = i;
            c.nome = nomes[i];
            c.tipo = campos[i].DataType;
            c.textoLongo = EhTipoTextoLongo(c.tipo);
            // A text large object starts at width 1 and is widened by medirTextosLongos.
            c.largura = c.textoLongo ? 1 : larguraDoCampo(campos[i], f_);
            if (c.tipo == ftString && utf8_)
                c.largura = qMin(c.largura, kMaiorColunaBytes / 4);
            c.destino = colunasDestino_.coluna(*destino);
            // An integer field says nothing of its values' size (SQLite's are 64-bit): the
            // file holds what the target column holds.
            if (c.destino && EhTipoInteiro(c.tipo)
                && (EhTipoInteiro(c.destino->DataType) || EhTipoNumeroReal(c.destino->DataType)))
                c.largura = qMax(c.largura, larguraDoCampo(*c.destino, f_));
            colunas_.push_back(c);
        }
    }

    // Reads every row once: the count, and the width of each text large object (its
    // longest value, within what a column and the record can hold; longer values travel
    // through the rows file). None when the run was asked to stop meanwhile.
    std::optional<qint64> medirTextosLongos(ConnectionQuery& consulta)
    {
        qint64 total = 0;
        while (consulta.next()) {
            ++total;
            for (Coluna& c : colunas_)
                if (c.textoLongo) {
                    const QVariant v = consulta.value(c.indice);
                    if (!v.isNull())
                        c.largura = qMax(c.largura, int(v.toString().size()));
                }
            if (t_.thread && t_.thread->pedidoParada())
                return std::nullopt;
        }
        int fixos = 0, longos = 0;
        for (const Coluna& c : colunas_)
            c.textoLongo ? ++longos : fixos += c.largura * bytesPorCaractere();
        // Each text large object gets an equal share of the bytes the fixed columns leave in the
        // record, at most one column's bytes, turned back into characters. Fixed columns taking
        // 4000 bytes with two large objects give (64000-4000)/2 = 30000 bytes: 30000 characters in
        // ISO8859_1, or 7500 in UTF8.
        const int porColuna = qMin(kMaiorColunaBytes, qMax(1, (kMaiorRegistroBytes - fixos) / qMax(longos, 1))) / bytesPorCaractere();
        for (Coluna& c : colunas_)
            if (c.textoLongo)
                c.largura = qMax(1, qMin(c.largura, porColuna));
        return total;
    }

    void criarArquivos()
    {
        arquivo_ = std::make_unique<QFile>(dados_);
        // NewOnly fails when the file already exists, so a run never writes over an existing file;
        // the error text makes the table fail.
        if (!arquivo_->open(QIODevice::WriteOnly | QIODevice::NewOnly, permissoes())) {
            const QString erro = arquivo_->errorString();
            arquivo_.reset();
            throw std::runtime_error(erro.toStdString());
        }
        // Removed now because the rows file is also opened with NewOnly, on the first row that
        // needs it.
        QFile::remove(avulsos_);
    }

    // False when some column's width is 0 (its lines are logged).
    bool largurasValidas()
    {
        QString lista;
        for (const Coluna& c : colunas_)
            if (c.largura <= 0)
                lista += classeDoCampo(c.tipo) + QStringLiteral(", ") + t_.nome + QStringLiteral("->") + c.nome
                    + QStringLiteral("\r\n");
        if (lista.isEmpty())
            return true;
        logs_.logar(QStringLiteral("Erro: Tamanho Campo 0 ") + lista);
        logs_.logar(QStringLiteral("Processo Abortado Bulk Insert Tabela(") + t_.nome + QStringLiteral(") Thread (") + th_
                    + QLatin1Char(')'));
        t_.encerrar(FimExecucao::Falha);
        return false;
    }

    [[noreturn]] static void recusar(const QString& campo, const QString& valor, const QString& motivo)
    {
        throw ErroValorRecusado(MensagemValorRecusado(campo, valor, motivo));
    }

    // A text's characters must all be in the file's set.
    void verificarConjunto(const Coluna& c, const QString& texto) const
    {
        // A text that TextoAceitoEmLiteral refuses is refused here. For an ISO8859_1 file, any
        // code unit above 0xFF is refused, quoting the whole character it belongs to.
        if (!TextoAceitoEmLiteral(texto))
            recusar(c.nome, texto, MotivoCaractereNulo());
        if (utf8_)
            return;
        for (qsizetype i = 0; i < texto.size(); ++i)
            if (texto.at(i).unicode() > 0xFF) {
                // The whole character, also when it takes two code units.
                const qsizetype n = texto.at(i).isHighSurrogate() && i + 1 < texto.size() ? 2 : 1;
                recusar(c.nome, texto,
                        QStringLiteral("o caractere '%1' está fora do conjunto ISO8859_1 do arquivo externo.").arg(texto.mid(i, n)));
            }
    }

    // The text of a value as its column holds it; raises Avulso when the file cannot carry
    // it as it is, ErroValorRecusado when the target would change it.
    QString valorColuna(const Coluna& c, const QVariant& v) const
    {
        // Null and invalid values both become the null mark.
        if (!v.isValid() || v.isNull())
            return kMarcaNulo;
        const QString& tipoDestino = t_.tipoDestino;
        if (EhTipoBinarioLongo(c.tipo))
            throw Avulso{};
        QString texto;
        if (c.textoLongo) {
            texto = v.typeId() == QMetaType::QByteArray ? QString::fromUtf8(v.toByteArray()) : v.toString();
            verificarConjunto(c, texto);
            // Blanks at the end would be taken for the padding.
            if (texto.size() > c.largura || texto.endsWith(QLatin1Char(' ')) || texto == kMarcaNulo)
                throw Avulso{};
            return texto;
        }
        if (c.tipo == ftBoolean) {
            const auto b = LerBooleano(v);
            // A value LerBooleano reads becomes T or F; any other keeps the first character of its
            // text.
            texto = b ? (*b ? QStringLiteral("T") : QStringLiteral("F")) : TextoValorArquivo(v, c.tipo, f_.regional).left(1);
        } else if (EhTipoNumeroReal(c.tipo) && c.tipo != ftFMTBcd && c.tipo != ftBCD) {
            bool numero = true;
            const double d = v.typeId() == QMetaType::QString ? v.toString().toDouble(&numero) : v.toDouble();
            if (!numero)
                texto = TextoNumerico(v.toString(), c.nome);
            else if (const auto l = LiteralFlutuante(d, tipoDestino, c.nome))
                texto = *l;
            else
                throw Avulso{};   // Firebird reads no such number from a text: it is bound
        } else if (EhTipoNumeroReal(c.tipo)) {
            texto = TextoNumeroArquivo(v, c.nome, NaoFinitos::Recusar);
        } else if (c.tipo == ftDate) {
            texto = TextoDataArquivo(v, c.tipo, f_.data, f_.regional);
        } else if (c.tipo == ftTime) {
            texto = TextoDataArquivo(v, c.tipo, f_.hora, f_.regional);
        } else if (c.tipo == ftTimeStamp || c.tipo == ftDateTime) {
            texto = TextoDataArquivo(v, c.tipo, f_.timestamp, f_.regional);
        } else {
            texto = v.typeId() == QMetaType::QByteArray ? QString::fromUtf8(v.toByteArray())
                                                        : TextoValorArquivo(v, c.tipo, f_.regional);
        }
        texto = Aparar(texto);
        verificarConjunto(c, texto);
        // A text target checks that the text fits its column. A decimal or integer target gets the
        // text DecimalParaColuna returns, which is the text written.
        if (c.destino) {
            if (EhTipoTexto(c.destino->DataType))
                VerificarTextoNaColuna(texto, *c.destino, tipoDestino, c.nome);
            else if (c.destino->DataType == ftFMTBcd || c.destino->DataType == ftBCD || EhTipoInteiro(c.destino->DataType))
                texto = DecimalParaColuna(texto, *c.destino, tipoDestino, c.nome);
        }
        // A value wider than its column is refused rather than cut: a string column of width 10
        // holding 12 characters makes the row fail.
        if (texto.size() > c.largura)
            recusar(c.nome, texto,
                    QStringLiteral("tem %1 caracteres e a coluna do arquivo externo comporta %2.").arg(texto.size()).arg(c.largura));
        // A value whose text is the null mark itself would be read back as null, so its row goes
        // to the rows file.
        if (texto == kMarcaNulo)
            throw Avulso{};
        return texto;
    }

    // The value the load binds for a row of the rows file (the string field's trimmed text).
    QVariant valorAvulso(const Coluna& c, const QVariant& v) const
    {
        // Only string fields are trimmed, and a string that trims to nothing stays an empty
        // string, not a null.
        const bool cadeia = c.tipo == ftString || c.tipo == ftWideString || c.tipo == ftFixedChar || c.tipo == ftFixedWideChar;
        if (v.isNull() || !cadeia)
            return v;
        const QString texto = v.typeId() == QMetaType::QByteArray ? QString::fromUtf8(v.toByteArray()) : v.toString();
        const QString aparado = Aparar(texto);
        return aparado.isNull() ? QString(QLatin1String("")) : aparado;
    }

    // False when the file must not be loaded (stop, abort, a failing loop).
    bool escreverRegistros(ConnectionQuery& consulta)
    {
        // Built once for the query, it reports a date-time value whose source text holds a
        // fraction finer than a millisecond; such a value is refused.
        const LinhaOrigem linha(consulta);   // the driver's own text of times finer than the millisecond
        int numero = 0;
        int erros = 0;
        QByteArray registro;
        // The first row was already fetched by executar, so next() is only called after each pass.
        for (bool tem = true; tem; tem = consulta.next()) {
            ++numero;
            registro.truncate(0);
            const Coluna* atual = nullptr;
            try {
                // The remaining columns are still converted after one sends the row to the rows
                // file, so a refused value in a later column still fails the row.
                bool avulso = false;
                for (const Coluna& c : colunas_) {
                    atual = &c;
                    try {
                        // The file (and the rows bound after the load) carry fractions of a
                        // second to the millisecond, as statements do.
                        if (EhTipoDataHora(c.tipo))
                            if (const auto fino = linha.fracaoFina(c.indice))
                                recusar(c.nome, *fino, MotivoFracaoFina());
                        const QString texto = valorColuna(c, consulta.value(c.indice));
                        const QByteArray bytes = utf8_ ? texto.toUtf8() : texto.toLatin1();
                        registro += bytes;
                        // Pads to the column's byte width: in ISO8859_1, "abc" in a 10-character
                        // column adds 7 blanks; in UTF8 the same column takes 40 bytes.
                        registro.append(c.largura * bytesPorCaractere() - bytes.size(), ' ');
                    } catch (const Avulso&) {
                        avulso = true;
                    }
                }
                // A row goes whole to the block or to the rows file, never partly to both; the
                // rows file stores it with its number in the source.
                if (avulso)
                    gravarAvulso(consulta, numero);
                else
                    bloco_ += registro;
                // Counts rows written to either file.
                ++escritos_;
                gravarBloco(false);
            } catch (const ErroValorCampo& e) {
                const QString parcial = utf8_ ? QString::fromUtf8(registro) : QString::fromLatin1(registro);
                if (!parcial.trimmed().isEmpty())
                    logs_.logar(QStringLiteral("Registro (") + QString::number(numero) + QStringLiteral(") Valor: ") + parcial);
                logs_.logar(QStringLiteral("Erro Campo: ") + (atual ? atual->nome : QString()));
                logs_.logar(QStringLiteral("Mensagem de Erro: ") + e.texto());
                t_.contarErro();
                if (++erros >= t_.maxErros && t_.abortar) {
                    logs_.logar(QStringLiteral("Operação Abortada Thread (") + th_ + QLatin1Char(')'));
                    t_.encerrar(FimExecucao::ParadaPorErros);
                    return false;
                }
            }
            // A stop request is checked after each row, including one that just failed.
            if (t_.thread && t_.thread->pedidoParada()) {
                parado();
                return false;
            }
        }
        return true;
    }

    void gravarAvulso(ConnectionQuery& consulta, int numero)
    {
        // The rows file is created on the first row that needs it and starts with the column
        // names. Each record after that is the row number and its values, in column order.
        if (!fluxoAvulsos_) {
            arquivoAvulsos_ = std::make_unique<QFile>(avulsos_);
            if (!arquivoAvulsos_->open(QIODevice::WriteOnly | QIODevice::NewOnly, permissoes()))
                throw std::runtime_error(arquivoAvulsos_->errorString().toStdString());
            fluxoAvulsos_ = std::make_unique<QDataStream>(arquivoAvulsos_.get());
            QStringList nomes;
            for (const Coluna& c : colunas_)
                nomes << c.nome;
            *fluxoAvulsos_ << nomes;
        }
        QVariantList valores;
        for (const Coluna& c : colunas_)
            valores << valorAvulso(c, consulta.value(c.indice));
        *fluxoAvulsos_ << numero << valores;
        if (fluxoAvulsos_->status() != QDataStream::Ok)
            throw std::runtime_error(arquivoAvulsos_->errorString().toStdString());
    }

    void gravarBloco(bool tudo)
    {
        // Writes only once 64 KB have gathered, unless tudo asks for the rest at the end.
        if (bloco_.isEmpty() || (!tudo && bloco_.size() < 64 * 1024))
            return;
        if (arquivo_->write(bloco_) != bloco_.size())
            throw std::runtime_error(arquivo_->errorString().toStdString());
        bloco_.truncate(0);
    }

    void parado()
    {
        logs_.logar(QStringLiteral("Processo Abortado Bulk Insert Tabela(") + t_.nome + QStringLiteral(") Thread (") + th_
                    + QLatin1Char(')'));
        t_.encerrar(FimExecucao::ParadaPeloUsuario);
    }

    void gravarScript()
    {
        QList<ColunaExterna> definicoes;
        for (const Coluna& c : colunas_)
            definicoes << ColunaExterna{NomeColunaFirebird(c.nome), c.largura};
        QFile arquivo(script_);
        // The script names the data file under the physical folder, the path the server sees; the
        // files themselves were written under the mapped folder.
        const QString texto = ScriptTabelaExterna(NomeTabelaExterna(t_.nome, t_.tipoDestino),
                                                  ArquivoDadosExterno(t_.configuracao->pastaFisica, t_.arquivo),
                                                  definicoes, utf8_ ? QStringLiteral("UTF8") : QStringLiteral("ISO8859_1"));
        if (!arquivo.open(QIODevice::WriteOnly | QIODevice::NewOnly, permissoes()) || arquivo.write(texto.toUtf8()) < 0)
            throw std::runtime_error(arquivo.errorString().toStdString());
    }

    void fecharArquivos()
    {
        // The stream is dropped before its file is closed and freed.
        fluxoAvulsos_.reset();
        if (arquivoAvulsos_)
            arquivoAvulsos_->close();
        arquivoAvulsos_.reset();
        if (arquivo_)
            arquivo_->close();
        arquivo_.reset();
    }

    // A step that ended early leaves no work file behind.
    void descartar()
    {
        fecharArquivos();
        QFile::remove(dados_);
        QFile::remove(script_);
        QFile::remove(avulsos_);
    }

    const TabelaBulk& t_;
    LogsConversao& logs_;
    const QString th_;
    const FormatosConversao& f_;
    const QString dados_;
    const QString script_;
    const QString avulsos_;
    bool utf8_ = false;
    ColunasDestino colunasDestino_;
    std::vector<Coluna> colunas_;
    std::unique_ptr<QFile> arquivo_;
    std::unique_ptr<QFile> arquivoAvulsos_;
    std::unique_ptr<QDataStream> fluxoAvulsos_;
    QByteArray bloco_;
    int escritos_ = 0;
};

}  // namespace

// The three work files share one base name and differ by extension: in folder P, the base
// "T.h-1-2" gives "T.h-1-2.txt", ".sql" and ".rows".
QString ArquivoDadosExterno(const QString& pasta, const QString& arquivo) { return pasta + arquivo + QStringLiteral(".txt"); }

QString ArquivoScriptExterno(const QString& pasta, const QString& arquivo) { return pasta + arquivo + QStringLiteral(".sql"); }

QString ArquivoRegistrosAvulsos(const QString& pasta, const QString& arquivo) { return pasta + arquivo + QStringLiteral(".rows"); }

QString ScriptTabelaExterna(const QString& tabelaExterna, const QString& arquivoFisico, const QList<ColunaExterna>& colunas,
                            const QString& conjunto)
{
    QStringList definicoes;
    for (const ColunaExterna& c : colunas)
        definicoes << QStringLiteral("  ") + c.nome + QStringLiteral(" CHAR(") + QString::number(c.largura)
                + QStringLiteral(") CHARACTER SET ") + conjunto;
    // Single quotes in the path are doubled, so it stays one SQL string literal.
    const QString caminho = QString(arquivoFisico).replace(QLatin1Char('\''), QStringLiteral("''"));
    // For one column N of width 5 in UTF8, this gives CREATE TABLE X EXTERNAL FILE 'path' (\r\n  N
    // CHAR(5) CHARACTER SET UTF8\r\n).
    return QStringLiteral("CREATE TABLE ") + tabelaExterna + QStringLiteral(" EXTERNAL FILE '") + caminho
        + QStringLiteral("' (\r\n") + definicoes.join(QStringLiteral(",\r\n")) + QStringLiteral("\r\n)");
}

void ExportarArquivoExternalFB(const TabelaBulk& tabela) { ArquivoExterno(tabela).executar(); }

// Held through a shared pointer, so copies of a reader share one file and one stream position.
struct LeitorRegistrosAvulsos::Estado {
    QFile arquivo;
    QDataStream fluxo;
};

bool LeitorRegistrosAvulsos::abrir(const QString& caminho)
{
    e_ = std::make_shared<Estado>();
    e_->arquivo.setFileName(caminho);
    if (!e_->arquivo.open(QIODevice::ReadOnly))
        return false;
    e_->fluxo.setDevice(&e_->arquivo);
    // Reads the list of column names the writer put first; a missing or broken header makes abrir
    // return false.
    e_->fluxo >> colunas_;
    return e_->fluxo.status() == QDataStream::Ok;
}

bool LeitorRegistrosAvulsos::proximo(int& numero, QVariantList& valores)
{
    // With no open file, or at the end of the stream, reading stops; a record cut short also makes
    // this return false.
    if (!e_ || e_->fluxo.atEnd())
        return false;
    e_->fluxo >> numero >> valores;
    return e_->fluxo.status() == QDataStream::Ok;
}
