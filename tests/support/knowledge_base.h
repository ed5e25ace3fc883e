#pragma once
// Knowledge bases for tests: settings of a knowledge-base connection to a Firebird file,
// and a new knowledge base created and brought to the current schema.
#include "common/connection/connection_settings.h"

#include <QString>

// Settings of a knowledge-base connection (embedded, SYSDBA) to the given file.
ConnectionSettings knowledgeBaseSettings(const QString& path);

// Creates a knowledge base in the folder with CriarBaseConhecimento and applies every
// upgrade step; returns its path. Throws std::runtime_error when either part fails.
QString createKnowledgeBase(const QString& folder, const QString& name = QStringLiteral("kb.fdb"));

// A copy, in the folder, of an upgraded knowledge base made once per test process
// (much faster than createKnowledgeBase for every test); returns its path.
QString copyOfKnowledgeBase(const QString& folder, const QString& name = QStringLiteral("kb.fdb"));
