/*
 * Serves an Excel workbook as a staged source in which each worksheet is a table named with a
 * trailing '$'. Sheet names are cached against the file's signature. Loading opens an XLS or XLSX
 * row reader, chosen by the file's first bytes, and passes it to CarregarPlanilha.
 */
#include "dbaccess/staged/staged_workbook.h"

#include "dbaccess/staged/staged_xls.h"
#include "dbaccess/staged/staged_xlsx.h"

#include <QFile>

StagedWorkbook::StagedWorkbook(QString arquivo) : arquivo_(std::move(arquivo)) {}

StagedWorkbook::Formato StagedWorkbook::formato() const
{
    QFile f(arquivo_);
    if (!f.open(QIODevice::ReadOnly))
        throw StagedError(QStringLiteral("Não foi possível abrir o arquivo '%1': %2").arg(arquivo_, f.errorString()));
    // Files that start with 'PK' are taken as XLSX and those that start with the eight-byte header
    // below as XLS; anything else throws.
    const QByteArray inicio = f.read(8);
    if (inicio.startsWith("PK"))
        return Formato::Xlsx;
    if (inicio.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"))
        return Formato::Xls;
    throw StagedError(QStringLiteral("O arquivo '%1' não é uma planilha do Excel (XLS ou XLSX).").arg(arquivo_));
}

QStringList StagedWorkbook::planilhas() const
{
    const QString assinatura = AssinaturaArquivo(arquivo_);
    // An empty signature never counts as a match, so in that case the names are read again on
    // every call.
    if (assinatura.isEmpty() || assinatura != assinaturaPlanilhas_) {
        planilhas_ = formato() == Formato::Xlsx ? PlanilhasXlsx(arquivo_) : PlanilhasXls(arquivo_);
        assinaturaPlanilhas_ = assinatura;
    }
    return planilhas_;
}

QStringList StagedWorkbook::tabelas() const
{
    QStringList nomes;
    for (const QString& p : planilhas())
        nomes << p + QLatin1Char('$');
    return nomes;
}

std::optional<QString> StagedWorkbook::resolver(const QString& nomeEscrito) const
{
    // 'Minha Planilha$' is how the driver quotes names with blanks; Plan1 without "$" is accepted too.
    QString nome = nomeEscrito.trimmed();
    // The quoted name 'Minha Planilha$' becomes Minha Planilha. It matches a sheet in any letter
    // case and is returned in the sheet's own spelling plus '$'.
    if (nome.size() >= 2 && nome.startsWith(QLatin1Char('\'')) && nome.endsWith(QLatin1Char('\'')))
        nome = nome.mid(1, nome.size() - 2);
    if (nome.endsWith(QLatin1Char('$')))
        nome.chop(1);
    for (const QString& p : planilhas())
        if (p.compare(nome, Qt::CaseInsensitive) == 0)
            return p + QLatin1Char('$');
    return std::nullopt;
}

QString StagedWorkbook::assinatura(const QString&) const { return AssinaturaArquivo(arquivo_); }

void StagedWorkbook::carregar(const QString& tabela, StagedRowSink& destino) const
{
    const QString planilha = tabela.endsWith(QLatin1Char('$')) ? tabela.left(tabela.size() - 1) : tabela;
    // The format is checked again at every load; it is not cached with the names.
    const auto leitor = formato() == Formato::Xlsx ? AbrirPlanilhaXlsx(arquivo_, planilha) : AbrirPlanilhaXls(arquivo_, planilha);
    CarregarPlanilha(*leitor, destino);
}
