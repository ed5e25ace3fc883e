#pragma once
// The statements that copy project rows inside the knowledge base: INSERT ... SELECT run
// by the server, with new ids and new parent keys in place of the old ones. These
// routines only build them; the ids that child rows must point to are taken from their
// generators while building (so they are consumed even when the script never runs).
// Running a copy, whole or not at all, is dbaccess/repository/project_copy.h.
//
// Table and column names come from the caller's code and the server's catalogue, ids are
// integers: no value from outside ever enters these texts. Query errors raise
// ErroBaseConhecimento; nothing is written apart from the generator values taken.
#include <QString>

class DbConnection;

// The copy statement of the rows of ATabela that meet ACondicao (none when blank).
// Columns are every column of the table in the server's order. In the SELECT list:
//  - a column VESK_CONVERSAO (a project's name) becomes 'Copy '||VESK_CONVERSAO||'(N)'
//    with N the new id (0 when none was taken), also given back in AExpressaoNome;
//  - the key column AChave becomes the new id when ATomarNovoId (taken now from
//    AGerador and given back in ANovoId), else GEN_ID(AGerador, 1) when a generator is
//    named, so every copied row gets its own id;
//  - the parent columns APai1 and APai2, when named, become their new values.
// AModo 1: INSERT INTO ... SELECT ... FROM ...; 2: the SELECT alone; 3: the INSERT head.
QString CopiarRegistroTabela(const QString& ATabela, const QString& AChave, const QString& AGerador,
                             const QString& ACondicao, DbConnection& AConexao, int& ANovoId, const QString& APai1,
                             int AValorPai1, bool ATomarNovoId, int AModo, QString& AExpressaoNome,
                             const QString& APai2 = QString(), int AValorPai2 = 0);

// The script, statements each followed by "; ", that copies every child row of project
// AAntigoId to project ANovoId: its tables (each under a new id) with their fields, hook
// scripts and value mappings; its ignored errors and user functions; its variables (each
// under a new id) with their input-form entries. Validations, saved scripts, schedules,
// documents, table-creation settings and the histories are not copied.
QString CopiarConversao(int ANovoId, int AAntigoId, DbConnection& AConexao);

// The three statements that copy one table link ATabelaId, under the id ANovaTabelaId,
// into project AConversaoId, placed last (order 999): the link row, its field rows (the
// columns the field-mapping grid shows; code, keys, match and keep take their defaults)
// and its hook scripts. Each is followed by "; ".
QString ScriptCopiaTabelaConversao(int AConversaoId, int ATabelaId, int ANovaTabelaId);
