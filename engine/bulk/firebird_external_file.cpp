#include "engine/bulk/firebird_external_file.h"

#include "common/connection/db_connection.h"
#include "common/text/general_routines.h"
#include "dbaccess/connection/connection_transaction.h"
#include "dbaccess/dialect/sql_literal.h"
#include "engine/bulk/bulk_table.h"
#include "engine/bulk/firebird_external_names.h"
#include "engine/record/file_values.h"
#include "engine/record/record_values.h"
#include "engine/record/source_row.h"
#include "engine/record/value_literals.h"
#include "engine/run/run_status.h"
#include "engine/run/run_logs.h"
#include "engine/run/source_stream.h"

#include <QFile>
#include <QSet>
#include <algorithm>
#include <memory>
#include <vector>

namespace {

using enum TFieldType;

const QString kMarcaNulo = QStringLiteral("¨");
constexpr int kLarguraMaximaTexto = 32000;

struct Coluna {
    int indice = 0;        // in the source row
    QString nome;          // unquoted
    TFieldType tipo = ftUnknown;
    int largura = 0;
    bool textoLongo = false;
};

// The width of a source field (0: cannot be written); text large objects are measured apart.
int larguraDoCampo(const TFieldDef& c)
{
    switch (c.DataType) {
    case ftString: return qMin(c.Size, kLarguraMaximaTexto);
    case ftSmallint:
    case ftInteger:
    case ftAutoInc:
    case ftShortint:
    case ftByte: return 11;
    // 16 cannot hold every 64-bit number: a wider column refuses none of them.
    case ftWord:
    case ftLongWord:
    case ftLargeint: return 20;
    case ftBoolean: return 1;
    case ftFloat:
    case ftCurrency:
    case ftFMTBcd:
    case ftExtended:
    case ftSingle: return 20;
    case ftBCD: return c.Precision + (c.Size >= 1 ? c.Size + 1 : 0);
    case ftDate: return 10;
    case ftTime: return 8;
    case ftTimeStamp:
    case ftDateTime: return 19;
    case ftGuid: return qMax(c.Size, 38);
    default: break;
    }
    if (EhTipoBinarioLongo(c.DataType))
        return 11;
    return c.Size;
}

QString classeDoCampo(TFieldType tipo)
{
    QString nome = NomeFieldType(tipo);
    if (nome.startsWith(QLatin1String("ft")))
        nome = nome.mid(2);
    return QLatin1Char('T') + nome + QStringLiteral("Field");
}

class ArquivoExterno {
public:
    explicit ArquivoExterno(const TabelaBulk& t)
        : t_(t), logs_(*t.logs), th_(t.th()), f_(t.configuracao->formatos),
          dados_(ArquivoDadosExterno(t.configuracao->pastaMapeada, t.nome)),
          script_(ArquivoScriptExterno(t.configuracao->pastaMapeada, t.nome))
    {
    }

