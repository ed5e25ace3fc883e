// Record pipeline benchmark (Release build, run by hand): how many records per second the
// per-record values and statements are made for a table of ten fields of the common types,
// per target kind; and, on an SQLite file, the pipeline with execution against the floor
// (the same statements, made beforehand, executed through the same routine).
//
//   record_pipeline_bench [records [montar]]   (default 200000; "montar": statements only)
#include "common/connection/db_connection.h"
#include "dbaccess/connection/sql_text_executor.h"
#include "engine/run/conversion_formats.h"
#include "engine/record/record_values.h"
#include "engine/record/source_row.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <vector>

namespace {

using enum TFieldType;

// One benchmark column: its name, used as both source and target field, the field type the source
// reports, and the type name given to the conversion.
struct Coluna {
    const char* nome;
    TFieldType tipo;
    const char* tipoNome;
};

// This order is the column order everywhere: the values from linha, the definitions from campos
// and the CREATE TABLE in main all follow it.
const Coluna kColunas[] = {
    {"ID", ftInteger, "INTEGER"},     {"NOME", ftString, "STRING(60)"},  {"CIDADE", ftString, "STRING(40)"},
    {"EMAIL", ftString, "STRING(60)"}, {"VALOR", ftFMTBcd, "NUMBER"},     {"QTD", ftInteger, "INTEGER"},
    {"ATIVO", ftBoolean, "BOOLEAN"},   {"NASC", ftDate, "DATE"},          {"CRIADO", ftTimeStamp, "TIMESTAMP"},
    {"OBS", ftString, "STRING(60)"},
};

// Builds the mode 1 conversion of DESTINO with one field per column, each mapped to the same name,
// at positions 0 to 9 in array order.
CamposTabelaConversao tabela()
{
    CamposTabelaConversao t;
    t.tabelaId = 1;
    t.tabelaDestino = QStringLiteral("DESTINO");
    t.modo = 1;
    int posicao = 0;
    for (const Coluna& c : kColunas) {
        CampoConversao f;
        f.destino = f.origem = QString::fromLatin1(c.nome);
        f.tipoNome = QString::fromLatin1(c.tipoNome);
        f.padrao = QStringLiteral("NULL");
        f.autoIncremento = QStringLiteral("N");
        f.codigoAtivo = QStringLiteral("N");
        f.posicao = posicao++;
        t.campos.push_back(f);
    }
    return t;
}

struct Linha {
    std::vector<QVariant> valores;
};

Linha linha(int i)
{
    // Dates cycle every 1,000 records and times every 36,000 seconds. Record 1234 gets 2020-01-01
    // plus 234 days, at 08:20:34.
    const QDateTime momento(QDate(2020, 1, 1).addDays(i % 1000), QTime(8, 0).addSecs(i % 36000));
    // VALOR is a decimal string: record 1234 gives "1234.34" and record 5 gives "5.05". OBS is a
    // typed null on every seventh record and otherwise holds a backslash.
    return {{i, QStringLiteral("Cliente José da Conceição %1").arg(i), QStringLiteral("São João d'El-Rei"),
             QStringLiteral("cliente%1@exemplo.com.br").arg(i), QStringLiteral("%1.%2").arg(i % 100000).arg(i % 100, 2, 10,
                                                                                                            QLatin1Char('0')),
             i % 50, i % 2 == 0, momento.date(), momento,
             i % 7 == 0 ? QVariant(QMetaType(QMetaType::QString)) : QVariant(QStringLiteral("obs \\ %1").arg(i))}};
}

TFields campos()
{
    TFields f;
    for (const Coluna& c : kColunas) {
        TFieldDef d;
        d.FieldName = QString::fromLatin1(c.nome);
        d.DataType = c.tipo;
        f << d;
    }
    return f;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int total = argc > 1 ? std::atoi(argv[1]) : 200000;
    std::vector<Linha> linhas;
    linhas.reserve(size_t(total));
    // All records are built before any timing, so their generation is never counted.
    for (int i = 0; i < total; ++i)
        linhas.push_back(linha(i));
    int atual = 0;
    // The source reads the record at index atual, which each loop below sets before calling
    // montar. The lambda captures by reference, so linhas and atual must outlive every use of
    // origem.
    LinhaOrigem origem(campos(), [&](int c) { return linhas[size_t(atual)].valores[size_t(c)]; });

    std::printf("records: %d\n", total);
    for (const char* tipo : {"PostgreSQL", "MySQL", "Firebird", "SQLite"}) {
        const FormatosConversao f = FormatosConversaoPadrao(QString::fromLatin1(tipo));
        // a keeps a pointer to f, so f must live at least as long as registros.
        AmbienteRegistros a;
        a.formatos = &f;
        RegistrosTabela registros(tabela(), a);
        QElapsedTimer t;
        t.start();
        qint64 tamanho = 0;
        for (atual = 0; atual < total; ++atual)
            tamanho += registros.montar(origem, atual).comando.size();
        const double s = double(t.nsecsElapsed()) / 1e9;
        std::printf("%-10s statements made: %10.0f records/s (%lld characters)\n", tipo, total / s, tamanho);
        std::fflush(stdout);
    }

    // With "montar" as the second argument, the run ends before any database is opened.
    if (argc > 2 && qstrcmp(argv[2], "montar") == 0)
        return 0;
    // SQLite: the pipeline with execution against executing the same statements alone.
    QTemporaryDir pasta;
    const FormatosConversao f = FormatosConversaoPadrao(QStringLiteral("SQLite"));
    AmbienteRegistros a;
    a.formatos = &f;
    auto medir = [&](bool pipeline) {
        ConnectionSettings s;
        s.kind = QStringLiteral("SQLite");
        // Each run writes to its own file, so the floor starts from an empty table.
        s.database = pasta.filePath(pipeline ? QStringLiteral("engine.sqlite") : QStringLiteral("floor.sqlite"));
        QFile(s.database).open(QIODevice::WriteOnly);   // an empty file is an empty SQLite database
        DbConnection destino(Layer::Zeos, QStringLiteral("Destino"));
        destino.open(s);
        ExecutarTextoSQL(destino, QStringLiteral("CREATE TABLE DESTINO (ID INTEGER, NOME VARCHAR(60), CIDADE VARCHAR(40), "
                                                 "EMAIL VARCHAR(60), VALOR NUMERIC(12,2), QTD INTEGER, ATIVO BOOLEAN, "
                                                 "NASC DATE, CRIADO TIMESTAMP, OBS VARCHAR(60))"));
        RegistrosTabela registros(tabela(), a);
        std::vector<QString> prontos;
        // The floor makes all its statements before the timer starts, so it times execution alone;
        // the pipeline times making and executing together.
        if (!pipeline)
            for (atual = 0; atual < total; ++atual)
                prontos.push_back(registros.montar(origem, atual).comando);
        QElapsedTimer t;
        t.start();
        destino.database().transaction();
        for (atual = 0; atual < total; ++atual) {
            if (pipeline) {
                const RegistroMontado r = registros.montar(origem, atual);
                RegistrosTabela::executar(r, destino);
            } else {
                ExecutarTextoSQL(destino, prontos[size_t(atual)]);
            }
            // Commits after records 999, 1999 and so on, so each transaction holds 1,000 records.
            // The final commit takes any partial batch: 200,500 records end with a 500-record
            // transaction.
            if (atual % 1000 == 999) {
                destino.database().commit();
                destino.database().transaction();
            }
        }
        destino.database().commit();
        const double segundos = double(t.nsecsElapsed()) / 1e9;
        destino.close();
        return total / segundos;
    };
    const double engine = medir(true);
    const double floor = medir(false);
    // The ratio is the engine's rate over the floor's: 50,000 against 80,000 records/s prints
    // 0.63.
    std::printf("SQLite     executed: engine %10.0f records/s, floor %10.0f records/s, ratio %.2f\n", engine, floor,
                engine / floor);
    return 0;
}
