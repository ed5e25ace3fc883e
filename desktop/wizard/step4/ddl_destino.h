#pragma once
// The step-4 commands on the target's schema and on the project's table-creation
// settings. Each acts on the selected items of its list, in list order, confirms first
// where it changes something, writes its progress into a new occurrence window and goes
// on with the next table after a failure (the script runner logs it). GUI thread only.
class TfrmFrameGetSetSelTablesConv;

// Creating from the selected source tables.
enum class ModoDDL { Executar = 1, Exibir = 2 };
// "Criar &Tabelas" (Executar) / "Copiar (DDL Create Table) ..." (Exibir): the tables with
// their primary keys, each dropped first when its settings say so and it exists.
void CriarTabelasDestino(TfrmFrameGetSetSelTablesConv& frame, ModoDDL modo);
// Indexes and unique constraints, and foreign keys, read from the source tables.
void CriarIndicesDestino(TfrmFrameGetSetSelTablesConv& frame, ModoDDL modo);
void CriarForeignKeysDestino(TfrmFrameGetSetSelTablesConv& frame, ModoDDL modo);

// Removing from the selected target tables.
void RemoverTabelasDestino(TfrmFrameGetSetSelTablesConv& frame);
void RemoverForeignKeysDestino(TfrmFrameGetSetSelTablesConv& frame);
void RemoverIndicesDestino(TfrmFrameGetSetSelTablesConv& frame);
void ExcluirDadosTabelasDestino(TfrmFrameGetSetSelTablesConv& frame);
// The rows of the grid's current link's target table, with the runner's confirmation.
void ExcluirDadosTabelaGrade(TfrmFrameGetSetSelTablesConv& frame);

// The table-creation settings of the source tables.
void ConfigurarCamposTabela(TfrmFrameGetSetSelTablesConv& frame);
void LimparConfiguracoesTabelas(TfrmFrameGetSetSelTablesConv& frame);
void SubstituirTiposCamposTabelas(TfrmFrameGetSetSelTablesConv& frame);

// "Criar Tabela de SQL": the window of tables defined by SQL (the lists reload after it).
void AbrirTabelasDeSQL(TfrmFrameGetSetSelTablesConv& frame);

// The items and the button of these commands, made available (comandos_etapa4.cpp).
void ligarComandosDDL(TfrmFrameGetSetSelTablesConv& frame);
