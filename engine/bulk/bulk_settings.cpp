/*
 * Maps each target kind the bulk path supports to its settings keys and builds that kind's bulk
 * configuration: the physical and mapped work folders for this conversion, the delimiter, the CSV
 * removal setting and the conversion formats. An unknown kind yields a default configuration whose
 * suportado flag stays false. Only the mapped folder is created here.
 */
#include "engine/bulk/bulk_settings.h"

#include "common/config/settings_store.h"
#include "common/kb/firebird_environment.h"
#include "common/files/folder_path.h"

#include <QDir>

namespace {

// The setting names of one target kind, together with its work subfolder.
struct ChavesBulk {
    const char* tipo;
    const char* subpasta;
    const char* fisica;
    const char* mapeada;
    const char* delimitador;   // nullptr: none
    const char* remover;       // nullptr: none
};

// The settings of each kind the bulk path loads, in the order they are read.
constexpr ChavesBulk kChavesBulk[] = {
    {"Firebird", kSubpastaBulkFirebird, "BLKINS_CAMARQ_FISICO_FB", "BLKINS_CAMARQ_MAPEADO_FB", nullptr, nullptr},
    {"SQLServer", "BULK_INSERT_SQLSVR", "BLKINS_CAMARQ_FISICO_SQLSVR", "BLKINS_CAMARQ_MAPEADO_SQLSVR",
     "BLKINS_DELIMINITADOR_SQLSVR", "BLKINS_REMOV_ARQCSV_SQLSVR"},
    {"PostgreSQL", "BULK_INSERT_POSTGRES", "BLKINS_CAMARQ_FISICO_POSTGRES", "BLKINS_CAMARQ_MAPEADO_POSTGRES",
     "BLKINS_DELIMINITADOR_POSTGRES", "BLKINS_REMOV_ARQCSV_POSTGRES"},
};

// The match is exact and case-sensitive; an unlisted kind gives null.
const ChavesBulk* chaves(const QString& tipoDestino)
{
    for (const ChavesBulk& c : kChavesBulk)
        if (tipoDestino == QLatin1String(c.tipo))
            return &c;
    return nullptr;
}

}  // namespace

QString SubpastaBulk(const QString& tipoDestino)
{
    const ChavesBulk* c = chaves(tipoDestino);
    return c ? QLatin1String(c->subpasta) : QString();
}

QString PastaBulkDoTipo(const QString& pastaConfigurada, const QString& tipoDestino)
{
    return FolderWithSeparator(pastaConfigurada) + SubpastaBulk(tipoDestino);
}

// For example, "/srv/bulk" with PostgreSQL and conversion 7 gives
// "/srv/bulk/BULK_INSERT_POSTGRES/Cnv7/" when the separator found is '/'.
QString PastaTrabalhoBulk(const QString& pastaConfigurada, const QString& tipoDestino, int conversaoId)
{
    const QChar separador = FolderSeparator(FolderWithSeparator(pastaConfigurada));
    return PastaBulkDoTipo(pastaConfigurada, tipoDestino) + separador + QStringLiteral("Cnv") + QString::number(conversaoId)
         + separador;
}

ConfiguracaoBulk LerConfiguracaoBulk(const QString& tipoDestino, int conversaoId, DbConnection& vesk, UiHooks& ui)
{
    ConfiguracaoBulk c;
    const ChavesBulk* k = chaves(tipoDestino);
    if (!k)
        return c;
    c.suportado = true;
    auto ler = [&](const char* nome) { return GetConfiguracao(QLatin1String(nome), vesk, ui); };
    const QString fisica = ler(k->fisica);
    c.pastaFisica = PastaTrabalhoBulk(fisica, tipoDestino, conversaoId);
    c.pastaFisicaDoTipo = PastaBulkDoTipo(fisica, tipoDestino);
    c.pastaMapeada = PastaTrabalhoBulk(ler(k->mapeada), tipoDestino, conversaoId);
    // Firebird has no delimiter or removal keys, so those fields keep their defaults.
    if (k->delimitador)
        c.delimitador = ler(k->delimitador).trimmed();
    if (k->remover)
        c.removerArquivo = ler(k->remover).trimmed();
    c.formatos = LerFormatosConversao(tipoDestino, vesk, ui);
    QDir().mkpath(c.pastaMapeada);
    return c;
}
