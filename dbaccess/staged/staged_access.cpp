/*
 * Reads Access files through mdbtools for staging. BaseAccess opens a file and reads its catalog,
 * so each call of tabelas or carregar opens the file and closes it again. carregar binds one text
 * buffer per column and reports the columns, typed by colunaDe, to the sink. It then fetches rows
 * one at a time, and valorDe turns each column's text into a typed value before the row is passed
 * on. Dates come out as text in one fixed pattern set when the file is opened.
 */
#include "dbaccess/staged/staged_access.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <mdbtools.h>
#include <vector>

namespace {

// Used for both dates and short dates, so every datetime column comes out as text in this single
// pattern.
const char* const kFormatoData = "%Y-%m-%d %H:%M:%S";

// An Access file open for reading; closed with the object.
class BaseAccess {
public:
    explicit BaseAccess(const QString& arquivo) : arquivo_(arquivo)
    {
        // On a catalog failure the handle is closed here, because a constructor that throws never
        // runs its destructor.
        mdb_ = mdb_open(QFile::encodeName(arquivo).constData(), MDB_NOFLAGS);
        if (!mdb_)
            throw StagedError(QStringLiteral("O arquivo '%1' não é um banco de dados Access válido.")
                                  .arg(QFileInfo(arquivo).fileName()));
        mdb_set_date_fmt(mdb_, kFormatoData);
        mdb_set_shortdate_fmt(mdb_, kFormatoData);
        // Booleans arrive as numeric text, which valorDe compares with "0".
        mdb_set_boolean_fmt_numbers(mdb_);
        if (!mdb_read_catalog(mdb_, MDB_TABLE)) {
            mdb_close(mdb_);
            mdb_ = nullptr;
            throw StagedError(QStringLiteral("Não foi possível ler o catálogo do banco Access '%1'.")
                                  .arg(QFileInfo(arquivo).fileName()));
        }
    }
    ~BaseAccess()
    {
        if (mdb_)
            mdb_close(mdb_);
    }
    // Copying is deleted because a copy would close the same handle a second time.
    BaseAccess(const BaseAccess&) = delete;
    BaseAccess& operator=(const BaseAccess&) = delete;

    // Keeps only table entries that mdbtools counts as user tables, which leaves out the file's
    // system tables.
    QStringList tabelas() const
    {
        QStringList nomes;
        for (unsigned int i = 0; i < mdb_->num_catalog; ++i) {
            auto* entrada = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb_->catalog, i));
            if (entrada->object_type == MDB_TABLE && mdb_is_user_table(entrada))
                nomes << QString::fromUtf8(entrada->object_name);
        }
        return nomes;
    }

    MdbHandle* mdb() const { return mdb_; }

private:
    QString arquivo_;
    MdbHandle* mdb_ = nullptr;
};

// A long integer flagged as auto-numbered becomes AutoIncremento, and any type not listed becomes
// Binario.
StagedColumn colunaDe(const MdbColumn* col)
{
    StagedColumn c;
    c.nome = QString::fromUtf8(col->name);
    switch (col->col_type) {
    case MDB_BOOL:
        c.tipo = TipoCampoStaged::Logico;
        break;
    case MDB_BYTE:
        c.tipo = TipoCampoStaged::Byte;
        break;
    case MDB_INT:
        c.tipo = TipoCampoStaged::InteiroPequeno;
        break;
    case MDB_LONGINT:
        c.tipo = col->is_long_auto ? TipoCampoStaged::AutoIncremento : TipoCampoStaged::Inteiro;
        break;
    case MDB_MONEY:
        c.tipo = TipoCampoStaged::Moeda;
        break;
    case MDB_FLOAT:
        c.tipo = TipoCampoStaged::Simples;
        break;
    case MDB_DOUBLE:
        c.tipo = TipoCampoStaged::Real;
        break;
    case MDB_DATETIME:
        c.tipo = TipoCampoStaged::DataHora;
        break;
    case MDB_TEXT:
        c.tipo = TipoCampoStaged::Texto;
        // col_size is in bytes, so 100 bytes gives 50 characters, and the result is never below 1.
        c.tamanho = qMax(1, col->col_size / 2);   // Jet 4 stores text as UTF-16
        break;
    case MDB_MEMO:
        c.tipo = TipoCampoStaged::Memo;
        break;
    case MDB_NUMERIC:
        c.tipo = TipoCampoStaged::Numerico;
        c.precisao = col->col_prec;
        c.escala = col->col_scale;
        break;
    case MDB_REPID:
        c.tipo = TipoCampoStaged::Texto;
        // 38 is the length of a GUID in its braced text form.
        c.tamanho = 38;
        break;
    default:
        c.tipo = TipoCampoStaged::Binario;
        break;
    }
    return c;
}

