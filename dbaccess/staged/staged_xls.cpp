/*
 * Reads XLS workbooks through freexl. PastaXls owns an open freexl handle and lists its
 * worksheets. LeitorXls selects one sheet of a fully opened workbook and yields its rows one call
 * at a time, turning each cell into a Qt value. PlanilhasXls opens a workbook in info mode only to
 * list its names, and AbrirPlanilhaXls returns a row reader for CarregarPlanilha.
 */
#include "dbaccess/staged/staged_xls.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QTime>
#include <freexl.h>

namespace {

QString nomeArquivo(const QString& caminho) { return caminho.section(QLatin1Char('/'), -1); }

// An XLS workbook open through freexl; closed with the object.
class PastaXls {
public:
    // soInfo: only the sheet names are wanted, so freexl skips the cells.
    explicit PastaXls(const QString& arquivo, bool soInfo = false) : arquivo_(arquivo)
    {
        const QByteArray caminho = QFile::encodeName(arquivo);
        const int rc = soInfo ? freexl_open_info(caminho.constData(), &handle_) : freexl_open(caminho.constData(), &handle_);
        // A non-OK return code or a null handle both end in an error that carries freexl's code.
        if (rc != FREEXL_OK || !handle_)
            throw StagedError(QStringLiteral("O arquivo '%1' não é uma planilha XLS válida (freexl: erro %2).")
                                  .arg(nomeArquivo(arquivo))
                                  .arg(rc));
        unsigned int protegida = 0;
        if (freexl_get_info(handle_, FREEXL_BIFF_PASSWORD, &protegida) == FREEXL_OK && protegida == FREEXL_BIFF_OBFUSCATED)
            throw StagedError(QStringLiteral("A planilha '%1' é protegida por senha e não pode ser lida.").arg(nomeArquivo(arquivo)));
    }
    ~PastaXls()
    {
        if (handle_)
            freexl_close(handle_);
    }
    // Copies are forbidden so that the handle is closed exactly once, by the destructor.
    PastaXls(const PastaXls&) = delete;
    PastaXls& operator=(const PastaXls&) = delete;

    QStringList planilhas() const
    {
        unsigned int quantas = 0;
        // If the count query fails, the count stays 0 and the list is empty.
        freexl_get_info(handle_, FREEXL_BIFF_SHEET_COUNT, &quantas);
        QStringList nomes;
        for (unsigned int i = 0; i < quantas; ++i) {
            const char* nome = nullptr;
            // A sheet whose name cannot be fetched is left out of the list.
            if (freexl_get_worksheet_name(handle_, static_cast<unsigned short>(i), &nome) == FREEXL_OK && nome)
                nomes << QString::fromUtf8(nome);
        }
        return nomes;
    }

    const void* handle() const { return handle_; }
    const QString& arquivo() const { return arquivo_; }

private:
    QString arquivo_;
    const void* handle_ = nullptr;
};

class LeitorXls : public LeitorLinhasPlanilha {
public:
    LeitorXls(const QString& arquivo, const QString& planilha) : pasta_(arquivo)
    {
        // The sheet is found by exact, case-sensitive name, and its position in the listed names
        // is used as freexl's worksheet index.
        const int indice = int(pasta_.planilhas().indexOf(planilha));
        if (indice < 0)
            throw StagedError(QStringLiteral("A planilha '%1' não existe no arquivo '%2'.").arg(planilha, nomeArquivo(arquivo)));
        // The sheet must be selected before asking for dimensions, because the dimensions are
        // those of the active worksheet.
        if (freexl_select_active_worksheet(pasta_.handle(), static_cast<unsigned short>(indice)) != FREEXL_OK
            || freexl_worksheet_dimensions(pasta_.handle(), &linhas_, &colunas_) != FREEXL_OK)
            throw StagedError(QStringLiteral("Não foi possível ler a planilha '%1' do arquivo '%2'.").arg(planilha, nomeArquivo(arquivo)));
    }

    int colunasDeclaradas() const override { return colunas_; }

    std::optional<QVariantList> proxima() override
    {
        // Rows are served from 0 to linhas_ - 1, and every row has exactly colunas_ values.
        if (atual_ >= linhas_)
            return std::nullopt;
        QVariantList linha;
        linha.reserve(colunas_);
        for (unsigned short c = 0; c < colunas_; ++c) {
            FreeXL_CellValue celula;
            if (freexl_get_cell_value(pasta_.handle(), atual_, c, &celula) != FREEXL_OK) {
                // A cell that freexl cannot return becomes null, so the other columns keep their
                // positions.
                linha << QVariant();
                continue;
            }
            linha << valor(celula);
        }
        ++atual_;
        return linha;
    }

private:
    static QVariant valor(const FreeXL_CellValue& c)
    {
        switch (c.type) {
        case FREEXL_CELL_INT:
            // Integers are returned as doubles, so every numeric cell has the same type.
            return double(c.value.int_value);
        case FREEXL_CELL_DOUBLE:
            return c.value.double_value;
        case FREEXL_CELL_TEXT:
        case FREEXL_CELL_SST_TEXT:
            return QString::fromUtf8(c.value.text_value);
        case FREEXL_CELL_DATE:
            // freexl gives dates as text; a text that does not parse yields an invalid QDate.
            return QDate::fromString(QString::fromLatin1(c.value.text_value), Qt::ISODate);
        case FREEXL_CELL_DATETIME: {
            const auto d = LerDataHoraIso(QString::fromLatin1(c.value.text_value));
            // A date-time text that LerDataHoraIso rejects is kept as raw text rather than
            // dropped.
            return d ? QVariant(*d) : QVariant(QString::fromLatin1(c.value.text_value));
        }
        case FREEXL_CELL_TIME:
            return QTime::fromString(QString::fromLatin1(c.value.text_value), QStringLiteral("HH:mm:ss"));
        // Empty cells and every other cell type become null.
        default:
            return {};
        }
    }

    PastaXls pasta_;
    unsigned int linhas_ = 0;
    unsigned short colunas_ = 0;
    unsigned int atual_ = 0;
};

}  // namespace

// A temporary info-mode workbook lists the names and is closed when the statement ends.
QStringList PlanilhasXls(const QString& arquivo) { return PastaXls(arquivo, true).planilhas(); }

std::unique_ptr<LeitorLinhasPlanilha> AbrirPlanilhaXls(const QString& arquivo, const QString& planilha)
{
    return std::make_unique<LeitorXls>(arquivo, planilha);
}