    void executar()
    {
        TransacaoConexao trOrigem(t_.origem && t_.origem->layer() == Layer::DbExpress ? t_.origem : nullptr);
        try {
            const QString sql = SQLOrigemComVariaveis(t_.sqlOrigem, t_.conversaoId, *t_.vesk, logs_, t_.threadId, f_.regional,
                                                      t_.tipoOrigem);
            trOrigem.iniciar();
            logs_.logar(QStringLiteral("Extraindo o Arquivo ") + dados_ + QStringLiteral(" ... Thread(") + th_ + QLatin1Char(')'));
            logs_.logar(QString());
            LeituraOrigem leitura(t_.origem);
            ConnectionQuery* consulta = &leitura.abrir(sql);
            prepararColunas(LinhaOrigem(*consulta).campos());
            std::optional<qint64> total;
            if (std::any_of(colunas_.begin(), colunas_.end(), [](const Coluna& c) { return c.textoLongo; })) {
                total = medirTextosLongos(*consulta);
                if (!total) {
                    parado();
                    trOrigem.rollback();
                    return;
                }
                consulta = &leitura.abrir(sql);
            }
            const bool temLinhas = consulta->next();
            if (temLinhas)
                criarArquivo();
            logs_.logar(QStringLiteral("Aguarde Contando Registros Para Serem Inseridos Tabela (") + t_.nome
                        + QStringLiteral(")... Thread (") + th_ + QLatin1Char(')'));
            logs_.logar(QString());
            if (!total)
                total = leitura.contar(sql).value_or(0);
            logs_.logar(QStringLiteral("Total de Registros a Serem Inseridos ") + QString::number(*total)
                        + QStringLiteral(" para Tabela: ") + t_.nome + QStringLiteral(" Thread (") + th_ + QLatin1Char(')'));
            logs_.logar(QString());
            logs_.logar(QStringLiteral("Extraindo o Arquivo ") + dados_ + QStringLiteral(" ... Thread(") + th_ + QLatin1Char(')'));
            logs_.logar(QString());
            if (!largurasValidas() || (temLinhas && !escreverRegistros(*consulta))) {
                descartar();
                leitura.fechar();
                trOrigem.rollback();
                return;
            }
            if (arquivo_) {
                gravarBloco(true);
                arquivo_->close();
                arquivo_.reset();
                logs_.logar(QStringLiteral("Arquivo Finalizado Thread (") + th_ + QLatin1Char(')'));
            }
            logs_.logar(QStringLiteral("Total de Registros de Registros Extraídos ") + QString::number(escritos_)
                        + QStringLiteral(" Tabela: ") + t_.nome + QStringLiteral(" Thread(") + th_ + QLatin1Char(')'));
            leitura.fechar();
            trOrigem.commit();
            if (temLinhas)
                gravarScript();
            else
                QFile::remove(script_);
        } catch (const std::exception& e) {
            descartar();
            trOrigem.rollback();
            logs_.logar(QStringLiteral("Ocorreu o Seguinte Erro ao executar SQL Origem: ") + QString::fromUtf8(e.what())
                        + QStringLiteral(" Thread(") + th_ + QLatin1Char(')'));
        }
    }

private:
    // The source fields the field mapping names, with their external names and widths.
    void prepararColunas(const TFields& campos)
    {
        QSet<QString> mapeados;
        for (const CampoConversao& c : LerCamposTabelaConversao(t_.tabelaId, *t_.vesk).campos)
            if (!c.origem.isEmpty())
                mapeados.insert(c.origem.toUpper());
        QStringList nomesOrigem;
        for (const TFieldDef& c : campos)
            nomesOrigem << c.FieldName;
        const QStringList nomes = NomesColunasExternas(nomesOrigem);
        for (int i = 0; i < campos.size(); ++i) {
            if (!mapeados.contains(nomes[i]))
                continue;
            Coluna c;
            c.indice = i;
            c.nome = nomes[i];
            c.tipo = campos[i].DataType;
            c.textoLongo = EhTipoTextoLongo(c.tipo);
            c.largura = c.textoLongo ? 1 : larguraDoCampo(campos[i]);
            colunas_.push_back(c);
        }
    }

    // Reads every row once: the count, and the width of each text large object (its
    // longest trimmed value). None when the run was asked to stop meanwhile.
    std::optional<qint64> medirTextosLongos(ConnectionQuery& consulta)
    {
        qint64 total = 0;
        while (consulta.next()) {
            ++total;
            for (Coluna& c : colunas_)
                if (c.textoLongo) {
                    const QVariant v = consulta.value(c.indice);
                    if (!v.isNull())
                        c.largura = qMin(kLarguraMaximaTexto, qMax(c.largura, int(Aparar(v.toString()).size())));
                }
            if (t_.thread && t_.thread->pedidoParada())
                return std::nullopt;
        }
        return total;
    }

    void criarArquivo()
    {
        arquivo_ = std::make_unique<QFile>(dados_);
        if (!arquivo_->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            const QString erro = arquivo_->errorString();
            arquivo_.reset();
            throw std::runtime_error(erro.toStdString());
        }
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
        return false;
    }

    // The text of a value as its column holds it; raises ErroValorCampo when it cannot be.
    QString valorColuna(const Coluna& c, const QVariant& v) const
    {
        if (!v.isValid() || v.isNull())
            return kMarcaNulo;
        QString texto;
        if (EhTipoBinarioLongo(c.tipo))
            throw ErroValorCampo(QStringLiteral("O campo %1 é binário e não pode ser gravado no arquivo externo.").arg(c.nome));
        if (c.tipo == ftBoolean)
            texto = TextoValorArquivo(v, c.tipo, f_.regional).left(1);
        else if (EhTipoNumeroReal(c.tipo))
            texto = TextoNumeroArquivo(v, c.nome, NaoFinitos::Recusar);
        else if (c.tipo == ftDate)
            texto = TextoDataArquivo(v, c.tipo, f_.data, f_.regional);
        else if (c.tipo == ftTime)
            texto = TextoDataArquivo(v, c.tipo, f_.hora, f_.regional);
        else if (c.tipo == ftTimeStamp || c.tipo == ftDateTime)
            texto = TextoDataArquivo(v, c.tipo, f_.timestamp, f_.regional);
        else
            texto = TextoValorArquivo(v, c.tipo, f_.regional);
        texto = Aparar(texto);
        if (!TextoAceitoEmLiteral(texto))
            throw ErroValorCampo(MensagemCaractereNulo());
        for (qsizetype i = 0; i < texto.size(); ++i)
            if (texto.at(i).unicode() > 0xFF) {
                // The whole character, also when it takes two code units.
                const qsizetype n = texto.at(i).isHighSurrogate() && i + 1 < texto.size() ? 2 : 1;
                throw ErroValorCampo(QStringLiteral("O valor '%1' do campo %2 tem o caractere '%3', fora do conjunto "
                                                    "ISO8859_1 do arquivo externo.")
                                         .arg(texto, c.nome, texto.mid(i, n)));
            }
        if (texto == kMarcaNulo)
            throw ErroValorCampo(QStringLiteral("O valor '%1' do campo %2 é a marca de nulo do arquivo externo.").arg(texto, c.nome));
        if (texto.size() > c.largura)
            throw ErroValorCampo(QStringLiteral("O valor '%1' do campo %2 tem %3 caracteres; a coluna do arquivo externo "
                                                "comporta %4.")
                                     .arg(texto, c.nome)
                                     .arg(texto.size())
                                     .arg(c.largura));
        return texto;
    }

