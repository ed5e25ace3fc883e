// The fidelity table exported from every real kind to a CSV folder and read back through
// a CSV connection: every value of every column comes back as it left (binary large
// objects excepted: the export leaves them empty, as the file format has no bytes).
#include "tests/engine/export/export_fixture.h"
#include "tests/support/fidelity_table.h"

#include "common/config/ini_file.h"
#include "engine/record/value_literals.h"

#include <gtest/gtest.h>

namespace {

class ExportFidelity : public ::testing::TestWithParam<FidelityKind> {};

// A cell read back as text, in the canonical form of its column's class.
QVariant canonico(FidelityClass classe, const QVariant& lido)
{
    if (lido.isNull())
        return QVariant();
    QString t = lido.toString();
    switch (classe) {
    case FidelityClass::Exact: return DecimalCanonico(t);
    case FidelityClass::Float:
        if (t == QLatin1String("NaN") || t.endsWith(QLatin1String("Infinity")) || t == QLatin1String("-0"))
            return t;
        return QString::number(t.toDouble(), 'g', QLocale::FloatingPointShortest);
    case FidelityClass::Time:
    case FidelityClass::Timestamp:
        if (!t.contains(QLatin1Char('.')))
            t += QStringLiteral(".000");
        return t;
    case FidelityClass::Boolean: return t.toLower();
    default: return t;
    }
}

TEST_P(ExportFidelity, EveryValueReadsBackAsItLeft)
{
    ExportacaoDeTeste t(fidelityDatabase(GetParam()), fidelityFirebirdCharset(GetParam()));
    EXIGIR_BASE(t.origem());
    fillFidelityTable(t.origem(), GetParam());
    t.tabela(QStringLiteral("fidelity"), QStringLiteral("SELECT * FROM ") + kFidelityTable, 1);
    const ResultadoExportacao r = t.executar();
    ASSERT_FALSE(t.arquivo(QStringLiteral("fidelity")).isEmpty()) << r.textoLog().toStdString();

    // Every column read back as the text the file holds.
    const auto& colunas = fidelityColumns();
    IniFile schema = IniFile::load(t.pasta() + QStringLiteral("/Schema.ini"));
    for (size_t i = 0; i < colunas.size(); ++i)
        schema.setValue(QStringLiteral("fidelity"), QStringLiteral("Col%1").arg(i + 1), colunas[i].name + QStringLiteral(" LongChar"));
    schema.save(t.pasta() + QStringLiteral("/Schema.ini"));
    QMap<int, QVariantList> lidas;
    for (const QVariantList& linha : t.lerValoresComoCsv(QStringLiteral("SELECT * FROM [fidelity]")))
        lidas.insert(linha.first().toInt(), linha);

    QStringList problemas;
    for (const auto& [id, celulas] : readFidelityTable(t.origem(), GetParam())) {
        if (!lidas.contains(id)) {
            problemas << QStringLiteral("row %1 is missing").arg(id);
            continue;
        }
        for (size_t i = 0; i < colunas.size(); ++i) {
            if (colunas[i].kind == FidelityClass::Blob)
                continue;
            const QVariant esperado = celulas.at(int(i));
            const QVariant obtido = canonico(colunas[i].kind, lidas[id].value(int(i)));
            if (esperado.isNull() != obtido.isNull() || (!esperado.isNull() && esperado.toString() != obtido.toString()))
                problemas << QStringLiteral("row %1 %2: [%3] -> [%4]")
                                 .arg(id)
                                 .arg(colunas[i].name, esperado.isNull() ? QStringLiteral("NULL") : esperado.toString().left(80),
                                      obtido.isNull() ? QStringLiteral("NULL") : obtido.toString().left(80));
        }
    }
    EXPECT_TRUE(problemas.isEmpty()) << problemas.join(QLatin1Char('\n')).toStdString() << "\n--- run log ---\n"
                                     << r.textoLog().toStdString();
}

INSTANTIATE_TEST_SUITE_P(EveryRealSource, ExportFidelity, ::testing::ValuesIn(allFidelityKinds()),
                         [](const ::testing::TestParamInfo<FidelityKind>& info) { return fidelityKindName(info.param); });

}  // namespace