// A non-positive length gives a null value, so empty text is null too. Integer text that does not
// parse gives 0. Floating, numeric and date text that does not parse is kept as text.
QVariant valorDe(MdbHandle* mdb, MdbColumn* col, const char* texto, int tamanho)
{
    if (tamanho <= 0)
        return {};
    const QString s = QString::fromUtf8(texto, tamanho);
    switch (col->col_type) {
    case MDB_BOOL:
        return s.trimmed() != QLatin1String("0");
    case MDB_BYTE:
    case MDB_INT:
    case MDB_LONGINT:
        return s.trimmed().toLongLong();
    case MDB_MONEY:
    case MDB_FLOAT:
    case MDB_DOUBLE:
    case MDB_NUMERIC: {
        bool ok = false;
        const double v = s.trimmed().toDouble(&ok);
        return ok ? QVariant(v) : QVariant(s);
    }
    case MDB_DATETIME: {
        const auto d = LerDataHoraIso(s);
        return d ? QVariant(*d) : QVariant(s);
    }
    case MDB_OLE:
    case MDB_BINARY: {
        if (col->col_type == MDB_BINARY)
            return QByteArray(texto, tamanho);
        // OLE data is read in full by mdbtools into a malloc'ed block, which is copied and then
        // freed. Plain binary columns use the bound buffer's bytes as they are.
        size_t bytes = 0;
        void* dados = mdb_ole_read_full(mdb, col, &bytes);
        if (!dados)
            return {};
        const QByteArray b(static_cast<const char*>(dados), qsizetype(bytes));
        free(dados);
        return b;
    }
    default:
        return s;
    }
}

}  // namespace

StagedAccessDatabase::StagedAccessDatabase(QString arquivo) : arquivo_(std::move(arquivo)) {}

QStringList StagedAccessDatabase::tabelas() const { return BaseAccess(arquivo_).tabelas(); }

QString StagedAccessDatabase::assinatura(const QString&) const { return AssinaturaArquivo(arquivo_); }

// liberar is declared after base, so the table definition is freed before the file is closed on
// every exit, including an exception raised by the sink.
void StagedAccessDatabase::carregar(const QString& tabela, StagedRowSink& destino) const
{
    const BaseAccess base(arquivo_);
    QByteArray nome = tabela.toUtf8();
    MdbTableDef* t = mdb_read_table_by_name(base.mdb(), nome.data(), MDB_TABLE);
    if (!t)
        throw StagedError(QStringLiteral("A tabela '%1' não existe no banco Access '%2'.")
                              .arg(tabela, QFileInfo(arquivo_).fileName()));
    struct Liberar {
        MdbTableDef* t;
        ~Liberar() { mdb_free_tabledef(t); }
    } liberar{t};
    // Columns must be read before they can be bound, and rewinding puts the cursor before the
    // first row.
    mdb_read_columns(t);
    mdb_rewind_table(t);
    const size_t tamanhoBuffer = base.mdb()->bind_size;
    // Each buffer has one spare byte beyond bind_size for a terminator.
    std::vector<std::vector<char>> buffers(t->num_cols, std::vector<char>(tamanhoBuffer + 1));
    std::vector<int> tamanhos(t->num_cols, 0);
    QList<StagedColumn> colunas;
    for (unsigned int i = 0; i < t->num_cols; ++i) {
        auto* col = static_cast<MdbColumn*>(g_ptr_array_index(t->columns, i));
        colunas << colunaDe(col);
        // mdbtools numbers bound columns from 1, hence i + 1.
        mdb_bind_column(t, int(i + 1), buffers[i].data(), &tamanhos[i]);
    }
    destino.colunas(colunas);
    while (mdb_fetch_row(t)) {
        QVariantList valores;
        valores.reserve(int(t->num_cols));
        for (unsigned int i = 0; i < t->num_cols; ++i) {
            auto* col = static_cast<MdbColumn*>(g_ptr_array_index(t->columns, i));
            valores << valorDe(base.mdb(), col, buffers[i].data(), tamanhos[i]);
        }
        destino.linha(valores);
    }
}