    // False when the file must not be loaded (stop, abort, a failing loop).
    bool escreverRegistros(ConnectionQuery& consulta)
    {
        int numero = 0;
        int erros = 0;
        QByteArray registro;
        for (bool tem = true; tem; tem = consulta.next()) {
            ++numero;
            registro.truncate(0);
            const Coluna* atual = nullptr;
            try {
                for (const Coluna& c : colunas_) {
                    atual = &c;
                    QByteArray bytes = valorColuna(c, consulta.value(c.indice)).toLatin1();
                    registro += bytes;
                    registro.append(c.largura - bytes.size(), ' ');
                }
                bloco_ += registro;
                ++escritos_;
                gravarBloco(false);
            } catch (const ErroValorCampo& e) {
                const QString parcial = QString::fromLatin1(registro);
                if (!parcial.trimmed().isEmpty())
                    logs_.logar(QStringLiteral("Registro (") + QString::number(numero) + QStringLiteral(") Valor: ") + parcial);
                logs_.logar(QStringLiteral("Erro Campo: ") + (atual ? atual->nome : QString()));
                logs_.logar(QStringLiteral("Mensagem de Erro: ") + e.texto());
                if (++erros >= t_.maxErros && t_.abortar) {
                    logs_.logar(QStringLiteral("Operação Abortada Thread (") + th_ + QLatin1Char(')'));
                    return false;
                }
            }
            if (t_.thread && t_.thread->pedidoParada()) {
                parado();
                return false;
            }
        }
        return true;
    }

    void gravarBloco(bool tudo)
    {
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
    }

    void gravarScript()
    {
        QList<ColunaExterna> definicoes;
        for (const Coluna& c : colunas_)
            definicoes << ColunaExterna{NomeColunaFirebird(c.nome), c.largura};
        QFile arquivo(script_);
        if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate)
            || arquivo.write(ScriptTabelaExterna(t_.nome, t_.configuracao->pastaFisica, definicoes).toUtf8()) < 0)
            throw std::runtime_error(arquivo.errorString().toStdString());
    }

    // A step that ended early leaves no work file behind.
    void descartar()
    {
        if (arquivo_)
            arquivo_->close();
        arquivo_.reset();
        QFile::remove(dados_);
        QFile::remove(script_);
    }

    const TabelaBulk& t_;
    LogsConversao& logs_;
    const QString th_;
    const FormatosConversao& f_;
    const QString dados_;
    const QString script_;
    std::vector<Coluna> colunas_;
    std::unique_ptr<QFile> arquivo_;
    QByteArray bloco_;
    int escritos_ = 0;
};

}  // namespace

QString ArquivoDadosExterno(const QString& pasta, const QString& tabela) { return pasta + tabela.trimmed() + QStringLiteral(".txt"); }

QString ArquivoScriptExterno(const QString& pasta, const QString& tabela) { return pasta + tabela.trimmed() + QStringLiteral(".sql"); }

QString ScriptTabelaExterna(const QString& tabela, const QString& pastaFisica, const QList<ColunaExterna>& colunas)
{
    QStringList definicoes;
    for (const ColunaExterna& c : colunas)
        definicoes << QStringLiteral("  ") + c.nome + QStringLiteral(" CHAR(") + QString::number(c.largura)
                + QStringLiteral(") CHARACTER SET ISO8859_1");
    const QString caminho = QString(ArquivoDadosExterno(pastaFisica, tabela)).replace(QLatin1Char('\''), QStringLiteral("''"));
    return QStringLiteral("CREATE TABLE T") + tabela.trimmed() + QStringLiteral(" EXTERNAL FILE '") + caminho
        + QStringLiteral("' (\r\n") + definicoes.join(QStringLiteral(",\r\n")) + QStringLiteral("\r\n)");
}

void ExportarArquivoExternalFB(const TabelaBulk& tabela) { ArquivoExterno(tabela).executar(); }
