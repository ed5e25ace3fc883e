// The error family: every error type of the core is an ErroOstravelt that keeps its text
// as given, and TextoErro reads the text of any exception.
#include "common/config/ini_file.h"
#include "common/connection/db_connection.h"
#include "common/errors/ostravelt_error.h"
#include "common/files/memory_table.h"
#include "common/files/service_log.h"
#include "common/kb/kb_dataset.h"
#include "common/kb/kb_error.h"
#include "common/text/general_routines.h"
#include "common/text/variables.h"
#include "common/ui/silent_cancel.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// Wraps construction and throwing of Erro in one std::function signature. Error types with
// different constructors can then share one table and one loop.
template <typename Erro>
std::function<void(const QString&)> lancar()
{
    return [](const QString& texto) { throw Erro(texto); };
}

}  // namespace

TEST(ErroOstravelt, EveryErrorTypeOfTheCommonLibraryKeepsItsTextWhole)
{
    const QString texto = QStringLiteral("Não foi possível ler \"Conceição\" – tabela ÁGUA");
    // Every entry is caught below as ErroOstravelt. A type not derived from it would escape the
    // catch and fail the test.
    const std::vector<std::pair<const char*, std::function<void(const QString&)>>> tipos{
        {"ErroBaseConhecimento", lancar<ErroBaseConhecimento>()}, {"ErroDataset", lancar<ErroDataset>()},
        {"ErroConversao", lancar<ErroConversao>()},               {"ErroVariavel", lancar<ErroVariavel>()},
        {"IniError", lancar<IniError>()},                         {"ErroLogServico", lancar<ErroLogServico>()},
        {"TabelaMemoriaErro", lancar<TabelaMemoriaErro>()},       {"DbConnectionError", lancar<DbConnectionError>()},
    };
    for (const auto& [nome, lanca] : tipos) {
        SCOPED_TRACE(nome);
        try {
            lanca(texto);
            // This line is reached only if the thrower returns without raising.
            FAIL() << "nothing was raised";
        } catch (const ErroOstravelt& e) {
            EXPECT_EQ(e.texto(), texto);
            EXPECT_EQ(TextoErro(e), texto);
            // what() must give the same text encoded as UTF-8, so decoding it recovers the
            // accents, the quotes and the en dash intact.
            EXPECT_EQ(QString::fromUtf8(e.what()), texto) << "what() is the same text in UTF-8";
        }
    }
}

TEST(ErroOstravelt, TextFromUtf8AndFromForeignExceptions)
{
    // Both the std::string constructor and the const char* constructor must read their bytes as
    // UTF-8.
    EXPECT_EQ(ErroOstravelt(std::string("Pêssego")).texto(), QStringLiteral("Pêssego"));
    EXPECT_EQ(ErroOstravelt("Ímã").texto(), QStringLiteral("Ímã"));
    EXPECT_EQ(TextoErro(std::runtime_error("São João")), QStringLiteral("São João"));
    // A silent cancellation still reads as a fixed cancellation message through TextoErro.
    EXPECT_EQ(TextoErro(CancelamentoSilencioso()), QStringLiteral("Operação cancelada."));
}
